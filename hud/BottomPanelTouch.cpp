// The bottom panel's own touch handling: the hit test over its touch list,
// the pressed feedback, the drags while a touch is held, the common end of
// a release, and the six quick slots (use, drag out, drop, refill).
#include <cstring>

#include "core/Globals.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hud/HudPictures.h"
#include "hud/MainUIExpProgress.h"
#include "scene/GameScene.h"

namespace {

constexpr const char* kLongPressKey = "check_quick_slot_item_long_press";
constexpr float kPressedScale = 0.85f;

bool NoFeedbackTag(int tag) {
    switch (tag) {
    case MainUIExpProgress::TagMinimap:
    case MainUIExpProgress::TagKeypad:
    case MainUIExpProgress::TagChatStrip:
    case MainUIExpProgress::TagQuickSlot:
    case MainUIExpProgress::TagLockPanel:
    case MainUIExpProgress::TagPanelSwitch:
    case MainUIExpProgress::TagAutoPut:
    case MainUIExpProgress::TagAutoBattle:
    case MainUIExpProgress::TagRest:
        return true;
    default:
        return false;
    }
}

bool AnyChildRunning(engine::Node* holder) {
    if (!holder) return false;
    for (auto& c : holder->getChildren())
        if (c->getNumberOfRunningActions() > 0) return true;
    return false;
}

} // namespace

bool MainUIExpProgress::TouchDown(engine::Touch* touch) {
    const bool edit = IsKeypadEditMode();
    const engine::Vec2 world = touch->getLocation();
    // The target this touch hit; it becomes the pressed node only when the
    // panel takes the touch, so a touch the panel does not take leaves the
    // control held by another finger alone.
    engine::Node* hit = nullptr;
    auto take = [&](engine::Node* target) {
        m_pPressed = target;
        return true;
    };
    for (size_t i = 0; i < m_TouchList.size(); ++i) {
        engine::Node* target = m_TouchList[i].get();
        const int tag = target->getTag();
        if (edit && !IsKeypadEditTarget(target)) continue;
        engine::Vec2 p = target->convertToNodeSpace(world);
        engine::Rect box = target->getBoundingBox();
        engine::Rect area(0, 0, box.size.width, box.size.height);
        if (tag == TagQuickSlot) {
            const engine::Size& s = target->getContentSize();
            area = engine::Rect((s.width - 46) / 2, (s.height - 46) / 2, 46, 46);
        }
        if (!area.containsPoint(p)) continue;
        hit = target;
        const int position = int(i) + 1;
        if (position >= kFirstQuickSlotEntry && position < kFirstQuickSlotEntry + kQuickSlots) {
            if (!target->isVisible()) {
                hit = nullptr;
                continue;
            }
            const int slot = position - kFirstQuickSlotEntry;
            m_nQuickSlotDownTime = hud::NowMs();
            m_QuickSlotLocation = world;
            m_nQuickSlot = slot;
            m_nQuickSlotTouchId = touch->getId();
            target->setVisible(false);
            return take(target);
        }
        if (!target->isVisible() || (target->getParent() && !target->getParent()->isVisible())) {
            hit = nullptr;
            continue;
        }
        if (target->getNumberOfRunningActions() > 0) return edit;
        if (tag == TagNearbyList) {
            if (auto* list = dynamic_cast<engine::ui::ListView*>(target)) list->onTouchBegan(touch);
            return take(target);
        }
        if ((tag == TagGroupButton || tag == TagFixedMember) && AnyChildRunning(m_pNodeList)) return true;
        if (NoFeedbackTag(tag)) continue;
        target->setScale(kPressedScale);
        return take(target);
    }
    if (hit) return take(hit);
    return edit;
}

void MainUIExpProgress::TouchMove(engine::Touch* touch) {
    if (!m_pPressed) return;
    if (m_nQuickSlot != -1 && touch->getId() == m_nQuickSlotTouchId) {
        m_QuickSlotLocation = touch->getLocation();
        m_bQuickSlotMoved = true;
        if (m_pDragSprite) {
            if (m_pQuickBar)
                if (engine::Node* icon = m_pQuickBar->getChildByName("iocn" + std::to_string(m_nQuickSlot)))
                    icon->setVisible(false);
            m_pDragSprite->setPosition(m_QuickSlotLocation);
        }
        return;
    }
    const engine::Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    const int tag = m_pPressed->getTag();
    const bool edit = IsKeypadEditMode();
    switch (tag) {
    case TagSkillButton:
    case TagTargetPlayer:
    case TagTargetMonster:
        if (!edit) return;
        m_pPressed->setLocalZOrder(1);
        m_pPressed->setPosition(m_pPressed->getPosition() + delta);
        m_bKeypadMoved = true;
        return;
    case TagLockPanel:
        if (!edit && m_pLock) m_pLock->setPosition(m_pLock->getPosition() + delta);
        return;
    case TagNearbyButton:
    case TagAutoPut: {
        if (edit) return;
        engine::Vec2 to = m_pPressed->getPosition() + delta;
        if (to.y <= 150) return;
        m_pPressed->setPosition(to);
        if (tag == TagNearbyButton && m_pNearby && m_pNearby->isVisible())
            m_pNearby->setPosition(to.x - 258 - float((WIDTHASYS - 1280) / 2), to.y - 130);
        m_bButtonMoved = true;
        return;
    }
    case TagNearbyList: {
        float dy = touch->getLocation().y - touch->getStartLocation().y;
        if (dy > 3 || dy < -3) {
            if (auto* list = dynamic_cast<engine::ui::ListView*>(m_pPressed)) list->onTouchMoved(touch);
            m_bButtonMoved = true;
        }
        return;
    }
    default:
        return;
    }
}

bool MainUIExpProgress::TouchUp(engine::Touch* touch) {
    engine::RefPtr<engine::Node> pressed = m_pPressed;
    if (!pressed) return false;
    const int tag = pressed->getTag();
    RunReleaseAction(pressed.get(), tag, touch);
    if (tag >= TagModeFirst && tag <= TagModeLast) {
        pressed->setScale(1.0f);
        m_pPressed = nullptr;
        return true;
    }
    if (tag != TagSkillButton) SoundManager::GetInstance()->MyPlaySound("dianji.mp3", false);
    pressed->setScale(1.0f);
    m_pPressed = nullptr;
    return true;
}

void MainUIExpProgress::ResetQuickSlotTouch() {
    if (m_pDragSprite) m_pDragSprite->removeFromParent();
    m_pDragSprite = nullptr;
    m_nQuickSlotDownTime = 0;
    m_nQuickSlot = -1;
    m_bQuickSlotMoved = false;
    unschedule(kLongPressKey);
}


// The quick slots use, drop and refill their items through the bag's
// quick-slot operations; until those are linked a release only ends the
// quick-slot touch and shows the slot's icon again.
void MainUIExpProgress::QuickSlotRelease(engine::Touch*) {
    if (m_pQuickBar && m_nQuickSlot >= 0)
        if (engine::Node* icon = m_pQuickBar->getChildByName("iocn" + std::to_string(m_nQuickSlot))) icon->setVisible(true);
    ResetQuickSlotTouch();
}
