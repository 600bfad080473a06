/*
 * Drives one HUD button from stored layout data to its picture and its action. SetData stores the
 * values, ModifyDisplay and RefreshIcon turn them into pictures, and ClickBtn dispatches on the
 * stored type. Consumable buttons rest on a shared table: RefreshIcon finds the first listed item
 * that is in the bag and leaves its name in ItemName, which ClickBtn later uses to find and
 * consume it. The sprite pointers come from the loaded layout, so init must succeed before
 * pictures are refreshed.
 */
#include "hud/FunctionBtn.h"

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/xmlManager.h"
#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/HudCommands.h"
#include "hud/HudPictures.h"
#include "hud/MainUILayer.h"
#include "net/GameRequests.h"
#include "net/SendSocket.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/SceneGlobals.h"
#include "windows/items/CharacterInfoUI.h"

namespace {

constexpr const char* kDefaultPicture = "icon/default.png";

// A picture of the HUD's sprite frames; "icon/default.png" stands in for a
// missing one and for a name that would reach outside the resources.
engine::SpriteFrame* PictureFrame(const std::string& name) {
    std::string stem = name;
    // The ending is cut for the check only, because IsSafePictureName accepts no dot: "icon/a.png"
    // is checked as "icon/a" but looked up under its full name. A bare ".png" is not longer than
    // four characters, stays whole and is refused.
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    if (hud::IsSafePictureName(stem))
        if (engine::SpriteFrame* frame = hud::Frame(name)) return frame;
    return hud::Frame(kDefaultPicture);
}

// A null sprite is ignored, so optional layout parts can be passed unchecked. When even the
// default picture has no frame, the sprite keeps what it shows.
void Show(engine::Sprite* sprite, const std::string& picture) {
    if (!sprite) return;
    if (engine::SpriteFrame* frame = PictureFrame(picture)) sprite->setSpriteFrame(frame);
}

std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

} // namespace

// The row is the type minus BTN_HP_POTION, so the rows must stay in enum order: type 118 gives 118
// - 115 = 3, the "icon/suiji.png" row. A new kind needs a row, an enum value and a wider range
// check together. The table is built once, on the first call, and the returned pointer stays valid
// afterwards.
const FunctionBtn::Consumable* FunctionBtn::ConsumableOf(int type) {
    static const Consumable table[] = {
        {"icon/hongyao.png",
         {{Gbk("金创药(小量)"), "icon/jinchuangyaoxiaoliang.png"},
          {Gbk("金创药(中量)"), "icon/jinchuangyaozhongliang.png"},
          {Gbk("强效金创药"), "icon/qiangxiaojinchuangyao.png"}}},
        {"icon/lanyao.png",
         {{Gbk("魔法药(小量)"), "icon/mofayaoxiaoliang.png"},
          {Gbk("魔法药(中量)"), "icon/mofayaozhongliang.png"},
          {Gbk("强效魔法药"), "icon/qiangxiaomofayao.png"}}},
        {"icon/dayao.png",
         {{Gbk("太阳水"), "icon/xiaotaiyangshui.png"},
          {Gbk("强效太阳水"), "icon/dataiyangshui.png"},
          {Gbk("万年雪霜"), "icon/xueshuang.png"},
          {Gbk("疗伤药"), "icon/liaoshangyao.png"}}},
        {"icon/suiji.png", {{Gbk("随机传送卷"), "icon/suijijuan.png"}, {Gbk("随机传送石"), "icon/suijishi.png"}}},
        {"icon/huicheng.png",
         {{Gbk("回城卷"), "icon/huichengjuan.png"},
          {Gbk("澜石传送石"), "icon/lanshihuichengshi.png"},
          {Gbk("苍溪传送石"), "icon/cangxihuichengshi.png"}}},
        {"icon/yaoshui.png",
         {{Gbk("苹果"), "icon/pingguo.png"},
          {Gbk("攻击力药水"), "icon/gongjiliyaoshui.png"},
          {Gbk("魔法力药水"), "icon/mofaliyaoshui.png"},
          {Gbk("道术力药水"), "icon/daoshuliyaoshui.png"},
          {Gbk("疾风药水"), "icon/jifengyaoshui.png"},
          {Gbk("HP强化水"), "icon/HPqianghua.png"},
          {Gbk("MP强化水"), "icon/MPqianghua.png"}}},
        {"icon/dilao.png", {{Gbk("地牢逃脱卷"), "icon/dilaojuan.png"}}},
        {"icon/hanghui0.png", {{Gbk("行会回城卷"), "icon/hanghuijuan.png"}}},
        {"icon/zhufu.png", {{Gbk("祝福油"), "icon/zhufuyou.png"}, {Gbk("祝福罐"), "icon/zhufuguan.png"}}},
    };
    if (type < BTN_HP_POTION || type > BTN_BLESSING) return nullptr;
    return &table[type - BTN_HP_POTION];
}

