#include "frontend/LoginScene.h"

#include <filesystem>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/ServerList.h"
#include "core/SoundManager.h"
#include "core/TextSplit.h"
#include "core/xmlManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "frontend/ChrSelScene.h"
#include "images/HttpReq.h"
#include "messages/MsgProcessManager.h"
#include "net/LoginRequests.h"
#include "net/ODClient.h"

std::string GoodsUrl;

namespace {

const char* const kLayout = "LoginScene.csb";
const char* const kNoServerList = "提示：服务器列表连接错误！！！";
const char* const kListFetchFailed = "提示：服务器列表获取失败，请检查网络后点击确定重新获取。";
const char* const kNoticeFetchFailed = "提示：游戏公告获取失败，请检查网络后点击确定重新获取。";
const char* const kBadLength = "输入字符长度应在6到10个字符之间。";
const char* const kBadCharacters = "输入字符只能包含大、小写字母或数字！";
const char* const kLoginSeparator = "帐号和密码不能包含“/”或控制字符！";
const char* const kRepairText = "当游戏补丁缺失显示异常，可以尝试在此进行修复。";
const char* const kLoginMusic = "Gameover2.mp3";
const char* const kDoorMusic = "100.mp3";
constexpr int kFieldChars = 10;

std::string utf8(const std::string& gbk) { return CharsetConvert::a2u(gbk.c_str()); }
std::string gbk(const std::string& utf8Text) { return CharsetConvert::u2a(utf8Text.c_str()); }

void SetChrSelServerName(const std::string& gbkName) {
    if (ChrSelScene* chrSel = SceneManager::GetInstance()->getChrSelLayer()) chrSel->SetServerName(utf8(gbkName));
}

// The value of a key line: the text between the first and the second "=".
void TakeKeyValue(const std::string& line, std::string& global) {
    std::vector<std::string> pieces = SplitString(line, "=");
    if (pieces.size() >= 2) global = pieces[1];
}

// A port as the decimal 0-65535 it connects to; the low 16 bits of what is
// written, so a port once saved as a negative 16-bit number reads right too.
std::string PortText(const std::string& text) {
    return std::to_string(static_cast<uint16_t>(LeadingInt(text) & 0xFFFF));
}

} // namespace

std::vector<TServerEntry> ReadServerListText(const std::string& text) {
    std::vector<TServerEntry> servers;
    for (const std::string& line : SplitLines(text)) {
        if (line.find(';') != std::string::npos) continue;
        if (line.find("NameList") != std::string::npos) {
            TakeKeyValue(line, NamelistURL);
        } else if (line.find("WebUrl") != std::string::npos) {
            TakeKeyValue(line, WebUrl);
        } else if (line.find("GoodsUrl") != std::string::npos) {
            TakeKeyValue(line, GoodsUrl);
        } else if (line.find("Notice") != std::string::npos) {
            TakeKeyValue(line, Notice);
        } else {
            std::vector<std::string> pieces = SplitString(line, "|", true);
            if (pieces.size() < 5) continue;
            TServerEntry e;
            e.Area = pieces[0];
            e.Name = pieces[1];
            e.Address = pieces[2];
            e.Port = static_cast<int16_t>(static_cast<uint16_t>(LeadingInt(pieces[3]) & 0xFFFF));
            e.State = LeadingInt(pieces[4]);
            servers.push_back(std::move(e));
        }
    }
    return servers;
}

LoginScene::LoginScene() {
    setName("LoginScene");
    init();
}

LoginScene::~LoginScene() = default;

bool LoginScene::init() {
    m_pUiLayer = engine::Layer::create();
    addChild(m_pUiLayer.get());
    InitUI();
    return true;
}

