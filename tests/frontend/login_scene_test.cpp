// The login layer: the server-list text, its area and server buttons and
// the connect on choosing; login, registration and password change from
// the form, the saved login, the notices, the repair, and the prompts that
// keep the player from a dead end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrontendTestFixture.h"
#include "core/CharsetConvert.h"
#include "core/xmlManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/LoginRequests.h"
#include "support/HttpTestServer.h"
#include "support/LayoutChecker.h"
#include "support/WaitFor.h"

namespace {

using fronttest::FrontendFixture;
using testsupport::CapturedFrame;
using testsupport::ScriptedServer;

constexpr size_t kIdentity = 23; // the encoded client-identity text before the header

// Server texts are built in the encoding that u2a produces, while this source and the widgets use
// UTF-8. The login layer's members keep the server's bytes, so they are compared with gbk(...) and
// labels with plain literals.
std::string gbk(const std::string& utf8) { return CharsetConvert::u2a(utf8.c_str()); }

TEST(LoginLayouts, HoldEveryWidgetTheLayersLookUp) {
    const testsupport::TempDir data("halcyra-layout-");
    fronttest::FrontendLayers(data.path());
    // An entry is a node path, followed by a colon and the widget type where the type matters. The
    // lookups are by path and cast to the type, so a renamed or retyped node would otherwise show
    // up only as a null pointer at run time.
    EXPECT_TRUE(testsupport::checkLayout(
        "LoginScene.csb",
        {"BackGround:ImageView", "BackGround/gonggao:Button", "BackGround/xiufu:Button", "LoginUI_3",
         "LoginUI_3/Account_input:TextField", "LoginUI_3/Password_input:TextField", "LoginUI_3/Setup_Btn:Button",
         "LoginUI_3/NewUser_Btn:Button", "LoginUI_3/Button_2:Button", "LoginUI_3/ChangePassword_Btn:Button",
         "LoginUI_3/fanhui_Btn:Button", "ServerList_BG/ServerBtn10:Button", "ServerList_BG/TabList:ListView",
         "ServerList_BG/serverlist:ListView", "Gongg/guanbi:Button", "Gongg/Text:Text", "Gongg/ListView1:ListView",
         "Gongg/ListView2:ListView", "RegUI/Account_input:TextField", "RegUI/Password_input:TextField",
         "RegUI/Passmibao:TextField", "RegUI/MIBAO:Button", "RegUI/OK_Btn:Button", "RegUI/Cancel_Btn:Button",
         "TiShiUI/OK_btn:Button", "TiShiUI/cancel_btn:Button", "TiShiUI/determine_btn:Button", "TiShiUI/Text:Text",
         "ChangePasswordUI/account:TextField", "ChangePasswordUI/password:TextField",
         "ChangePasswordUI/newPassword:TextField", "ChangePasswordUI/queding:Button",
         "ChangePasswordUI/guanbi:Button"}));
    EXPECT_TRUE(testsupport::checkLayout(
        "CrateRole.csb",
        {"BackGround:ImageView", "BackGround/Chose01:Button", "BackGround/Chose02:Button", "BackGround/Enter_Btn:Button",
         "BackGround/CrateRole_Btn:Button", "BackGround/DeleteRole_Btn:Button", "BackGround/BackRole_Btn:Button",
         "BackGround/Retorn_Btn:Button", "BackGround/SeverName:Text", "BackGround/Name1:Text", "BackGround/Level1:Text",
         "BackGround/Job1:Text", "BackGround/Name2:Text", "BackGround/Level2:Text", "BackGround/Job2:Text",
         "Notice_BG/Notice:Text", "Notice_BG/Btn_sure:Button", "CrateRole/Btn_zhanshi:CheckBox",
         "CrateRole/Btn_fashi:CheckBox", "CrateRole/Btn_daoshi:CheckBox", "CrateRole/Btn_nan:CheckBox",
         "CrateRole/Btn_nv:CheckBox", "CrateRole/Name:TextField", "CrateRole/Btn_back_0:Button",
         "CrateRole/Btn_Setup:Button", "CrateRole/Btn_back:Button", "TiShiUI/OK_btn:Button",
         "TiShiUI/cancel_btn:Button", "TiShiUI/determine_btn:Button", "TiShiUI/Text:Text"}));
    // Three jobs in two sexes make six figures. The character slots switch between these two nodes
    // to highlight a figure, so every model needs both under the same names.
    for (const char* model : {"zhanshi_nan.csb", "zhanshi_nv.csb", "fashi_nan.csb", "fashi_nv.csb", "daoshi_nan.csb",
                              "daoshi_nv.csb"})
        EXPECT_TRUE(testsupport::checkLayout(model, {"animation:Sprite", "shihua:Sprite"})) << model;
    EXPECT_TRUE(testsupport::checkLayout("EffectChose.csb", {"glow:Sprite"}));
}

// ---- the server-list text

struct ListCase {
    // One text with the result expected from it. Rows are joined with "/" so that a failure prints
    // them readably; the four strings are the globals that the key lines fill.
    const char* name;
    std::string text;
    std::vector<std::string> servers; // "area/name/address/port/state"
    std::string notice, webUrl, nameList, goodsUrl;
};

// ReadServerListText has two results: it returns the server rows and writes the addresses from the
// key lines into globals. Both are checked for each case.
TEST(ServerListText, LinesBecomeAddressesAndServers) {
    const ListCase cases[] = {
        {"rows and keys", "; comment|a|b|c|d\r\nNameList=http://n/names.txt\nWebUrl=http://w/\r\n"
                          "A1|S1|10.0.0.1|7000|1\r\n\r\nA1|S2|10.0.0.2|7001|2|extra\n",
         {"A1/S1/10.0.0.1/7000/1", "A1/S2/10.0.0.2/7001/2"}, "", "http://w/", "http://n/names.txt", ""},
        {"only keys and comments", "Notice=http://x/n.txt\r\n;A|B|C|1|1\r\nGoodsUrl=http://g\r\n", {}, "http://x/n.txt",
         "", "", "http://g"},
        {"a row naming Notice is a key line", "A|Notice=srv|1.2.3.4|7000|1\r\n", {}, "srv|1.2.3.4|7000|1", "", "", ""},
        {"a query's = cuts the address", "WebUrl=http://w/get?a=1\r\n", {}, "", "http://w/get?a", "", ""},
        {"too few pieces and empty values", "A|S|1.2.3.4|7000\r\nWebUrl=\r\nA||S|1.2.3.4||7000|3\r\n",
         {"A/S/1.2.3.4/7000/3"}, "", "", "", ""},
        {"ports keep their low 16 bits", "A|S|1.2.3.4|40000|1\nA|T|1.2.3.4|65536|0\n",
         {"A/S/1.2.3.4/-25536/1", "A/T/1.2.3.4/0/0"}, "", "", "", ""},
    };
    for (const ListCase& c : cases) {
        // Cleared for each case, so an address left by the case before cannot pass for one that
        // was read now.
        Notice.clear();
        WebUrl.clear();
        NamelistURL.clear();
        GoodsUrl.clear();
        std::vector<std::string> got;
        for (const TServerEntry& e : ReadServerListText(c.text))
            got.push_back(e.Area + "/" + e.Name + "/" + e.Address + "/" + std::to_string(e.Port) + "/" +
                          std::to_string(e.State));
        EXPECT_EQ(got, c.servers) << c.name;
        EXPECT_EQ(Notice, c.notice) << c.name;
        EXPECT_EQ(WebUrl, c.webUrl) << c.name;
        EXPECT_EQ(NamelistURL, c.nameList) << c.name;
        EXPECT_EQ(GoodsUrl, c.goodsUrl) << c.name;
    }
    // The globals outlast this test and are left empty for the tests that follow in the same
    // process.
    Notice.clear();
    WebUrl.clear();
    NamelistURL.clear();
    GoodsUrl.clear();
}

class LoginLayerTest : public FrontendFixture {
protected:
    engine::ui::ListView* list(const char* name) { return dynamic_cast<engine::ui::ListView*>(loginNode(name)); }
    // Node names of the buttons of each row: "left" or "left+right".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (engine::ui::Widget* row : list("serverlist")->getItems()) {
            std::string r = row->getName();
            // A row item is itself the left button, and the right one hangs below it as a child.
            // The cast skips children of other types, such as state pictures.
            for (const auto& child : row->getChildren())
                if (dynamic_cast<engine::ui::Button*>(child.get())) r += "+" + child->getName();
            out.push_back(r);
        }
        return out;
    }
    std::vector<std::string> areas() {
        std::vector<std::string> out;
        // The tag is the button's place in the list, counted from 1. Showing it with the name
        // tells two buttons of the same area apart.
        for (engine::ui::Widget* b : list("TabList")->getItems())
            out.push_back(b->getName() + "#" + std::to_string(b->getTag()));
        return out;
    }
    std::string promptText() const { return login_->GetPrompt().GetText(); }
    void setField(const char* path, const char* text) {
        // Sets the text directly, without touches. The cast is not checked, so the path has to
        // name a TextField.
        dynamic_cast<engine::ui::TextField*>(loginNode(path))->setString(text);
    }
    bool promptShown() const { return login_->GetPrompt().IsShown(); }
};

