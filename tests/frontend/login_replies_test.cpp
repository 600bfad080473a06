// The login-road replies: refusal texts by Object, the accepted login, the
// character server, the character list, the game server, their silent
// variants while a reconnection runs, and malformed bodies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendTestFixture.h"
#include "core/CharsetConvert.h"
#include "support/WaitFor.h"

namespace {

using fronttest::FrontendFixture;
using testsupport::ScriptedServer;

// Offset of the encoded header in frames that begin with the client-identity text. Frames without
// that text are read with header() and text(22), the others with kIdentity and kIdentity + 22.
constexpr size_t kIdentity = 23;

// One row of the refusal table. The requests column is summed before the script is built, so a row
// that triggers a query must say so or the server's expectations no longer match.
struct RefusalCase {
    int code;
    int object;
    bool chrSel; // the character layer's prompt, else the login layer's
    const char* text;
    int requests; // requests sent after the prompt (a new character-list query)
};

class LoginRepliesTest : public FrontendFixture {
protected:
    // A hidden prompt reads as an empty string, even if it still holds an old text, so comparing
    // with "" checks that the panel is not shown.
    std::string loginPrompt() const { return login_->GetPrompt().IsShown() ? login_->GetPrompt().GetText() : ""; }
    std::string chrSelPrompt() const { return chrSel_->GetPrompt().IsShown() ? chrSel_->GetPrompt().GetText() : ""; }
    void hidePrompts() {
        loginNode("TiShiUI")->setVisible(false);
        chrSelNode("TiShiUI")->setVisible(false);
    }
    // A node that is absent or not a Text gives "<missing>", which keeps a broken layout from
    // looking like an empty slot.
    std::string slotText(const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(chrSelNode(name));
        return t ? t->getString() : "<missing>";
    }
};

TEST_F(LoginRepliesTest, EveryRefusalShowsItsTextInItsPanel) {
    const RefusalCase cases[] = {
        {503, -5, false, "这个帐号被锁定。", 0},
        {503, -4, false, "这个帐号访问失败。", 0},
        {503, -3, false, "此帐号已经登录或被异常锁定，请稍候再登录。", 0},
        {503, -2, false, "密码输入错误超过3次，此帐号被暂时锁定，请稍候再登录。", 0},
        {503, -1, false, "密码输入错误。", 0},
        {503, 7, false, "帐号不存在，请检查你的帐号。", 0},
        {505, -5, false, "账号和密码不允许相同。", 0},
        {505, -2, false, "此帐号名被禁止使用。", 0},
        {505, 0, false, "这个帐号已被注册。", 0},
        {505, 1, false, "帐号无法创建，请不要用空格及非法字符注册。", 0},
        {507, -2, false, "此帐号被服务器锁定！", 0},
        {507, -1, false, "输入的原始密码不正确！", 0},
        {507, 3, false, "输入的新密码长度小于四位！", 0},
        {522, 0, true, "[错误] 输入的名称包含非法字符！", 1},
        {522, 2, true, "[错误] 创建的名称服务器已经存在！", 1},
        {522, 3, true, "[错误] 服务器只能创建两个游戏人物！", 1},
        {522, 4, true, "[错误] 创建游戏人物时出现错误！", 1},
        {522, 5, true, "[错误] 本服务器禁止创建此职业！", 0},
        {522, 1, true, "[错误] 创建游戏人物时出现未知错误！", 1},
        {522, -1, true, "[错误] 创建游戏人物时出现未知错误！", 1},
        {524, 0, true, "[错误] 删除游戏人物时出现错误！", 0},
        {526, 0, true, "[错误] 进入游戏失败！请联系客服！", 0},
        {527, 0, true, "返回角色信息到客户端失败。", 0},
        {1106, 0, true, "[错误] 游戏程序版本不正确！请下载最新版本游戏程序！", 0},
    };
    // The script has to be complete before the server runs, so the queries are counted first. Six
    // of the seven 522 rows ask for the list again; Object 5 does not, which gives six.
    int queries = 0;
    for (const RefusalCase& c : cases) queries += c.requests;
    ScriptedServer server;
    server.accept();
    for (int i = 0; i < queries; ++i) server.expect("character-list query");
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    for (const RefusalCase& c : cases) {
        // A prompt stays up until it is answered. Hiding both panels before each row makes sure
        // that the text read afterwards belongs to this reply.
        hidePrompts();
        inject(c.code, c.object, 0, 0, 0);
        const std::string shown = c.chrSel ? chrSelPrompt() : loginPrompt();
        EXPECT_EQ(shown, c.text) << c.code << " / " << c.object;
        // The other layer's panel has to stay hidden, so a text shown in both places fails as
        // well.
        EXPECT_EQ(c.chrSel ? loginPrompt() : chrSelPrompt(), "") << c.code << " / " << c.object;
        // After 527 confirming goes back to the login layer.
        if (c.chrSel) {
            EXPECT_EQ(chrSel_->GetPromptKind(), c.code == 527 ? 2 : 0) << c.code;
        }
    }
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(server);
    for (const auto& f : server.frames()) {
        EXPECT_EQ(f.header().MsgCode, 100);
        // The query carries the account and the Certification value. No 530 reply has set one in
        // this test, hence the 0.
        EXPECT_EQ(f.text(22), "hero01/0");
    }
}

TEST_F(LoginRepliesTest, WhileReconnectingTheRoadIsReplayedSilently) {
    ScriptedServer server;
    server.accept().expect("login again").expect("server choice").expect("character choice");
    server.run();
    ASSERT_TRUE(connectTo(server));
    g_sAccount = "hero01";
    g_sPassword = "pw1234";
    g_sServerName = "S1";
    g_sRoleName = "Knight";
    // With this flag set, the replies below are answered from the remembered globals instead of
    // being shown. It is global state, so it is cleared again right after the last reply.
    g_ReconnectNetwork = true;
    // Outside a reconnection this reply shows a refusal, as the table above has it. Here it leads
    // to another login with g_sAccount and g_sPassword.
    inject(503, -3, 0, 0, 0);
    // The reply offers "Other", but the remembered S1 is sent. In the same way the list with
    // "Mage" below is answered with the remembered Knight, and no slot is filled.
    inject(529, 0, 0, 0, 1, "Other/x");
    inject(520, 0, 0, 0, 0, "Mage/1/0/9/0");
    g_ReconnectNetwork = false;
    EXPECT_EQ(loginPrompt(), "");
    EXPECT_TRUE(MsgProcessManager::GetInstance()->m_ServerStatus.empty());
    EXPECT_EQ(slotText("Name1"), "");
    const auto f = framesOf(server);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].header(kIdentity).MsgCode, 2001);
    EXPECT_EQ(f[0].text(kIdentity + 22), "hero01/pw1234");
    EXPECT_EQ(f[1].header(kIdentity).MsgCode, 104);
    EXPECT_EQ(f[1].text(kIdentity + 22), "S1");
    // The character choice goes out without the identity text, so its header starts at offset 0,
    // unlike the two frames before it.
    EXPECT_EQ(f[2].header().MsgCode, 103);
    EXPECT_EQ(f[2].text(22), "hero01/Knight");
}

