// The skill keypad: nine skill buttons showing the skills bound to keys 1
// to 9, taps recorded and served on the next tick step, single casts,
// armed (toggle) skills with their looping marker, and the keypad layout
// the player can edit and that the settings store keeps.
#include <cmath>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "engine/core/Action.h"
#include "engine/platform/UserDefault.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "messages/TClientMagic.h"
#include "scene/GameScene.h"
#include "scene/CellGeometry.h"
#include "scene/PlayerAction.h"
#include "scene/PlayerTouch.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellCast.h"
#include "scene/Targeting.h"

namespace {

// Name of the marker child on a button. A button with such a child counts as switched on when it
// is tapped, so whoever adds or removes the marker must keep ArmedSkill and g_boNoSuoDing in step.
constexpr const char* kMarker = "autoeffct";

// For these ids SkillAttack does not look for a new target. That spares only the search: a focus
// that is already set still gives the aim of an ordinary spell.
bool NoTargetSkill(int id) {
    switch (id) {
    case 2: case 14: case 15: case 16: case 17: case 19: case 29: case 30: case 31: case 39: case 72:
    case 151: case 152: case 153: case 154:
        return true;
    default:
        return false;
    }
}

// These ids go out at once through SendSpellMsg with the character's own direction, without an aim
// cell or a TSpellInfo.
bool InstantSkill(int id) {
    switch (id) {
    case 12: case 25: case 26: case 27: case 40: case 43: case 74:
        return true;
    default:
        return false;
    }
}

// Accepts a null button. True only when a marker was really taken off, which SetMagciBnt1 uses to
// decide whether the armed state must be reset.
bool RemoveMarker(engine::Node* button) {
    engine::Node* marker = button ? button->getChildByName(kMarker) : nullptr;
    if (!marker) return false;
    marker->stopAllActions();
    button->removeChild(marker);
    return true;
}

// Cuts the fraction towards zero: 103.7 gives 103 and -2.5 gives -2. The layout mode is read
// through it too, so a stored 1.0 compares cleanly as the integer 1.
float Stored(const std::string& key) { return std::trunc(engine::UserDefault::getInstance().getFloatForKey(key)); }

// Moves a keypad node to its stored place; a place that was never stored
// (a store emptied since the HUD was built) leaves it where it stands
// instead of piling it up at the corner.
void PlaceStored(engine::Node* node, const std::string& xKey, const std::string& yKey) {
    // Both keys must exist; with only one of the pair stored the node does not move at all.
    auto& store = engine::UserDefault::getInstance();
    if (node && store.hasKey(xKey) && store.hasKey(yKey)) node->setPosition(Stored(xKey), Stored(yKey));
}

} // namespace

// The set makes an id a toggle for good, while the four ids below are toggles only as long as
// their global switch is on. The same button can therefore be a single cast now and a toggle
// later, so ask at the moment of the tap.
bool MainUIExpProgress::IsToggleSkill(int id) const {
    if (m_ToggleSkills.count(id)) return true;
    return (id == 22 && g_boAutoHUOQIANG) || (id == 23 && g_boAuto_BLHY) || (id == 33 && g_boAuto_BPX) ||
           (id == 58 && g_boAuto_LXHY);
}

// Rebuilds the icons from g_MagicList, then drops pending and armed skills, because they may
// belong to skills that have left their button. The layout is applied last.
void MainUIExpProgress::SetMagciList() {
    for (int j = 0; j < kSkillButtons; ++j)
        if (engine::Node* button = SkillButton(j)) button->removeChildByName("MagicId");
    for (int j = 0; j < kSkillButtons; ++j) {
        engine::Node* button = SkillButton(j);
        if (!button) continue;
        // Button 0 stays visible even with no skill bound; the others show only when a skill has
        // their key.
        if (j != 0) button->setVisible(false);
        for (TClientMagic* magic : g_MagicList) {
            // Keys count from 1 and buttons from 0: key 1 belongs to button 0, key 9 to button 8.
            if (!magic || magic->Key != j + 1) continue;
            button->setVisible(true);
            engine::SpriteFrame* frame = hud::Frame("icon/magciconyuan/" + std::to_string(magic->MagicId) + ".png");
            if (!frame) continue;
            auto icon = engine::Sprite::createWithSpriteFrame(frame);
            const engine::Size& s = button->getContentSize();
            icon->setPosition(s.width / 2, s.height / 2);
            // The tag carries the skill id and the child name makes the icon findable.
            // SetMagciBnt1 and SetMagciBnt2 get from an id to its button only through this pair.
            icon->setTag(magic->MagicId);
            icon->setName("MagicId");
            if (j == 0) icon->setScale(1.24f);
            button->addChild(icon.get());
            // The first skill with this key and a picture wins, so a second one on the same key
            // adds no second icon.
            break;
        }
    }
    // Markers hang on the button and not on the icon, so removing the icons above has left them in
    // place.
    for (auto& n : m_TouchList)
        if (n->getTag() == TagSkillButton) RemoveMarker(n.get());
    PendingToggleSkill = PendingCastSkill = ArmedSkill = 0;
    g_boNoSuoDing = false;
    SetPanelMode(m_bPanelMode, false);
    ApplyKeypadLayout();
}

