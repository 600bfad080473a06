// What each control of the bottom panel does when it is released, and the
// panel operations behind those actions: HUD command texts, the attack-mode
// menu, walking and running, the keypad / function-list switch, the nearby
// list and the NPC name plate.
#include <cstdlib>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "core/xmlManager.h"
#include "engine/core/Action.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "actors/Actor.h"
#include "hud/HudCommands.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "net/GameRequests.h"
#include "net/SendSocket.h"
#include "scene/GameScene.h"
#include "scene/Joystick.h"
#include "scene/SceneGlobals.h"
#include "ui/UIManagerEx.h"
#include "core/TextSplit.h"
#include "engine/render/Label.h"
#include "frontend/ChrSelScene.h"
#include "scene/PlayerOptions.h"
#include <cmath>

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{166, 166, 166};
// Child tag under which RefreshWiFi finds the blinking sprite it added to the map earlier, so a
// repeated call reuses that sprite instead of stacking a second one.
constexpr int kRecycleTag = 1460;

// A control's name doubles as its action: a name with '@' in it is passed to SetBtn as a command,
// while a group button without one folds its group.
bool HoldsAt(const std::string& text) { return text.find('@') != std::string::npos; }

// The user data pointer of a toggle button serves as its on/off flag: null is off, and the value 1
// is a mere marker, so it must not be followed as an address.
bool On(engine::Node* n) { return n->getUserData() != nullptr; }
void SetOn(engine::Node* n, bool on) { n->setUserData(on ? reinterpret_cast<void*>(1) : nullptr); }

} // namespace

// Keys are the mode numbers that SendSaya receives, which are the tags of the menu entries less
// 1000; values are the texts it sends. A tag of 1003 gives mode 3 and so "@AttackMode2". The
// number at the end of the text does not follow the key, so one can't be computed from the other.
const std::map<int, std::string>& MainUIExpProgress::attackModeMap() {
    static const std::map<int, std::string> table = {{1, "@AttackMode3"}, {2, "@AttackMode6"}, {3, "@AttackMode2"},
                                                      {4, "@AttackMode5"}, {5, "@AttackMode4"}, {6, "@AttackMode1"},
                                                      {7, "@AttackMode0"}};
    return table;
}

