// Fuzzes the social windows' readers of server texts: a chat record on a
// channel chosen by the first byte goes through the chat window's store and
// rendering (links, colour tags, line breaks, emoticons), the same text
// fills the command panel, and an NPC page with a picture code from the
// input is laid out. The guild window reads the text as a guild text of the
// kind chosen by the second byte and as a member list grouped by rank; the
// world map reads it as its list of named points and the ranking window as a
// player's figure.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "scene/Logout.h"
#include "tests/support/HeadlessPlay.h"
#include "windows/social/BigMapUI.h"
#include "windows/social/ChatText.h"
#include "windows/social/ChatUI.h"
#include "windows/social/GuildUI.h"
#include "windows/social/RankUI.h"
#include "windows/social/TalkNpcUI.h"

namespace {

struct Windows {
    engine::ManualClock clock;
    engine::RefPtr<ChatUI> chat;
    engine::RefPtr<TalkNpcUI> npc;
    engine::RefPtr<GuildUI> guild;
    engine::RefPtr<BigMapUI> map;
    engine::RefPtr<RankUI> rank;
    Windows() {
        engine::setLogSink([](const std::string&) {});
        engine::setClock(&clock);
        auto& d = engine::Director::getInstance();
        d.reset();
        d.getOpenGLView().setFrameSize(1280, 720);
        d.getOpenGLView().setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::FIXED_HEIGHT);
        d.runWithScene(engine::Scene::create());
        engine::FileUtils::getInstance().setSearchPaths({"./", "res/"});
        engine::UserDefault::getInstance().setStorePath("");
        WIDTHASYS = 1280;
        HIGHTASYS = 720;
        SceneManager::GetInstance()->initScene();
        chat = ChatUI::createNode();
        npc = TalkNpcUI::createNode();
        d.getRunningScene()->addChild(chat.get());
        d.getRunningScene()->addChild(npc.get());
        guild = GuildUI::createNode();
        map = BigMapUI::createNode();
        rank = RankUI::createNode();
        for (engine::Node* n : {static_cast<engine::Node*>(guild.get()), static_cast<engine::Node*>(map.get()),
                                static_cast<engine::Node*>(rank.get())})
            d.getRunningScene()->addChild(n);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Windows* w = new Windows();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int channel = size ? int(data[0] % 8) - 1 : 0;
    chattext::Render(text, int(size % 256), 249);
    w->chat->AddText(channel, text, int(size % 300) - 20, 249);
    w->chat->RData();
    w->chat->SendTextEX(text);
    const size_t cut = text.find('/');
    w->npc->setData(77, cut == std::string::npos ? text : text.substr(cut + 1), int(size % 2),
                    cut == std::string::npos ? "" : text.substr(0, cut));
    const int kinds[] = {1000, 2000, 3000, 4000, 5000, 6000, 7000};
    w->guild->SetInfoStatus(kinds[size > 1 ? data[1] % 7 : 0], text);
    w->guild->SetMemberDataFromRank(text);
    w->guild->SetPanelType(GuildPanelType(size > 2 ? data[2] % 5 : 0));
    w->guild->RefreshPanel();
    w->guild->BuildGuildRankInfoString(text.substr(0, 8), text, size % 2 == 0);
    w->map->RefreshData2(text);
    w->rank->RefData(text);
    w->clock.advance(100);
    engine::Director::getInstance().mainLoop();
    // The records and the channels keep their last lines: each input starts
    // from empty ones.
    w->chat->ClearRecords();
    ClearChatWindowLines(w->chat.get());
    testsupport::ClearWhatTheRunLeft();
    return 0;
}