TEST_F(LoginLayerTest, AreasFollowTheRowsAndServersPairUpInRows) {
    login_->SetServerListData(
        "A|s1|10.0.0.1|7001|1\r\nA|s2|10.0.0.2|7002|2\r\nB|s3|10.0.0.3|7003|1\r\nA|s4|10.0.0.4|7004|3\r\n");
    // An area gets a new button whenever it differs from the row before it. A, A, B, A therefore
    // gives three buttons, with A twice.
    EXPECT_EQ(areas(), (std::vector<std::string>{"A#1", "B#2", "A#3"}));
    EXPECT_TRUE(shown("ServerList_BG"));
    // The rows of an area are gathered from the whole text and not just from one run, so s4 joins
    // s1 and s2. That is also why the second A button shows the same rows as the first.
    const std::vector<std::string> areaA = {"s1|10.0.0.1|7001+s2|10.0.0.2|7002", "s4|10.0.0.4|7004"};
    EXPECT_EQ(rows(), areaA);
    login_->ClickAreaBtn(list("TabList")->getItem(2));
    EXPECT_EQ(rows(), areaA);
    login_->ClickAreaBtn(list("TabList")->getItem(1));
    EXPECT_EQ(rows(), (std::vector<std::string>{"s3|10.0.0.3|7003"}));

    // Three servers of one area: two side by side, the third alone; each
    // shows its state picture, the remembered one the picture 4 in green.
    login_->m_strServerName = "s2";
    login_->SetServerListData("A|s1|1.1.1.1|1|1\nA|s2|1.1.1.2|2|2\nA|s3|1.1.1.3|3|0\n");
    EXPECT_EQ(rows(), (std::vector<std::string>{"s1|1.1.1.1|1+s2|1.1.1.2|2", "s3|1.1.1.3|3"}));
    EXPECT_NE(list("serverlist")->getItem(0)->getChildByTag(LoginScene::kTagServerState), nullptr);
    EXPECT_TRUE(shown("ServerList_BG/ServerBtn10"));
    EXPECT_NE(loginNode("ServerBtn10")->getChildByTag(LoginScene::kTagRememberedName), nullptr);

    // A text without any server must also clear the buttons of the list before it, while the panel
    // itself stays open.
    login_->SetServerListData("; nothing but a comment\r\nNotice=http://x/\r\n");
    EXPECT_TRUE(areas().empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(shown("ServerList_BG"));
}

TEST_F(LoginLayerTest, ChoosingAServerConnectsAndOpensTheLoginForm) {
    ScriptedServer server;
    // Three connections are expected: the click below and one for each saved form of the port. The
    // first two end when the client hangs up.
    server.accept().expectPeerClose().accept().expectPeerClose().accept().silent(200);
    server.run();
    // The test server's port is above 32767 (an ephemeral one): it is kept
    // as the decimal it connects to.
    const std::string port = std::to_string(server.port());
    ASSERT_GT(server.port(), 32767);
    login_->SetServerListData(gbk("区一|一号服|127.0.0.1|") + std::to_string(server.port()) + "|1\r\n");
    login_->ClickServerBtn(list("serverlist")->getItem(0));
    EXPECT_TRUE(client_->isConnected());
    // The member keeps the name in the server's encoding, while the label on the character layer
    // further down shows it in UTF-8.
    EXPECT_EQ(login_->m_strServerName, gbk("一号服"));
    EXPECT_EQ(login_->m_strServerAddr, "127.0.0.1");
    EXPECT_EQ(login_->m_strServerPort, port);
    EXPECT_FALSE(shown("ServerList_BG"));
    EXPECT_TRUE(shown("LoginUI_3"));
    EXPECT_FALSE(shown("BackGround/gonggao"));
    auto* serverName = dynamic_cast<engine::ui::Text*>(chrSelNode("SeverName"));
    ASSERT_NE(serverName, nullptr);
    EXPECT_EQ(serverName->getString(), "一号服");
    EXPECT_FALSE(promptShown());

    // The accepted login saves that port as it is, and the next start reads
    // it back and reaches the same server; a port a former build saved as a
    // negative 16-bit number reads back as the one it stood for.
    g_sAccount = "hero01";
    g_sPassword = "Secret77";
    // ChooseServer takes the first entry of this list, so one has to be there before the call.
    MsgProcessManager::GetInstance()->m_ServerStatus = {TServerStatus("S1", "x")};
    login_->ChooseServer();
    const std::string saved =
        engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "accountpassword.xml");
    // Searching with the quotes around it matches the complete value, so a negative or longer
    // number that merely contains the digits does not pass.
    EXPECT_NE(saved.find("\"" + port + "\""), std::string::npos) << saved;
    // For a port of 40000 the two saved forms would be "40000" and "-25536". Both have to come
    // back as "40000".
    for (const std::string& stored : {port, std::to_string(int16_t(server.port()))}) {
        SCOPED_TRACE("saved as " + stored);
        xmlManager::GetInstance()->SaveAccountPassWord("hero01", "Secret77", gbk("一号服"), "127.0.0.1", stored);
        sm_->changeSceneEx(SCENE_CHRSEL, 0); // the login layer is entered anew: a new start
        ResetLayers();
        // The map holds the saved logins in memory. It is emptied so that the new layer has to
        // read the file written just before.
        xmlManager::GetInstance()->AccountMap.clear();
        ASSERT_TRUE(showLoginLayer("A|S1|127.0.0.1|" + port + "|1\r\n"));
        EXPECT_EQ(login_->m_strServerPort, port) << stored;
        // The old connection is closed first; otherwise isConnected() could be true without the
        // remembered-server button having done anything.
        client_->disConnect();
        login_->ClickServerBtnEX(nullptr);
        EXPECT_TRUE(client_->isConnected()) << stored;
    }
    EXPECT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(LoginLayerTest, AServerThatRefusesTellsThePlayerAndKeepsTheRememberedOne) {
    login_->m_strServerName = "old";
    login_->m_strServerAddr = "127.0.0.2";
    login_->m_strServerPort = "7000";
    login_->SetServerListData("A|new|127.0.0.1|1|1\r\n"); // nothing listens on port 1
    login_->ClickServerBtn(list("serverlist")->getItem(0));
    EXPECT_FALSE(client_->isConnected());
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(promptText(), "警告：服务器列表连接错误或已关闭！");
    // The remembered server is replaced only after a connect has succeeded, so a refusal leaves
    // name and address as they were.
    EXPECT_EQ(login_->m_strServerName, "old");
    EXPECT_EQ(login_->m_strServerAddr, "127.0.0.2");
    EXPECT_TRUE(shown("ServerList_BG"));
    EXPECT_FALSE(shown("LoginUI_3"));
}

TEST_F(LoginLayerTest, ARememberedServerThatIsDownLeavesTheListOpenWithThePrompt) {
    login_->m_strServerName = "old";
    login_->m_strServerAddr = "127.0.0.1";
    login_->m_strServerPort = "1"; // nothing listens on port 1
    // Back from character selection: the automatic connect fails.
    login_->m_nReturnFromChrSel = 1;
    login_->SetServerListData("A|old|127.0.0.1|1|1\r\n");
    EXPECT_EQ(promptText(), "警告：服务器列表连接错误或已关闭！");
    EXPECT_TRUE(shown("ServerList_BG"));
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(login_->m_nReturnFromChrSel, 0);
    // The remembered-server button.
    loginNode("TiShiUI")->setVisible(false);
    login_->ClickServerBtnEX(nullptr);
    EXPECT_TRUE(promptShown());
    EXPECT_TRUE(shown("ServerList_BG"));
    EXPECT_FALSE(shown("LoginUI_3"));
}

TEST_F(LoginLayerTest, TheFormSendsTheTypedLoginAndRefusesASeparator) {
    ScriptedServer server;
    server.accept().expect("login");
    server.run();
    ASSERT_TRUE(showLoginLayer("A|S1|127.0.0.1|1|1\r\n"));
    ASSERT_TRUE(connectTo(server));
    // The panels are put by hand into the state that follows a chosen server, since the connection
    // was made by connectTo and not by a click in the list.
    loginNode("ServerList_BG")->setVisible(false);
    loginNode("LoginUI_3")->setVisible(true);

    // The login request joins account and password with "/", as in "hero01/pw1234", so a slash
    // inside either one would shift the border between them.
    ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Account_input"), "hero/01"));
    ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Password_input"), "pw1234"));
    ASSERT_TRUE(touch_.tap(loginNode("LoginUI_3/Setup_Btn")));
    EXPECT_TRUE(promptShown());
    EXPECT_EQ(promptText(), "帐号和密码不能包含“/”或控制字符！") << "the prompt says what is refused";
    // The refusal comes before the globals are written, so an entry that was turned down is not
    // kept as the current account.
    EXPECT_TRUE(g_sAccount.empty());
    // Until it is answered the prompt holds every touch: the repair button
    // beside it does not put its own question over this one.
    ASSERT_TRUE(touch_.tap(loginNode("BackGround/xiufu")));
    EXPECT_EQ(promptText(), "帐号和密码不能包含“/”或控制字符！");

    ASSERT_TRUE(touch_.tap(loginNode("TiShiUI/determine_btn")));
    EXPECT_FALSE(promptShown());
    // The 3 removes that many characters before typing: "hero/01" loses "/01" and becomes "hero",
    // then "01" makes it "hero01".
    ASSERT_TRUE(touch_.typeInto(loginNode("LoginUI_3/Account_input"), "01", 3));
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Account_input")), "hero01");
    ASSERT_TRUE(touch_.tap(loginNode("LoginUI_3/Setup_Btn")));
    const auto frames = framesOf(server);
    // One frame after two taps on the button shows that the refused entry was not sent.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header(kIdentity).MsgCode, 2001);
    EXPECT_EQ(frames[0].text(kIdentity + 22), "hero01/pw1234");
    EXPECT_EQ(g_sAccount, "hero01");
    EXPECT_EQ(g_sPassword, "pw1234");
}

struct EntryCase {
    const char* name;
    const char* account;
    const char* password;
    const char* code;
    const char* prompt; // "" when the request goes out
};

TEST_F(LoginLayerTest, RegistrationChecksItsEntriesAndSendsBothRecords) {
    // The length is counted in bytes and the letters are checked separately. Three Chinese
    // characters take six bytes or more, so they pass the length and fail on the letters. The good
    // entry is the one case that sends a request, which matches the single expectation of the
    // script.
    const EntryCase cases[] = {
        {"a five-character code", "hero01", "pw1234", "12345", "输入字符长度应在6到10个字符之间。"},
        {"a five-byte account", "hero0", "pw1234", "123456", "输入字符长度应在6到10个字符之间。"},
        {"an underscore", "hero01", "pw1234", "12_456", "输入字符只能包含大、小写字母或数字！"},
        {"three Chinese characters", "英雄们", "pw1234", "123456", "输入字符只能包含大、小写字母或数字！"},
        {"a good entry", "hero01", "pw1234", "123456", ""},
    };
    ScriptedServer server;
    server.accept().expect("registration");
    server.run();
    ASSERT_TRUE(connectTo(server));
    for (const EntryCase& c : cases) {
        // The prompt of the case before is hidden, so a shown prompt, or none, belongs to this
        // entry.
        loginNode("TiShiUI")->setVisible(false);
        setField("RegUI/Account_input", c.account);
        setField("RegUI/Password_input", c.password);
        setField("RegUI/Passmibao", c.code);
        login_->RegClick(nullptr);
        if (*c.prompt) {
            EXPECT_TRUE(promptShown()) << c.name;
            EXPECT_EQ(promptText(), c.prompt) << c.name;
        } else {
            EXPECT_FALSE(promptShown()) << c.name;
        }
    }
    const auto frames = framesOf(server);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header(kIdentity).MsgCode, 2002);
    // Both records, byte for byte, after the identity text and the header.
    const std::string records = frames[0].payload.substr(kIdentity + 22);
    // The two records are encoded one after the other without a separator. The encoded length
    // depends on the record's size and not on its content, so encoding a blank record of the same
    // size gives the place to cut.
    const size_t entryChars = ODClient::EncodeBuffer(std::string(sizeof(TUserEntry), '\0').data(), sizeof(TUserEntry)).size();
    TUserEntry entry;
    TUserEntryAdd add;
    // Each record was encoded for itself and has to be decoded from its own start; decoding the
    // joined text in one go would misplace the second.
    ODClient::DecodeBuffer(records.substr(0, entryChars).c_str(), &entry, sizeof entry);
    ODClient::DecodeBuffer(records.substr(entryChars).c_str(), &add, sizeof add);
    // A text field starts with a byte for its length, followed by the characters. The cast to
    // uint8_t keeps a length above 127 from turning negative before it becomes a size.
    auto field = [](const char* f) { return std::string(f + 1, size_t(uint8_t(f[0]))); };
    EXPECT_EQ(field(entry.sAccount), "hero01");
    EXPECT_EQ(field(entry.sPassword), "pw1234");
    EXPECT_EQ(field(entry.sUserName), "2022");
    EXPECT_EQ(field(add.sBirthDay), "1980/10/10");
    EXPECT_EQ(field(add.sMobilePhone), "123456");
    TUserEntry expected;
    TUserEntryAdd expectedAdd;
    FillUserEntry("hero01", "pw1234", "123456", expected, expectedAdd);
    // The comparison covers whole records, including the bytes behind each text, so FillUserEntry
    // has to give those bytes the same value each time too.
    EXPECT_EQ(std::memcmp(&entry, &expected, sizeof entry), 0);
    EXPECT_EQ(std::memcmp(&add, &expectedAdd, sizeof add), 0);
}

