// The character-selection layer: choosing a slot, the creation panel with
// its places, random names and name checks, entering the game, the notice,
// the prompts and the way back to the login layer.
#include <gtest/gtest.h>

#include <string>

#include "FrontendTestFixture.h"
#include "core/CharsetConvert.h"
#include "engine/ui/CheckBox.h"
#include "scene/GameScene.h"
#include "support/WaitFor.h"

namespace {

using fronttest::FrontendFixture;
using testsupport::ScriptedServer;

// Most tests here call the click handlers directly, which skips hit testing, so whatever a handler
// refuses it has to check by itself. Tests that care about what lies under a touch go through
// touch_ instead. list() fills the slots without a socket, so a test needs a ScriptedServer just
// where the client sends or connects.
class ChrSelTest : public FrontendFixture {
protected:
    // The list as message 520 gives it.
    void list(const std::string& body) { inject(520, 0, 0, 0, 0, body); }
    // Gives null when the node is absent or is no Widget, so a wrong name reaches the handler as a
    // null sender.
    engine::ui::Widget* widget(const char* name) { return dynamic_cast<engine::ui::Widget*>(chrSelNode(name)); }
    // A hidden prompt reads as "", whatever text it last held. Comparing with "" therefore checks
    // that no prompt is up.
    std::string prompt() const { return chrSel_->GetPrompt().IsShown() ? chrSel_->GetPrompt().GetText() : ""; }
};

TEST_F(ChrSelTest, SlotsAnswerOnlyWhenThereIsACharacterToChoose) {
    chrSel_->ActivationButton();
    chrSel_->ClickChoseRole(widget("Chose01"));
    EXPECT_EQ(prompt(), "请先创建角色!");
    // Both refusals use the same text. Hiding the first prompt makes the next check prove that
    // entering the game raised one of its own.
    chrSelNode("TiShiUI")->setVisible(false);
    chrSel_->ClickEnterGame(nullptr);
    EXPECT_EQ(prompt(), "请先创建角色!");

    chrSelNode("TiShiUI")->setVisible(false);
    // Five fields separated by "/" describe one character, and the next five fill the second slot.
    // With one character and no mark, slot 0 ends up selected.
    list("Knight/0/x/12/0");
    ASSERT_EQ(chrSel_->GetSelectedSlot(), 0);
    chrSel_->ClickChoseRole(widget("Chose02")); // no second character
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 0);
    list("Knight/0/x/12/0/Mage/1/x/30/1");
    chrSel_->ClickChoseRole(widget("Chose02"));
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 1);
    // A model carries both looks as children: the chosen one shows "animation", the other
    // "shihua". Changing the slot has to switch both models.
    EXPECT_TRUE(chrSel_->GetModel(1)->getChildByName("animation")->isVisible());
    EXPECT_TRUE(chrSel_->GetModel(0)->getChildByName("shihua")->isVisible());
    chrSel_->ClickChoseRole(widget("Chose01"));
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 0);
    EXPECT_EQ(prompt(), "");
}

TEST_F(ChrSelTest, ChoosingASlotAfterALogoutClearsWhatTheGameLeft) {
    list("Knight/0/x/12/0/Mage/1/x/30/1");
    // The effect layer is asked for only after this call, and the test stops if it is null.
    sm_->getGameLayer()->GameInitialize(); // as entering the character layer does
    engine::Layer* effects = sm_->getGameLayer()->GetEffectLayer();
    ASSERT_NE(effects, nullptr);
    effects->addChild(engine::Node::create().get());
    // The flag is set by hand and the scene is not changed, so the click alone is tested. The
    // second half repeats it with the flag down, and the child must then survive.
    g_boAppLogout = true;
    chrSel_->ClickChoseRole(widget("Chose02"));
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 1);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
    g_boAppLogout = false;
    effects->addChild(engine::Node::create().get());
    chrSel_->ClickChoseRole(widget("Chose01"));
    EXPECT_EQ(effects->getChildrenCount(), 1u); // no logout: left alone
    effects->removeAllChildren();
}

