/*
 * Builds the main HUD panel from its layout and feeds its chat strip and announcement strip. init
 * looks up parts by path, places, hides or tags them as needed and enters the touchable ones in
 * one shared touch list; a part missing from the layout is passed over. The skill keypad's places
 * are also saved, as a user object for its own home position and in the user defaults for its
 * buttons. Incoming texts become bands in a list of at most four, or a line that scrolls across
 * the strip and removes itself.
 */
#include "hud/MainUIExpProgress.h"

#include <cmath>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/ServerText.h"
#include "core/TextSplit.h"
#include "engine/core/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hud/HudPictures.h"
#include "images/Palette.h"
#include "ui/RichTextEx.h"
#include "engine/ui/Layout.h"
#include <cstdlib>

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{166, 166, 166};
constexpr size_t kChatStripLines = 4;

void ScrollBarOff(engine::Node* node) {
    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(node)) list->setScrollBarEnabled(false);
}

// Cuts toward zero, so 210.6 becomes 210 and -3.7 becomes -3, where rounding down would give -4.
float Whole(float v) { return std::trunc(v); }

} // namespace

MainUIExpProgress::MainUIExpProgress() : m_ToggleSkills{14, 15, 16, 19, 29, 38} { setName("MainUIExpProgress"); }

MainUIExpProgress::~MainUIExpProgress() = default;

engine::RefPtr<MainUIExpProgress> MainUIExpProgress::createNode() { return hud::MakeInitialised<MainUIExpProgress>(); }

engine::Node* MainUIExpProgress::Child(const std::string& path) const {
    return m_pRoot ? m_pRoot->getChildByPath(path) : nullptr;
}

// Null is passed over, so init can hand in lookups untested. Entries keep the order of these
// calls.
void MainUIExpProgress::AppendTouch(engine::Node* node) {
    if (node) m_TouchList.emplace_back(node);
}

engine::Node* MainUIExpProgress::FirstTouchWithTag(int tag) const {
    for (auto& n : m_TouchList)
        if (n->getTag() == tag) return n.get();
    return nullptr;
}

// Finds the button by its bare number, the name init gives it in place of iocn plus number, so it
// depends on that renaming.
engine::Node* MainUIExpProgress::SkillButton(int index) const {
    return m_pKeypad ? m_pKeypad->getChildByName(std::to_string(index)) : nullptr;
}

