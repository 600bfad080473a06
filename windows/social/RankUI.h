#pragma once
// The ranking window (window 19): the server's level ranking of all players,
// warriors, wizards or taoists, one list at a time, and a small figure of the
// player last tapped (gender, hair or helmet, weapon and clothes), drawn when
// that player's details arrive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "messages/BodyRecords.h"
#include "ui/UIBase.h"

class RankUI : public UIBase, public RankWindowCalls {
public:
    enum Tag : int {
        kCloseTag = 0,
        kLevelTag = 1,
        kWarriorTag = 2,
        kWizardTag = 3,
        kTaoistTag = 4,
        kDetailsTag = 5,
        kListTag = 6,
        kPictureTag = 1000,
    };
    // What Sendchakanxinxi asks for: the full details, or the figure only.
    static constexpr int kAskDetails = 1000;
    static constexpr int kAskFigure = 3000;

    static engine::RefPtr<RankUI> createNode();
    bool init();

    bool TouchDown(engine::Touch* touch) override;
    void TouchMove(engine::Touch* touch) override;
    bool TouchUp(engine::Touch* touch) override;
    void Open() override;
    void Close() override;
    void RefreshData() override;
    // The figure of the player from the details text: "|"-separated gender,
    // hair style, weapon, clothes and helmet numbers.
    void RefData(const std::string& text) override;

    // ---- state, for the tests
    int GetKind() const { return m_nKind; }
    const std::string& GetSelectedName() const { return m_SelectedName; }
    engine::ui::ListView* GetList() const { return m_pList; }
    engine::Node* GetBackground() const { return m_pBackground; }
    engine::Node* GetNode(const std::string& path) const {
        return m_pBackground ? m_pBackground->getChildByPath(path) : nullptr;
    }
    engine::Node* GetTab(int kind) const { return kind >= 1 && kind <= 4 ? m_pTabs[kind - 1] : nullptr; }
    engine::Sprite* GetWeapon() const { return m_pWeapon; }
    engine::Sprite* GetClothes() const { return m_pClothes; }
    engine::Sprite* GetGender() const { return m_pGender; }
    engine::Sprite* GetHair() const { return m_pHair; }
    engine::Sprite* GetHelmet() const { return m_pHelmet; }
    engine::ui::Text* GetSelectedLabel() const { return m_pNameSel; }

private:
    void ChooseKind(int kind);
    void HideFigure();
    void TapRow(engine::Touch* touch);
    bool ShowStateItem(engine::Sprite* sprite, int frame, float dx, float dy);
    void ShowPicture(engine::Sprite* sprite, const char* file);

    engine::Node* m_pPressed = nullptr;
    std::vector<engine::Node*> m_Buttons;
    int m_nKind = 0;
    std::string m_SelectedName; // GBK
    bool m_bScrolled = false;

    engine::RefPtr<engine::Node> m_pRoot;
    engine::Node* m_pBackground = nullptr;
    engine::Sprite* m_pWeapon = nullptr;
    engine::Sprite* m_pClothes = nullptr;
    engine::Sprite* m_pGender = nullptr;
    engine::Sprite* m_pHair = nullptr;
    engine::Sprite* m_pHelmet = nullptr;
    engine::ui::Text* m_pNameSel = nullptr;
    engine::ui::ListView* m_pList = nullptr;
    engine::Node* m_pTabs[4] = {};
    engine::Node* m_pTemplate = nullptr;
};