TEST_F(ChrSelTest, TheCreationPanelStandsBesideTheFreeSlot) {
    list("");
    chrSel_->DeactivateButtons();
    // The handler is called directly, so it must look at the active state itself; a disabled
    // widget would not stop this call.
    chrSel_->ClickCreateRole(nullptr); // inactive buttons: nothing
    EXPECT_FALSE(chrSelNode("CrateRole")->isVisible());
    chrSel_->ActivationButton();
    // With a single entry the random choice has one possible result. The entry is stored as u2a
    // returns it, while the field is compared with the plain literal, so the panel converts the
    // name before showing it.
    g_NameList = {CharsetConvert::u2a("风清扬")};
    chrSel_->ClickCreateRole(nullptr);
    EXPECT_TRUE(chrSelNode("CrateRole")->isVisible());
    // The figure takes the free slot's side and the panel the other. With slot 0 free the figure
    // is at 410 and the panel at 860; with slot 0 taken they are at 810 and 450.
    EXPECT_EQ(chrSelNode("CrateRole")->getPosition().x, 860);
    ASSERT_NE(chrSel_->GetPreview(), nullptr);
    EXPECT_EQ(chrSel_->GetPreview()->getPosition().x, 410);
    EXPECT_EQ(fieldText(chrSelNode("CrateRole/Name")), "风清扬");
    chrSel_->ClickCloseCreateRoleUI(nullptr);
    // Closing drops the figure, so a pointer from GetPreview() must not be kept beyond this point.
    EXPECT_EQ(chrSel_->GetPreview(), nullptr);

    list("Knight/0/x/12/0");
    chrSel_->ClickCreateRole(nullptr);
    EXPECT_EQ(chrSelNode("CrateRole")->getPosition().x, 450);
    EXPECT_EQ(chrSel_->GetPreview()->getPosition().x, 810);
    chrSel_->ClickCloseCreateRoleUI(nullptr);

    // Beside either slot the panel leaves the server name readable.
    auto worldRect = [](const engine::Node* n) {
        // A node's own position is relative to its parent. Both rectangles are brought into world
        // space, since otherwise they could not be compared.
        const engine::Vec2 o = n->convertToWorldSpace({0, 0});
        return engine::Rect{o.x, o.y, n->getContentSize().width, n->getContentSize().height};
    };
    chrSel_->SetServerName("回环一服");
    // The two lists lead to the two panel places: the empty one to x 860, the one with Knight to x
    // 450.
    for (const char* slots : {"", "Knight/0/x/12/0"}) {
        list(slots);
        chrSel_->ClickCreateRole(nullptr);
        ASSERT_TRUE(chrSelNode("CrateRole")->isVisible()) << slots;
        EXPECT_FALSE(worldRect(chrSelNode("CrateRole")).intersectsRect(worldRect(chrSelNode("SeverName"))))
            << "the panel covers the server name, slots: " << slots << "; panel "
            << worldRect(chrSelNode("CrateRole")).origin.x << "," << worldRect(chrSelNode("CrateRole")).origin.y << " "
            << worldRect(chrSelNode("CrateRole")).size.width << "x" << worldRect(chrSelNode("CrateRole")).size.height
            << ", name " << worldRect(chrSelNode("SeverName")).origin.x << ","
            << worldRect(chrSelNode("SeverName")).origin.y << " " << worldRect(chrSelNode("SeverName")).size.width
            << "x" << worldRect(chrSelNode("SeverName")).size.height;
        chrSel_->ClickCloseCreateRoleUI(nullptr);
    }

    // Two characters fill both slots, so the click must end in the prompt without opening the
    // panel.
    list("Knight/0/x/12/0/Mage/1/x/30/1");
    chrSel_->ClickCreateRole(nullptr);
    EXPECT_FALSE(chrSelNode("CrateRole")->isVisible());
    EXPECT_EQ(prompt(), "您的账号角色已满!");
}

