/*
 * Builds the HUD's panels, sends each touch to one taker, ticks the panels and floats short
 * coloured message lines over the scene. A touch-down that a panel takes is remembered as a
 * capture with its touch id, and later moves and the release go to that panel until the capture is
 * dropped. Message lines wait in two queues, left and centre, filled by SetPromptUp and emptied
 * one step at a time from Update. The layer also keeps the function buttons a player drops on it
 * and the grid of slots for such buttons.
 */
#include "hud/MainUILayer.h"

#include <cstdlib>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/ServerText.h"
#include "core/xmlManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "hud/FunctionBtn.h"
#include "hud/HudPictures.h"
#include "hud/LayoutBoxUI.h"
#include "hud/MagciUI.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUIFrames.h"
#include "hud/MainUILock.h"
#include "hud/MainUITop.h"
#include "hud/MpanUI.h"
#include "images/Palette.h"
#include "scene/GameScene.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/DollyTextManager.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/GameWindows.h"
#include "windows/social/ChatUI.h"

namespace {

// "<网络断开，正在与服务器重新连接.../F249>" in GBK.
const std::string& reconnectingText() {
    // Converted once, on first use. It is kept in GBK because the prompt queues hold GBK, which
    // PromptLabel turns back to UTF-8 for drawing.
    static const std::string text = CharsetConvert::u2a("<网络断开，正在与服务器重新连接.../F249>");
    return text;
}

// The zero anchor makes a label's x its left edge, which BuildPromptLine relies on to set runs
// side by side. The size of 32 is for a line that ShowPromptLine then draws at half scale.
engine::RefPtr<engine::Label> PromptLabel(const std::string& gbk) {
    auto label = engine::Label::createWithTTF(CharsetConvert::a2u(gbk.c_str(), -1), "msyh.ttf", 32);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::BOTTOM);
    label->setAnchorPoint({0, 0});
    label->enableOutline({0, 0, 0, 255}, 2);
    label->setAdditionalKerning(1);
    label->setTextColor({255, 255, 255, 255});
    return label;
}

// The windows of the HUD's own folder: the layout editor, the skill window
// and the menu panel.
void RegisterHudWindows() {
    // An id that already has a maker keeps it, so calling this again for a new HUD layer replaces
    // nothing.
    UIManagerEx* ui = UIManagerEx::GetInstance();
    if (!ui->HasWindowMaker(UI_LAYOUTBOX)) ui->SetWindowMaker(UI_LAYOUTBOX, [] { return engine::RefPtr<UIBase>(LayoutBoxUI::createNode()); });
    if (!ui->HasWindowMaker(UI_MAGCI)) ui->SetWindowMaker(UI_MAGCI, [] { return engine::RefPtr<UIBase>(MagciUI::createNode()); });
    if (!ui->HasWindowMaker(UI_MPAN)) ui->SetWindowMaker(UI_MPAN, [] { return engine::RefPtr<UIBase>(MpanUI::createNode()); });
}

} // namespace

// Gives null while there is no game layer, so callers have to test the result.
MainUILayer* CurrentMainUILayer() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    return game ? game->m_pMainUILayer : nullptr;
}

MainUILayer::MainUILayer() {
    setName("MainUILayer");
    m_VisibleSize = engine::Director::getInstance().getVisibleSize();
    // Fills a grid of four columns from the right edge leftwards and six rows upwards, 80 apart.
    // At a width of 1280, slot 0 is at (1190, 16), slot 5 at (1110, 96) and slot 23 at (950, 416).
    for (int i = 0; i < 24; ++i) {
        m_Slots[i].number = i;
        m_Slots[i].x = m_VisibleSize.width - 10 - 80.0f * float((i % 4) + 1);
        m_Slots[i].y = 16 + 80.0f * float(i / 4);
    }
}

MainUILayer::~MainUILayer() = default;

engine::RefPtr<MainUILayer> MainUILayer::createLayer() { return hud::MakeInitialised<MainUILayer>(); }