// TouchUp calls this while m_pPressed is still set and resets the node's scale and m_pPressed only
// afterwards. Actions may therefore still read m_pPressed, as QuickSlotRelease does.
void MainUIExpProgress::RunReleaseAction(engine::Node* node, int tag, engine::Touch* touch) {
    if (tag >= TagModeFirst && tag <= TagModeLast) {
        SendSaya(tag - 1000);
        return;
    }
    switch (tag) {
    case TagModeIcon:
        SendSaya(1000);
        break;
    case TagSetup:
        hud::ToggleWindow(UI_SETUP);
        break;
    case TagRanking:
        hud::ToggleWindow(UI_RANK);
        break;
    case TagLockIcon:
        // Only targets of race 0 or 150 are asked about, the same two that RefreshTargetPanel
        // shows with a job portrait; for others the icon does nothing.
        if (g_FocusCret && (g_FocusCret->Race == 0 || g_FocusCret->Race == 150))
            SendClientMessage(82, g_FocusCret->ObjectId, g_FocusCret->CellX, g_FocusCret->CellY, 0);
        break;
    case TagNearbyList:
        NearbyListRelease(touch);
        break;
    case TagPlayersTab:
    case TagMonstersTab:
        if (m_pPlayersTab) m_pPlayersTab->setColor(tag == TagPlayersTab ? kWhite : kGrey);
        if (m_pMonstersTab) m_pMonstersTab->setColor(tag == TagPlayersTab ? kGrey : kWhite);
        // The tag of the nearby panel stores the chosen kind, 1 for players and 2 for monsters,
        // and RefreshNearbyList filters by it. The list is emptied as well, because the pruning
        // there looks at death and distance but not at the kind, so entries of the other tab would
        // stay.
        if (m_pNearby) m_pNearby->setTag(tag == TagPlayersTab ? 1 : 2);
        if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pNearbyList)) list->removeAllItems();
        break;
    case TagWalkRun:
        // SetRun takes the state to leave, so passing the current value toggles between 0 and 1.
        SetRun(g_nRun);
        break;
    case TagGroupButton:
        if (HoldsAt(node->getName())) SetBtn(node->getName());
        else FoldGroup(node);
        break;
    case TagAutoPut:
        AutoPutRelease(node);
        break;
    case TagNearbyButton:
        NearbyButtonRelease(node);
        break;
    case TagRest:
        RestRelease(node);
        break;
    case TagAutoBattle:
        AutoBattler(1);
        break;
    case TagPanelSwitch:
        // The switch is refused while the keypad edit bar is open, since that would slide the
        // keypad away in the middle of editing, and while the button itself is still animating.
        if ((!m_pEditBar || !m_pEditBar->isVisible()) && node->getNumberOfRunningActions() == 0)
            SetPanelMode(!m_bPanelMode, true);
        break;
    case TagQuickSlot:
        QuickSlotRelease(touch);
        break;
    case TagNpcPlate:
        // NpcActor stored the NPC's id as the tag of the name text. Ids of 10000 or less send no
        // message, but the plate closes in either case.
        if (m_pNpcText && m_pNpcText->getTag() > 10000) SendClientMessage(1010, m_pNpcText->getTag(), 0, 0, 1);
        node->setVisible(false);
        break;
    case TagChatStrip:
        hud::ToggleWindow(UI_CHAT);
        break;
    case TagPaidRevive:
    case TagFreeRevive:
    case TagDeathClose:
        ResurrectionRelease(tag);
        break;
    case TagFunction:
    case TagFixedMember:
        if (HoldsAt(node->getName())) SetBtn(node->getName());
        break;
    case TagSkillButton:
        SkillButtonRelease(node);
        break;
    case TagTargetPlayer:
    case TagTargetMonster:
        TargetButtonRelease(node, tag);
        break;
    case TagMinimap:
        hud::ToggleWindow(UI_BIGMAP);
        break;
    case TagEditSave:
        // The moved positions were already written by the release handlers of the buttons, so
        // saving only has to flush the store and mark the snapshot as no longer valid.
        if (m_pEditBar) m_pEditBar->setVisible(false);
        m_bKeypadMoved = false;
        m_Snapshot.valid = false;
        engine::UserDefault::getInstance().flush();
        break;
    case TagEditCancel:
        m_bKeypadMoved = false;
        RestoreKeypadSnapshot();
        if (m_pEditBar) m_pEditBar->setVisible(false);
        break;
    case TagLockClear:
        // Dropping the focus is enough: RefreshTargetPanel hides the target panel on the next
        // update when there is no focus.
        g_FocusCret = nullptr;
        break;
    default:
        break;
    }
}

// Ends a touch on the nearby list. A tap marks the entry under the finger and makes its actor the
// focus; the list widget gets the end of the touch on both paths, since it also received the
// beginning in TouchDown.
void MainUIExpProgress::NearbyListRelease(engine::Touch* touch) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pNearbyList);
    if (!list) return;
    // TouchMove sets this flag once the finger has scrolled the list, so such a release must not
    // select the entry it happens to end on.
    if (m_bButtonMoved) {
        m_bButtonMoved = false;
        list->onTouchEnded(touch);
        return;
    }
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    for (engine::ui::Widget* entry : list->getItems()) {
        engine::Node* mark = entry->getChildByName("set");
        // Every mark is switched off before the hit test, so the mark of an earlier choice
        // disappears as well.
        if (mark) mark->setVisible(false);
        engine::Vec2 p = entry->convertToNodeSpace(touch->getLocation());
        engine::Rect box = entry->getBoundingBox();
        // The point is already in the entry's own space, so the box starts at 0,0 and only its
        // size is taken from the bounding box. Entries with a tag below 1 carry no object id to
        // select.
        if (!engine::Rect(0, 0, box.size.width, box.size.height).containsPoint(p) || entry->getTag() < 1) continue;
        if (mark) mark->setVisible(true);
        if (m_pNearby && (m_pNearby->getTag() == 1 || m_pNearby->getTag() == 2) && game)
            if (TActor* actor = game->FindActor(entry->getTag())) {
                g_FocusCret = actor;
                g_TargetCret = nullptr;
            }
    }
    list->onTouchEnded(touch);
}