TEST_F(ChrSelTest, JobAndSexPickTheFigureAndShortNamesAreIgnored) {
    ScriptedServer server;
    server.accept().expect("new character");
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    list("");
    chrSel_->ActivationButton();
    chrSel_->ClickCreateRole(nullptr);
    // Job and sex are chosen separately, and the figure's name joins both: "daoshi" and "nv" give
    // "daoshi_nv". The handlers also set the check boxes, so picking one job has to clear the mark
    // of the other.
    chrSel_->ClickJobBtn(widget("Btn_daoshi"));
    chrSel_->ClickSexBtn(widget("Btn_nv"));
    EXPECT_EQ(chrSel_->GetCreateJob(), 2);
    EXPECT_EQ(chrSel_->GetCreateSex(), 1);
    EXPECT_EQ(chrSel_->GetPreview()->getName(), "daoshi_nv");
    EXPECT_FALSE(dynamic_cast<engine::ui::CheckBox*>(widget("Btn_zhanshi"))->isSelected());
    EXPECT_TRUE(dynamic_cast<engine::ui::CheckBox*>(widget("Btn_daoshi"))->isSelected());

    auto* name = dynamic_cast<engine::ui::TextField*>(chrSelNode("CrateRole/Name"));
    // Length goes by UTF-8 bytes, not characters: "甲" has 3 and "abcd" 4, and both are ignored,
    // while "道长" further down has 6 and passes with just two characters. The refused names below
    // have 5 or more, so they get as far as a prompt.
    for (const char* ignored : {"甲", "abcd"}) {
        name->setString(ignored);
        chrSel_->ClickSetupBtn(nullptr);
        EXPECT_TRUE(chrSelNode("CrateRole")->isVisible()) << ignored;
    }
    // Chinese names pass; the prompt names what is refused.
    for (const char* refused : {"a/b/c", "道长/x", "ab\tcd"}) {
        // The text is the same in each round, so a prompt left from the round before would hide a
        // missing one. "/" cannot be part of a name because it separates the fields of the request
        // and of the character list.
        chrSelNode("TiShiUI")->setVisible(false);
        name->setString(refused);
        chrSel_->ClickSetupBtn(nullptr);
        EXPECT_EQ(prompt(), "角色名不能包含“/”或控制字符！") << refused;
        EXPECT_TRUE(chrSelNode("CrateRole")->isVisible()) << refused;
    }
    name->setString("道长");
    chrSel_->ClickSetupBtn(nullptr);
    // The panel closes and the figure goes as soon as the request is sent; this server never
    // answers it.
    EXPECT_FALSE(chrSelNode("CrateRole")->isVisible());
    EXPECT_EQ(chrSel_->GetPreview(), nullptr);
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(server);
    // The script takes one frame. Had an ignored or refused name been sent, it would have come
    // first and failed the text check below.
    ASSERT_EQ(server.frames().size(), 1u);
    EXPECT_EQ(server.frames()[0].header().MsgCode, 101);
    EXPECT_EQ(server.frames()[0].text(22), "hero01/" + CharsetConvert::u2a("道长") + "/1/2/1");
}

TEST_F(ChrSelTest, EnteringSendsTheChosenCharacterAndTheNoticeIsAccepted) {
    ScriptedServer server;
    server.accept().expect("character choice").expect("notice accepted");
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    // A recognisable value, to be found again in the Extra field of the notice's acceptance.
    Certification = 77;
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    // The "*" marks the character that is selected from the start. Here it is the second, so
    // entering without a click on a slot must send that name, and the mark itself must not become
    // part of it.
    list("Knight/0/x/12/0/*" + CharsetConvert::u2a("法师甲") + "/1/x/30/1");
    chrSel_->ClickEnterGame(nullptr);
    EXPECT_EQ(g_sRoleName, CharsetConvert::u2a("法师甲"));
    chrSel_->ShowNotice("欢迎");
    EXPECT_TRUE(chrSelNode("Notice_BG")->isVisible());
    chrSel_->ClickConfirmEnter(nullptr);
    EXPECT_FALSE(chrSelNode("Notice_BG")->isVisible());
    const auto f = framesOf(server);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].header().MsgCode, 103);
    // Entering darkens the background; a refusal brings it back.
    advance(500);
    engine::Node* background = chrSelNode("BackGround");
    EXPECT_LT(background->getColor().r, 255);
    inject(526, 0, 0, 0, 0);
    EXPECT_EQ(prompt(), "[错误] 进入游戏失败！请联系客服！");
    advance(1000);
    EXPECT_EQ(background->getColor().r, 255);
    EXPECT_EQ(f[0].text(22), "hero01/" + CharsetConvert::u2a("法师甲"));
    EXPECT_EQ(f[1].header().MsgCode, 1018);
    EXPECT_EQ(f[1].header().Extra, 77);
}