bool MainUILayer::init() {
    const int b = hud::HudOffset();
    xmlManager::GetInstance()->ReadDisplayConfig("config/uiDisplayConfig.xml");

    // Created in this order, set up, then added so that the bottom panel is
    // drawn over the other panels.
    auto chat = MainUIChat::createNode();
    auto bottom = MainUIExpProgress::createNode();
    auto lock = MainUILock::createNode();
    auto map = MainUIMap::createNode();
    auto top = MainUITop::createNode();
    auto prompt = PromptUI::createNode();
    // Without the chat strip, bottom panel or map frame the layer fails to build. The lock panel,
    // top panel and prompt node are optional, which is why the code below tests them. The plain
    // member pointers stay good after the local references end because addChild makes the panels
    // children of this layer.
    if (!chat || !bottom || !map) return false;
    m_pChat = chat.get();
    m_pExpProgress = bottom.get();
    m_pMap = map.get();
    if (lock) {
        m_pLock = lock.get();
        lock->setName("锁定框");
        lock->setPosition(0, 0);
        lock->setTag(kPanelTag);
        lock->setVisible(false);
    }

    if (top) {
        m_pTop = top.get();
        top->setName("顶部框");
        top->setPosition(0, m_VisibleSize.height);
        top->setTag(kPanelTag);
        top->setLocalZOrder(0);
        top->setVisible(true);
        // Added ahead of the other panels at the same z-order, so it is drawn beneath them.
        addChild(top.get());
    }
    map->setName("地图框");
    map->setPosition(2000, 2000);
    map->setTag(kPanelTag);
    map->setVisible(false);
    bottom->setName("经验框");
    bottom->setPosition(float(b), 0);
    bottom->setTag(kPanelTag);
    chat->setName("聊天框");
    // Centres the strip on the 1280-wide design area, then shifts it by the HUD offset: a strip
    // 600 wide lands at 340 plus the offset.
    chat->setPosition((1280 - chat->getContentSize().width) * 0.5f + float(b), 6);
    chat->setTag(kPanelTag);
    if (prompt) {
        m_pPromptNode = prompt.get();
        prompt->setName("公屏消息");
        prompt->setPosition(0, 0);
        prompt->setTag(kPanelTag);
    }

    addChild(chat.get());
    if (lock) addChild(lock.get());
    addChild(map.get());
    // The HUD's own skill window and menu panel: built, hidden, and never shown.
    if (auto skill = MagciUI::createNode()) {
        m_pSkill = skill.get();
        skill->setName("技能框");
        skill->setPosition(0, 3000);
        skill->setTag(kPanelTag);
        skill->setVisible(false);
        addChild(skill.get(), 0);
    }
    if (auto menu = MpanUI::createNode()) {
        m_pMenu = menu.get();
        menu->setName("技能盘");
        menu->setPosition(float(1280 + 2 * b), 30);
        menu->setTag(kMenuTag);
        menu->setVisible(false);
        addChild(menu.get(), 0);
    }
    if (prompt) addChild(prompt.get());
    addChild(bottom.get());

    // The game's makers go in first, so RegisterHudWindows fills only the ids they left without
    // one. Both run before the window manager is given this layer.
    RegisterGameWindows();
    RegisterHudWindows();
    UIManagerEx::GetInstance()->Init(this);
    TipsManagerEx::GetInstance()->Init(this);
    DollyTextManager::GetInstance()->Init(this);
    PromptManager::GetInstance()->Init(this);
    return true;
}

// ---------------------------------------------------------------- touches