void MainUIExpProgress::AutoPutRelease(engine::Node* button) {
    if (m_bButtonMoved) {
        m_bButtonMoved = false;
        // After a drag the release stores the position instead of toggling. The setup record has
        // no coordinate fields, so x goes into progress and y into value; indexing the map creates
        // record 192 if it is not there yet.
        SetUp_Config& record = xmlManager::GetInstance()->SetUpMap[192];
        record.ID = 192;
        record.progress = button->getPositionX();
        record.value = button->getPositionY();
        return;
    }
    // The button's name holds its two pictures as "off|on". With "a.png|b.png", pressing a button
    // that is off shows b.png and turns it on. A name without exactly two parts leaves picture and
    // state alone.
    std::vector<std::string> pictures = SplitString(button->getName(), "|");
    if (pictures.size() != 2) return;
    const bool on = On(button);
    ShowButtonPicture(button, on ? pictures[0] : pictures[1]);
    SetOn(button, !on);
    // The global follows the new state, not the one read above.
    g_AutoPut12 = !on;
}

void MainUIExpProgress::NearbyButtonRelease(engine::Node* button) {
    if (m_bButtonMoved) {
        // The panel already followed the button during the drag in TouchMove, so the release only
        // clears the flag and does not open or close it.
        m_bButtonMoved = false;
        return;
    }
    if (m_pNearby) {
        // The panel stands 258 to the left of the button and 130 below it, less half of the width
        // beyond 1280. With a width of 1600 and the button at x 1000 that gives 1000 - 258 - 160 =
        // 582. TouchMove uses the same formula while dragging; the two must agree, or the panel
        // jumps on the next tap.
        m_pNearby->setPosition(button->getPositionX() - 258 - float((WIDTHASYS - 1280) / 2), button->getPositionY() - 130);
        if (On(button)) {
            m_pNearby->setVisible(false);
            // A hidden panel is not refreshed, so its entries would be out of date when it opens
            // again.
            if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pNearbyList)) list->removeAllItems();
        } else {
            m_pNearby->setVisible(true);
        }
    }
    SetOn(button, !On(button));
}

void MainUIExpProgress::RestRelease(engine::Node* button) {
    std::vector<std::string> pictures = SplitString(button->getName(), "|");
    // The check comes before the command, so a button whose name lacks the two pictures neither
    // sends anything nor changes state.
    if (pictures.size() != 2) return;
    const bool on = On(button);
    ShowButtonPicture(button, on ? pictures[0] : pictures[1]);
    SendSay(on ? "@Rest1" : "@Rest2");
    SetOn(button, !on);
}

// Swaps the picture only if the node is a sprite and the picture can be found; otherwise the old
// one stays. Callers flip their state regardless of the outcome.
void MainUIExpProgress::ShowButtonPicture(engine::Node* button, const std::string& picture) {
    auto* sprite = dynamic_cast<engine::Sprite*>(button);
    if (!sprite) return;
    if (auto source = hud::UiPicture(picture))
        if (auto frame = source->getSpriteFrame()) sprite->setSpriteFrame(frame.get());
}

// Ends a touch on a skill button in one of three ways: after a drag it stores the layout, in edit
// mode a plain tap does nothing, and otherwise it requests the skill.
void MainUIExpProgress::SkillButtonRelease(engine::Node* button) {
    auto& store = engine::UserDefault::getInstance();
    if (m_bKeypadMoved) {
        // All skill buttons are written, not just the dragged one, so the stored layout is
        // complete. Positions are cut to whole numbers, 103.7 becoming 103.
        for (int i = 0; i < kSkillButtons; ++i) {
            engine::Node* b = SkillButton(i);
            if (!b) continue;
            store.setFloatForKey("icon" + std::to_string(i) + "_Restx", std::trunc(b->getPositionX()));
            store.setFloatForKey("icon" + std::to_string(i) + "_Resty", std::trunc(b->getPositionY()));
        }
        m_bKeypadMoved = false;
        store.setFloatForKey("MagicKeypadMode", 2.0f);
        store.flush();
        // TouchMove raised the button to 1 so that it is drawn over its neighbours while dragged;
        // this puts it back.
        button->setLocalZOrder(0);
        return;
    }
    if (IsKeypadEditMode()) return;
    engine::Node* icon = button->getChildByName("MagicId");
    // The tag of the icon child is the skill's id; a button without an icon or with a tag below 1
    // has no skill.
    if (!icon || icon->getTag() < 1) return;
    const int skill = icon->getTag();
    // Nothing is cast here. The id is only left in one of two pending variables, chosen by whether
    // the skill is a toggle.
    if (IsToggleSkill(skill)) PendingToggleSkill = skill;
    else PendingCastSkill = skill;
}