void LoginScene::InitUI() {
    using namespace engine::ui;
    using frontend::Find;
    m_pRoot = frontend::LoadLayout(m_pUiLayer.get(), kLayout);
    if (!m_pRoot) return;
    engine::Node* root = m_pRoot.get();

    m_pBackGround = Find<Widget>(root, "BackGround", kLayout);
    if (auto* bg = dynamic_cast<ImageView*>(m_pBackGround)) m_strBackGroundPicture = bg->getFile();
    m_pNoticeBtn = Find<Button>(m_pBackGround, "gonggao", kLayout);
    m_pRepairBtn = Find<Button>(m_pBackGround, "xiufu", kLayout);
    m_pListStatus = Find<Text>(m_pBackGround, "listStatus", kLayout);

    m_pLoginPanel = Find<Widget>(root, "LoginUI_3", kLayout);
    m_pAccount = Find<TextField>(m_pLoginPanel, "Account_input", kLayout);
    m_pPassword = Find<TextField>(m_pLoginPanel, "Password_input", kLayout);
    Button* login = Find<Button>(m_pLoginPanel, "Setup_Btn", kLayout);
    Button* newUser = Find<Button>(m_pLoginPanel, "NewUser_Btn", kLayout);
    Button* quit = Find<Button>(m_pLoginPanel, "Button_2", kLayout);
    Button* change = Find<Button>(m_pLoginPanel, "ChangePassword_Btn", kLayout);
    Button* back = Find<Button>(m_pLoginPanel, "fanhui_Btn", kLayout);

    m_pServerPanel = Find<Widget>(root, "ServerList_BG", kLayout);
    m_pRememberedBtn = Find<Button>(m_pServerPanel, "ServerBtn10", kLayout);
    m_pTabList = Find<ListView>(m_pServerPanel, "TabList", kLayout);
    m_pServerRows = Find<ListView>(m_pServerPanel, "serverlist", kLayout);

    m_pNoticePanel = Find<Widget>(root, "Gongg", kLayout);
    Button* noticeClose = Find<Button>(m_pNoticePanel, "guanbi", kLayout);
    m_pNoticeTitle = Find<Text>(m_pNoticePanel, "Text", kLayout);
    m_pNoticeTitles = Find<ListView>(m_pNoticePanel, "ListView1", kLayout);
    m_pNoticeBody = Find<ListView>(m_pNoticePanel, "ListView2", kLayout);

    m_pRegPanel = Find<Widget>(root, "RegUI", kLayout);
    m_pRegAccount = Find<TextField>(m_pRegPanel, "Account_input", kLayout);
    m_pRegPassword = Find<TextField>(m_pRegPanel, "Password_input", kLayout);
    m_pRegCode = Find<TextField>(m_pRegPanel, "Passmibao", kLayout);
    Button* mibao = Find<Button>(m_pRegPanel, "MIBAO", kLayout);
    Button* regOk = Find<Button>(m_pRegPanel, "OK_Btn", kLayout);
    Button* regCancel = Find<Button>(m_pRegPanel, "Cancel_Btn", kLayout);

    m_Prompt.Bind(root, kLayout);

    m_pChangePanel = Find<Widget>(root, "ChangePasswordUI", kLayout);
    m_pChangeAccount = Find<TextField>(m_pChangePanel, "account", kLayout);
    m_pChangeOld = Find<TextField>(m_pChangePanel, "password", kLayout);
    m_pChangeNew = Find<TextField>(m_pChangePanel, "newPassword", kLayout);
    Button* changeOk = Find<Button>(m_pChangePanel, "queding", kLayout);
    Button* changeClose = Find<Button>(m_pChangePanel, "guanbi", kLayout);

    auto tag = [](Widget* w, int t) {
        if (w) w->setTag(t);
    };
    tag(m_pNoticeBtn, kTagNotice);
    tag(m_pRepairBtn, kTagRepair);
    tag(quit, kTagQuit);
    tag(change, kTagChangePassword);
    tag(back, kTagBack);
    tag(noticeClose, kTagNotice);
    tag(mibao, kTagMibao);
    tag(changeOk, kTagChangeOk);
    tag(changeClose, kTagChangeClose);

    using frontend::OnClick;
    OnClick(m_pNoticeBtn, [this](Widget* w) { CloseClick2(w); });
    OnClick(m_pRepairBtn, [this](Widget* w) { ClickBtn(w); });
    OnClick(login, [this](Widget* w) { LoginClick(w); });
    OnClick(newUser, [this](Widget* w) { NewUserClick(w); });
    OnClick(quit, [this](Widget* w) { CloseClick(w); });
    OnClick(change, [this](Widget* w) { ClickBtn(w); });
    OnClick(back, [this](Widget* w) { ClickBtn(w); });
    OnClick(m_pRememberedBtn, [this](Widget* w) { ClickServerBtnEX(w); });
    OnClick(noticeClose, [this](Widget* w) { CloseClick2(w); });
    OnClick(mibao, [this](Widget* w) { RegClick_MIBAO(w); });
    OnClick(regOk, [this](Widget* w) { RegClick(w); });
    OnClick(regCancel, [this](Widget* w) { CloseRegClick(w); });
    OnClick(m_Prompt.okButton, [this](Widget* w) { ClickTiShiOKBtn(w); });
    OnClick(m_Prompt.cancelButton, [this](Widget* w) { ClickTiShiCancelBtn(w); });
    OnClick(m_Prompt.confirmButton, [this](Widget* w) { ClickTiShiDetermineBtn(w); });
    OnClick(changeOk, [this](Widget* w) { RegClick_MIBAO(w); });
    OnClick(changeClose, [this](Widget* w) { RegClick_MIBAO(w); });

    for (TextField* f : {m_pAccount, m_pPassword, m_pRegAccount, m_pRegPassword, m_pRegCode, m_pChangeAccount,
                         m_pChangeOld, m_pChangeNew})
        frontend::SetupField(f, kFieldChars);
    if (m_pNoticeTitles) m_pNoticeTitles->setScrollBarEnabled(false);
    if (m_pNoticeBody) m_pNoticeBody->setScrollBarEnabled(false);

    Widget* panels[] = {m_pLoginPanel, m_pServerPanel, m_pNoticePanel, m_Prompt.panel, m_pChangePanel, m_pRegPanel};
    for (Widget* p : panels) {
        frontend::SetVisible(p, false);
        if (p) p->setPosition(640, float(HIGHTASYS / 2));
    }
    frontend::SetVisible(m_pRememberedBtn, false);
    setPosition(float((WIDTHASYS - 1280) / 2), 0);
}