bool MainUILayer::TouchDown(engine::Touch* touch) {
    // Order decides who gets the touch: an open prompt, then keypad editing, then the windows,
    // then the panels. The first two swallow the touch whatever their handler does with it, and
    // none of the first three sets a capture.
    PromptManager* prompt = PromptManager::GetInstance();
    if (prompt->IsPresence()) {
        prompt->TouchDown(touch);
        return true;
    }
    if (m_pExpProgress && m_pExpProgress->IsKeypadEditMode()) {
        m_pExpProgress->TouchDown(touch);
        return true;
    }
    if (UIManagerEx::GetInstance()->TouchDown(touch)) return true;
    // Only a panel that takes the touch-down keeps it; an untaken touch is
    // left to the play layer and leaves an earlier capture alone.
    engine::Node* taker = nullptr;
    // The chain stops at the first panel that answers true, so a panel further down never hears of
    // a touch taken above it.
    if (m_pChat && m_pChat->TouchDown(touch)) taker = m_pChat;
    else if (m_pMap && m_pMap->TouchDown(touch)) taker = m_pMap;
    else if (m_pTop && m_pTop->TouchDown(touch)) taker = m_pTop;
    else if (m_pLock && m_pLock->TouchDown(touch)) taker = m_pLock;
    else if (m_pExpProgress && m_pExpProgress->TouchDown(touch)) taker = m_pExpProgress;
    else if (m_pSkill && m_pSkill->TouchDown(touch)) taker = m_pSkill;
    else if (m_pMenu && m_pMenu->TouchDown(touch)) taker = m_pMenu;
    if (!taker) return false;
    // The id is stored with the panel so that TouchUp can tell this finger's release from that of
    // another.
    m_pCaptured = taker;
    m_nCapturedTouchId = touch->getId();
    return true;
}

void MainUILayer::TouchMove(engine::Touch* touch) {
    PromptManager* prompt = PromptManager::GetInstance();
    if (prompt->IsPresence()) {
        prompt->TouchMove(touch);
        return;
    }
    if (m_pExpProgress && m_pExpProgress->IsKeypadEditMode()) {
        m_pExpProgress->TouchMove(touch);
        return;
    }
    // Windows hear the move even when a panel holds the capture, since this call reports nothing
    // back that could stop the touch here.
    UIManagerEx::GetInstance()->TouchMove(touch);
    if (!m_pCaptured) return;
    // The capture is a plain node pointer, so it is compared with each panel to find the type
    // whose TouchMove has to be called.
    if (m_pCaptured == m_pChat) m_pChat->TouchMove(touch);
    else if (m_pCaptured == m_pMap) m_pMap->TouchMove(touch);
    else if (m_pCaptured == m_pTop) m_pTop->TouchMove(touch);
    else if (m_pCaptured == m_pLock) m_pLock->TouchMove(touch);
    else if (m_pCaptured == m_pExpProgress) m_pExpProgress->TouchMove(touch);
    else if (m_pCaptured == m_pSkill) m_pSkill->TouchMove(touch);
    else if (m_pCaptured == m_pMenu) m_pMenu->TouchMove(touch);
}

bool MainUILayer::TouchUp(engine::Touch* touch) {
    PromptManager* prompt = PromptManager::GetInstance();
    if (prompt->IsPresence()) {
        prompt->TouchUp(touch);
        return true;
    }
    if (m_pExpProgress && m_pExpProgress->IsKeypadEditMode()) {
        m_pExpProgress->TouchUp(touch);
        // A capture taken before editing began is dropped here; otherwise it would outlive its
        // touch, as the panel code below is not reached in this mode.
        m_pCaptured = nullptr;
        m_nCapturedTouchId = -1;
        return true;
    }
    if (UIManagerEx::GetInstance()->TouchUp(touch)) {
        // When a window takes the release, the captured panel gets no TouchUp. Its scale is put
        // back to 1 and the capture ends here instead.
        if (m_pCaptured) m_pCaptured->setScale(1.0f);
        m_pCaptured = nullptr;
        m_nCapturedTouchId = -1;
        return true;
    }
    // A release by another finger leaves the capture standing. If touch 0 is captured and touch 1
    // lifts, this returns false and touch 0 can still finish later.
    if (!m_pCaptured || touch->getId() != m_nCapturedTouchId) return false;
    // Each panel compares with the capture as it stands after the ones before.
    bool taken = false;
    if (m_pCaptured && m_pCaptured == m_pLock) taken = m_pLock->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pChat) taken = m_pChat->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pMap) taken = m_pMap->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pExpProgress) taken = m_pExpProgress->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pTop) taken = m_pTop->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pSkill) taken = m_pSkill->TouchUp(touch) || taken;
    if (m_pCaptured && m_pCaptured == m_pMenu) taken = m_pMenu->TouchUp(touch) || taken;
    // A release the panel refuses ends the capture without a click effect and is reported as
    // untaken to the caller.
    if (!taken) {
        m_pCaptured = nullptr;
        m_nCapturedTouchId = -1;
        return false;
    }
    // Tested once more because the panel's own TouchUp has run since the last check; the effect
    // and the scale reset need a capture that still stands.
    if (m_pCaptured) {
        PlayClickEffect(convertToNodeSpace(touch->getLocation()));
        m_pCaptured->setScale(1.0f);
        m_pCaptured = nullptr;
        m_nCapturedTouchId = -1;
    }
    return true;
}

