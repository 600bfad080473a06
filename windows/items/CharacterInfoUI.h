#pragma once
// The character window: window 2 shows the own character, window 3 another
// player's. Its tabs are the equipment on a figure and in slots, the status
// values, the skills, the attributes and the titles. From the equipment tab
// of window 2 a double tap or a drag onto the bag takes an item off; a
// single tap shows its tooltip.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "messages/TStdItem.h"
#include "ui/UIBase.h"

enum CurPanelType : int {
    PANEL_EQUIP = 0,
    PANEL_STATUS = 1,
    PANEL_SKILL = 2,
    PANEL_ATTRIBUTES = 3,
    PANEL_TITLES = 4,
};

class CharacterInfoUI : public UIBase {
public:
    enum Tag : int {
        kCloseTag = 100,
        kSlotIconTag = 101,
        kFirstTabTag = 102, // 102 equipment .. 106 titles
        kConfigureTag = 2000,
        kSkillIconTag = 2001, // a skill row's icon, whose name is the skill's
    };
    static constexpr int kPanels = 5;
    static constexpr int kShownPlaces = 13; // wear places 0..12 have a slot

    static engine::RefPtr<CharacterInfoUI> createNode();
    static engine::RefPtr<CharacterInfoUI> create() { return createNode(); }
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;

    void SetPanelType(CurPanelType type) { PanelType = type; }
    CurPanelType GetPanelType() const { return PanelType; }
    void RefreshPanel();
    void ClickCallback(float dt, engine::Node* icon);
    void DoubleClickItem();
    void ShowDataByIndex(bool show, int position);
    void ClickTiShiOKBtn(engine::Ref* sender);
    void DelMagciData() {}
    void MagciData(int, int, int) {}
    void RejinengData() {}

    // ---- skills and titles tabs
    // A tap on a skill's icon: its description from the skill description file.
    void Clickskilldesc(engine::Ref* sender);
    // A tap on a title's icon or view control: its bonuses.
    void Clickchenghaochakan(engine::Ref* sender);
    // A tap on a title's set control: that title is shown over the player.
    void Clickchenghaoshezhi(engine::Ref* sender);
    // The description of a skill (GBK name) in the text of the description
    // file: the first line whose name matches; empty when none does.
    static std::string SkillDescription(const std::string& gbkName, const std::string& fileText);

    // ---- window 3: another player
    // Fills window 3 from g_OtherUserState; nothing without a record.
    void RefreshOtherData(int unused);

    // The texts of the status and attributes tabs (GBK), from the own actor.
    static std::string StatusText();
    static std::string AttributesText();

    // ---- widgets and state, for the tests
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::Node* GetPanel(int type) const;
    engine::Node* GetTab(int type) const;
    engine::Sprite* GetSlotIcon(int position) const;
    engine::Node* GetConfigureButton() const { return m_pConfigure; }
    engine::Node* GetCloseButton() const { return m_pClose; }
    engine::Sprite* GetBody() const { return m_pBody; }
    engine::Sprite* GetHairIcon() const { return m_pHairIcon; }
    engine::ui::Text* GetNameText() const { return m_pName; }
    engine::ui::Text* GetGuildText() const { return m_pGuildName; }
    const std::vector<engine::Node*>& GetTouchNodes() const { return TouchNodes; }
    engine::Node* GetPressedNode() const { return PressedNode; }
    bool IsTapPending() const { return TapPending; }
    engine::ui::ListView* GetSkillList() const { return SkillListView; }
    engine::ui::ListView* GetTitleList() const { return TitleListView; }
    engine::Node* GetSkillTemplate() const { return m_pSkillTemplate; }
    engine::Node* GetTitleTemplate() const { return m_pTitleTemplate; }

private:
    bool IsOwnWindow() const;
    void RefreshEquipment();
    void RefreshSkills();
    void RefreshTitles();
    void RefreshOther();
    // The list of the skills or titles tab under the touch, when that tab is shown.
    engine::ui::ListView* ListUnder(const engine::Touch* touch) const;
    void TapListRow(engine::ui::ListView* list, const engine::Touch* touch);
    void RefreshTextPanel(int type, const std::string& gbk);
    // Where the refresh puts the icon of a wear place.
    void PlaceStateIcon(int position, engine::Sprite* icon, const TClientItem& item);
    // A copy of the other player's item at a wear place; false without a record.
    static bool OtherItem(int position, TClientItem& item);
    engine::Node* HitArea(engine::Node* icon) const;
    void PutIconBack(engine::Node* icon);

    CurPanelType PanelType = PANEL_EQUIP;
    engine::Node* PressedNode = nullptr;
    int PressedTouchId = -1;
    bool Moved = false;
    bool TapPending = false;
    std::vector<engine::Node*> TouchNodes;
    engine::ui::ListView* TitleListView = nullptr;
    engine::ui::ListView* SkillListView = nullptr;
    engine::ui::Widget* m_pSkillTemplate = nullptr;
    engine::ui::Widget* m_pTitleTemplate = nullptr;
    engine::Vec2 SavedClothesPos, SavedWeaponPos, SavedHelmetPos;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Node* m_pClose = nullptr;
    engine::Node* m_pConfigure = nullptr;
    engine::ui::Text* m_pName = nullptr;
    engine::ui::Text* m_pGuildName = nullptr;
    engine::Sprite* m_pBody = nullptr;
    engine::Sprite* m_pHairIcon = nullptr;
    std::array<engine::Node*, kPanels> m_Panels{};
    std::array<engine::Sprite*, kPanels> m_Tabs{};
    std::array<engine::Sprite*, kShownPlaces> m_SlotIcons{};
};