TEST_F(LoginLayerTest, TheSecurityCodeIsSixDigitsAndThePasswordChangeIsChecked) {
    auto* mibao = dynamic_cast<engine::ui::Widget*>(loginNode("RegUI/MIBAO"));
    // One handler serves two buttons and tells them apart by the widget it is given: this one
    // creates the security code, while "queding" further down sends the password change.
    login_->RegClick_MIBAO(mibao);
    const std::string code = fieldText(loginNode("RegUI/Passmibao"));
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);

    ScriptedServer server;
    server.accept().expect("password change");
    server.run();
    ASSERT_TRUE(connectTo(server));
    auto* change = dynamic_cast<engine::ui::Widget*>(loginNode("ChangePasswordUI/queding"));
    setField("ChangePasswordUI/account", "hero01");
    // "old12" has five characters, one below the minimum. It is corrected to "old123" afterwards,
    // and the single frame shows that the first try sent nothing.
    setField("ChangePasswordUI/password", "old12");
    setField("ChangePasswordUI/newPassword", "new123");
    login_->RegClick_MIBAO(change);
    EXPECT_EQ(promptText(), "输入字符长度应在6到10个字符之间。");
    setField("ChangePasswordUI/password", "old123");
    loginNode("ChangePasswordUI")->setVisible(true);
    login_->RegClick_MIBAO(change);
    ASSERT_TRUE(server.waitDone(testsupport::kRealTimeBoundMs));
    expectNoFailures(server);
    ASSERT_EQ(server.frames().size(), 1u);
    EXPECT_EQ(server.frames()[0].header(kIdentity).MsgCode, 2003);
    // The password change separates its three parts with tabs, not with the "/" of the login
    // request.
    EXPECT_EQ(server.frames()[0].text(kIdentity + 22), "hero01\told123\tnew123");

    // The server's yes carries the new password to the login form.
    inject(506, 0, 0, 0, 0);
    EXPECT_EQ(promptText(), "密码已修改成功！");
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Password_input")), "new123");
    EXPECT_FALSE(shown("ChangePasswordUI"));
}