engine::RefPtr<FunctionBtn> FunctionBtn::createNode() { return hud::MakeInitialised<FunctionBtn>(); }

FunctionBtn::~FunctionBtn() = default;

bool FunctionBtn::init() {
    setVisible(false);
    auto root = engine::ui::LayoutLoader::createNode("NewFunction_Btn.csb");
    auto timeline = engine::ui::LayoutLoader::createTimeline("NewFunction_Btn.csb");
    // The timeline runs on the layout root and loops over frames 0 to 60 for as long as the root
    // runs it.
    root->runAction(timeline.get());
    timeline->gotoFrameAndPlay(0, 60, true);
    m_pBase = dynamic_cast<engine::Sprite*>(root->getChildByName("bg"));
    // Base and icon are required, because later code uses them without a null check; the other
    // parts are optional and may stay null.
    if (!m_pBase) {
        engine::log("NewFunction_Btn.csb: bg missing");
        return false;
    }
    m_pIconFrame = dynamic_cast<engine::Sprite*>(m_pBase->getChildByName("IconBJ"));
    m_pName = m_pBase->getChildByName("mingzi");
    m_pCoolDownText = m_pBase->getChildByName("cdsj");
    m_pIcon = dynamic_cast<engine::Sprite*>(m_pBase->getChildByName("Icon"));
    m_pCoolDownBack = m_pBase->getChildByName("CD_BG");
    if (!m_pIcon) {
        engine::log("NewFunction_Btn.csb: Icon missing");
        return false;
    }
    for (engine::Node* n : {m_pName, m_pCoolDownText, static_cast<engine::Node*>(m_pIconFrame), m_pCoolDownBack})
        if (n) n->setVisible(false);
    setContentSize(m_pIcon->getContentSize());
    // The local reference to the root ends with this method; being a child of the button keeps the
    // layout, and the raw pointers into it, alive.
    addChild(root.get());
    return true;
}

// Only stores the values. The pictures and ItemName keep their old state until RefreshIcon or
// ModifyDisplay runs.
void FunctionBtn::SetData(int id, int value, BUTTON_TYPE type, int skill) {
    ButtonId = id;
    ButtonValue = value;
    ButtonType = type;
    SkillId = skill;
}

void FunctionBtn::ModifyDisplay(int x, int y) {
    // This comes first because the size read next belongs to the picture it chooses.
    RefreshIcon();
    const engine::Size size = m_pIcon->getContentSize();
    setContentSize(size);
    // The centre is cut to whole pixels: x = 100 with an icon 61 wide gives 130.5, stored as 130.
    setPosition(float(int(float(x) + 0.5f * size.width)), float(int(float(y) + 0.5f * size.height)));
    // The layout is drawn around its origin: put it at the button's centre.
    if (!getChildren().empty()) getChildren().front()->setPosition(size.width / 2, size.height / 2);
}

// Consumables are decided by ButtonType and leave early; the others are looked up by ButtonId, a
// different key. Without a record, the pictures and ItemName stay as they were.
void FunctionBtn::RefreshIcon() {
    if (const Consumable* kind = ConsumableOf(ButtonType)) {
        Show(m_pIconFrame, "Btn_BG.png");
        if (m_pIconFrame) m_pIconFrame->setVisible(true);
        ItemName.clear();
        // The generic picture is set before the search, so it remains when the bag holds none of
        // the items; ItemName is then empty and a click does nothing.
        Show(m_pIcon, kind->generic);
        for (const auto& [name, picture] : kind->items) {
            std::string wanted = name;
            // A negative index means the item is not in the bag. With only the second listed item
            // there, the first pass continues and the second sets name and picture, then stops.
            // The lookup gets a copy, so the shared table cannot be altered.
            if (GetDesignationIndex(wanted) < 0) continue;
            ItemName = name;
            Show(m_pIcon, picture);
            break;
        }
        return;
    }
    const auto& records = xmlManager::GetInstance()->ButtonMap;
    auto it = records.find(ButtonId);
    if (it == records.end()) {
        engine::log("配置表内部存在此按钮UI");
        return;
    }
    const Button_Config& record = it->second;
    engine::SpriteFrame* picture = PictureFrame(record.iconPath);
    ItemName.clear();
    const int id = ButtonId;
    // The id picks the frame behind the icon: none for 2 to 11, 15 and 23, "Btn_BG.png" for 16 to
    // 22, "Btn_BG3.png" for ids outside the listed ranges. For 12 to 14 the icon is hidden too,
    // yet it still receives its picture below, and ModifyDisplay takes the button's size from it.
    if ((id >= 2 && id <= 11) || id == 15 || id == 23) {
        if (m_pIconFrame) m_pIconFrame->setVisible(false);
    } else if (id >= 12 && id <= 14) {
        if (m_pIconFrame) m_pIconFrame->setVisible(false);
        m_pIcon->setVisible(false);
    } else if (id >= 16 && id <= 22) {
        Show(m_pIconFrame, "Btn_BG.png");
        if (m_pIconFrame) m_pIconFrame->setVisible(true);
    } else {
        Show(m_pIconFrame, "Btn_BG3.png");
        if (m_pIconFrame) m_pIconFrame->setVisible(true);
    }
    if (picture) m_pIcon->setSpriteFrame(picture);
    // A record without a background puts the icon's picture on the base as well.
    if (!record.background && picture) m_pBase->setSpriteFrame(picture);
}