void LoginScene::onEnter() {
    WidgetLayer::onEnter();
    SoundManager::GetInstance()->MyPlaySound(kLoginMusic);

    xmlManager* xml = xmlManager::GetInstance();
    if (xml->ReadAccountPassword("accountpassword.xml")) {
        std::vector<std::string> last = xml->GetLastAccountPassword();
        last.resize(5);
        frontend::SetFieldText(m_pAccount, utf8(last[0]));
        frontend::SetFieldText(m_pPassword, utf8(last[1]));
        if (!last[2].empty() && !last[3].empty() && !last[4].empty()) {
            m_strServerName = last[2];
            m_strServerAddr = last[3];
            m_strServerPort = PortText(last[4]);
        }
    }

    m_bQuitOnConfirm = SERVER_URL_LIST.empty();
    if (!m_bQuitOnConfirm) RequestServerList();
    else m_Prompt.Show(kNoServerList, false, false, true);
}

void LoginScene::onExit() {
    SoundManager::GetInstance()->MyStopSound();
    WidgetLayer::onExit();
}


// ---- server list

void LoginScene::RequestServerList() {
    frontend::SetVisible(m_pListStatus, true);
    HttpReq::GetInstance()->HttpGetRequest(SERVER_URL_LIST);
}

void LoginScene::SetServerListData(std::string text) {
    frontend::SetVisible(m_pListStatus, false);
    m_strServerListData = std::move(text);
    m_ServerList = ReadServerListText(m_strServerListData);
    if (m_nReturnFromChrSel != 1) frontend::SetVisible(m_pServerPanel, true);
    CreateAreaBtn(m_strServerListData);
}