// The position is in this layer's own coordinates. The sprite removes itself as the last step, and
// if no animation could be built that step runs alone, so no empty sprite is left behind.
void MainUILayer::PlayClickEffect(engine::Vec2 at) {
    auto sprite = engine::Sprite::create();
    sprite->setPosition(at);
    sprite->setBlendFunc(hud::ScreenBlend());
    addChild(sprite.get());
    std::vector<engine::ActionPtr> steps;
    if (auto anim = hud::FrameAnimation("res/clickeff/autoeffct/4/%d.png", 0, 5, 0.05f)) steps.push_back(anim);
    steps.push_back(engine::RemoveSelf::create());
    sprite->runAction(engine::Sequence::create(std::move(steps)).get());
}

// ---------------------------------------------------------------- tick

void MainUILayer::Update(float dt) {
    // The cast gives null both when the chat window is absent and when the window under that id is
    // of another type, so either case is skipped.
    if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT))) chat->RData();
    if (m_pLock) m_pLock->RefreshData();
    if (m_pMap) m_pMap->Update(dt);
    if (m_pExpProgress) m_pExpProgress->Update(dt);
    UIManagerEx::GetInstance()->UpData();
    if (UIBase* map = UIManagerEx::GetInstance()->GetUI(UI_BIGMAP)) map->RefreshData();
    if (UIBase* trade = UIManagerEx::GetInstance()->GetUI(UI_TRANSACTION)) trade->RefreshData();
    if (m_pTop) m_pTop->RefreshData();
    const int64_t now = hud::NowMs();
    // Spaces the prompt steps at least 150 ms apart, however fast the ticks come. A left line
    // rises 200 in 2 seconds, so lines that follow each other at that pace stay about 15 apart,
    // close to the height of 32-point text at half scale, and a burst does not pile up on one
    // spot.
    if (now - m_nLastPromptStep >= 150) {
        m_nLastPromptStep = now;
        PromptUp(0);
    }
}

void MainUILayer::RefreshMainUI() {
    if (m_pTop) m_pTop->RefreshData();
    if (m_pExpProgress) m_pExpProgress->RefreshData();
    UIManagerEx::GetInstance()->UpData();
}

// ---------------------------------------------------------------- prompt lines

engine::Node* MainUILayer::GetSpinner() {
    // The spinner is made on first use and found by its tag afterwards. The result is null when
    // its picture is not in the frame cache. Its z-order of 9999 puts it above the prompt lines at
    // 1000.
    if (engine::Node* spinner = getChildByTag(kSpinnerTag)) return spinner;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("Server/loading.png");
    if (!frame) return nullptr;
    auto sprite = engine::Sprite::createWithSpriteFrame(frame);
    addChild(sprite.get(), 9999, kSpinnerTag);
    return sprite.get();
}

