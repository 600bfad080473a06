// The bottom panel's own touch handling: the hit test over its touch list,
// the pressed feedback, the drags while a touch is held, the common end of
// a release, and the six quick slots (use, drag out, drop, refill).
#include <cstring>

#include "core/CharsetConvert.h"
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
#include "scene/ItemLists.h"
#include "scene/QuickSlots.h"
#include "ui/UIManagerEx.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"

namespace {

// The check is scheduled in TouchDown and cancelled in ResetQuickSlotTouch under this same key.
constexpr const char* kLongPressKey = "check_quick_slot_item_long_press";
constexpr float kPressedScale = 0.85f;

// Controls that don't shrink when pressed. In TouchDown they also don't end the search, so a
// control later in the list that lies over them can still take the touch.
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

// Walks the touch list in order and returns whether the panel takes the touch. In keypad edit mode
// the answer is true even when nothing was hit, so touches don't reach what lies behind the panel.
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
        // While editing, only the movable keypad buttons react.
        if (edit && !IsKeypadEditTarget(target)) continue;
        engine::Vec2 p = target->convertToNodeSpace(world);
        engine::Rect box = target->getBoundingBox();
        engine::Rect area(0, 0, box.size.width, box.size.height);
        if (tag == TagQuickSlot) {
            const engine::Size& s = target->getContentSize();
            // Quick slots use a fixed field of 46 by 46 in their middle, whatever their size: in a
            // slot of 60 by 60 it runs from 7 to 53 on both axes.
            area = engine::Rect((s.width - 46) / 2, (s.height - 46) / 2, 46, 46);
        }
        if (!area.containsPoint(p)) continue;
        hit = target;
        // Quick slots are recognised by their place in the touch list, counted from 1. Inserting
        // an entry before them without adjusting kFirstQuickSlotEntry would map touches to the
        // wrong slot.
        const int position = int(i) + 1;
        if (position >= kFirstQuickSlotEntry && position < kFirstQuickSlotEntry + kQuickSlots) {
            if (!target->isVisible()) {
                // Cleared so that the check after the loop does not press a hidden control.
                hit = nullptr;
                continue;
            }
            const int slot = position - kFirstQuickSlotEntry;
            m_nQuickSlotDownTime = hud::NowMs();
            m_QuickSlotLocation = world;
            m_nQuickSlot = slot;
            m_nQuickSlotTouchId = touch->getId();
            // Holding a filled slot for 0.1 s starts the drag picture; an empty slot has nothing
            // to drag.
            if (g_ItemArr[slot]) scheduleOnce([this](float dt) { CheckQuickSlotItemLongPress(dt); }, 0.1f, kLongPressKey);
            target->setVisible(false);
            return take(target);
        }
        if (!target->isVisible() || (target->getParent() && !target->getParent()->isVisible())) {
            hit = nullptr;
            continue;
        }
        // A control that is still animating is not pressed, and the search ends here as well.
        if (target->getNumberOfRunningActions() > 0) return edit;
        if (tag == TagNearbyList) {
            if (auto* list = dynamic_cast<engine::ui::ListView*>(target)) list->onTouchBegan(touch);
            return take(target);
        }
        // While the group buttons are still moving, the touch is swallowed without pressing
        // anything, so a fold can't be started on top of another.
        if ((tag == TagGroupButton || tag == TagFixedMember) && AnyChildRunning(m_pNodeList)) return true;
        if (NoFeedbackTag(tag)) continue;
        target->setScale(kPressedScale);
        return take(target);
    }
    // Reached by controls without feedback when no later entry claimed the touch.
    if (hit) return take(hit);
    return edit;
}

