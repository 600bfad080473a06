// Fuzzes the social windows' readers of server texts: a chat record on a
// channel chosen by the first byte goes through the chat window's store and
// rendering (links, colour tags, line breaks, emoticons), the same text
// fills the command panel, and an NPC page with a picture code from the
// input is laid out.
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
#include "windows/social/ChatText.h"
#include "windows/social/ChatUI.h"
#include "windows/social/TalkNpcUI.h"

namespace {

struct Windows {
    engine::ManualClock clock;
    engine::RefPtr<ChatUI> chat;
    engine::RefPtr<TalkNpcUI> npc;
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
    w->clock.advance(100);
    engine::Director::getInstance().mainLoop();
    return 0;
}