// Serves at most one request per call, in this order: a pending toggle, an armed skill with a map
// point waiting, a pending single cast. An early return leaves the lower requests pending for a
// later tick.
void MainUIExpProgress::SkillUp() {
    if (!g_MySelf || g_MySelf->Dead || g_MySelf->ShopState || (g_MySelf->StateWord & 0x4000000)) return;
    const int64_t now = hud::NowMs();
    // With the last pass at 1000 ms, a call at 1100 is turned away and one at 1101 goes on. The
    // time is taken even when nothing is pending.
    if (now - LastSkillTick < 101) return;
    LastSkillTick = now;
    // The value -1, left by SetMagciBnt1 after switching a skill off, falls outside this range and
    // so arms nothing.
    if (PendingToggleSkill >= 1 && PendingToggleSkill <= 254) {
        SetMagciBnt2(PendingToggleSkill);
        PendingToggleSkill = 0;
        return;
    }
    // The armed skill stays armed after the cast. SkillAttack sets the point back to 0 when it
    // uses it, so the next cast waits for a new point; if casting is not possible yet, the point
    // remains and is tried again.
    if (g_nMouseX >= 1 && g_nMouseY >= 1 && ArmedSkill >= 1) {
        SetMagciBnt1(ArmedSkill, 1);
        return;
    }
    if (PendingCastSkill < 1 || PendingCastSkill > 254) return;
    const int id = PendingCastSkill;
    // Disarm before casting: with ArmedSkill still set, SkillAttack would take a waiting map point
    // as the aim of this single cast.
    ClearSkill();
    TClientMagic* magic = GetMagicBySkillID(id);
    // Ids 150 to 156, and ids without a skill record, skip the mana check.
    if (!magic || (id >= 150 && id <= 156)) {
        SetMagciBnt1(id, 0);
    } else {
        // The division comes first and drops its remainder. SpellCost 10, MaxLevel 3, Level 1 and
        // ExtraCost 2 give 10 / 4 = 2, times 2, plus 2 = 6. Adding 1 to MaxLevel keeps the divisor
        // from being 0.
        const unsigned cost = unsigned(magic->SpellCost) / (unsigned(magic->MaxLevel) + 1) * (unsigned(magic->Level) + 1) +
                              unsigned(magic->ExtraCost);
        const int mp = g_MySelf->Ability.Int32At(28);
        // A negative value is tested before the conversion, since -1 as unsigned would be huge and
        // pass as enough mana.
        if (mp < 0 || unsigned(mp) < cost) SendTextMax(CharsetConvert::u2a("魔法值不足,无法释放技能!"), "", 0, 255, 249, false, 0);
        else SetMagciBnt1(id, 0);
    }
    // Cleared after a refusal as well, so a tap without enough mana shows the message once and is
    // not repeated on the next ticks.
    PendingCastSkill = 0;
}

// Mode 0 is a tap, which may switch a toggle on or off; mode 1 is the cast of a skill already
// armed and goes straight to SkillAttack. Ids 150 to 154 do not wait for the casting check.
void MainUIExpProgress::SetMagciBnt1(int id, int mode) {
    if (!(id >= 150 && id <= 154) && !CanCastMagicNow()) return;
    engine::Node* button = nullptr;
    for (auto& n : m_TouchList) {
        if (n->getTag() != TagSkillButton) continue;
        engine::Node* icon = n->getChildByName("MagicId");
        if (icon && icon->getTag() == id) {
            button = n.get();
            break;
        }
    }
    // A tap on a button that carries a marker only switches it off and casts nothing.
    if (mode == 0 && button && button->getChildByName(kMarker)) {
        RemoveMarker(button);
        PendingToggleSkill = -1;
        g_boNoSuoDing = false;
        return;
    }
    if (mode == 0 && IsToggleSkill(id)) {
        // Markers come off all skill buttons first, so at most one toggle is on. If no button
        // shows the skill, nothing is armed afterwards.
        for (auto& n : m_TouchList)
            if (n->getTag() == TagSkillButton && RemoveMarker(n.get())) {
                PendingToggleSkill = -1;
                g_boNoSuoDing = false;
            }
        if (button) SetMagciBnt2(id);
        return;
    }
    // A skill is cast only if a button shows its icon and its record is found; otherwise the tap
    // has no effect.
    if (button && (mode == 0 || mode == 1))
        if (TClientMagic* magic = GetMagicBySkillID(id)) SkillAttack(magic, 0);
}