// The refusal's prompt holds every touch until it is answered: a click on
// "进入游戏" behind it sends no second choice; once answered, the button
// answers again.
TEST_F(ChrSelTest, AClickBehindThePromptSendsNothing) {
    auto code = [](int want) {
        // The checker returns an empty string for a match and otherwise the reason for the
        // failure: a 103 arriving where 1018 is wanted gives "code 103".
        return [want](const testsupport::CapturedFrame& f) {
            return f.header().MsgCode == want ? std::string() : "code " + std::to_string(f.header().MsgCode);
        };
    };
    ScriptedServer server;
    // The order carries the proof. If the click behind the prompt sent a choice, its 103 would
    // arrive where the script wants 1018.
    server.accept()
        .expect("character choice", code(103))
        .expect("the notice accepted, nothing before it", code(1018))
        .expect("the choice again, after the answer", code(103));
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    list("Knight/0/x/12/0/*" + CharsetConvert::u2a("法师甲") + "/1/x/30/1");
    engine::Node* enter = chrSelNode("BackGround/Enter_Btn");
    ASSERT_TRUE(touch_.tap(enter));
    inject(526, 0, 0, 0, 0);
    ASSERT_EQ(prompt(), "[错误] 进入游戏失败！请联系客服！");
    // Lets the background come back first, so that the prompt is what holds the touch and not the
    // darkening.
    advance(1000);
    // A point is touched here, not the node, because the prompt lying over the button is meant to
    // take the touch.
    touch_.tapAt(testsupport::TouchDriver::centreOf(enter));
    EXPECT_EQ(prompt(), "[错误] 进入游戏失败！请联系客服！") << "still waiting for its answer";
    ASSERT_TRUE(touch_.tap(chrSelNode("TiShiUI/determine_btn")));
    EXPECT_EQ(prompt(), "");
    chrSel_->ShowNotice("欢迎");
    chrSel_->ClickConfirmEnter(nullptr); // a request of its own, after whatever the click behind sent
    ASSERT_TRUE(touch_.tap(enter));
    EXPECT_EQ(framesOf(server).size(), 3u);
}

TEST_F(ChrSelTest, AMalformedGameServerAddressLeavesTheLayerUsableWithTheFailedConnectPrompt) {
    // In order: nothing at all, no port, port 0, a port that is no number, and no host.
    const char* bodies[] = {"", "127.0.0.1", "127.0.0.1/0", "127.0.0.1/port", "/7000"};
    ScriptedServer server;
    server.accept();
    // One choice is expected per body and one more after the loop, six in all. The last shows that
    // the layer still works after the fifth failure.
    for (const char* body : bodies) server.expect(std::string("character choice before ") + body);
    server.expect("character choice after the last");
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    list("*Knight/0/x/12/0");
    engine::Node* background = chrSelNode("BackGround");
    for (const char* body : bodies) {
        chrSel_->ClickEnterGame(nullptr);
        advance(500);
        EXPECT_LT(background->getColor().r, 255) << body;
        inject(525, 0, 0, 0, 0, body);
        EXPECT_EQ(prompt(), "警告：服务器列表连接错误或已关闭！") << body;
        advance(1000);
        EXPECT_EQ(background->getColor().r, 255) << body;
        EXPECT_EQ(sm_->getSceneType(), SCENE_CHRSEL) << body;
        // The connection to the character server has to outlive the failure, because the next
        // round sends its choice over it.
        EXPECT_TRUE(client_->isConnected()) << body;
        // This prompt just closes. The same text after a failed reconnect leads to the login layer
        // instead, so what the button does depends on the prompt's kind and not on its words.
        ASSERT_TRUE(touch_.tap(chrSelNode("TiShiUI/determine_btn"))) << body;
        EXPECT_EQ(sm_->getSceneType(), SCENE_CHRSEL) << body;
    }
    chrSel_->ClickEnterGame(nullptr);
    const auto f = framesOf(server);
    ASSERT_EQ(f.size(), std::size(bodies) + 1);
    for (const auto& frame : f) EXPECT_EQ(frame.header().MsgCode, 103);
}