TEST_F(LoginLayerTest, TheSavedLoginFillsTheFormAndTheRememberedServerWithoutAClearPassword) {
    g_sAccount = "hero01";
    g_sPassword = "Secret77";
    login_->m_strServerName = gbk("一号服");
    login_->m_strServerAddr = "127.0.0.1";
    login_->m_strServerPort = "7000";
    MsgProcessManager::GetInstance()->m_ServerStatus = {TServerStatus("S1", "x")};
    login_->ChooseServer(); // saves the login (its request goes nowhere: no connection)
    EXPECT_EQ(g_sServerName, "S1");
    const std::string saved =
        engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "accountpassword.xml");
    ASSERT_FALSE(saved.empty());
    // The file is searched for the typed password, which must not stand in it as readable text.
    // The form below still gets it back, so it is stored in a form that can be reversed.
    EXPECT_EQ(saved.find("Secret77"), std::string::npos);

    ResetLayers();
    // New layers and an empty map leave the saved file as the one source for the fields checked
    // below.
    xmlManager::GetInstance()->AccountMap.clear();
    ASSERT_TRUE(showLoginLayer("A|S1|127.0.0.1|1|1\r\n"));
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Account_input")), "hero01");
    EXPECT_EQ(fieldText(loginNode("LoginUI_3/Password_input")), "Secret77");
    EXPECT_EQ(login_->m_strServerName, gbk("一号服"));
    EXPECT_EQ(login_->m_strServerAddr, "127.0.0.1");
    EXPECT_EQ(login_->m_strServerPort, "7000");
}