void MainUIExpProgress::TouchMove(engine::Touch* touch) {
    if (!m_pPressed) return;
    // A quick slot follows only the finger that pressed it.
    if (m_nQuickSlot != -1 && touch->getId() == m_nQuickSlotTouchId) {
        m_QuickSlotLocation = touch->getLocation();
        // Set even when no drag picture exists yet, so after any movement the release no longer
        // counts as a tap that uses the item.
        m_bQuickSlotMoved = true;
        if (m_pDragSprite) {
            if (m_pQuickBar)
                if (engine::Node* icon = m_pQuickBar->getChildByName("iocn" + std::to_string(m_nQuickSlot)))
                    icon->setVisible(false);
            m_pDragSprite->setPosition(m_QuickSlotLocation);
        }
        return;
    }
    // Both points are converted into the panel's space before subtracting, so the distance fits
    // the positions of its children even if the panel is scaled.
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
        // A step that would bring the button to 150 or lower is skipped entirely, leaving it at
        // its last position.
        if (to.y <= 150) return;
        m_pPressed->setPosition(to);
        if (tag == TagNearbyButton && m_pNearby && m_pNearby->isVisible())
            m_pNearby->setPosition(to.x - 258 - float((WIDTHASYS - 1280) / 2), to.y - 130);
        // The release handlers read and clear this flag to tell a drag from a tap.
        m_bButtonMoved = true;
        return;
    }
    case TagNearbyList: {
        float dy = touch->getLocation().y - touch->getStartLocation().y;
        // Distance from the start of the touch, not from the last event: a wobble of up to 3 still
        // counts as a tap on the entry.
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
    // The own reference keeps the node alive should the action below remove it, since its scale is
    // still set afterwards.
    engine::RefPtr<engine::Node> pressed = m_pPressed;
    if (!pressed) return false;
    const int tag = pressed->getTag();
    RunReleaseAction(pressed.get(), tag, touch);
    // Mode entries leave here, before the click sound; skill buttons are silent too.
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

// Ends the bookkeeping of a quick slot touch. It also cancels a pending long-press check, which
// could otherwise fire after the finger is gone, and the slot number -1 makes TouchMove stop
// treating the touch as a slot drag.
void MainUIExpProgress::ResetQuickSlotTouch() {
    if (m_pDragSprite) m_pDragSprite->removeFromParent();
    m_pDragSprite = nullptr;
    m_nQuickSlotDownTime = 0;
    m_nQuickSlot = -1;
    m_bQuickSlotMoved = false;
    unschedule(kLongPressKey);
}


void MainUIExpProgress::CancelQuickSlotTouch() {
    QuickSlot_NotifyViews();
    ResetQuickSlotTouch();
}

// Decides between three endings. A moved touch drops the item, or cancels if it ended over a
// window or the bar; an unmoved one shorter than 200 ms uses the item; a longer one is cancelled.
void MainUIExpProgress::QuickSlotRelease(engine::Touch* touch) {
    const int64_t now = hud::NowMs();
    const int slot = m_nQuickSlot;
    if (m_bQuickSlotMoved) {
        const bool onWindow = UIManagerEx::GetInstance()->CheckUICollision(nullptr, touch, UINAME_NONE) != nullptr;
        bool onBar = false;
        if (m_pQuickBar) {
            engine::Vec2 p = m_pQuickBar->convertToNodeSpace(touch->getLocation());
            onBar = engine::Rect({0, 0}, m_pQuickBar->getContentSize()).containsPoint(p);
        }
        // One drop waits for its answer at a time: a second one would lose
        // the record of the first.
        if (!onWindow && !onBar && slot >= 0 && slot < kQuickSlots && g_ItemArr[slot] && !g_EatingItem) {
            // The item leaves its slot before the request goes out, and g_EatingItem holds it
            // until the drop is answered.
            TClientItem* item = QuickSlot_Detach(slot, true);
            g_EatingItem = item;
            if (item) SendDropItem(ItemName(*item), item->ItemId);
            ResetQuickSlotTouch();
            return;
        }
        // The conditions match those above except for g_EatingItem, so this is reached only when
        // an item already waiting blocked the drop; the new one stays in its slot.
        if (!onWindow && !onBar && slot >= 0 && slot < kQuickSlots && g_ItemArr[slot])
            replywindows::FloatingLine(CharsetConvert::u2a("上一件物品正在处理，请稍候再丢弃"));
        CancelQuickSlotTouch();
        return;
    }
    // The drag picture may already be there, as it appears after 0.1 s: a press of 150 ms still
    // uses the item, and the reset below removes the picture.
    if (m_nQuickSlotDownTime > 0 && now - m_nQuickSlotDownTime < 200) {
        if (slot >= 0 && slot < kQuickSlots && QuickSlot_UseSlot(slot) && m_pPressed)
            m_pPressed->runAction(
                engine::Sequence::create({engine::ScaleTo::create(0.15f, 0.1f), engine::ScaleTo::create(0.15f, 1.0f)}).get());
        ResetQuickSlotTouch();
        QuickSlot_NotifyViews();
        return;
    }
    if (slot == -1) return;
    CancelQuickSlotTouch();
}

void MainUIExpProgress::CheckQuickSlotItemLongPress(float) { StartDragQuickSlotItem(m_nQuickSlot); }

void MainUIExpProgress::StartDragQuickSlotItem(int slot) {
    // A check that runs after a reset arrives with slot -1 and stops here, and an existing drag
    // picture is not replaced.
    if (slot < 0 || slot >= kQuickSlots || !g_ItemArr[slot] || m_pDragSprite) return;
    auto sprite = CreateItemDragSprite(slot);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!sprite || !scene) return;
    m_pDragSprite = sprite;
    sprite->setPosition(m_QuickSlotLocation);
    // The picture belongs to the scene rather than the panel, with a high order, so it can be
    // carried over other parts of the screen and takes the touch location as its position.
    scene->addChild(sprite.get(), 9999);
}

