#pragma once
// The chat window (window 21): every chat text enters through AddText and
// waits in the record store; the HUD tick renders one record per call of
// RData into its channel's list and the HUD chat strip. The player writes
// on six channels, whispers to a partner, links an item, sends emoticons,
// the own location and the server's commands.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"
#include "ui/UIBase.h"

// The chat channel.
enum CurrentChat : int32_t {
    CHANNEL_SYSTEM = 0,
    CHANNEL_NEARBY = 1,
    CHANNEL_TEAM = 2,
    CHANNEL_GUILD = 3,
    CHANNEL_WHISPER = 4,
    CHANNEL_SHOUT = 5,
};

// One chat record (GBK text, palette colours).
struct TChatRecord {
    std::string Text;
    int32_t FColor = 0;
    int32_t BColor = 0;
    int32_t Channel = 0;
};

// The current whisper partner (GBK).
extern std::string g_PrivateChatName;
// The item tooltip that the next reply opens was asked for from a chat row.
extern int32_t g_panduduankuang;

class ChatUI : public UIBase {
public:
    enum Tag : int {
        kCloseTag = 100,
        kChannelTag0 = 101, // 101..106
        kSendTag = 107,
        kCommandBtnTag = 108,
        kChannelListTag = 112,
        kBagTag = 113,
        kNamesBtnTag = 114,
        kEmoticonBtnTag = 115,
        kLocationTag = 116,
        kNamesRowsCloseTag = 117,
        kEmoticonTag = 119,
        kNamesCloseTag = 120,
        kCommandCloseTag = 121,
        kEmoticonCloseTag = 122,
        kEmoticonPanelTag = 123,
        kTargetPanelTag = 124,
        kTargetCloseTag = 125,
        kPickerTag = 126,
        kPickerBtnTag = 127,
        kPickerCloseTag = 128,
        kPickerIconTag0 = 129, // 129..134
        kEmoticonScrollTag = 135,
        kCommandRowTag = 5000,
        kNamesListTag = 10000,
        kCommandListTag = 20000,
    };
    static constexpr int kChannels = 6;
    static constexpr size_t kMaxRecords = 101;
    static constexpr size_t kMaxMarkupRows = 100;
    static constexpr size_t kMaxPlainRows = 61;
    static constexpr size_t kMaxRowsWhileOpen = 300; // of a channel, the window showing
    static constexpr float kWidth = 522;
    static constexpr float kSlideSeconds = 0.3f;

    // An item link waits in the message input.
    static bool item;

    static engine::RefPtr<ChatUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    void AddText(int32_t channel, const std::string& text, int32_t fcolor, int32_t bcolor);
    void RData();
    void SendText();
    void SendItem(const std::string& name, int32_t index);
    void AddPrivateName(const std::string& name);
    void SendTextEX(const std::string& text);
    void OpenEX(const std::string& text);
    void ClickName(engine::Ref* sender);
    void ClickCall_Close(engine::Node* sender);

    // ---- state, for the HUD and the tests
    const std::deque<TChatRecord>& GetRecords() const { return m_Records; }
    int GetReadCursor() const { return m_nRead; }
    // Drops every record, read or waiting, and starts the cursor afresh.
    void ClearRecords() {
        m_Records.clear();
        m_nRead = 0;
    }
    int GetCurrentChat() const { return m_nCurrent; }
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::ui::ListView* GetChannelList(int channel) const;
    engine::Node* GetChannelButton(int channel) const;
    engine::ui::ListView* GetNamesList() const { return m_pNamesList; }
    engine::ui::ListView* GetCommandList() const { return m_pCommandList; }
    engine::ui::TextField* GetInput() const { return m_pInput; }
    engine::ui::TextField* GetTargetField() const { return m_pTargetField; }
    engine::Node* GetNode(const std::string& path) const;
    engine::Node* GetEmoticon(int number) const;
    engine::Node* GetPressedNode() const { return m_pPressed; }
    const std::vector<engine::Node*>& GetTouchNodes() const { return m_TouchNodes; }

private:
    // Sends `text` by the channel table; `partner` for the whisper channel.
    // True when a line went out.
    bool SendOnChannel(const std::string& text, const std::string& partner);
    void SendEmoticon(engine::Node* sprite);
    void SendLocation();
    void SendCommand(const std::string& gbk);
    void ChooseChannel(int channel);
    void TintChannelButtons(int white);
    void ShowOnly(engine::Node* panel);
    void TogglePanel(engine::Node* panel);
    void AddNameRow(const std::string& gbk);
    bool HasNameRow(const std::string& gbk);
    bool ReleaseList(engine::Touch* touch);
    void ShowTargetPanel(bool show);
    void SetInput(const std::string& gbk);
    std::string InputText() const;
    void EndPress();

    int m_nRead = 0;
    engine::Node* m_pPressed = nullptr;
    std::vector<engine::Node*> m_TouchNodes;
    std::deque<TChatRecord> m_Records;
    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::ui::ListView* m_pLists[kChannels] = {};
    engine::Node* m_pButtons[kChannels] = {};
    engine::Node* m_pCommandPanel = nullptr;
    engine::ui::ListView* m_pCommandList = nullptr;
    engine::Node* m_pEmoticonPanel = nullptr;
    engine::ui::ScrollView* m_pEmoticonScroll = nullptr;
    engine::Node* m_pNamesPanel = nullptr;
    engine::ui::ListView* m_pNamesList = nullptr;
    engine::Node* m_pTargetPanel = nullptr;
    engine::ui::TextField* m_pTargetField = nullptr;
    engine::Node* m_pPicker = nullptr;
    engine::Node* m_pPickerIcons[kChannels] = {};
    engine::ui::TextField* m_pInput = nullptr;
    engine::Node* m_pShortcut = nullptr;
    int m_nCurrent = CHANNEL_SYSTEM;
    bool m_bMoved = false;
    engine::Node* m_pLastRichText = nullptr;
};