bool MainUIExpProgress::init() {
    const int W = WIDTHASYS;
    // b is cut off at 0 while shift can be negative: at width 1600 both are 160, at 1200 b is 0
    // and shift is -40.
    const int b = hud::HudOffset();
    const int shift = (W - 1280) / 2; // made for any width, also below 1280
    auto root = engine::ui::LayoutLoader::createNode("ExpProgressBar.csb");
    m_pRoot = root.get();

    if ((m_pPublicMessage = Child("PublicMessage"))) {
        m_pPublicMessage->setPosition(640, 610);
        m_pPublicMessage->setVisible(false);
    }
    m_pBg = Child("Bg");
    m_pExpBar = Child("Bg/LoadingBar");

    // This sprite is made here and not taken from the layout, so it exists even without its
    // picture; the placing further down relies on that and makes no null check.
    auto walkRun = engine::Sprite::create();
    if (engine::SpriteFrame* f = hud::Frame("vemoUI/joystick/pao.png")) walkRun->setSpriteFrame(f);
    m_pWalkRun = walkRun.get();
    addChild(walkRun.get());

    if ((m_pChatList = Child("ChatListView"))) {
        ScrollBarOff(m_pChatList);
        m_pChatList->setTag(TagChatStrip);
        AppendTouch(m_pChatList);
    }
    m_pNearby = Child("NodeBOSS");
    m_pPlayersTab = Child("NodeBOSS/renwu");
    m_pMonstersTab = Child("NodeBOSS/guaiwu");
    if ((m_pNearbyList = Child("NodeBOSS/ListView"))) {
        ScrollBarOff(m_pNearbyList);
        AppendTouch(m_pNearbyList);
        m_pNearbyList->setTag(TagNearbyList);
    }
    if ((m_pEditBar = Child("setnode"))) {
        m_pEditBar->setVisible(false);
        m_pEditBar->setPosition(640, 360);
        engine::Node* save = m_pEditBar->getChildByName("baocun");
        engine::Node* cancel = m_pEditBar->getChildByName("quxiao");
        if (save) save->setTag(TagEditSave);
        if (cancel) cancel->setTag(TagEditCancel);
        AppendTouch(save);
        AppendTouch(cancel);
    }
    if ((m_pBossImage = Child("NodeBOSS/BossImage"))) m_pBossImage->setVisible(false);
    if (m_pPlayersTab) {
        m_pPlayersTab->setTag(TagPlayersTab);
        m_pPlayersTab->setColor(kWhite);
    }
    if (m_pMonstersTab) {
        m_pMonstersTab->setTag(TagMonstersTab);
        m_pMonstersTab->setColor(kGrey);
    }
    AppendTouch(m_pPlayersTab);
    AppendTouch(m_pMonstersTab);
    if (m_pNearby) {
        m_pNearby->setTag(TagNearbyPanel);
        m_pNearby->setVisible(false);
    }

    m_pDaySprite = Child("Sprite0000");
    engine::Node* setup = Child("shezhi");
    if (setup) setup->setTag(TagSetup);
    engine::Node* hpmp = Child("hpmpditu");

    if ((m_pMap = Child("uimap"))) {
        // x is the screen width less the map's width and the offset b: width 1600 with a map 200
        // wide gives 1600 - 200 - 160 = 1240, and width 1280 gives 1080.
        m_pMap->setPosition(float(W) - m_pMap->getContentSize().width - float(b), 576);
        m_pMiniMap = Child("uimap/Panel/minimap");
        m_pMapArea = Child("uimap/iocn");
        m_pMapName = Child("uimap/name");
        m_pMapXY = Child("uimap/xy");
        m_pMap->setTag(TagMinimap);
        AppendTouch(m_pMap);
    }
    if (hpmp) {
        m_pMpBar = hpmp->getChildByName("LoadingBar_mp");
        m_pHpBar = hpmp->getChildByName("LoadingBar_hp");
    }

    m_pWalkRun->setPosition(float(35 - b), 65);
    m_pWalkRun->setTag(TagWalkRun);
    m_pWalkRun->setVisible(false);
    AppendTouch(m_pWalkRun);

    if ((m_pLock = Child("NodeLock"))) {
        m_pLock->setVisible(false);
        m_pLockBg = m_pLock->getChildByName("bg");
        if (m_pLockBg) {
            m_pLockBg->setTag(TagLockPanel);
            m_pLockBg->setVisible(false);
            m_pLock->setContentSize(m_pLockBg->getContentSize());
            m_pLock->setPosition(500, 550);
            m_pLockBar = m_pLockBg->getChildByName("LoadingBar");
            m_pLockIcon = m_pLockBg->getChildByName("iocn");
            if (m_pLockIcon) m_pLockIcon->setTag(TagLockIcon);
            engine::Node* chk = m_pLockBg->getChildByName("chk");
            if (chk) chk->setTag(TagLockClear);
            // The clear button and the icon enter the list before the panel that contains them, so
            // a search from the front meets them first.
            AppendTouch(chk);
            m_pLockName = m_pLockBg->getChildByName("Text");
            m_pLockHp = m_pLockBg->getChildByName("Exp");
            m_pLockLevel = m_pLockBg->getChildByName("leve");
            AppendTouch(m_pLockIcon);
            AppendTouch(m_pLockBg);
        }
    }

    if ((m_pResurrection = Child("Resurrection"))) {
        const std::pair<const char*, int> buttons[] = {{"Freetouse", TagFreeRevive}, {"Paidtouse", TagPaidRevive},
                                                       {"colse", TagDeathClose}};
        for (auto& [name, tag] : buttons) {
            engine::Node* n = m_pResurrection->getChildByName(name);
            if (n) n->setTag(tag);
            AppendTouch(n);
        }
        m_pResurrection->setVisible(false);
    }

    if ((m_pQuickBar = Child("ImageCkey"))) {
        m_pQuickBar->setVisible(true);
        // All quick slots share one tag, so the slot number has to be read from the name, iocn0
        // for the first.
        for (int i = 0; i < kQuickSlots; ++i) {
            std::string name = "iocn" + std::to_string(i);
            engine::Node* icon = m_pQuickBar->getChildByName(name);
            if (!icon) continue;
            icon->setTag(TagQuickSlot);
            icon->setName(name);
            AppendTouch(icon);
        }
    }

    if ((m_pNpcPlate = Child("NpcnIocn"))) {
        m_pNpcText = m_pNpcPlate->getChildByName("Text");
        m_pNpcPlate->setTag(TagNpcPlate);
        AppendTouch(m_pNpcPlate);
        m_pNpcPlate->setVisible(false);
    }

    m_pModeNode = Child("ModeNode");
    if (engine::Node* download = Child("download")) download->setVisible(false);
    if (m_pModeNode) {
        // The tag carries the mode number: TagModeFirst + 3 is moshi3. The buttons are set visible
        // while their holder ends up hidden, so showing the holder is enough to show them.
        for (int j = 0; j < 7; ++j) {
            engine::Node* mode = m_pModeNode->getChildByName("moshi" + std::to_string(j));
            m_pModes[j] = mode;
            if (!mode) continue;
            mode->setTag(TagModeFirst + j);
            mode->setColor(kGrey);
            mode->setVisible(true);
            AppendTouch(mode);
        }
        m_pModeNode->setVisible(false);
    }

    engine::Node* ranking = Child("Sprite_caidan");
    if (ranking) ranking->setTag(TagRanking);
    AppendTouch(ranking);
    if ((m_pModeIcon = Child("Sprite_biaoji"))) m_pModeIcon->setTag(TagModeIcon);
    AppendTouch(m_pModeIcon);
    AppendTouch(setup);

    if ((m_pNodeList = Child("Nodelist"))) m_pNodeList->setPosition(0, 0);
    if ((m_pNodeList2 = Child("Nodelist2"))) m_pNodeList2->setPosition(float(-shift), 0);
    if ((m_pFunList = Child("NodeFunlist"))) m_pFunList->setPosition(0, 0);

    auto& store = engine::UserDefault::getInstance();
    if ((m_pKeypad = Child("MagaciBnt"))) {
        m_pKeypad->setTag(TagKeypad);
        for (int k = 0; k < kSkillButtons; ++k) {
            engine::Node* button = m_pKeypad->getChildByName("iocn" + std::to_string(k));
            if (!button) continue;
            button->setTag(TagSkillButton);
            // Renaming iocn3 to 3 is what lets SkillButton find it; the old name is gone
            // afterwards.
            button->setName(std::to_string(k));
            button->setVisible(true);
            // The place is cut to whole numbers, set on the button and stored, so node and stored
            // value agree.
            engine::Vec2 p{Whole(button->getPositionX()), Whole(button->getPositionY())};
            button->setPosition(p);
            AppendTouch(button);
            auto cd = engine::Sprite::create();
            if (engine::SpriteFrame* f = hud::Frame(k == 0 ? "magci/cd1.png" : "magci/cd2.png")) cd->setSpriteFrame(f);
            cd->setName("cd");
            const engine::Size& s = button->getContentSize();
            cd->setPosition(s.width / 2, s.height / 2);
            button->addChild(cd.get());
            // Written on each init under keys such as icon3_x, so the layout's place replaces
            // whatever was stored there before.
            store.setFloatForKey("icon" + std::to_string(k) + "_x", p.x);
            store.setFloatForKey("icon" + std::to_string(k) + "_y", p.y);
        }
        engine::Node* rw = m_pKeypad->getChildByName("rw");
        engine::Node* gw = m_pKeypad->getChildByName("gw");
        if (rw) {
            rw->setTag(TagTargetPlayer);
            store.setFloatForKey("R_x", Whole(rw->getPositionX()));
            store.setFloatForKey("R_y", Whole(rw->getPositionY()));
        }
        if (gw) {
            gw->setTag(TagTargetMonster);
            store.setFloatForKey("G_x", Whole(gw->getPositionX()));
            store.setFloatForKey("G_y", Whole(gw->getPositionY()));
        }
        store.flush();
        AppendTouch(rw);
        AppendTouch(gw);
        m_pKeypad->setPosition(float(W - shift - 350), 33);
        // Has to follow setPosition, since it copies the position of that moment; HomePosition
        // returns this copy even after the keypad was moved.
        m_pKeypad->setUserObject(engine::make<hud::PositionData>(m_pKeypad->getPosition()).get());
        AppendTouch(m_pKeypad);
    }

    m_MonsterIcons = ReadMonsterIcons(engine::FileUtils::getInstance().getStringFromFile("res/config/monsicon.txt"));

    // Until here the local root reference holds the layout tree; from now on this node holds it,
    // which keeps m_pRoot valid for Child.
    addChild(root.get());
    return true;
}