namespace {

// The decoded bag-item frame of an icon, or null while it is missing.
TDXTextureSurface* ItemIconFrame(int iconIndex) {
    if (!g_WBagItemImages) return nullptr;
    TDXTextureSurface* frame = g_WBagItemImages->GetCachedImage(iconIndex, nullptr, nullptr);
    return frame && frame->isLoaded() && frame->Image ? frame : nullptr;
}

} // namespace

// Builds a smaller, partly transparent copy of the slot's icon. It returns null if the slot is
// empty or the image is not available yet; the touch then goes on without a picture.
engine::RefPtr<engine::Sprite> MainUIExpProgress::CreateItemDragSprite(int slot) {
    if (slot < 0 || slot >= kQuickSlots || !g_ItemArr[slot]) return nullptr;
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    TDXTextureSurface* frame = ItemIconFrame(g_ItemArr[slot]->s.IconIndex);
    if (!game || !frame) return nullptr;
    auto picture = game->GetUiTexture("", unsigned(frame->TextureKey), frame->Image.get());
    if (!picture || !picture->getSpriteFrame()) return nullptr;
    auto sprite = engine::Sprite::createWithSpriteFrame(picture->getSpriteFrame().get());
    sprite->setOpacity(180);
    sprite->setScale(0.8f);
    return sprite;
}

// Redraws icon and count of every slot from g_ItemArr. Both are hidden first and shown again only
// when there is something to show, so an emptied slot needs no special cleanup.
void MainUIExpProgress::RefreshQuickSlotViews() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    if (!m_pQuickBar || !game) return;
    for (int i = 0; i < kQuickSlots; ++i) {
        auto* count = dynamic_cast<engine::ui::Text*>(m_pQuickBar->getChildByName("Alabel_" + std::to_string(i)));
        if (count) count->setVisible(false);
        auto* icon = dynamic_cast<engine::Sprite*>(m_pQuickBar->getChildByName("iocn" + std::to_string(i)));
        if (!icon) continue;
        if (m_bQuickSlotMoved && i == m_nQuickSlot && m_pPressed) continue; // the finger drags it
        icon->setVisible(false);
        TClientItem* item = g_ItemArr[i];
        if (!item) {
            icon->setUserData(nullptr);
            continue;
        }
        // The user data holds the item's id as a number, not a pointer to the item.
        icon->setUserData(reinterpret_cast<void*>(intptr_t(item->ItemId)));
        if (TDXTextureSurface* frame = ItemIconFrame(item->s.IconIndex)) {
            const engine::Rect* rect = game->GetUiTextureRect("", unsigned(frame->TextureKey), frame->Image.get());
            if (rect && game->UiTexture()) {
                // The icon shows a section of the shared interface texture, so texture and
                // rectangle must be set together. If the image is not loaded yet, the icon stays
                // hidden until a later refresh.
                icon->setTexture(game->UiTexture());
                icon->setTextureRect(*rect);
                icon->setVisible(true);
            }
        }
        if (!count) continue;
        // -1 means the item has no count. Kinds 0 and 2 store a thousand per unit, so 5000 shows
        // 5; variant 9 of the kinds other than 3 stores a hundred, so 500 also shows 5.
        int amount = -1;
        if (item->s.Kind == 0 || item->s.Kind == 2) amount = item->Durability / 1000;
        else if (item->s.Kind != 3 && item->s.Variant == 9) amount = item->Durability / 100;
        if (amount < 0) continue;
        const std::string text = std::to_string(amount);
        count->setString(text);
        // A remainder below one unit rounds down to 0, and that is not displayed.
        count->setVisible(text != "0");
    }
}

// Redraws the slots and refills empty ones, with at least 301 ms between two runs.
void MainUIExpProgress::RefreshKey() {
    const int64_t now = hud::NowMs();
    if (now - m_nLastRefill < 301) return;
    m_nLastRefill = now;
    RefreshQuickSlotViews();
    // Empty quick slots take the first bag item of their remembered name.
    QuickSlot_RefillFromBag();
}
