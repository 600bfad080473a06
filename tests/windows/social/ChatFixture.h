#pragma once
// Chat-window tests: the HUD with the game's windows, an own actor on a
// named map, requests going to a scripted server, and helpers that feed
// records through the HUD tick and read what the lists and the HUD strip
// show.
#include <string>

#include "core/CharsetConvert.h"
#include "engine/render/Label.h"
#include "engine/ui/ListView.h"
#include "messages/MapState.h"
#include "net/GameRequests.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"
#include "ui/RichTextEx.h"
#include "windows/social/ChatUI.h"

namespace chattest {

class ChatFixture : public hudtest::HudNetFixture {
protected:
    void SetUp() override {
        HudNetFixture::SetUp();
        makeMe(33, 44);
        g_sMapTitle = "Town";
        g_PrivateChatName.clear();
        g_nitemidx = 0;
        ChatUI::item = false;
        // The HUD strip is reached through the play layer's HUD.
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) {
            playHud_ = game->m_pMainUILayer;
            game->m_pMainUILayer = hud_.get();
        }
        chat_ = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT));
        ASSERT_NE(chat_, nullptr);
    }
    void TearDown() override {
        UIManagerEx::GetInstance()->CloseAll();
        if (GameScene* game = SceneManager::GetInstance()->getGameLayer())
            if (game->m_pMainUILayer == hud_.get()) game->m_pMainUILayer = playHud_;
        g_PrivateChatName.clear();
        g_nitemidx = 0;
        HudNetFixture::TearDown();
    }
    // Every waiting record rendered, one per call as the HUD tick does.
    void drain() {
        for (int i = 0; i < 200 && chat_->GetReadCursor() < int(chat_->GetRecords().size()); ++i) chat_->RData();
    }
    size_t rows(int channel) const { return chat_->GetChannelList(channel)->getItemCount(); }
    // The text of a plain row's label.
    std::string rowText(int channel, size_t index) const {
        engine::ui::Widget* row = chat_->GetChannelList(channel)->getItem(index);
        if (!row) return "<no row>";
        for (auto& c : row->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(c.get())) return CharsetConvert::u2a(label->getString().c_str());
        return "<no label>";
    }
    bool markLit(int channel) const {
        engine::Node* sto = chat_->GetChannelButton(channel)->getChildByName("sto");
        return sto && sto->isVisible();
    }
    engine::ui::ListView* hudStrip() const {
        return dynamic_cast<engine::ui::ListView*>(findNamed(panel_->GetRoot(), "ChatListView"));
    }
    void typeInput(const std::string& gbk) { chat_->GetInput()->setString(CharsetConvert::a2u(gbk.c_str())); }
    std::string input() const { return CharsetConvert::u2a(chat_->GetInput()->getString().c_str()); }
    void tapNode(const engine::Node* n) {
        const engine::Size s = n->getContentSize();
        down(n->convertToWorldSpace({s.width / 2, s.height / 2}));
        up();
    }
    void openChat() {
        if (!chat_->isVisible()) UIManagerEx::GetInstance()->Open(UI_CHAT);
        chat_->stopAllActions();
        chat_->setPosition(0, 0);
    }

    static engine::Node* findNamed(engine::Node* n, const std::string& name) {
        if (!n) return nullptr;
        if (n->getName() == name) return n;
        for (auto& c : n->getChildren())
            if (engine::Node* f = findNamed(c.get(), name)) return f;
        return nullptr;
    }

    ChatUI* chat_ = nullptr;
    MainUILayer* playHud_ = nullptr;
};

} // namespace chattest