std::map<std::string, std::string> MainUIExpProgress::ReadMonsterIcons(const std::string& text) {
    std::map<std::string, std::string> icons;
    for (const std::string& line : SplitLines(text)) {
        // A line wolf,12 maps wolf to 12. A line that does not split into exactly two pieces is
        // skipped, and a repeated name keeps its last value.
        std::vector<std::string> pieces = SplitString(line, ",");
        if (pieces.size() == 2) icons[pieces[0]] = pieces[1];
    }
    return icons;
}

// Falls back to the current position for a node without a stored home; node must not be null.
engine::Vec2 MainUIExpProgress::HomePosition(engine::Node* node) const {
    if (auto* home = dynamic_cast<hud::PositionData*>(node->getUserObject())) return home->position;
    return node->getPosition();
}

// Call this while the nodes still hang under the holder: the test climbs the parent chain, which a
// detached node no longer has. The holder itself keeps its entry, as the climb starts at the
// parent.
void MainUIExpProgress::RemoveTouchEntriesUnder(engine::Node* holder) {
    auto under = [holder](const engine::Node* n) {
        for (const engine::Node* p = n->getParent(); p; p = p->getParent())
            if (p == holder) return true;
        return false;
    };
    for (auto it = m_TouchList.begin(); it != m_TouchList.end();) {
        if (!under(it->get())) {
            ++it;
            continue;
        }
        // Cleared before the entry goes, so m_pPressed does not point to a node whose last
        // reference was dropped.
        if (m_pPressed == it->get()) m_pPressed = nullptr;
        it = m_TouchList.erase(it);
    }
}

