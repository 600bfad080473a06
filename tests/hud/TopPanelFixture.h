#pragma once
// Top-panel tests: the HUD's top panel, member records made as the server
// sends them, and taps on the panel's widgets through the HUD's routing.
#include <cstring>
#include <string>

#include "core/CharsetConvert.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "hud/MainUITop.h"
#include "messages/BodyRecords.h"
#include "messages/GroupMessages.h"
#include "messages/MsgProcessManager.h"
#include "net/ODClient.h"
#include "tests/hud/HudFixture.h"

namespace hudtest {

inline std::string gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// A member record; `name` is GBK and goes into the field as it is, with the
// length byte `length` (its size when -1).
inline TGroupMember* MakeMember(const std::string& name, int objectId, int level = 10, int hp = 50, int maxHp = 100,
                                int mp = 30, int maxMp = 60, int job = 0, bool leader = false, int length = -1) {
    auto* m = new TGroupMember();
    std::memcpy(m->MemberText, name.data(), std::min(name.size(), sizeof m->MemberText));
    m->MemberTextLen = uint8_t(length < 0 ? int(name.size()) : length);
    m->MemberLevel = level;
    m->MemberHP = uint32_t(hp);
    m->MemberMaxHP = uint32_t(maxHp);
    m->MemberMP = uint32_t(mp);
    m->MemberMaxMP = uint32_t(maxMp);
    m->MemberJob = uint8_t(job);
    m->MemberLeader = leader ? 1 : 0;
    m->MemberActorId = uint32_t(objectId);
    return m;
}

template <class Base>
class TopPanelFixtureOf : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        top_ = this->hud_->GetTopPanel();
        ASSERT_TRUE(top_);
        g_GroupMembersCount = 0;
        g_GroupNe.clear();
        g_dwChangeGroupModeTick = 0;
    }
    void TearDown() override {
        for (TGroupMember* m : g_GroupMembers) delete m;
        g_GroupMembers.clear();
        g_GroupNe.clear();
        g_GroupMembersCount = 0;
        Base::TearDown();
    }
    engine::Node* widget(const std::string& path) const { return top_->GetRoot()->getChildByPath(path); }
    engine::ui::ListView* list() const { return top_->GetList(); }
    engine::ui::Widget* entry(size_t i) const { return list()->getItem(i); }
    size_t entries() const { return list()->getItemCount(); }
    static std::string text(engine::Node* parent, const char* child) {
        auto* t = dynamic_cast<engine::ui::Text*>(parent->getChildByName(child));
        return t ? t->getString() : "<missing>";
    }
    static float bar(engine::Node* parent, const char* child) {
        auto* b = dynamic_cast<engine::ui::LoadingBar*>(parent->getChildByName(child));
        return b ? b->getPercent() : -1;
    }
    void tapWidget(const std::string& path) { this->tap(widget(path)); }
    // Lets a slide of the list run to its end.
    void settle() { this->advance(400); }
    void teamTab() { tapWidget("xia"); }
    void questTab() { tapWidget("shang"); }
    // Members as the member-list reply leaves them, then the rebuild it asks for.
    void setTeam(std::vector<TGroupMember*> members) {
        for (TGroupMember* m : g_GroupMembers) delete m;
        g_GroupMembers = std::move(members);
        g_GroupMembersCount = uint32_t(g_GroupMembers.size());
        top_->RenGuaiData(4);
    }

    // A server message through the dispatch while this HUD stands in for
    // the play layer's own.
    void deliver(const TDefaultMessage& header, const std::string& body) {
        GameScene* game = SceneManager::GetInstance()->getGameLayer();
        MainUILayer* playHud = game->m_pMainUILayer;
        game->m_pMainUILayer = this->hud_.get();
        MsgProcessManager::GetInstance()->DecodeMessagePacket(ODClient::EncodeMessage(header) + body);
        game->m_pMainUILayer = playHud;
    }

    MainUITop* top_ = nullptr;
};

using TopPanelFixture = TopPanelFixtureOf<HudFixture>;
using TopPanelNetFixture = TopPanelFixtureOf<HudNetFixture>;

} // namespace hudtest