TEST_F(LoginRepliesTest, TheAcceptedLoginTakesAtMostSixServersAndChoosesTheFirst) {
    std::string pairs;
    // Builds "S0/t0/S1/t1/..." with ten pairs, more than any count used below, so the limits come
    // from the reply's number and the cap of six.
    for (int i = 0; i < 10; ++i) pairs += std::string("S").append(std::to_string(i)) + "/t" + std::to_string(i) + "/";
    ScriptedServer server;
    server.accept().expect("server choice").expect("server choice");
    server.run();
    ASSERT_TRUE(connectTo(server));
    // The fifth number is the count of servers: 9 is announced and ten pairs are there, yet six
    // are kept.
    inject(529, 0, 0, 0, 9, pairs);
    EXPECT_EQ(MsgProcessManager::GetInstance()->m_ServerStatus.size(), 6u);
    // The count of 2 now limits the list, although ten pairs are in the body. A size of two rather
    // than eight also shows that a new reply replaces the old list.
    inject(529, 0, 0, 0, 2, pairs);
    ASSERT_EQ(MsgProcessManager::GetInstance()->m_ServerStatus.size(), 2u);
    EXPECT_EQ(MsgProcessManager::GetInstance()->m_ServerStatus[1].Name, "S1");
    EXPECT_EQ(g_sServerName, "S0");
    EXPECT_FALSE(shown("LoginUI_3"));
    // No whole pair: nothing is sent, and the server list is shown again with a prompt.
    loginNode("LoginUI_3")->setVisible(false);
    loginNode("ServerList_BG")->setVisible(false);
    // The text has no separator and so forms no pair, whatever the count of 3 says. Both panels
    // were hidden just before, so the server list can only have been shown by this reply.
    inject(529, 0, 0, 0, 3, "OnlyName");
    EXPECT_TRUE(shown("ServerList_BG"));
    EXPECT_FALSE(shown("LoginUI_3"));
    EXPECT_EQ(loginPrompt(), "警告：服务器列表连接错误或已关闭！");
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(server);
    // Two frames for three replies: the last one sent nothing.
    ASSERT_EQ(server.frames().size(), 2u);
    EXPECT_EQ(server.frames()[0].text(kIdentity + 22), "S0");
}