// Two kinds drive the reconnect spinner; any other kind queues the text, in the centre for mode 1
// and on the left for other modes. Nothing is shown at once, as PromptUp takes the lines out
// later.
void MainUILayer::SetPromptUp(int kind, int mode, std::string text) {
    if (!SceneManager::GetInstance()->getGameLayer()) return;
    if (kind == kPromptReconnected) {
        HideSpinner();
        return;
    }
    if (kind == kPromptReconnecting) {
        // Goes back through the ordinary path below, queuing four copies for the centre; they come
        // out one per step, so the notice stays in view longer than a single line would.
        for (int i = 0; i < 4; ++i) SetPromptUp(249, 1, reconnectingText());
        engine::Node* spinner = GetSpinner();
        if (!spinner) return;
        // A spin already running ends with a Hide, which would make the new one vanish early if it
        // were not stopped first. The turn is 3600 degrees in 10 seconds, one round a second, and
        // then the spinner hides itself even if no reconnected prompt comes.
        spinner->stopAllActions();
        spinner->setVisible(true);
        spinner->setRotation(0);
        spinner->setPosition(engine::Director::getInstance().getVisibleSize().width * 0.5f, 400);
        auto turn = engine::Sequence::create({engine::RotateBy::create(10.0f, 3600.0f), engine::Hide::create()});
        spinner->runAction(turn.get());
        return;
    }
    if (text.empty()) return;
    text = FitServerMarkup(text, kPromptLineBytes, "a prompt line");
    FloatingPromptQueue& queue = mode == 1 ? m_CenterPrompts : m_LeftPrompts;
    // A full queue loses its oldest line to make room, so the newest messages survive a flood and
    // the queue stays within its limit.
    if (queue.size() >= kPromptBacklogLimit) queue.pop_front();
    queue.push_back(std::move(text));
}

void MainUILayer::ClearPromptLines() {
    // Lines already floating are found by the tag ShowPromptLine gives them; the two queues hold
    // those not yet shown. Both have to go, or old messages would still appear after the clear.
    removeChildrenIf([](const engine::Node* n) { return n->getTag() == kPromptLineTag; });
    m_LeftPrompts.clear();
    m_CenterPrompts.clear();
    HideSpinner();
}

void MainUILayer::HideSpinner() {
    if (engine::Node* spinner = getChildByTag(kSpinnerTag)) {
        // Hidden rather than removed, so GetSpinner can hand out the same node next time.
        spinner->stopAllActions();
        spinner->setVisible(false);
    }
}

// Lays a GBK text out as a row of labels, with runs of the form "<words/F249>" tinted by palette
// number. "Hi <bad/F249>!" becomes a white "Hi ", then "bad" in colour 249, then a white "!". The
// width returned is at full size, before any scaling. Searching byte by byte cannot hit half a
// character, because the second byte of a GBK pair is 0x40 or higher, above "<", ">" and "/".
engine::RefPtr<engine::Node> MainUILayer::BuildPromptLine(const std::string& text, int& width) {
    auto line = engine::Node::create();
    int x = 0;
    size_t pos = 0;
    auto add = [&](const std::string& gbk, const engine::Color3B* tint, bool advance) {
        auto label = PromptLabel(gbk);
        label->setPosition(float(x), 0);
        if (tint) label->setColor(*tint);
        line->addChild(label.get());
        // Moves the pen past the label with a gap of one; after the last run x is therefore the
        // width of the whole line.
        if (advance) x = int(float(x) + label->getContentSize().width + 1);
    };
    while (pos < text.size()) {
        size_t open = text.find('<', pos);
        if (open == std::string::npos) {
            add(text.substr(pos), nullptr, true);
            break;
        }
        // Plain text before a bracket becomes its own label, and the next pass starts exactly on
        // the bracket.
        if (open > pos) {
            add(text.substr(pos, open - pos), nullptr, true);
            pos = open;
            continue;
        }
        size_t close = text.find('>', pos);
        if (close == std::string::npos) { // no closing bracket: the rest is plain text
            add(text.substr(pos), nullptr, true);
            break;
        }
        std::string run = text.substr(pos + 1, close - pos - 1); // between "<" and ">"
        size_t slash = run.find('/');
        std::string shown, number;
        if (slash == std::string::npos) {
            shown = text.substr(pos + 1, close - pos);
            number = run;
        } else {
            shown = run.substr(0, slash);
            // Skips the slash and the one letter after it, so "bad/F249" gives "249". The length
            // test matters for a run ending in the slash, such as "bad/", where substr would start
            // past the end and throw.
            number = slash + 2 <= run.size() ? run.substr(slash + 2) : "";
        }
        // An empty or non-numeric number reads as 0, so such a run takes palette colour 0.
        const engine::Color3B colour = ColorToColor3B(unsigned(std::atoi(number.c_str())));
        add(shown, &colour, true);
        pos = close + 1;
    }
    width = x;
    return line;
}