void LoginScene::CreateAreaBtn(const std::string& /*text*/) {
    using namespace engine::ui;
    if (m_pTabList) {
        m_pTabList->removeAllItems();
        m_pTabList->setScrollBarEnabled(false);
        int tag = 0;
        const std::string* previous = nullptr;
        for (const TServerEntry& e : m_ServerList) {
            if (previous && *previous == e.Area) continue;
            previous = &e.Area;
            engine::RefPtr<Button> b = Button::create("res/Server/selBtn_02.png", "res/Server/selBtn_03.png");
            b->setName(utf8(e.Area));
            b->setTag(++tag);
            if (engine::RefPtr<engine::Label> label = frontend::MakeLabel(utf8(e.Area), 48, {255, 240, 180}, 2)) {
                const engine::Size s = b->getContentSize();
                label->setPosition(s.width / 2, s.height / 2);
                b->addChild(label.get());
            }
            frontend::OnClick(b.get(), [this](Widget* w) { ClickAreaBtn(w); });
            m_pTabList->pushBackItem(b.get());
        }
    }
    m_nSelectedArea = 1;

    const bool autoConnect = m_nReturnFromChrSel == 1 && !m_strServerAddr.empty() && !m_strServerPort.empty();
    m_nReturnFromChrSel = 0;
    if (autoConnect) {
        if (ConnectTo(m_strServerAddr, m_strServerPort)) {
            frontend::SetVisible(m_pServerPanel, false);
            OpenLoginPanel(m_strServerName);
            return;
        }
        // The remembered server is down: the list, so that another can be chosen.
        ShowServerPanel();
    }
    ShowServerList();
}

engine::RefPtr<engine::ui::Button> LoginScene::MakeServerButton(const TServerEntry& e, bool right) {
    using namespace engine::ui;
    engine::RefPtr<Button> b = Button::create("res/Server/ServerBtn_01.png", "res/Server/ServerBtn_02.png");
    b->setName(utf8(e.Name + "|" + e.Address + "|" + std::to_string(static_cast<uint16_t>(e.Port))));
    const engine::Size s = b->getContentSize();
    const bool remembered = e.Name == m_strServerName;
    const engine::Color3B colour = remembered ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 255, 255};
    if (engine::RefPtr<engine::Label> label = frontend::MakeLabel(utf8(e.Name), 36, colour, 1)) {
        label->setPosition(s.width / 2, s.height / 2);
        b->addChild(label.get());
    }
    const int state = remembered ? 4 : e.State;
    if (engine::RefPtr<engine::Sprite> pic = engine::Sprite::create("res/Server/" + std::to_string(state) + ".png")) {
        pic->setPosition(28, s.height / 2);
        b->addChild(pic.get(), 0, kTagServerState);
    }
    if (right) frontend::OnClick(b.get(), [this](Widget* w) { ClickServerBtn2(w); });
    else frontend::OnClick(b.get(), [this](Widget* w) { ClickServerBtn(w); });
    return b;
}