// Mode 1 makes rich text, every other mode plain labels with an optional emoticon. The two unnamed
// parameters have no effect.
void MainUIExpProgress::SendTextMax(const std::string& text, const std::string&, int, int textColour, int backColour,
                                    bool outline, int mode) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pChatList);
    if (!list) return;
    if (mode == 1 && text.empty()) return;
    const engine::Color3B bg = ColorToColor3B(unsigned(backColour));
    const engine::Color3B fg = ColorToColor3B(unsigned(textColour));
    auto band = [&bg] {
        auto layout = engine::ui::Layout::create();
        layout->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(bg);
        return layout;
    };
    auto append = [list](engine::ui::Widget* item) {
        // Removes the oldest line once four are there, so the strip does not grow beyond four
        // through this method.
        if (list->getItemCount() >= kChatStripLines) list->removeItem(0);
        list->pushBackItem(item);
    };
    // A line's label stands in the middle of its band (22 high, 44 with an emoticon).
    auto lineLabel = [&fg](const std::string& gbk, float bandHeight) {
        // Drawn at size 32 and shown at half scale; getContentSize gives the unscaled width, hence
        // the factor 0.5 wherever the width is used.
        auto label = engine::Label::createWithTTF(CharsetConvert::a2u(gbk.c_str(), -1), "msyh.ttf", 32);
        label->setTextColor({fg.r, fg.g, fg.b, 255});
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0, bandHeight / 2);
        label->setScale(0.5f);
        label->setAdditionalKerning(1);
        return label;
    };
    for (const std::string& line : SplitString(text, "\\", true)) {
        auto layout = band();
        if (mode == 1) {
            auto rich = RichTextEx::createRichText();
            if (!rich) continue;
            rich->SetTextCHR(line, 0, textColour, backColour, outline);
            rich->setAnchorPoint({0, 0});
            layout->setContentSize({float(rich->GetContentWidth()), 22});
            rich->setPosition(0, 2);
            layout->addChild(rich.get());
            append(layout.get());
            continue;
        }
        const size_t ex = line.find("[ex");
        if (ex == std::string::npos) {
            auto label = lineLabel(line, 22);
            layout->addChild(label.get());
            layout->setContentSize({label->getContentSize().width * 0.5f + 2, 22});
            append(layout.get());
            continue;
        }
        // An emoticon line: "text[exN]".
        const size_t open = line.find('['), close = line.find(']');
        // Needs text before the bracket and at least one character after ex. In hi[ex12] open is 2
        // and close is 7, so the number is 12; hi[ex] has close 5 = open + 3 and the line is
        // dropped.
        if (open == 0 || close == std::string::npos || close <= open + 3) continue;
        auto label = lineLabel(line.substr(0, open), 44);
        layout->addChild(label.get());
        const std::string number = line.substr(open + 3, close - open - 3);
        const int n = std::atoi(number.c_str());
        // atoi gives 0 for text that does not start with a number, so such a line is dropped as
        // well; its band was not yet in the list.
        if (n <= 0) continue;
        float pw = 0;
        if (engine::SpriteFrame* face = hud::FileFrame("res/chat/xiaolian/" + std::to_string(n) + ".png")) {
            auto sprite = engine::Sprite::createWithSpriteFrame(face);
            sprite->setAnchorPoint({0, 0.5f});
            sprite->setPosition(label->getContentSize().width * 0.5f, 22);
            layout->addChild(sprite.get());
            pw = sprite->getContentSize().width;
        }
        // Without the picture file pw stays 0 and the text stands alone; a label 100 wide with a
        // picture 40 wide makes 50 + 40 = 90.
        layout->setContentSize({label->getContentSize().width * 0.5f + pw, 44});
        append(layout.get());
    }
    list->jumpToTop();
}

