#pragma once
// The login layer: the server list fetched over HTTP (areas and servers),
// the connect on choosing a server, login with a saved or typed account,
// registration, password change, the notices and the repair of downloaded
// files. While it is current the scene manager hands one received server
// message per frame to the dispatch (SceneManager::updateEx).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/WidgetTouchRouter.h"
#include "frontend/FrontendUi.h"

namespace engine::ui {
class ListView;
}

// One game server of the server-list text (GBK texts).
struct TServerEntry {
    std::string Area;
    std::string Name;
    std::string Address;
    int16_t Port = 0;
    int32_t State = 0;
};

// The address texts of the server-list text besides NamelistURL, WebUrl and
// Notice: the goods address (kept, nothing reads it).
extern std::string GoodsUrl;

// Reads a server-list text: key lines set NamelistURL, WebUrl, GoodsUrl and
// Notice; server rows become entries, in the order of the text.
std::vector<TServerEntry> ReadServerListText(const std::string& text);

class LoginScene : public engine::ui::WidgetLayer {
public:
    // Tags the layer gives its buttons.
    static constexpr int kTagMibao = 100;
    static constexpr int kTagChangeOk = 101;
    static constexpr int kTagChangeClose = 102;
    static constexpr int kTagRepair = 201;
    static constexpr int kTagChangePassword = 203;
    static constexpr int kTagBack = 204;
    static constexpr int kTagQuit = 301;
    static constexpr int kTagNotice = 600;
    static constexpr int kTagServerState = 1000;
    static constexpr int kTagRememberedName = 1001;
    // Prompt kinds of ShowTiShiUI.
    static constexpr int kPromptRegistered = 10;
    static constexpr int kPromptPasswordChanged = 100;

    LoginScene();
    ~LoginScene() override;

    virtual bool init();
    void onEnter() override;
    void onExit() override;

    void InitUI();

    // ---- server list
    // The body of a successful server-list download (on the main thread).
    void SetServerListData(std::string text);
    const std::string& GetServerListData() const { return m_strServerListData; }
    void CreateAreaBtn(const std::string& text);
    void ShowServerList();
    void ClickAreaBtn(engine::ui::Widget* button);
    void ClickServerBtn(engine::ui::Widget* button);
    void ClickServerBtn2(engine::ui::Widget* button);
    void ClickServerBtnEX(engine::ui::Widget* button);
    // A server-list or notice request failed: the player is told, and the
    // prompt's confirm asks again.
    void ServerListRequestFailed();
    void NoticeRequestFailed();

    // ---- login, registration, password change, notices, repair
    void LoginClick(engine::ui::Widget* button);
    void NewUserClick(engine::ui::Widget* button);
    void CloseRegClick(engine::ui::Widget* button);
    void RegClick(engine::ui::Widget* button);
    void RegClick_MIBAO(engine::ui::Widget* button);
    void ClickBtn(engine::ui::Widget* button);
    void CloseClick(engine::ui::Widget* button);
    void CloseClick2(engine::ui::Widget* button);
    void ClickBtns(engine::ui::Widget* button);
    void ClickTiShiOKBtn(engine::ui::Widget* button);
    void ClickTiShiCancelBtn(engine::ui::Widget* button);
    void ClickTiShiDetermineBtn(engine::ui::Widget* button);
    void DoorOver();

    // ---- called by the login-road replies
    // The prompt with only its confirm button; kind 10 also closes the
    // registration panel, kind 100 carries the new password to the login form.
    void ShowTiShiUI(const std::string& utf8, int kind);
    void RegisterOKSetAccount();
    void ChooseServer();
    void OpenDoor();
    // A connect on the login road failed: the prompt, and the server list again.
    void ConnectFailed();

    void DisableButton(bool on);
    bool AreButtonsDisabled() const { return m_bButtonsDisabled; }

    engine::Node* GetRoot() const { return m_pRoot.get(); }
    const std::vector<TServerEntry>& GetServers() const { return m_ServerList; }
    int GetSelectedArea() const { return m_nSelectedArea; }
    const frontend::PromptPanel& GetPrompt() const { return m_Prompt; }
    bool IsRepairing() const { return m_bRepair; }

    // 1 once the character-selection layer's back button returned here; the
    // server buttons read and reset it when they are built.
    int m_nReturnFromChrSel = 0;

    // The remembered game server (GBK name, dotted address, decimal port).
    // They stay set while the play layer is current; the reconnection reads
    // the address and the port.
    std::string m_strServerName;
    std::string m_strServerAddr;
    std::string m_strServerPort;

protected:
    // The prompt, while it is up, holds every touch until it is answered.
    engine::Node* modalPart() override { return m_Prompt.IsShown() ? m_Prompt.panel : nullptr; }

private:
    // Connects to a server and opens the login panel; false (prompt shown)
    // when the connect fails.
    bool ConnectTo(const std::string& address, const std::string& port);
    // Connects to the server a server button names; true when it answered.
    bool ConnectToButton(engine::ui::Widget* button);
    void OpenLoginPanel(const std::string& serverName);
    void ShowServerPanel();
    // Asks for the server list, saying so until the answer comes.
    void RequestServerList();
    void ShowNotice(size_t index);
    void Repair();
    // Checks one registration or password-change text (GBK); false after the prompt.
    bool CheckEntry(const std::string& gbk);
    void EndApplication();
    engine::RefPtr<engine::ui::Button> MakeServerButton(const TServerEntry& entry, bool right);

    engine::RefPtr<engine::Layer> m_pUiLayer;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::ui::Widget* m_pBackGround = nullptr;
    engine::ui::Button* m_pNoticeBtn = nullptr;
    engine::ui::Button* m_pRepairBtn = nullptr;
    // Shown while the server list is being fetched.
    engine::ui::Text* m_pListStatus = nullptr;
    engine::ui::Widget* m_pLoginPanel = nullptr;
    engine::ui::TextField* m_pAccount = nullptr;
    engine::ui::TextField* m_pPassword = nullptr;
    engine::ui::Widget* m_pServerPanel = nullptr;
    engine::ui::Button* m_pRememberedBtn = nullptr;
    engine::ui::ListView* m_pTabList = nullptr;
    engine::ui::ListView* m_pServerRows = nullptr;
    engine::ui::Widget* m_pNoticePanel = nullptr;
    engine::ui::Text* m_pNoticeTitle = nullptr;
    engine::ui::ListView* m_pNoticeTitles = nullptr;
    engine::ui::ListView* m_pNoticeBody = nullptr;
    engine::ui::Widget* m_pRegPanel = nullptr;
    engine::ui::TextField* m_pRegAccount = nullptr;
    engine::ui::TextField* m_pRegPassword = nullptr;
    engine::ui::TextField* m_pRegCode = nullptr;
    engine::ui::Widget* m_pChangePanel = nullptr;
    engine::ui::TextField* m_pChangeAccount = nullptr;
    engine::ui::TextField* m_pChangeOld = nullptr;
    engine::ui::TextField* m_pChangeNew = nullptr;
    frontend::PromptPanel m_Prompt;
    std::string m_strBackGroundPicture;

    std::vector<TServerEntry> m_ServerList;
    int m_nSelectedArea = 1;
    bool m_bQuitOnConfirm = false;
    bool m_bRepair = false;
    bool m_bRetryServerList = false;
    bool m_bRetryNotice = false;
    bool m_bButtonsDisabled = false;
    std::string m_strServerListData;
};