void LoginScene::ShowServerList() {
    using namespace engine::ui;
    if (!m_pServerRows) return;
    m_pServerRows->removeAllItems();
    m_pServerRows->setScrollBarEnabled(false);
    m_pServerRows->setVisible(false);

    std::string area;
    if (m_pTabList)
        for (Widget* item : m_pTabList->getItems())
            if (item->getTag() == m_nSelectedArea) area = gbk(item->getName());

    if (!area.empty()) {
        for (size_t i = 0; i < m_ServerList.size(); ++i) {
            if (m_ServerList[i].Area != area) continue;
            engine::RefPtr<Button> first = MakeServerButton(m_ServerList[i], false);
            if (i + 1 < m_ServerList.size() && m_ServerList[i + 1].Area == area) {
                engine::RefPtr<Button> second = MakeServerButton(m_ServerList[i + 1], true);
                const engine::Size s = first->getContentSize();
                second->setAnchorPoint({0.5f, 0.5f});
                second->setPosition(1.5f * s.width + 6, s.height / 2);
                first->addChild(second.get());
                ++i;
            }
            m_pServerRows->pushBackItem(first.get());
        }
    }
    m_pServerRows->jumpToTop();
    m_pServerRows->setVisible(true);

    if (!m_strServerName.empty() && m_pRememberedBtn) {
        m_pRememberedBtn->setVisible(true);
        m_pRememberedBtn->removeChildByTag(kTagRememberedName);
        if (engine::RefPtr<engine::Label> label = frontend::MakeLabel(utf8(m_strServerName), 36, {0, 255, 0})) {
            const engine::Size s = m_pRememberedBtn->getContentSize();
            label->setPosition(s.width / 2, s.height / 2);
            m_pRememberedBtn->addChild(label.get(), 0, kTagRememberedName);
        }
    }
}

void LoginScene::ClickAreaBtn(engine::ui::Widget* button) {
    if (!button) return;
    m_nSelectedArea = button->getTag();
    ShowServerList();
}

void LoginScene::ClickServerBtn(engine::ui::Widget* button) {
    // The left server of a row also puts the notice and repair buttons away.
    if (!ConnectToButton(button)) return;
    frontend::SetVisible(m_pNoticeBtn, false);
    frontend::SetVisible(m_pRepairBtn, false);
}

void LoginScene::ClickServerBtn2(engine::ui::Widget* button) { ConnectToButton(button); }

bool LoginScene::ConnectToButton(engine::ui::Widget* button) {
    if (!button) return false;
    // The button's name is "name|address|port".
    std::vector<std::string> pieces = SplitString(gbk(button->getName()), "|", true);
    if (pieces.size() != 3 || !ConnectTo(pieces[1], pieces[2])) return false;
    m_strServerName = pieces[0];
    m_strServerAddr = pieces[1];
    m_strServerPort = pieces[2];
    frontend::SetVisible(m_pServerPanel, false);
    OpenLoginPanel(m_strServerName);
    if (m_pTabList) m_pTabList->jumpToTop();
    return true;
}

void LoginScene::ClickServerBtnEX(engine::ui::Widget* /*button*/) {
    // A remembered server that is down is told like any other.
    if (!ConnectTo(m_strServerAddr, m_strServerPort)) return;
    frontend::SetVisible(m_pServerPanel, false);
    OpenLoginPanel(m_strServerName);
}

bool LoginScene::ConnectTo(const std::string& address, const std::string& port) {
    ODClient* client = ODClient::GetInstance();
    client->clean();
    if (!client->connect(address.c_str(), static_cast<unsigned short>(LeadingInt(port)))) {
        engine::log("login: cannot connect to %s:%s", address.c_str(), port.c_str());
        m_Prompt.Show(frontend::kConnectFailedText, false, false, true);
        return false;
    }
    client->listen();
    return true;
}

void LoginScene::OpenLoginPanel(const std::string& serverName) {
    frontend::SetVisible(m_pLoginPanel, true);
    SetChrSelServerName(serverName);
}

void LoginScene::ShowServerPanel() { frontend::SetVisible(m_pServerPanel, true); }

void LoginScene::ConnectFailed() {
    frontend::SetVisible(m_pLoginPanel, false);
    ShowServerPanel();
    frontend::SetVisible(m_pNoticeBtn, true);
    frontend::SetVisible(m_pRepairBtn, true);
    m_Prompt.Show(frontend::kConnectFailedText, false, false, true);
}

void LoginScene::ServerListRequestFailed() {
    frontend::SetVisible(m_pListStatus, false);
    m_bRetryServerList = true;
    m_Prompt.Show(kListFetchFailed, false, false, true);
}

