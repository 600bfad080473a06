#pragma once
// A function button: one icon standing for one action of the player (a
// window, a request, a skill, or a consumable taken from the bag). Each
// button carries the key, action, skill and value of one record of the
// character's button layout. Consumable buttons show the first item of
// their kind that the bag holds. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Sprite.h"

enum BUTTON_TYPE : int {
    BTN_NORMAL_ATTACK = 99,
    BTN_BAG = 100,
    BTN_EQUIPMENT = 101,
    BTN_ATTRIBUTES = 102,
    BTN_GUILD = 103,
    BTN_TEAM = 104,
    BTN_TRADE = 105,
    BTN_STALL = 106,
    BTN_UNUSED107 = 107,
    BTN_MALL = 108,
    BTN_SETUP = 109,
    BTN_LAYOUT_EDITOR = 110,
    BTN_SKILL = 111,
    BTN_REST = 112,
    BTN_LOGOUT = 113,
    BTN_AUTO_BATTLE = 114,
    BTN_HP_POTION = 115, // the consumables: 115 to 123
    BTN_MP_POTION = 116,
    BTN_BIG_POTION = 117,
    BTN_RANDOM_TELEPORT = 118,
    BTN_TOWN_TELEPORT = 119,
    BTN_TONIC = 120,
    BTN_DUNGEON_ESCAPE = 121,
    BTN_GUILD_TELEPORT = 122,
    BTN_BLESSING = 123,
    BTN_UNUSED124 = 124,
    BTN_UNUSED125 = 125,
    BTN_RANKING = 126,
    BTN_REQUEST_24106 = 127,
};

class FunctionBtn : public engine::Node {
public:
    // One consumable kind: its generic picture and its items (GBK name,
    // picture) in order of preference.
    struct Consumable {
        const char* generic;
        std::vector<std::pair<std::string, const char*>> items;
    };
    // The consumable kind of a button type, null outside 115 to 123.
    static const Consumable* ConsumableOf(int type);

    // A new hidden button, or null when its layout cannot be built.
    static engine::RefPtr<FunctionBtn> createNode();
    static engine::RefPtr<FunctionBtn> create() { return createNode(); }
    ~FunctionBtn() override;
    bool init();

    void SetData(int id, int value, BUTTON_TYPE type, int skill);
    // Refreshes the pictures, takes the icon's size and puts the lower-left
    // corner at (x, y) (the button is anchored at its centre).
    void ModifyDisplay(int x, int y);
    // The pictures and the item name from the bag (consumables) or from the
    // button's layout record (the others).
    void RefreshIcon();
    // Runs the button's action.
    void ClickBtn();
    void SetNodeGray();
    void RemoveNodeGray();
    void PromptCallBack(int answer);
    void Mapttt() {}

    BUTTON_TYPE GetButtonType() const { return ButtonType; }
    int GetButtonId() const { return ButtonId; }
    int GetSkillId() const { return SkillId; }
    int GetButtonValue() const { return ButtonValue; }
    const std::string& GetItemName() const { return ItemName; }
    engine::Sprite* GetIcon() const { return m_pIcon; }
    engine::Sprite* GetIconFrame() const { return m_pIconFrame; }
    engine::Sprite* GetBase() const { return m_pBase; }

private:
    engine::Sprite* m_pIcon = nullptr;
    engine::Sprite* m_pIconFrame = nullptr;
    engine::Node* m_pName = nullptr;
    engine::Node* m_pCoolDownText = nullptr;
    engine::Node* m_pCoolDownBack = nullptr;
    engine::Sprite* m_pBase = nullptr;
    BUTTON_TYPE ButtonType = BUTTON_TYPE(0);
    int ButtonId = 0;
    int SkillId = 0;
    int ButtonValue = -1;
    std::string ItemName;
};