TEST_F(LoginRepliesTest, TheCharacterListFillsTheSlotsAndHighlightsThePlayedOne) {
    // A character takes five fields: name, job, one that is not checked here, level and a last
    // number. The "*" marks the played one and is not part of the name. "junk/2" is too short for
    // a third character and is dropped, so two remain.
    inject(520, 0, 0, 0, 0, "Knight/0/x/12/0/*" + CharsetConvert::u2a("法师甲") + "/1/x/30/1/junk/2");
    EXPECT_EQ(g_nHaveRole, 2);
    EXPECT_EQ(slotText("Name1"), "Knight");
    EXPECT_EQ(slotText("Level1"), "12");
    EXPECT_EQ(slotText("Job1"), "战士");
    EXPECT_EQ(slotText("Name2"), "法师甲");
    EXPECT_EQ(slotText("Job2"), "法师");
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 1);
    ASSERT_NE(chrSel_->GetModel(0), nullptr);
    ASSERT_NE(chrSel_->GetModel(1), nullptr);
    // The highlighted slot shows its "animation" node and the other one "shihua". Slot 1 carries
    // the "*", so slot 0 is the one with "shihua".
    EXPECT_TRUE(chrSel_->GetModel(0)->getChildByName("shihua")->isVisible());
    EXPECT_TRUE(chrSel_->GetModel(1)->getChildByName("animation")->isVisible());
    EXPECT_FALSE(chrSel_->GetModel(1)->getChildByName("shihua")->isVisible());
    EXPECT_TRUE(chrSel_->AreButtonsActive());

    // An assassin has a name but no figure; without "*" slot 0 is highlighted.
    inject(520, 0, 0, 0, 0, "Shadow/3/x/5/0");
    EXPECT_EQ(g_nHaveRole, 1);
    EXPECT_EQ(slotText("Job1"), "刺客");
    // The second slot still held a name from the list before, so each list has to clear the slots
    // it does not fill.
    EXPECT_EQ(slotText("Name2"), "");
    EXPECT_EQ(chrSel_->GetModel(0), nullptr);
    EXPECT_EQ(chrSel_->GetSelectedSlot(), 0);

    inject(520, 0, 0, 0, 0, "");
    EXPECT_EQ(g_nHaveRole, 0);
    EXPECT_EQ(slotText("Name1"), "");
}