void LoginScene::NoticeRequestFailed() {
    m_bRetryNotice = true;
    // Without the server list nothing can be played: its failure keeps the
    // prompt, whichever answer came last, and the confirm asks for both again.
    if (m_bRetryServerList && m_Prompt.IsShown()) return;
    m_Prompt.Show(kNoticeFetchFailed, false, false, true);
}

// ---- login, registration, password change

void LoginScene::LoginClick(engine::ui::Widget* /*button*/) {
    const std::string account = frontend::FieldText(m_pAccount);
    const std::string password = frontend::FieldText(m_pPassword);
    // The two texts travel as "account/password": a "/" or a control
    // character would change what the server reads.
    if (!frontend::IsSafeEntry(account) || !frontend::IsSafeEntry(password)) {
        m_Prompt.Show(kLoginSeparator, false, false, true);
        return;
    }
    g_sAccount = account;
    g_sPassword = password;
    SendLogin(g_sAccount, g_sPassword);
}

void LoginScene::NewUserClick(engine::ui::Widget* /*button*/) { frontend::SetVisible(m_pRegPanel, true); }

void LoginScene::CloseRegClick(engine::ui::Widget* /*button*/) { frontend::SetVisible(m_pRegPanel, false); }

bool LoginScene::CheckEntry(const std::string& text) {
    if (text.size() < 6 || text.size() > 10) {
        m_Prompt.Show(kBadLength, false, false, true);
        return false;
    }
    return true;
}

void LoginScene::RegClick(engine::ui::Widget* /*button*/) {
    const std::string texts[3] = {gbk(frontend::FieldText(m_pRegAccount)), gbk(frontend::FieldText(m_pRegPassword)),
                                  gbk(frontend::FieldText(m_pRegCode))};
    for (const std::string& t : texts)
        if (!CheckEntry(t)) return;
    for (const std::string& t : texts)
        if (!isAlphanumeric(t)) {
            m_Prompt.Show(kBadCharacters, false, false, true);
            return;
        }
    TUserEntry entry;
    TUserEntryAdd entryAdd;
    FillUserEntry(texts[0], texts[1], texts[2], entry, entryAdd);
    SendNewAccount(entry, entryAdd);
}

void LoginScene::RegClick_MIBAO(engine::ui::Widget* button) {
    if (!button) return;
    switch (button->getTag()) {
    case kTagMibao: {
        std::string code;
        for (int i = 0; i < 6; ++i) code += char('0' + engine::randomInt(0, 9));
        frontend::SetFieldText(m_pRegCode, utf8(code));
        break;
    }
    case kTagChangeOk: {
        const std::string texts[3] = {gbk(frontend::FieldText(m_pChangeAccount)),
                                      gbk(frontend::FieldText(m_pChangeOld)), gbk(frontend::FieldText(m_pChangeNew))};
        for (const std::string& t : texts)
            if (!CheckEntry(t)) return;
        for (const std::string& t : texts)
            if (!isAlphanumeric(t)) {
                m_Prompt.Show(kBadCharacters, false, false, true);
                return;
            }
        SendGaiMiMa(texts[0], texts[1], texts[2], "");
        break;
    }
    case kTagChangeClose:
        frontend::SetVisible(m_pChangePanel, false);
        break;
    default:
        break;
    }
}

void LoginScene::ClickBtn(engine::ui::Widget* button) {
    if (!button) return;
    switch (button->getTag()) {
    case kTagRepair:
        frontend::SetVisible(m_pLoginPanel, false);
        frontend::SetVisible(m_pServerPanel, false);
        frontend::SetVisible(m_pNoticePanel, false);
        m_Prompt.Show(kRepairText, true, true, true);
        m_bRepair = true;
        break;
    case kTagChangePassword:
        frontend::SetVisible(m_pChangePanel, true);
        break;
    case kTagBack:
        frontend::SetVisible(m_pLoginPanel, false);
        ShowServerPanel();
        frontend::SetVisible(m_pNoticeBtn, true);
        frontend::SetVisible(m_pRepairBtn, true);
        ODClient::GetInstance()->disConnect();
        break;
    default:
        break;
    }
}

