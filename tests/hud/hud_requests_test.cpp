// What the bottom panel's controls and commands send to the server, each
// request decoded from the frames a scripted server received.
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "tests/hud/HudFixture.h"
#include "tests/net/RequestGroups.h"

namespace {

using HudRequests = hudtest::HudNetFixture;

// Each row holds a label, an action and the requests expected from it, written as code, object,
// three parameters and body. An empty list means that nothing may be sent. Rows share one panel,
// so later ones can depend on what earlier ones left.
TEST_F(HudRequests, ControlsAndCommandsSendTheirRequests) {
    TActor player;
    player.ObjectId = 4321;
    player.CellX = 55;
    player.CellY = 66;
    // Race 0 makes this actor viewable, while the monster's race 1 does not. The id and cell come
    // back in request 82.
    player.Race = 0;
    TActor monster;
    monster.Race = 1;
    // Id 20001 returns as the object of request 1010 when the plate is tapped.
    panel_->NpcActor(20001, CharsetConvert::u2a("铁匠"));
    nettest::expectRequests({
        {"attack mode choice 1", [&] { tap(node("ModeNode/moshi0")); }, {}}, // hidden menu: not taken
        {"SendSaya(1)", [&] { panel_->SendSaya(1); }, {{3030, 0, 0, 0, 0, "@AttackMode3"}}},
        {"SendSaya(7)", [&] { panel_->SendSaya(7); }, {{3030, 0, 0, 0, 0, "@AttackMode0"}}},
        {"SendSaya(8)", [&] { panel_->SendSaya(8); }, {}},
        {"unknown command with @", [&] { panel_->SetBtn("@gohome"); }, {{3030, 0, 0, 0, 0, "@gohome"}}},
        {"text without @", [&] { panel_->SetBtn("gohome"); }, {}},
        {"empty command", [&] { panel_->SetBtn(""); }, {}},
        {"@jycz trade", [&] { panel_->SetBtn("@jycz"); }, {{1025, 0, 0, 0, 0, ""}}},
        {"@hanghui asks for the guild", [&] { panel_->SetBtn("@hanghui"); }, {{1035, 0, 0, 0, 0, ""}}},
        {"view a focused player",
         [&] {
             g_FocusCret = &player;
             panel_->RefreshData();
             node("NodeLock")->setVisible(true);
             node("NodeLock/bg")->setVisible(true);
             tap(node("NodeLock/bg/iocn"));
         },
         {{82, 4321, 55, 66, 0, ""}}},
        {"a focused monster is not viewed",
         [&] {
             // The lock panel is still visible from the row before, so the tap does land and only
             // the focused actor differs. The focus is cleared afterwards because it points at a
             // local variable.
             g_FocusCret = &monster;
             tap(node("NodeLock/bg/iocn"));
             g_FocusCret = nullptr;
         },
         {}},
        {"NPC plate opens the dialogue", [&] { tap(node("NpcnIocn")); }, {{1010, 20001, 0, 0, 1, ""}}},
        {"rest button",
         [&] {
             panel_->ResetBtn("vemoUI/btn#a,b\nc#10001,1,1,switch,arrow,0,0,1\n10002,1,1,autoput1,autoput2,1\n"
                              "10003,1,1,auto1,auto2,1\n10004,400,40,rest1,rest2,1\n10005,1,1,nearby,1#x\ny#z#18,20");
             // The button exists only after ResetBtn has laid it out, so it is found by its tag.
             for (auto& n : panel_->GetTouchList())
                 if (n->getTag() == MainUIExpProgress::TagRest) tap(n.get());
         },
         {{3030, 0, 0, 0, 0, "@Rest2"}}},
    }, HudRequests::kCertification);
    // Tapping the plate also hides it.
    EXPECT_FALSE(node("NpcnIocn")->isVisible());
}

} // namespace