TEST_F(LoginRepliesTest, TheCharacterListDropsWhatWasQueuedBehindIt) {
    ScriptedServer server;
    // Both messages go out in one send. The 503 would show a wrong-password prompt if it were
    // dispatched, which makes its loss visible.
    server.accept()
        .send(ScriptedServer::Message(520, 0, 0, 0, 0, 0, "Knight/0/x/12/0") +
              ScriptedServer::Message(503, -1, 0, 0, 0, 0))
        .silent(100);
    server.run();
    ASSERT_TRUE(connectTo(server));
    ASSERT_TRUE(client_->listen());
    // Both messages must be queued before the frame runs; with the list alone in the queue there
    // would be nothing to drop. The empty step runs no frames, so nothing is dispatched while
    // waiting.
    ASSERT_TRUE(testsupport::waitFor([&] { return client_->getMessageCount() >= 2; }, {}));
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    sm_->updateEx(0); // the character layer's one message of a frame
    EXPECT_EQ(g_nHaveRole, 1);
    EXPECT_EQ(client_->getMessageCount(), 0u);
    EXPECT_EQ(loginPrompt(), ""); // the refusal behind the list never reached the dispatch
}

TEST_F(LoginRepliesTest, AFrameStillArrivingWhenTheCharacterListCameIsKept) {
    // A second message is cut in the middle: its first half arrives together with the list, the
    // rest after the list has been handled.
    const std::string refusal = ScriptedServer::Message(522, 0, 0, 0, 0, 0);
    const size_t half = refusal.size() / 2;
    const std::string first = ScriptedServer::Message(520, 0, 0, 0, 0, 0, "Knight/0/x/12/0") + refusal.substr(0, half);
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    hidePrompts();
    // As the receive thread hands the bytes on: the list and half a frame.
    ASSERT_TRUE(client_->onRecvdata(first.data(), int(first.size())));
    // Half a frame is not counted as a message. It waits in the receive buffer, which the clearing
    // of the queue has to leave alone.
    ASSERT_EQ(client_->getMessageCount(), 1u);
    sm_->updateEx(0);
    EXPECT_EQ(g_nHaveRole, 1);
    const std::string rest = refusal.substr(half);
    ASSERT_TRUE(client_->onRecvdata(rest.data(), int(rest.size())));
    ASSERT_EQ(client_->getMessageCount(), 1u) << "the frame completed after the list";
    sm_->updateEx(0);
    EXPECT_EQ(chrSelPrompt(), "[错误] 输入的名称包含非法字符！");
}

TEST_F(LoginRepliesTest, MalformedServerAddressesAreDroppedAndA530ShowsTheServerListAgain) {
    // Each body breaks one rule: empty, no port, a port that is not a number, a port above 65535,
    // no third value, a third value that is not a number.
    const char* bodies530[] = {"", "127.0.0.1", "127.0.0.1/port/5", "127.0.0.1/70000/5", "127.0.0.1/7000",
                               "127.0.0.1/7000/x"};
    for (const char* body : bodies530) {
        // As after the choice of the server: neither panel is shown.
        hidePrompts();
        loginNode("LoginUI_3")->setVisible(false);
        loginNode("ServerList_BG")->setVisible(false);
        // 99 appears in none of the bodies. Several of them carry a 5, so a value taken over
        // before the check failed would show up here.
        Certification = 99;
        inject(530, 0, 0, 0, 0, body);
        EXPECT_EQ(Certification, 99) << body;
        EXPECT_EQ(g_nSelChrPort, 0) << body;
        EXPECT_EQ(loginPrompt(), "警告：服务器列表连接错误或已关闭！") << body;
        EXPECT_TRUE(shown("ServerList_BG")) << body;
    }
    hidePrompts();
    // For 525 two values are enough. These bodies lack the address, the port or both, or give port
    // 0, and neither global may change.
    for (const char* body : {"", "127.0.0.1", "127.0.0.1/0", "/7000"}) {
        inject(525, 0, 0, 0, 0, body);
        EXPECT_EQ(g_nRunServerPort, 0) << body;
        EXPECT_TRUE(g_sRunServerAddr.empty()) << body;
    }
}