void LoginScene::CloseClick(engine::ui::Widget* button) {
    if (!button || button->getTag() != kTagQuit) return;
    ODClient::GetInstance()->disConnect();
    EndApplication();
}

void LoginScene::EndApplication() { engine::Director::getInstance().end(); }

// ---- notices

void LoginScene::CloseClick2(engine::ui::Widget* /*button*/) {
    using namespace engine::ui;
    if (!m_pNoticePanel) return;
    m_pNoticePanel->setVisible(!m_pNoticePanel->isVisible());
    if (!m_pNoticePanel->isVisible()) {
        ShowServerPanel();
        return;
    }
    frontend::SetVisible(m_pServerPanel, false);
    if (m_pNoticeTitles) m_pNoticeTitles->removeAllItems();
    if (m_pNoticeBody) m_pNoticeBody->removeAllItems();
    if (m_pNoticeTitles) {
        for (size_t i = 0; i < g_GaoggList.size(); ++i) {
            engine::RefPtr<Button> b = Button::create("res/Server/Notice_00.png", "res/Server/Notice_01.png");
            b->setTag(int(i) + 1);
            if (engine::RefPtr<engine::Label> label = frontend::MakeLabel(utf8(g_GaoggList[i]->Title), 48, {255, 240, 213}, 1)) {
                const engine::Size s = b->getContentSize();
                label->setPosition(s.width / 2, s.height / 2);
                b->addChild(label.get());
            }
            frontend::OnClick(b.get(), [this](Widget* w) { ClickBtns(w); });
            m_pNoticeTitles->pushBackItem(b.get());
        }
        m_pNoticeTitles->jumpToTop();
    }
    if (!g_GaoggList.empty()) ShowNotice(0);
}

void LoginScene::ClickBtns(engine::ui::Widget* button) {
    if (!button || button->getTag() < 1) return;
    ShowNotice(size_t(button->getTag() - 1));
}

void LoginScene::ShowNotice(size_t index) {
    using namespace engine::ui;
    if (index >= g_GaoggList.size() || !m_pNoticeBody) return;
    const TGaoggInfo& notice = *g_GaoggList[index];
    if (m_pNoticeTitle) m_pNoticeTitle->setString(utf8(notice.Title));
    m_pNoticeBody->removeAllItems();
    constexpr float kSize = 36;
    engine::RefPtr<Text> body = Text::create(utf8(notice.Text), "msyh.ttf", kSize);
    body->enableOutline({0, 0, 0, 255}, 2);
    body->setTextHorizontalAlignment(visual::HAlign::LEFT);
    body->setTextVerticalAlignment(visual::VAlign::BOTTOM);
    const int width = int(m_pNoticeBody->getContentSize().width);
    const int estimated = int(notice.Text.size() * size_t(kSize) / 2);
    const int rows = width > 0 ? (estimated + width - 1) / width : 1;
    const float lineHeight = Text::create("A", "msyh.ttf", kSize)->getContentSize().height;
    const engine::Size area(float(width), float(rows < 1 ? 1 : rows) * lineHeight);
    body->setTextAreaSize(area);
    body->setContentSize(area);
    m_pNoticeBody->pushBackItem(body.get());
    m_pNoticeBody->jumpToBottom();
}

// ---- prompt

void LoginScene::ClickTiShiOKBtn(engine::ui::Widget* /*button*/) {
    m_Prompt.Hide();
    ShowServerPanel();
    if (m_bRepair) Repair();
}

void LoginScene::ClickTiShiCancelBtn(engine::ui::Widget* /*button*/) {
    m_Prompt.Hide();
    if (m_bRepair) ShowServerPanel();
}