void MainUIExpProgress::TargetButtonRelease(engine::Node* button, int tag) {
    const bool players = tag == TagTargetPlayer;
    if (m_bKeypadMoved) {
        auto& store = engine::UserDefault::getInstance();
        // The position is read from the keypad's child of that name, not from the button passed
        // in; if the child is missing no position is stored, but the mode value still is.
        engine::Node* moved = m_pKeypad ? m_pKeypad->getChildByName(players ? "rw" : "gw") : nullptr;
        if (moved) {
            store.setFloatForKey(players ? "R_Restx" : "G_Restx", std::trunc(moved->getPositionX()));
            store.setFloatForKey(players ? "R_Resty" : "G_Resty", std::trunc(moved->getPositionY()));
        }
        store.setFloatForKey("MagicKeypadMode", 2.0f);
        store.flush();
        button->setLocalZOrder(0);
        m_bKeypadMoved = false;
        return;
    }
    if (IsKeypadEditMode()) {
        m_bKeypadMoved = false;
        return;
    }
    MainUILayer* layer = CurrentMainUILayer();
    if (layer) layer->ShowAutoPKSprite(players ? 1 : 0);
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // The argument is true when monsters are wanted and false for players. The result replaces the
    // focus even when it is null, so a search that finds nobody also drops the current target
    // before the prompt appears.
    TActor* next = game ? game->SwitchRecentTarget(!players) : nullptr;
    g_FocusCret = next;
    if (!next && layer)
        layer->SetPromptUp(249, 1,
                           CharsetConvert::u2a(players ? "<范围内没有可攻击的玩家.../F249>" : "<范围内没有可攻击的怪物.../F249>"));
    m_bKeypadMoved = false;
}

void MainUIExpProgress::SetBtn(const std::string& command) {
    hud::RunNamedCommand(command, hud::GuildCommand::CloseWhenOpen);
}

// Mode 1000 opens or closes the attack-mode menu. Other numbers are looked up as a choice, sent if
// known, and close the menu whether or not they were found.
void MainUIExpProgress::SendSaya(int mode, const std::string&) {
    if (!m_pModeNode) return;
    auto close = [this] {
        for (engine::Node* choice : m_pModes) {
            // The entries slide back together to 100,100, and the menu node is hidden by the
            // callback only after the move, so the slide stays visible. Stopping the running
            // actions first keeps an unfinished opening move from pulling against this one.
            if (!choice) continue;
            choice->stopAllActions();
            choice->runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {100, 100}),
                                                        engine::CallFuncN::create([this](engine::Node* n) { ClickCall_Close(n); })})
                                  .get());
        }
    };
    if (mode == 1000) {
        if (m_pModeNode->isVisible()) {
            close();
            return;
        }
        m_pModeNode->setVisible(true);
        for (int i = 0; i < 7; ++i) {
            engine::Node* choice = m_pModes[i];
            if (!choice) continue;
            choice->stopAllActions();
            choice->setPosition(100, 100);
            // Entries fan out upwards from a common start, 35 apart: entry 0 stays at y 100 and
            // entry 6 ends at 310.
            choice->runAction(engine::MoveTo::create(0.2f, {100, 100 + 35.0f * i}).get());
        }
        return;
    }
    const auto& table = attackModeMap();
    if (auto it = table.find(mode); it != table.end()) SendSay(it->second);
    close();
}

void MainUIExpProgress::ClickCall_Close(engine::Node*) {
    if (m_pModeNode) m_pModeNode->setVisible(false);
}