TEST_F(LoginLayerTest, AFailedServerListIsAskedForAgainFromThePrompt) {
    testsupport::HttpTestServer http;
    ASSERT_TRUE(http.start());
    http.setStatus("/list.txt", 500);
    SERVER_URL_LIST = http.url("/list.txt");
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    EXPECT_TRUE(shown("BackGround/listStatus")); // the player sees the list is on its way
    ASSERT_TRUE(until([&] { return promptShown(); }));
    EXPECT_EQ(promptText(), "提示：服务器列表获取失败，请检查网络后点击确定重新获取。");
    EXPECT_FALSE(shown("BackGround/listStatus"));

    // Status 0 ends the forced error, so the file set on the next line is served for the second
    // request.
    http.setStatus("/list.txt", 0);
    http.setFile("/list.txt", "A|S1|127.0.0.1|7000|1\r\n");
    ASSERT_TRUE(touch_.tap(loginNode("TiShiUI/determine_btn")));
    ASSERT_TRUE(until([&] { return login_->GetServerListData() == "A|S1|127.0.0.1|7000|1\r\n"; }));
    EXPECT_EQ(rows(), std::vector<std::string>{"S1|127.0.0.1|7000"});
    EXPECT_FALSE(shown("BackGround/listStatus"));
    EXPECT_TRUE(shown("ServerList_BG"));
    // One request failed and one followed the tap on the prompt, so the layer does not repeat the
    // request by itself.
    EXPECT_EQ(http.requestCount(), 2u);
    // The client is stopped while the local server still exists, as that is destroyed when the
    // test body ends.
    engine::HttpClient::getInstance()->shutdown();
}