void LoginScene::ClickTiShiDetermineBtn(engine::ui::Widget* /*button*/) {
    m_Prompt.Hide();
    if (m_bRepair && !frontend::IsVisible(m_pChangePanel)) ShowServerPanel();
    if (m_bRetryServerList) {
        m_bRetryServerList = false;
        if (!SERVER_URL_LIST.empty()) RequestServerList();
    }
    if (m_bRetryNotice) {
        m_bRetryNotice = false;
        if (!Notice.empty()) HttpReq::GetInstance()->HttpGetRequest3(Notice);
    }
    if (m_bQuitOnConfirm) {
        ODClient::GetInstance()->disConnect();
        EndApplication();
    }
}

void LoginScene::Repair() {
    namespace fs = std::filesystem;
    const std::string writable = engine::FileUtils::getInstance().getWritablePath();
    std::error_code ec;
    // Image libraries whose download never finished.
    for (const std::string& name : engine::FileUtils::listFiles(writable + "data/")) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".psk") != 0) continue;
        const std::string library = writable + "data/" + name;
        if (!engine::FileUtils::exists(library + ".parts")) continue;
        fs::remove(library, ec);
        fs::remove(library + ".parts", ec);
    }
    // Half-written maps.
    for (const std::string& name : engine::FileUtils::listFiles(writable + "map/"))
        if (name.find(".tmp") != std::string::npos) fs::remove(writable + "map/" + name, ec);
}

// ---- called by the login-road replies

void LoginScene::ShowTiShiUI(const std::string& utf8Text, int kind) {
    m_Prompt.Show(utf8Text, false, false, true);
    if (kind == kPromptRegistered) {
        frontend::SetVisible(m_pRegPanel, false);
    } else if (kind == kPromptPasswordChanged) {
        frontend::SetFieldText(m_pPassword, frontend::FieldText(m_pChangeNew));
        frontend::SetVisible(m_pChangePanel, false);
    }
}

void LoginScene::RegisterOKSetAccount() {
    frontend::SetFieldText(m_pAccount, frontend::FieldText(m_pRegAccount));
    frontend::SetFieldText(m_pPassword, frontend::FieldText(m_pRegPassword));
}

void LoginScene::ChooseServer() {
    frontend::SetVisible(m_pLoginPanel, false);
    frontend::SetVisible(m_pServerPanel, false);
    xmlManager::GetInstance()->SaveAccountPassWord(g_sAccount, g_sPassword, m_strServerName, m_strServerAddr,
                                                   m_strServerPort);
    SetChrSelServerName(m_strServerName);
    const std::vector<TServerStatus>& status = MsgProcessManager::GetInstance()->m_ServerStatus;
    if (status.empty()) {
        // Nothing to choose: the login reply named no server.
        engine::log("login: the accepted login names no server; nothing sent");
        return;
    }
    g_sServerName = status.front().Name;
    SendSelectServer(g_sServerName);
}

void LoginScene::OpenDoor() {
    using namespace engine;
    frontend::SetVisible(m_pServerPanel, false);
    SoundManager::GetInstance()->MyStopSound(kLoginMusic);
    SoundManager::GetInstance()->MyPlaySound(kDoorMusic);
    auto* bg = dynamic_cast<ui::ImageView*>(m_pBackGround);
    if (!bg) {
        DoorOver();
        return;
    }
    std::vector<ActionPtr> steps;
    for (int i = 1; i <= 9; ++i) {
        const std::string file = "res/Opendoor/Door0" + std::to_string(i) + ".jpg";
        steps.push_back(CallFunc::create([bg, file] { bg->loadTexture(file); }));
        steps.push_back(DelayTime::create(0.1f));
    }
    const std::string own = m_strBackGroundPicture;
    steps.push_back(CallFunc::create([bg, own] { bg->loadTexture(own); }));
    steps.push_back(CallFunc::create([this] { DoorOver(); }));
    bg->runAction(Sequence::create(std::move(steps)).get());
}

void LoginScene::DoorOver() {
    SoundManager::GetInstance()->MyStopSound(kDoorMusic);
    SceneManager::GetInstance()->changeSceneEx(SCENE_CHRSEL, 0);
}

void LoginScene::DisableButton(bool on) { m_bButtonsDisabled = on; }