// The argument names the state before the press, and the new g_nRun is derived from it: 0 leads to
// 1, while 1 and 2 lead to 0. Any other value changes neither state nor picture, yet Cleanapk is
// still called.
void MainUIExpProgress::SetRun(int kind) {
    const char* picture = nullptr;
    switch (kind) {
    case 0:
        g_nRun = 1;
        picture = "vemoUI/joystick/zou.png";
        break;
    case 1:
        g_nRun = 0;
        picture = "vemoUI/joystick/pao.png";
        break;
    case 2:
        g_nRun = 0;
        picture = "vemoUI/joystick/zou.png";
        break;
    default:
        break;
    }
    if (picture)
        if (auto* toggle = dynamic_cast<engine::Sprite*>(m_pWalkRun))
            if (engine::SpriteFrame* frame = hud::Frame(picture)) toggle->setSpriteFrame(frame);
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->Cleanapk();
}

// Moves the focus to an actor by id and clears the other target, as a tap in the nearby list does.
// An unknown id returns null and leaves both untouched.
TActor* MainUIExpProgress::SetActor(int objectId) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TActor* actor = game ? game->FindActor(objectId) : nullptr;
    if (actor) {
        g_FocusCret = actor;
        g_TargetCret = nullptr;
    }
    return actor;
}

// True slides the function list in and the keypad out, false does the reverse. Without animation
// the same end state is set at once.
void MainUIExpProgress::SetPanelMode(bool mode, bool animate) {
    engine::Node* keypad = m_pKeypad;
    engine::Node* list = m_pFunList;
    if (!keypad || !list) return;
    // An animated switch is ignored while a slide is under way; one without animation goes through
    // and cuts the slide short.
    if (animate && (keypad->getNumberOfRunningActions() > 0 || list->getNumberOfRunningActions() > 0)) return;
    // Targets are derived from the home positions rather than the current ones, so repeated or
    // interrupted switches don't add up to a drift. A keypad at home x 1000 hides at 1350, and a
    // list at home x 1300 is shown at 1000.
    const engine::Vec2 keypadHome = HomePosition(keypad);
    const engine::Vec2 listHome = HomePosition(list);
    const engine::Vec2 keypadHidden = keypadHome + engine::Vec2(350, 0);
    const engine::Vec2 listShown = listHome - engine::Vec2(300, 0);
    // Without this, a slide that is cut short would go on moving the nodes and run its closing
    // Hide after the new state was set.
    keypad->stopAllActions();
    list->stopAllActions();
    if (m_pArrow) {
        const float angle = mode ? 180.0f : 0.0f;
        if (animate) m_pArrow->runAction(engine::RotateTo::create(0.2f, angle).get());
        else m_pArrow->setRotation(angle);
    }
    // The flag changes when the slide starts, not when it ends.
    m_bPanelMode = mode;
    auto showChildren = [list](bool on) {
        // The children are switched along with the list because TouchDown checks only a control
        // and its direct parent; a control two levels below a hidden list would otherwise still
        // take touches.
        for (auto& c : list->getChildren()) c->setVisible(on);
    };
    if (mode) showChildren(true);
    if (animate) {
        SoundManager::GetInstance()->MyPlaySound("liebiao.mp3", false);
        if (mode) {
            keypad->runAction(engine::Sequence::create({engine::MoveTo::create(0.3f, keypadHidden), engine::Hide::create()}).get());
            list->setVisible(true);
            list->runAction(engine::MoveTo::create(0.3f, listShown).get());
        } else {
            // The children and the list are hidden only after the move, so they remain visible
            // while sliding out.
            list->runAction(engine::Sequence::create({engine::MoveTo::create(0.3f, listHome),
                                                      engine::CallFuncN::create([showChildren](engine::Node*) { showChildren(false); }),
                                                      engine::Hide::create()})
                                .get());
            keypad->setVisible(true);
            keypad->runAction(engine::MoveTo::create(0.3f, keypadHome).get());
        }
        return;
    }
    keypad->setPosition(mode ? keypadHidden : keypadHome);
    keypad->setVisible(!mode);
    list->setPosition(mode ? listShown : listHome);
    list->setVisible(mode);
    if (!mode) showChildren(false);
}