void MainUIExpProgress::AddSenStr(const std::string& text) {
    if (!m_pPublicMessage || text.empty()) return;
    auto rich = RichTextEx::createRichText();
    if (!rich) return;
    rich->SetTextGun(FitServerMarkup(text, kScrollingNoticeBytes, "an announcement"));
    rich->setAnchorPoint({0, 0});
    rich->setPosition(650, 28);
    m_pPublicMessage->addChild(rich.get());
    // The speed is a fifth of the strip's width per second, whatever the length of the text: a
    // strip 600 wide and a text 300 wide give e = 900 and 900 / 120 = 7.5 seconds. A strip of
    // width 0 gives 0 seconds and avoids the division.
    const float s = m_pPublicMessage->getContentSize().width;
    const int e = int(s + float(rich->GetContentWidth()));
    const float seconds = s > 0 ? float(e) / (s / 5) : 0;
    // The callback holds its own reference, so the strip still exists when the move ends, whatever
    // has become of the panel.
    engine::RefPtr<engine::Node> strip = m_pPublicMessage;
    rich->runAction(engine::Sequence::create({engine::MoveBy::create(seconds, {float(-e), 0}),
                                              engine::CallFunc::create([strip] { strip->setVisible(false); }),
                                              engine::RemoveSelf::create()})
                        .get());
}