void MainUILayer::ShowPromptLine(const std::string& text, bool centred) {
    int width = 0;
    auto line = BuildPromptLine(text, width);
    line->setScale(0.5f);
    if (centred) {
        line->setAnchorPoint({0.5f, 0.5f});
        // The width was measured at full size but is drawn at half, so half of what is seen is a
        // quarter of it. On a 1280-wide screen a width of 400 starts at 540 and ends at 740,
        // around the middle at 640.
        line->setPosition(float(int(m_VisibleSize.width * 0.5f - float(width / 4))), 200);
    } else {
        line->setAnchorPoint({0, 0});
        line->setPosition(20, 300);
    }
    addChild(line.get(), 1000, kPromptLineTag);
    // A line stands still for 0.15 s, rises for 2 s and removes itself, so nothing else has to
    // keep track of it.
    line->runAction(engine::Sequence::create({engine::DelayTime::create(0.15f),
                                              engine::MoveBy::create(2.0f, {0, centred ? 250.0f : 200.0f}),
                                              engine::RemoveSelf::create()})
                        .get());
}

// Shows at most one line from each queue per call, so the left and centre queues drain
// independently. The text is moved out before pop_front destroys its element.
void MainUILayer::PromptUp(float) {
    if (!m_LeftPrompts.empty()) {
        std::string text = std::move(m_LeftPrompts.front());
        m_LeftPrompts.pop_front();
        ShowPromptLine(text, false);
    }
    if (!m_CenterPrompts.empty()) {
        std::string text = std::move(m_CenterPrompts.front());
        m_CenterPrompts.pop_front();
        ShowPromptLine(text, true);
    }
}

// ---------------------------------------------------------------- notices and placed buttons

void MainUILayer::ShowAutoPKSprite(int kind) {
    if (kind != 0 && kind != 1) return;
    auto sprite = engine::Sprite::create(kind == 1 ? "res/clickeff/autoeffct/7/001.png" : "res/clickeff/autoeffct/7/002.png");
    // A picture that did not load shows nothing; the test comes before addChild, so no blank
    // sprite joins the layer.
    if (!sprite || !sprite->getTexture()) return;
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(float(640 + (WIDTHASYS - 1280) / 2), 360);
    sprite->setScale(2);
    // Starts invisible because each blink begins with a fade-in.
    sprite->setOpacity(0);
    addChild(sprite.get());
    // Builds new action objects on every call, so the two blinks do not put the same action into
    // the sequence twice. Together they last 0.9 s.
    auto blink = [] {
        return std::vector<engine::ActionPtr>{engine::FadeIn::create(0.15f), engine::DelayTime::create(0.15f),
                                              engine::FadeOut::create(0.15f)};
    };
    std::vector<engine::ActionPtr> steps = blink();
    for (auto& s : blink()) steps.push_back(s);
    steps.push_back(engine::RemoveSelf::create());
    sprite->runAction(engine::Sequence::create(std::move(steps)).get());
}