TEST_F(LoginLayerTest, WithoutAServerListAddressTheConfirmEndsTheApplication) {
    // No list address is set in this test, so there is nothing to ask for again. The same button
    // that repeats the request in the test above ends the application here.
    sm_->changeSceneEx(SCENE_LOGIN, 0);
    EXPECT_EQ(promptText(), "提示：服务器列表连接错误！！！");
    EXPECT_FALSE(director().isEndRequested());
    ASSERT_TRUE(touch_.tap(loginNode("TiShiUI/determine_btn")));
    EXPECT_TRUE(director().isEndRequested());
}

TEST_F(LoginLayerTest, TheNoticePanelListsTitlesAndEstimatesTheBodyRows) {
    auto notice = [](const char* title, std::string text) {
        auto n = std::make_shared<TGaoggInfo>();
        // The title goes through gbk because the layer converts it for display, as the label texts
        // below show. The body is plain ASCII and needs no conversion.
        n->Title = gbk(title);
        n->Text = std::move(text);
        return n;
    };
    g_GaoggList = {notice("公告一", std::string(100, 'a')), notice("公告二", "short")};
    auto* button = dynamic_cast<engine::ui::Widget*>(loginNode("BackGround/gonggao"));
    // The button switches the panel: this click opens it with the first notice chosen, and the
    // same call at the end closes it and leaves the server list shown.
    login_->CloseClick2(button);
    EXPECT_TRUE(shown("Gongg"));
    EXPECT_EQ(list("ListView1")->getItemCount(), 2u);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(loginNode("Gongg/Text"))->getString(), "公告一");
    // 100 bytes at size 36 are estimated at 1800 pixels: three rows in 610.
    ASSERT_EQ(list("ListView2")->getItemCount(), 1u);
    // The height of a line depends on the font, so it is measured here. The estimate is 100 bytes
    // of 18 pixels, half the size of 36; 1800 / 610 is about 2.95 and rounds up to three rows.
    const float line = engine::ui::Text::create("A", "msyh.ttf", 36)->getContentSize().height;
    EXPECT_FLOAT_EQ(list("ListView2")->getItem(0)->getContentSize().height, 3 * line);
    login_->ClickBtns(list("ListView1")->getItem(1));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(loginNode("Gongg/Text"))->getString(), "公告二");
    login_->CloseClick2(button);
    EXPECT_FALSE(shown("Gongg"));
    EXPECT_TRUE(shown("ServerList_BG"));
}

