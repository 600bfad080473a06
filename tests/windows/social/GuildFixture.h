#pragma once
// Guild-window tests: the chat fixture's HUD, own actor ("Hero", in a guild)
// and scripted server, the guild window, GBK helpers, the rows the window
// lists and the modal prompt it asks with.
#include <string>
#include <vector>

#include "tests/windows/social/ChatFixture.h"
#include "ui/PromptManager.h"
#include "windows/social/GuildUI.h"

namespace chattest {

class GuildFixture : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        guild_ = dynamic_cast<GuildUI*>(UIManagerEx::GetInstance()->GetUI(UI_GUILD));
        ASSERT_NE(guild_, nullptr);
        me_->Name = "Hero";
        me_->GuildName = "Wolves";
        s_dwMemberListTick = 0;
    }
    void TearDown() override {
        PromptManager::GetInstance()->Close();
        ChatFixture::TearDown();
    }
    static std::string gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }
    static std::string utf(const std::string& gbkText) { return CharsetConvert::a2u(gbkText.c_str()); }
    // The text a label of the window shows, as GBK.
    std::string label(const std::string& path) const {
        auto* t = dynamic_cast<engine::ui::Text*>(guild_->GetNode(path));
        return t ? gbk(t->getString().c_str()) : "<none>";
    }
    size_t rows() const { return guild_->GetList()->getItemCount(); }
    std::string rowText(size_t row, const char* child) const {
        engine::ui::Widget* r = guild_->GetList()->getItem(row);
        auto* t = r ? r->getChildByNameAs<engine::ui::Text>(child) : nullptr;
        return t ? gbk(t->getString().c_str()) : "<none>";
    }
    bool shown(const std::string& path) const {
        engine::Node* n = guild_->GetNode(path);
        return n && n->isVisible();
    }
    void tapPath(const std::string& path) { tapNode(guild_->GetNode(path)); }
    void selectRow(size_t row) { tapNode(guild_->GetList()->getItem(row)); }
    void showTab(int panel) {
        static const char* const tabs[] = {"MyGuildBtn", "MemberBtn", "UnionBtn", "AntagonizeBtn", "PeopleNearbyBtn"};
        tapPath(tabs[panel]);
    }
    // The prompt box's text (GBK) while it is up, else "".
    static std::string promptText() {
        PromptManager* p = PromptManager::GetInstance();
        engine::ui::Text* text = p->GetKind() > PROMPT_CANCEL_CONFIRM ? p->GetInputTips() : p->GetText();
        if (!p->IsPresence() || !text) return "";
        return CharsetConvert::u2a(text->getString().c_str());
    }
    static int promptKind() { return PromptManager::GetInstance()->GetKind(); }
    // Answers the prompt box with a button, after typing `input` when given.
    void answer(int button, const std::string& inputUtf8 = "") {
        PromptManager* p = PromptManager::GetInstance();
        if (!inputUtf8.empty() && p->GetTextField()) p->GetTextField()->setString(inputUtf8);
        ASSERT_TRUE(p->IsPresence());
        tapNode(p->GetButton(button));
    }
    // Member rows of a guild text of kind 1000, with the window open on the members tab.
    void members(const std::string& text) {
        guild_->SetInfoStatus(1000, text);
        showTab(GUILD_PANEL_MEMBERS);
    }

    GuildUI* guild_ = nullptr;
};

} // namespace chattest