TEST_F(ChrSelTest, AKindTwoPromptReturnsToTheLoginLayerAndABackTapReconnects) {
    ScriptedServer server;
    server.accept().silent(100);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(showLoginLayer("A|S|127.0.0.1|1|1\r\n"));
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    // Kind 0 is the control case: answering it changes neither the scene nor the connection.
    chrSel_->ShowTiShiUI("x", 0);
    ASSERT_TRUE(touch_.tap(chrSelNode("TiShiUI/determine_btn")));
    EXPECT_EQ(sm_->getSceneType(), SCENE_CHRSEL);
    EXPECT_TRUE(client_->isConnected());
    chrSel_->ShowTiShiUI("y", ChrSelScene::kPromptBackToLogin);
    ASSERT_TRUE(touch_.tap(chrSelNode("TiShiUI/determine_btn")));
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);
    EXPECT_FALSE(client_->isConnected());
    // The kind is reset once answered; a value left over would send a later plain prompt to the
    // login layer too.
    EXPECT_EQ(chrSel_->GetPromptKind(), 0);
    // The login layer fetched its list again; let that answer come first.
    ASSERT_TRUE(until([&] { return http_.requestCount() == 2 && engine::HttpClient::getInstance()->pendingRequests() == 0; }));

    // The back button: the login layer connects at once to the remembered server.
    ScriptedServer again;
    again.accept().silent(100);
    again.run();
    login_->m_strServerName = "S";
    login_->m_strServerAddr = "127.0.0.1";
    // The port is known only at run time, so the remembered server is filled in from the running
    // one.
    login_->m_strServerPort = std::to_string(again.port());
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    ASSERT_TRUE(touch_.tap(chrSelNode("BackGround/Retorn_Btn")));
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);
    ASSERT_TRUE(until([&] { return client_->isConnected() && shown("LoginUI_3"); }));
    EXPECT_FALSE(shown("ServerList_BG"));
    // The mark for the return is used up by the connection. Left set, it could make a later visit
    // to the login layer connect again.
    EXPECT_EQ(login_->m_nReturnFromChrSel, 0);
}

TEST_F(ChrSelTest, AfterALogoutTheCharacterListIsAskedForOnce) {
    ScriptedServer server;
    // The silence after the first query leaves time for a second one to show itself.
    server.accept().expect("character-list query").silent(400);
    server.run();
    g_sAccount = "hero01";
    // No connectTo() here: with the logout flag set, entering the layer must connect to this
    // address by itself, ask for the list and clear the flag.
    g_sSelChrAddr = "127.0.0.1";
    g_nSelChrPort = server.port();
    g_boAppLogout = true;
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    advance(1000);
    EXPECT_FALSE(g_boAppLogout);
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(server);
    EXPECT_EQ(server.frames().size(), 1u);
}

TEST_F(ChrSelTest, AFailedReconnectAfterALogoutSaysSoAndItsConfirmLeadsToTheLogin) {
    // Fills slot 0 so that there is something stale to clear; without it the checks for an empty
    // name and a missing model would prove nothing.
    list("Knight/0/x/12/0"); // the list of the game before
    chrSel_->DeactivateButtons(); // as entering the game did
    unsigned short refusing = 0;
    {
        // The server holds a port from its construction on, without run(). Leaving the block gives
        // the port up, so the connection attempt fails.
        ScriptedServer gone; // a port nobody listens on any more
        refusing = gone.port();
    }
    g_sAccount = "hero01";
    g_sSelChrAddr = "127.0.0.1";
    g_nSelChrPort = refusing;
    g_boAppLogout = true;
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    advance(1000);
    EXPECT_EQ(prompt(), "警告：服务器列表连接错误或已关闭！");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(chrSelNode("Name1"))->getString(), "") << "no stale slot";
    EXPECT_EQ(chrSel_->GetModel(0), nullptr);
    // The layer's buttons were deactivated above, yet the prompt's own button must still answer,
    // or the player would be stuck here.
    ASSERT_TRUE(touch_.tap(chrSelNode("TiShiUI/determine_btn")));
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);
}

} // namespace