// Flips one toggle skill. With 22 armed, a call for 23 moves the marker to the button of 23, and a
// second call for 23 takes it off and disarms.
void MainUIExpProgress::SetMagciBnt2(int id, int) {
    if (!GetMagicBySkillID(id) || m_TouchList.empty()) return;
    engine::Node* target = nullptr;
    for (auto& n : m_TouchList) {
        if (n->getTag() != TagSkillButton) continue;
        engine::Node* icon = n->getChildByName("MagicId");
        if (!icon) continue;
        engine::Node* marker = n->getChildByName(kMarker);
        if (icon->getTag() == id) {
            target = n.get();
            // Only a marker with a running action counts as switched on; a still one is replaced
            // further down.
            if (marker && marker->getNumberOfRunningActions() > 0) {
                RemoveMarker(target);
                g_boNoSuoDing = false;
                ArmedSkill = 0;
                return;
            }
        } else if (marker && marker->getNumberOfRunningActions() > 0) {
            RemoveMarker(n.get());
        }
    }
    if (!target) return;
    RemoveMarker(target); // a stopped marker left from before
    // These two and the marker belong together: ArmedSkill makes SkillUp and SkillAttack use map
    // points, the marker shows it to the player.
    g_boNoSuoDing = true;
    ArmedSkill = id;
    auto marker = engine::Sprite::create();
    marker->setName(kMarker);
    const engine::Size& s = target->getContentSize();
    marker->setPosition(s.width / 2, s.height / 2);
    marker->setVisible(true);
    marker->setBlendFunc(hud::ScreenBlend());
    // Button "0" has its own set of marker pictures; its icon is also drawn larger, at 1.24.
    const bool main = target->getName() == "0";
    if (auto loop = hud::LoopAnimation(main ? "res/clickeff/autoeffct/2/%d.png" : "res/clickeff/autoeffct/1/%d.png", 0, 5, 0.1f))
        marker->runAction(loop.get());
    target->addChild(marker.get());
}

// Takes markers off without regard to the node's tag. The pending fields are left alone, so
// SkillUp can call this in the middle of serving a cast.
void MainUIExpProgress::ClearSkill() {
    g_boNoSuoDing = false;
    ArmedSkill = 0;
    for (auto& n : m_TouchList) RemoveMarker(n.get());
}