void MainUILayer::ClickCall_Close(engine::Node* sender) {
    if (sender) sender->setVisible(false);
}

// Takes the placed buttons off the screen first and out of the list second. The list's references
// keep the nodes alive in between, so their tags can still be read by erase_if. Every slot is then
// free again for GetNullPoint.
void MainUILayer::ClearListNode() {
    for (auto it = m_FunctionButtons.rbegin(); it != m_FunctionButtons.rend(); ++it)
        if ((*it)->getTag() == kMenuTag) (*it)->removeFromParent();
    std::erase_if(m_FunctionButtons, [](const engine::RefPtr<engine::Node>& n) { return n->getTag() == kMenuTag; });
    for (auto& slot : m_Slots) slot.occupant = nullptr;
}

// Picks the lowest-numbered free slot, so the grid fills from the bottom right. Null means every
// slot is taken. The pointer refers to the layer's own slot, not to a copy.
const HudButtonSlot* MainUILayer::GetNullPoint() const {
    for (const auto& slot : m_Slots)
        if (!slot.occupant) return &slot;
    return nullptr;
}

// ---------------------------------------------------------------- placed function buttons

void MainUILayer::AddtoUIBtn(FunctionBtn* dragged, engine::Touch* touch) {
    if (!dragged || !touch) return;
    auto button = FunctionBtn::createNode();
    if (!button) return;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setTag(kMenuTag);
    button->SetData(dragged->GetButtonId(), dragged->GetButtonValue(), dragged->GetButtonType(), dragged->GetSkillId());
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size& dragSize = dragged->getContentSize();
    // Turns a centre into a low edge and holds it between 40 and the extent less 40. With a size
    // of 60 and an extent of 1280, a centre of 30 gives 0 and becomes 40, while a centre of 1300
    // gives 1270 and becomes 1240.
    auto corner = [](float centre, float size, float extent) {
        int v = int(centre - size / 2);
        if (v <= 40) v = 40;
        if (float(v) >= extent - 40) v = int(extent - 40);
        return v;
    };
    button->ModifyDisplay(corner(p.x, dragSize.width, m_VisibleSize.width), corner(p.y, dragSize.height, m_VisibleSize.height));
    // A placed button is shown; nothing routes touches to it.
    button->setVisible(true);
    // A reference into the shared map, so the assignments below change the stored record itself.
    Button_Config& record = xmlManager::GetInstance()->ButtonMap[button->GetButtonId()];
    const engine::Size& size = button->getContentSize();
    record.isHide = true;
    // The button's anchor is its middle, so half the size is taken off to store the lower-left
    // corner: a position of 100 with a width of 60 is recorded as 70.
    record.x = int(float(int(button->getPositionX())) - size.width / 2);
    record.y = int(float(int(button->getPositionY())) - size.height / 2);
    // The list and the layer each hold the button, and ClearListNode lets go of both.
    m_FunctionButtons.push_back(button);
    addChild(button.get());
}

// The list stores plain nodes, so each one is checked for the menu tag and the button type before
// its icon is refreshed.
void MainUILayer::RefreshBtn() {
    for (auto& node : m_FunctionButtons)
        if (node->getTag() == kMenuTag)
            if (auto* button = dynamic_cast<FunctionBtn*>(node.get())) button->RefreshIcon();
}

// Orders the list from highest z-order to lowest by exchanging pairs: 0, 2, 1 becomes 2, 0, 1 and
// then 2, 1, 0. Only the list changes; the nodes keep their z-orders and so their drawing order.
void MainUILayer::ZOrderSort() {
    for (size_t i = 0; i < m_FunctionButtons.size(); ++i)
        for (size_t j = i + 1; j < m_FunctionButtons.size(); ++j)
            if (m_FunctionButtons[i]->getLocalZOrder() < m_FunctionButtons[j]->getLocalZOrder())
                std::swap(m_FunctionButtons[i], m_FunctionButtons[j]);
}