void FunctionBtn::ClickBtn() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    switch (ButtonType) {
    case BTN_NORMAL_ATTACK:
        if (game) game->NormalAttack();
        break;
    case BTN_BAG:
        hud::ToggleWindow(UI_BACKPACK);
        break;
    case BTN_EQUIPMENT:
        hud::OpenCharacterWindow(PANEL_EQUIP);
        break;
    case BTN_ATTRIBUTES:
        hud::OpenCharacterWindow(PANEL_ATTRIBUTES);
        break;
    case BTN_GUILD:
        OpenGuildDLG();
        break;
    case BTN_TEAM:
        hud::ToggleWindow(UI_TEAM);
        break;
    case BTN_TRADE:
        if (g_MySelf && !g_MySelf->Dead) SendDealTry();
        break;
    case BTN_STALL:
        hud::ToggleWindow(UI_STALL);
        break;
    case BTN_MALL:
        hud::ToggleWindow(UI_MALL);
        break;
    case BTN_SETUP:
        hud::ToggleWindow(UI_SETUP);
        break;
    case BTN_LAYOUT_EDITOR:
        hud::ToggleWindow(UI_LAYOUTBOX);
        break;
    case BTN_SKILL:
        if (game) game->SkillAttack(SkillId);
        break;
    case BTN_REST:
        SendSay("@Rest");
        break;
    case BTN_LOGOUT:
        hud::AskToLeaveForCharacterSelection();
        break;
    case BTN_AUTO_BATTLE:
        hud::ToggleAutoBattle();
        break;
    case BTN_RANKING:
        hud::ToggleWindow(UI_RANK);
        break;
    case BTN_REQUEST_24106:
        SendClientMessage(24106, 0, 0, 0, 0);
        SendClientMessage(24118, 0, 0, 0, 0);
        break;
    default:
        // Types without a case of their own arrive here too; those outside the consumable range
        // get null and do nothing.
        if (const Consumable* kind = ConsumableOf(ButtonType)) {
            if (ItemName.empty()) break;
            std::string wanted = ItemName;
            // The slot is looked up again at each click, since the bag may have changed after the
            // last RefreshIcon.
            const int slot = GetDesignationIndex(wanted);
            if (slot < 0) break;
            if (EatItem(slot)) {
                // After a successful use the generic picture stands until the next RefreshIcon;
                // ItemName is kept, so another click searches for the same item.
                Show(m_pIcon, kind->generic);
            } else if (MainUILayer* layer = CurrentMainUILayer()) {
                layer->SetPromptUp(249, 1, Gbk("你的使用道具速度过快,请稍后使用!"));
            }
        }
        break;
    }
}

void FunctionBtn::SetNodeGray() {
    // Checking the icon covers the base too, because init finds the base first and fails without
    // it.
    if (!m_pIcon) return;
    engine::GLProgram* grey = engine::GLProgramCache::getInstance().getGLProgram(engine::GLProgram::SHADER_GRAYSCALE);
    m_pBase->setGLProgram(grey);
    m_pIcon->setGLProgram(grey);
}

// Sets the standard program outright instead of restoring whichever one was active before
// SetNodeGray.
void FunctionBtn::RemoveNodeGray() {
    engine::GLProgram* standard =
        engine::GLProgramCache::getInstance().getGLProgram(engine::GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    if (m_pBase) m_pBase->setGLProgram(standard);
    if (m_pIcon) m_pIcon->setGLProgram(standard);
}

void FunctionBtn::PromptCallBack(int answer) { engine::log("aaaaa %d xxxxx", answer); }
