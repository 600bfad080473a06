#pragma once
// The settings window (window 6): six panels of options (basic, protection,
// goods filter, skills, auto-play, system) behind a strip of tabs. Every
// option widget carries its setting number as node tag, which is also the
// ID of its stored record in the character's settings file; a release on a
// widget switches its global, its check mark and its record at once, and
// closing the window writes the character's item-filter and settings files.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/xmlManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "ui/UIBase.h"

class SetUpUI : public UIBase {
public:
    enum Tag : int {
        kCloseTag = 100,
        kGoodsTabTag = 104,
        kSystemTabTag = 178,
        kAutoMagicTag = 119,
        kMagicLockTag = 135,
        kJoystickTag = 153,
        kNameScaleTag = 200,
        kVolumeSliderTag = 181,
        kAdjusterTag = 445,
        kChoiceListTag = 513,
    };
    enum Panel : int { kBasic = 0, kProtect, kGoods, kSkill, kHelp, kSystem, kPanelCount };

    // Null when the layout cannot be built.
    static engine::RefPtr<SetUpUI> createNode();
    static engine::RefPtr<SetUpUI> create() { return createNode(); }
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    // Applies one stored record to its globals and widgets (unknown IDs do nothing).
    void SetData(SetUp_Config* record);
    // Applies every non-null record in ascending ID.
    void InitBySetUpConfig(std::map<int32_t, SetUp_Config*> records);
    void RefreshPanel();

    // Slider callbacks.
    void GameSetup(engine::Ref* sender, engine::ui::Slider::EventType type);
    void AutoMagicCallBack(engine::Ref* sender, engine::ui::Slider::EventType type);
    void GameShiYe(engine::Ref* sender, engine::ui::Slider::EventType type);
    void AutoShengyinCallBack(engine::Ref* sender, engine::ui::Slider::EventType type);
    void GameScaleCallBack(engine::Ref* sender, engine::ui::Slider::EventType type);

    // The threshold the adjuster opened from a protection row's tag starts at (1..100).
    static int GetProtectSliderPercent(int tag);
    // The auto-cast skill: stored in record 119 and shown on the skill panel.
    void SetAutoMagicSkill(int key);
    // Shows the name of a known skill on an auto-play picture.
    void RefreshGuajiSkillName(int skill, const std::string& picture);
    // Fills the choice list for a slot: 400, 401, 420 the known skills;
    // 509..512, 515 the candidate items of record slot - 209.
    void ClickSET(int slot, engine::Ref* sender);
    // Applies a tapped row of the choice list.
    void Clicklayout(engine::Node* row);

    // The item filter: rows of the stored entries (once per run), one row
    // for a new entry, the rows of one kind (0..5, 6 every other kind), and
    // one column of a shown row with its entry (1 highlight, 2 pick up,
    // 3 show name, 4 the query button only).
    void InitByGoodsConfig(std::map<std::string, Goods_Config*> entries);
    void AppendGoods(Goods_Config* entry);
    void ShowGoodsByKind(int kind);
    void SetSelect(int row, int column, bool on);
    void SetSelectXE(int row, int column, bool on) { SetSelect(row, column, on); }

    // ---- widgets and state, for the tests
    // A widget fetched by its layout name (null when the layout lacks it).
    engine::Node* GetWidget(const std::string& name) const;
    const std::vector<engine::Node*>& GetTouchList() const { return TouchList; }
    engine::Node* GetTouchedWidget() const { return TouchedWidget; }
    int GetCurrentPanel() const { return CurrentPanel; }
    int GetCurrentGoodsKind() const { return CurrentGoodsKind; }
    engine::Node* GetGoodsList() const { return m_pGoodsList; }
    bool GetGoodsHeader(int column) const;

private:
    engine::Node* Fetch(engine::Node* parent, const char* name, int tag = 0, bool touchable = false);
    void Mark(const char* widget, bool on);
    void Mark(engine::Node* widget, bool on);
    void ShowText(const char* widget, const std::string& utf8);
    void ShowText(engine::Node* widget, const std::string& utf8);
    void SetSliderPercent(engine::Node* slider, int percent);
    void ApplyScalePreset(int tag);
    void ToggleFlag(int tag);
    void OpenAdjuster(int tag);
    void OpenChoiceList(int slot);
    void BuildGoodsRow(const Goods_Config& entry);
    bool ReleaseOnGoodsRow(engine::Touch* touch);
    void ToggleIntervalPopup();
    static std::string FileNameFor(const char* suffix);

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    std::map<std::string, engine::Node*> m_Widgets;
    std::array<engine::Node*, kPanelCount> m_Panels{};
    std::array<engine::Node*, kPanelCount> m_Tabs{};
    engine::Node* m_pAdjuster = nullptr;
    engine::ui::Slider* m_pAdjusterSlider = nullptr;
    engine::Node* m_pIntervalPopup = nullptr;
    engine::ui::Slider* m_pIntervalSlider = nullptr;
    engine::Node* m_pChoiceList = nullptr;
    engine::Node* m_pGoodsList = nullptr;

    std::vector<engine::Node*> TouchList;
    engine::Node* TouchedWidget = nullptr;
    int32_t CurrentPanel = 0;
    bool GoodsHighlightAll = false;
    bool GoodsPickUpAll = false;
    bool GoodsShowNameAll = false;
    bool GoodsListScrolled = false;
    bool GoodsTabOpened = false;
    bool ChoiceListMoved = false;
    int32_t CurrentGoodsKind = -1;
    bool GoodsRowsBuilt = false;
    std::array<std::vector<engine::RefPtr<engine::ui::Widget>>, 7> GoodsKindLists;
    std::set<std::string> m_GoodsRowNames; // GBK names that have a row
};

// Gives a new item-filter entry its row in the settings window (when the window exists).
void AppendGoodsRow(Goods_Config* entry);

// The order of the item-filter rows: ascending ID, null entries last.
bool comp(const Goods_Config* a, const Goods_Config* b);

// Applies the settings map just read from the character's file to the
// options and to the settings window (when the window exists).
void ApplyStoredSettings();

// The stored record of a setting, created (and logged) when the settings
// map lacks it so that no caller meets a missing record.
SetUp_Config& SetUpRecord(int32_t id);