// Carries out one skill. A skillId above 0 replaces the given record if that skill is found,
// otherwise the given one is used. False means that nothing was started.
bool MainUIExpProgress::SkillAttack(TClientMagic* magic, int skillId) {
    if (!magic) return false;
    if (skillId > 0)
        if (TClientMagic* named = GetMagicBySkillID(skillId)) magic = named;
    if (!g_MySelf) return false;
    const int id = magic->MagicId;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    // A focus that is missing, dead or has 0 in this ability value is replaced by the scene's
    // recent target, which may be null. Without a scene the focus becomes null.
    if (!NoTargetSkill(id) && (!g_FocusCret || g_FocusCret->Dead || g_FocusCret->Ability.Int32At(24) == 0))
        g_FocusCret = game ? game->GetRecentTarget() : nullptr;
    // Ids 150 to 154 are commands, not spells. They must be handled before the casting check
    // below, which would otherwise hold them back.
    switch (id) {
    case 3:
    case 4:
    case 7:
        return false;
    case 150:
        g_boAutoDig = false;
        // The focus may be null here, and then the current target is cleared.
        g_TargetCret = g_FocusCret;
        return true;
    case 151:
        if (!CanDoActionHit()) return false;
        // Message 3019 needs Job 0 and both long-hit flags; in all other cases 3014 is sent.
        g_MySelf->SendMsg(g_MySelf->Job == 0 && g_boLongHit && g_boCanLongHit ? 3019 : 3014, g_MySelf->CellX,
                          g_MySelf->CellY, g_MySelf->Dir, 0, 0, 0, "", 0);
        return true;
    case 152:
        if (game) game->StartAutoDig();
        return true;
    case 153:
        if (!CanDoActionHit()) return false;
        if (game) game->DoButchSkill();
        return true;
    case 154:
        if (game) game->UpdateAutoPickUp();
        return true;
    default:
        break;
    }
    if (!CanCastMagicNow()) return false;
    if (InstantSkill(id)) {
        MarkMagicCastGlobal(nullptr);
        SendSpellMsg(3017, g_MySelf->Dir, 0, id, 0);
        return true;
    }
    TSpellInfo spell;
    spell.State = 0;
    spell.MagicId = id;
    spell.EffectNumber = magic->MagicEffectNumber;
    MarkMagicCastGlobal(magic);
    int x, y, target = 0;
    // An armed skill with a map point aims at that cell and names no target. Setting the point to
    // 0 uses it up, so one point gives one cast.
    if (ArmedSkill > 0 && g_nMouseX > 0 && g_nMouseY > 0) {
        x = g_nMouseX;
        y = g_nMouseY;
        g_nMouseX = g_nMouseY = 0;
    } else if (g_FocusCret) {
        x = g_FocusCret->CellX;
        y = g_FocusCret->CellY;
        target = g_FocusCret->ObjectId;
    } else {
        // With neither point nor focus the spell goes to the cell in front of the character.
        GetFrontPosition(g_MySelf->CellX, g_MySelf->CellY, g_MySelf->Dir, x, y);
    }
    const int dir = GetFlyDirection(g_MySelf->CellX, g_MySelf->CellY, x, y);
    QueueOwnSpell(x, y, dir, target, spell);
    return true;
}

// ---------------------------------------------------------------- layout editing

bool MainUIExpProgress::IsKeypadEditMode() const { return m_pEditBar && m_pEditBar->isVisible(); }

// Tells by tag whether a node is one of those that belong to keypad editing. Null is accepted and
// gives false.
bool MainUIExpProgress::IsKeypadEditTarget(const engine::Node* node) {
    if (!node) return false;
    switch (node->getTag()) {
    case TagKeypad: case TagSkillButton: case TagTargetPlayer: case TagTargetMonster: case TagEditSave: case TagEditCancel:
        return true;
    default:
        return false;
    }
}

// Leaves panel mode. The second call runs when the panel was already off, or when the first call
// did not switch it off.
void MainUIExpProgress::ShowKeypadPanel() {
    const bool wasOn = m_bPanelMode;
    if (m_bPanelMode) SetPanelMode(false, true);
    if (m_bPanelMode || !wasOn) SetPanelMode(false, false);
}

// Runs a keypad command: 143 opens editing, 144 returns to the first layout, 122 flips panel mode.
// Other numbers do nothing.
void MainUIExpProgress::SetBnt(int what, int) {
    auto& store = engine::UserDefault::getInstance();
    switch (what) {
    case 143:
        ShowKeypadPanel();
        // Taken only on entering edit mode and before the bar is shown. A repeated 143 during
        // editing would otherwise overwrite the snapshot with half-edited places.
        if (m_pEditBar && !m_pEditBar->isVisible()) SaveKeypadSnapshot();
        if (m_pEditBar) m_pEditBar->setVisible(true);
        break;
    case 144: {
        ShowKeypadPanel();
        // Mode 1 makes ApplyKeypadLayout use the same keys as below on later rebuilds. The
        // player's own "_Rest" values stay in the store.
        store.setFloatForKey("MagicKeypadMode", 1.0f);
        store.flush();
        const char* rw[2] = {"R_x", "R_y"};
        const char* gw[2] = {"G_x", "G_y"};
        PlaceKeypad("_x", "_y", rw, gw);
        break;
    }
    case 122:
        SetPanelMode(!m_bPanelMode, true);
        break;
    default:
        break;
    }
}