TEST_F(LoginRepliesTest, TheCharacterServerIsReachedAndTheDoorOpens) {
    ScriptedServer chrServer;
    chrServer.accept().expect("character-list query");
    chrServer.run();
    g_sAccount = "hero01";
    ASSERT_TRUE(showLoginLayer("A|S|127.0.0.1|1|1\r\n"));
    // The three parts are address, port and Certification. The query that follows uses the new
    // value at once, as its text "hero01/4321" shows.
    inject(530, 0, 0, 0, 0, "127.0.0.1/" + std::to_string(chrServer.port()) + "/4321");
    EXPECT_EQ(Certification, 4321);
    EXPECT_EQ(g_sSelChrAddr, "127.0.0.1");
    EXPECT_EQ(g_nSelChrPort, chrServer.port());
    ASSERT_TRUE(chrServer.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(chrServer);
    EXPECT_EQ(chrServer.frames()[0].text(22), "hero01/4321");
    EXPECT_TRUE(client_->isReceiving());
    // The door animation: nine pictures of 0.1 s, then the character layer.
    advance(800);
    // Nine pictures take 0.9 s. After 0.8 s the login layer is still there; after 1.2 s in all the
    // door is open.
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);
    advance(400);
    EXPECT_EQ(sm_->getSceneType(), SCENE_CHRSEL);
}

TEST_F(LoginRepliesTest, AFailedConnectOnTheRoadReturnsToTheServerList) {
    // 530 naming a server that refuses: the login layer says so and lists the servers.
    ASSERT_TRUE(showLoginLayer("A|S|127.0.0.1|1|1\r\n"));
    // The panels are set to the opposite of what is expected, so the checks below prove that the
    // failed connect switched them.
    loginNode("ServerList_BG")->setVisible(false);
    loginNode("LoginUI_3")->setVisible(true);
    inject(530, 0, 0, 0, 0, "127.0.0.1/1/5");
    EXPECT_EQ(loginPrompt(), "警告：服务器列表连接错误或已关闭！");
    EXPECT_TRUE(shown("ServerList_BG"));
    EXPECT_FALSE(shown("LoginUI_3"));
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);

    // 525 from the character layer: back to the login layer first.
    hidePrompts();
    sm_->changeSceneEx(SCENE_CHRSEL, 0);
    // Port 1 has no listener, so this connect fails too. The prompt belongs to the login layer,
    // which is why the scene has to change before it can be seen.
    inject(525, 0, 0, 0, 0, "127.0.0.1/1");
    EXPECT_EQ(sm_->getSceneType(), SCENE_LOGIN);
    EXPECT_EQ(loginPrompt(), "警告：服务器列表连接错误或已关闭！");
    EXPECT_TRUE(shown("ServerList_BG"));
}

TEST_F(LoginRepliesTest, TheGameServerIsGreetedWithTheClientInformation) {
    ScriptedServer game;
    game.accept().expect("client information");
    game.run();
    g_sAccount = "hero01";
    g_sRoleName = "Knight";
    Certification = 4321;
    // The buttons are switched on first; otherwise finding them inactive after the reply would
    // prove nothing.
    chrSel_->ActivationButton();
    inject(525, 0, 0, 0, 0, "127.0.0.1/" + std::to_string(game.port()));
    EXPECT_EQ(g_nRunServerPort, game.port());
    EXPECT_FALSE(chrSel_->AreButtonsActive());
    ASSERT_TRUE(game.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(game);
    // The greeting has no encoded header, so its text is read from offset 0. The account, the role
    // and the Certification come from the globals set above.
    EXPECT_EQ(game.frames()[0].text(0), "**hero01/Knight/4321/920080512/0");
}

TEST_F(LoginRepliesTest, RegistrationAcceptedFillsTheLoginForm) {
    // The reply has no body, so the account and password that reach the login form must come from
    // these two fields. They have to be filled before the reply is handled.
    dynamic_cast<engine::ui::TextField*>(loginNode("RegUI/Account_input"))->setString("hero02");
    dynamic_cast<engine::ui::TextField*>(loginNode("RegUI/Password_input"))->setString("pw5678");
    loginNode("RegUI")->setVisible(true);
    inject(504, 0, 0, 0, 0);
    EXPECT_EQ(loginPrompt(), "您的帐号创建成功。");
    EXPECT_FALSE(shown("RegUI"));
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Account_input")), "hero02");
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Password_input")), "pw5678");
}

} // namespace
