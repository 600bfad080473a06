#pragma once
// The dispatch with the own actor logged on, empty lists, and a window of
// every id that records what the messages ask of it, the prompt box on a HUD
// layer and the null audio device, so that a test reads which window was told
// what, which prompt text shows and which sound played.
#include <functional>
#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/platform/AudioEngine.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/ItemMessagesFixture.h"
#include "messages/RecordingWindow.h"
#include "support/ResourcePaths.h"
#include "support/WaitFor.h"
#include "tests/net/RequestGroups.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"

namespace messagestest {

class ReplyFixture : public ItemMessagesFixture {
protected:
    void SetUp() override {
        ItemMessagesFixture::SetUp();
        testsupport::useClientSearchPaths(dataDir_);
        ODClient::GetInstance()->init();
        hud_ = engine::Layer::create();
        scene()->addChild(hud_.get());
        UIManagerEx* ui = UIManagerEx::GetInstance();
        ui->ClearWindowMakers();
        for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id)
            ui->SetWindowMaker(UINAME(id), []() -> engine::RefPtr<UIBase> { return engine::make<RecordingWindow>(); });
        ui->Init(hud_.get());
        PromptManager::GetInstance()->Init(hud_.get());
        audio_ = engine::AudioEngine::useNullDevice();
        ResetReplyState();
    }
    void TearDown() override {
        ResetReplyState();
        engine::AudioEngine::setDevice(nullptr);
        UIManagerEx::GetInstance()->ClearWindowMakers();
        UIManagerEx::GetInstance()->Init(nullptr);
        PromptManager::GetInstance()->Init(nullptr);
        if (hud_) hud_->removeFromParent();
        ItemMessagesFixture::TearDown();
    }
    static void ResetReplyState() {
        delete g_DealDlgItem;
        g_DealDlgItem = nullptr;
        HamshopHamid = kNoHamshop;
        g_nDealGold = 0;
        g_nDealRemoteGold = 0;
        g_sDealWho.clear();
        for (TGroupMember* m : g_GroupMembers) delete m;
        g_GroupMembers.clear();
    }

    RecordingWindow* Window(int id) {
        return dynamic_cast<RecordingWindow*>(UIManagerEx::GetInstance()->GetUI(UINAME(id)));
    }
    // The calls of window `id` since the last look, then forgotten.
    std::vector<std::string> Calls(int id) {
        RecordingWindow* w = Window(id);
        if (!w) return {"no window"};
        std::vector<std::string> out;
        out.swap(w->calls);
        return out;
    }
    void ForgetCalls() {
        for (int id = UI_BACKPACK; id < UINAME_COUNT; ++id)
            if (RecordingWindow* w = Window(id)) w->calls.clear();
    }
    // The prompt box's text as shown (UTF-8), "" when no prompt was set since
    // the last look.
    std::string Prompt() {
        PromptManager* p = PromptManager::GetInstance();
        std::string text = p->GetText() ? p->GetText()->getString() : "no prompt box";
        p->SetData(PROMPT_OK, "", nullptr);
        return text;
    }
    static std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }
    // The files the audio device was asked to play, writable-folder relative.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (auto& c : audio_->calls())
            if (c.op == engine::NullAudioDevice::Op::Play) out.push_back(c.file.substr(dataDir_.size()));
        audio_->clearCalls();
        return out;
    }

    // The header codes each action sent, by action (`frames`: how many in all).
    // The connection is closed again afterwards.
    std::vector<std::vector<int>> SentCodes(const std::vector<std::function<void()>>& actions, size_t frames) {
        const auto groups = nettest::captureGroups(actions, frames);
        ODClient* client = ODClient::GetInstance();
        client->disConnect();
        EXPECT_TRUE(testsupport::waitFor([client] { return client->getRunningThreads() == 0; }, {}, testsupport::kRealTimeBoundMs));
        client->clearMessageQueue();
        std::vector<std::vector<int>> out;
        for (const auto& group : groups) {
            out.emplace_back();
            for (const auto& frame : group) out.back().push_back(frame.header().MsgCode);
        }
        return out;
    }

    engine::RefPtr<engine::Layer> hud_;
    engine::NullAudioDevice* audio_ = nullptr;
};

} // namespace messagestest