TEST_F(LoginLayerTest, TheRepairRemovesUnfinishedLibrariesAndHalfWrittenMaps) {
    // hum.psk has a .parts file beside it and counts as unfinished, so both go. done.psk has none
    // and stays, and so does gone.psk.parts, which has no library beside it. Of the map, only the
    // .tmp file is removed.
    const std::vector<std::string> files = {"data/hum.psk", "data/hum.psk.parts", "data/done.psk",
                                            "data/gone.psk.parts", "map/0.map", "map/0.map.tmp"};
    for (const std::string& f : files) ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, f, "x"));
    login_->ClickBtn(dynamic_cast<engine::ui::Widget*>(loginNode("BackGround/xiufu")));
    EXPECT_TRUE(login_->GetPrompt().okButton->isVisible());
    EXPECT_EQ(promptText(), "当游戏补丁缺失显示异常，可以尝试在此进行修复。");
    // The button before only asked the question; the files are removed when it is confirmed here.
    login_->ClickTiShiOKBtn(nullptr);
    std::vector<std::string> left;
    for (const std::string& f : files)
        if (engine::FileUtils::exists(dataDir_ + f)) left.push_back(f);
    EXPECT_EQ(left, (std::vector<std::string>{"data/done.psk", "data/gone.psk.parts", "map/0.map"}));
    EXPECT_TRUE(shown("ServerList_BG"));
}

} // namespace