// Removes the entries whose actor is gone, dead or far and returns the place of the wanted entry,
// or -1 if it is not listed. RefreshNearbyList calls it with 0 purely for the pruning.
int MainUIExpProgress::ToBossClick(int objectId) {
    auto* list = dynamic_cast<engine::ui::ListView*>(m_pNearbyList);
    if (!list) return -1;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // One look at the entries, then the removals: the index returned is the
    // found entry's place once the others are gone.
    int found = -1, droppedBefore = 0;
    std::vector<engine::ui::Widget*> drop;
    std::vector<engine::ui::Widget*> items = list->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        engine::ui::Widget* entry = items[i];
        if (entry->getTag() == objectId) {
            found = int(i);
            droppedBefore = int(drop.size());
            // The wanted entry is never dropped itself. If it is third and the first one goes,
            // found is 2 and droppedBefore is 1, so the result is 1.
            continue;
        }
        TActor* actor = game ? game->FindActor(entry->getTag()) : nullptr;
        bool far = actor && g_MySelf && std::abs(actor->CellX - g_MySelf->CellX) >= 5 &&
                   std::abs(actor->CellY - g_MySelf->CellY) >= 5;
        if (!actor || actor->Dead || far) drop.push_back(entry);
    }
    for (engine::ui::Widget* entry : drop)
        if (long index = list->getIndex(entry); index >= 0) list->removeItem(size_t(index));
    return found < 0 ? -1 : found - droppedBefore;
}

void MainUIExpProgress::NpcActor(int npcId, const std::string& name) {
    if (!m_pNpcPlate) return;
    // An empty name is the request to close the plate.
    if (name.empty()) {
        m_pNpcPlate->setVisible(false);
        return;
    }
    std::string shown = CharsetConvert::a2u(name.c_str(), -1);
    if (auto* text = dynamic_cast<engine::ui::Text*>(m_pNpcText)) text->setString(shown);
    std::u32string chars;
    engine::Label::utf8ToUtf32(shown, chars);
    engine::Size size = m_pNpcPlate->getContentSize();
    // The width counts characters, not bytes, which is why the name is first turned into UTF-32:
    // four Chinese characters take 12 bytes in UTF-8 but give 18 * 4 + 40 = 112.
    size.width = 18.0f * float(chars.size()) + 40;
    size.height = std::trunc(size.height);
    m_pNpcPlate->setContentSize(size);
    if (m_pNpcText) {
        m_pNpcText->setPosition(size.width / 2, size.height - 29);
        // The id kept here is what the release of the plate sends to the server.
        m_pNpcText->setTag(npcId);
    }
    m_pNpcPlate->setVisible(true);
}

void MainUIExpProgress::Refreshqh(bool joystickMode) {
    if (m_pWalkRun) m_pWalkRun->setVisible(!joystickMode);
}

void MainUIExpProgress::ShowDownloadText(const std::string& utf8, bool visible) {
    auto* text = dynamic_cast<engine::ui::Text*>(Child("download"));
    if (!text) return;
    text->setString(utf8);
    text->setVisible(visible);
}

// Reacts only to kind 100. The first call creates the blinking sprite; later calls find it by its
// tag and start the blinking again only if it has stopped, so actions don't pile up.
void MainUIExpProgress::RefreshWiFi(int kind) {
    if (kind != 100 || !m_pMap) return;
    engine::Node* blink = m_pMap->getChildByTag(kRecycleTag);
    auto run = [](engine::Node* n) {
        n->runAction(engine::RepeatForever::create(
                         engine::Sequence::create({engine::FadeIn::create(0.3f), engine::FadeOut::create(0.3f)}))
                         .get());
    };
    if (!blink) {
        engine::SpriteFrame* frame = hud::Frame("vemoUI/map/recycle.png");
        // Nothing was added yet, so the next call simply tries again.
        if (!frame) return;
        auto sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(93, 72);
        m_pMap->addChild(sprite.get(), 11, kRecycleTag);
        run(sprite.get());
        return;
    }
    if (blink->getNumberOfRunningActions() == 0) {
        run(blink);
        blink->setPosition(93, 72);
    }
}