// Builds the button keys from number and suffix: button 3 with "_x" and "_y" reads "icon3_x" and
// "icon3_y". The two key arrays hold the x key first, then the y key.
void MainUIExpProgress::PlaceKeypad(const char* xSuffix, const char* ySuffix, const char* rwKeys[2], const char* gwKeys[2]) {
    if (!m_pKeypad) return;
    for (int i = 0; i < kSkillButtons; ++i)
        PlaceStored(SkillButton(i), "icon" + std::to_string(i) + xSuffix, "icon" + std::to_string(i) + ySuffix);
    PlaceStored(m_pKeypad->getChildByName("rw"), rwKeys[0], rwKeys[1]);
    PlaceStored(m_pKeypad->getChildByName("gw"), gwKeys[0], gwKeys[1]);
}

// Modes 0 and 1 share one set of places and mode 2 takes the "_Rest" set. Any other value leaves
// the keypad where it stands.
void MainUIExpProgress::ApplyKeypadLayout() {
    const int m = int(Stored("MagicKeypadMode"));
    if (m == 0 || m == 1) {
        const char* rw[2] = {"R_x", "R_y"};
        const char* gw[2] = {"G_x", "G_y"};
        PlaceKeypad("_x", "_y", rw, gw);
    } else if (m == 2) {
        const char* rw[2] = {"R_Restx", "R_Resty"};
        const char* gw[2] = {"G_Restx", "G_Resty"};
        PlaceKeypad("_Restx", "_Resty", rw, gw);
    }
}

// Records both the places on screen and the stored "_Rest" values with the mode, because editing
// can change either and going back must undo both.
void MainUIExpProgress::SaveKeypadSnapshot() {
    if (!m_pKeypad) return;
    auto& store = engine::UserDefault::getInstance();
    for (int i = 0; i < kSkillButtons; ++i) {
        engine::Node* b = SkillButton(i);
        m_Snapshot.buttons[i] = b ? b->getPosition() : engine::Vec2();
        // Read without the rounding of Stored, so that a restore writes back the exact value.
        m_Snapshot.rest[i][0] = store.getFloatForKey("icon" + std::to_string(i) + "_Restx");
        m_Snapshot.rest[i][1] = store.getFloatForKey("icon" + std::to_string(i) + "_Resty");
    }
    engine::Node* rw = m_pKeypad->getChildByName("rw");
    engine::Node* gw = m_pKeypad->getChildByName("gw");
    m_Snapshot.rw = rw ? rw->getPosition() : engine::Vec2();
    m_Snapshot.gw = gw ? gw->getPosition() : engine::Vec2();
    m_Snapshot.rRest[0] = store.getFloatForKey("R_Restx");
    m_Snapshot.rRest[1] = store.getFloatForKey("R_Resty");
    m_Snapshot.gRest[0] = store.getFloatForKey("G_Restx");
    m_Snapshot.gRest[1] = store.getFloatForKey("G_Resty");
    m_Snapshot.mode = store.getFloatForKey("MagicKeypadMode");
    m_Snapshot.valid = true;
}

// Works once per snapshot: the valid flag is cleared at the end, and a second call changes nothing
// until a new snapshot is taken.
void MainUIExpProgress::RestoreKeypadSnapshot() {
    if (!m_Snapshot.valid || !m_pKeypad) return;
    auto& store = engine::UserDefault::getInstance();
    for (int i = 0; i < kSkillButtons; ++i) {
        if (engine::Node* b = SkillButton(i)) b->setPosition(m_Snapshot.buttons[i]);
        store.setFloatForKey("icon" + std::to_string(i) + "_Restx", m_Snapshot.rest[i][0]);
        store.setFloatForKey("icon" + std::to_string(i) + "_Resty", m_Snapshot.rest[i][1]);
    }
    if (engine::Node* rw = m_pKeypad->getChildByName("rw")) rw->setPosition(m_Snapshot.rw);
    if (engine::Node* gw = m_pKeypad->getChildByName("gw")) gw->setPosition(m_Snapshot.gw);
    store.setFloatForKey("R_Restx", m_Snapshot.rRest[0]);
    store.setFloatForKey("R_Resty", m_Snapshot.rRest[1]);
    store.setFloatForKey("G_Restx", m_Snapshot.gRest[0]);
    store.setFloatForKey("G_Resty", m_Snapshot.gRest[1]);
    store.setFloatForKey("MagicKeypadMode", m_Snapshot.mode);
    store.flush();
    m_Snapshot.valid = false;
}

void MainUIExpProgress::PromptUp(int kind, int x, int y) {
    // Only kinds 0 and 1 move the button; the coordinates are used as they come.
    if (kind != 0 && kind != 1) return;
    if (engine::Node* button = FirstTouchWithTag(TagAutoPut)) button->setPosition(float(x), float(y));
}
