/*
 * Shows the bag array g_ItemArr as one cell per slot and turns touches on it into item actions and
 * requests to the server. TouchDown records the pressed node and its finger, TouchMove lets a
 * pressed icon follow that finger, and TouchUp runs the button or passes an icon to ReleaseIcon.
 * That method sorts the release into tap, double tap, swap, merge or a drop outside the cells,
 * which HandOver deals with. An icon's name is its slot number, and SlotOf reads it back. An item
 * that leaves the bag is detached from its slot first, so one place at a time holds its record.
 */
#include "windows/items/BackPackUI.h"

#include <cstdint>
#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/MainUILayer.h"
#include "messages/PlayerMessages.h"
#include "net/GameRequests.h"
#include "net/SendSocket.h"
#include "scene/ItemLists.h"
#include "scene/ItemUse.h"
#include "scene/QuickSlots.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatUI.h"
#include "windows/items/DepotUI.h"
#include "windows/items/ItemIcons.h"
#include "windows/items/SellUI.h"
#include "windows/items/StallUI.h"
#include "windows/items/TransactionUI.h"

namespace {

constexpr float kPressedScale = 0.9f;
// A second release on the same icon within this time is a double tap; otherwise the item tip
// appears when it has passed.
constexpr float kTapDelay = 0.3f;
const char* const kTapKey = "ok";
const engine::Vec2 kIconHome{23, 23};
// Cells of slots 6 onwards: rows of eight from the top row down.
constexpr int kFirstBagSlot = 6;
constexpr float kGridX = 106, kGridY = 374;
constexpr int kMergeFlag = 5;

// The sound of putting an item on, by wear place; empty for none.
const char* WearSound(int place) {
    switch (place) {
    case 0: case 4: case 10: case 11: case 13: return "112.mp3";
    case 1: return "111.mp3";
    case 2: case 5: case 6: case 9: case 14: case 15: return "itmclick.mp3";
    case 3: case 7: case 8: case 12: return "115.mp3";
    default: return "";
    }
}

// Two stacks that fit into one: the dragged stack A onto the stack B.
bool CanMerge(const TClientItem* a, const TClientItem* b) {
    if (!a || !b || a->ItemId == b->ItemId) return false;
    if (a->s.Kind != itemwindows::kStackKind || b->s.Kind != itemwindows::kStackKind) return false;
    if (a->s.Flag20 != kMergeFlag || b->s.Flag20 != kMergeFlag) return false;
    // For stacks, Durability is the count and MaxDurability the limit of the target: 30 onto 60
    // fits a limit of 100, while 50 onto 60 does not and the two items just swap places.
    return int(a->Durability) + int(b->Durability) <= int(b->MaxDurability);
}

} // namespace

engine::RefPtr<BackPackUI> BackPackUI::createNode() { return MakeInitialised<BackPackUI>(); }

bool BackPackUI::init() {
    setVisible(false);
    m_pPressed = nullptr;
    m_pRoot = engine::ui::LayoutLoader::createNode("BackPack.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    // The background is the one part init cannot do without. Other nodes missing from the layout
    // are skipped or stay null, and later code tests for that.
    if (!m_pBackground) {
        engine::log("BackPack.csb: backGround missing");
        return false;
    }
    m_pGoldText = m_pBackground->getChildByNameAs<engine::ui::Text>("gold_Text");
    m_pIngotsText = m_pBackground->getChildByNameAs<engine::ui::Text>("Ingots_Text");
    engine::Node* gold = m_pBackground->getChildByName("gold_Btn");
    engine::Node* close = m_pBackground->getChildByName("close_Btn");
    m_pContainer = m_pBackground->getChildByName("ItemContainer");
    if (gold) {
        gold->setTag(kGoldTag);
        // The order of this list matters: TouchDown keeps the last node hit, so nodes added later
        // win where areas overlap.
        m_TouchNodes.push_back(gold);
    }
    if (close) close->setTag(kCloseTag);

    // The first six cells stay where the layout puts them; the grid starts at slot 6.
    if (m_pContainer && m_pContainer->getChildrenCount() > size_t(kFirstBagSlot))
        itemwindows::PlaceGrid(m_pContainer, "item_", kFirstBagSlot, kGridX, kGridY);

    const int cells = m_pContainer ? int(m_pContainer->getChildrenCount()) : 0;
    for (int i = 0; i < cells; ++i) {
        // Cells, icons and labels are later looked up by slot number in parallel vectors, so the
        // layout has to name its cells item_0, item_1 and so on without a gap.
        engine::Node* cell = m_pContainer->getChildByName("item_" + std::to_string(i));
        auto* icon = cell ? cell->getChildByNameAs<engine::Sprite>("icon") : nullptr;
        if (!icon) {
            engine::log("BackPack.csb: item_%d or its icon missing", i);
            continue;
        }
        icon->setTag(kIconTag);
        icon->setPosition(kIconHome);
        // Replaces the name "icon" with the slot number, so the lookup by "icon" has to come
        // before this. SlotOf depends on the new name.
        icon->setName(std::to_string(i));
        engine::Label* label = itemwindows::AddCountLabel(icon);
        if (label) label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
        m_TouchNodes.push_back(icon);
        m_Cells.push_back(cell);
        m_Icons.push_back(icon);
        // A null label is stored too, which keeps the three vectors in step.
        m_Labels.push_back(label);
    }

    if (close) m_TouchNodes.push_back(close);
    const std::pair<const char*, int> buttons[] = {
        {"zhengli", kTidyTag}, {"huishou", kRecycleTag}, {"cangku", kStorageTag}, {"huiyuan", kMemberTag}};
    for (const auto& [name, tag] : buttons) {
        engine::Node* button = m_pBackground->getChildByName(name);
        if (!button) {
            engine::log("BackPack.csb: %s missing", name);
            continue;
        }
        button->setTag(tag);
        m_TouchNodes.push_back(button);
    }

    m_pSelectFrame = itemwindows::AddSelectFrame(m_pBackground);

    // The window manager tests drags and drops against the window's bounding box, so the window
    // has to take the size of its background.
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* BackPackUI::GetCell(int slot) const {
    return slot >= 0 && slot < int(m_Cells.size()) ? m_Cells[size_t(slot)] : nullptr;
}

engine::Sprite* BackPackUI::GetIcon(int slot) const {
    return slot >= 0 && slot < int(m_Icons.size()) ? m_Icons[size_t(slot)] : nullptr;
}

engine::Label* BackPackUI::GetCountLabel(int slot) const {
    return slot >= 0 && slot < int(m_Labels.size()) ? m_Labels[size_t(slot)] : nullptr;
}

engine::Node* BackPackUI::GetButton(int tag) const {
    for (engine::Node* n : m_TouchNodes) {
        // The icons share one tag, which therefore cannot pick out a single node.
        if (n->getTag() == tag && tag != kIconTag) return n;
    }
    return nullptr;
}

// Turns an icon's name back into its slot: "12" gives 12, while a name without leading digits or a
// number outside 0 to kSlots - 1 gives -1.
int BackPackUI::SlotOf(const engine::Node* icon) {
    if (!icon) return -1;
    char* end = nullptr;
    const long slot = std::strtol(icon->getName().c_str(), &end, 10);
    if (end == icon->getName().c_str() || slot < 0 || slot >= kSlots) return -1;
    return int(slot);
}

// ---------------------------------------------------------------- refresh

void BackPackUI::ShowSlot(int slot) {
    engine::Sprite* icon = GetIcon(slot);
    if (!icon) return;
    // The slot is blanked first, so each early return below leaves an empty cell and no trace of
    // the item shown before.
    icon->setVisible(false);
    if (engine::Label* label = GetCountLabel(slot)) label->setString("");
    if (engine::Node* cell = GetCell(slot)) cell->setVisible(true);
    const TClientItem* item = g_ItemArr[slot];
    if (!item) return;
    engine::RefPtr<engine::SpriteFrame> frame = itemwindows::BagIconFrame(*item);
    // Without a picture the slot stays blank. UIManagerEx refreshes the visible windows when item
    // pictures arrive, and that fills it.
    if (!frame) return;
    icon->setSpriteFrame(frame.get());
    icon->setVisible(true);
    icon->setPosition(kIconHome);
}

void BackPackUI::RefreshData() {
    if (!isVisible()) {
        // A hidden bag redraws just its first kQuickSlotCount slots; the rest wait until it is
        // shown, which is why callers make it visible before refreshing.
        RefreshQuickSlotViews();
        return;
    }
    if (g_MySelf) {
        const std::string ingots = "元宝: " + std::to_string(g_MySelf->Ingots);
        const std::string gold = "金币: " + std::to_string(g_MySelf->GoldCoins);
        if (m_pIngotsText) m_pIngotsText->setString(CharsetConvert::a2u(CharsetConvert::u2a(ingots.c_str()).c_str()));
        if (m_pGoldText) m_pGoldText->setString(CharsetConvert::a2u(CharsetConvert::u2a(gold.c_str()).c_str()));
    }
    for (int i = 0; i < kSlots && i < int(m_Icons.size()); ++i) ShowSlot(i);
    RefreshStackCountLabels();
}

void BackPackUI::RefreshQuickSlotViews() {
    if (!SceneManager::GetInstance()->getGameLayer() || m_Icons.size() < size_t(kQuickSlotCount)) return;
    for (int i = 0; i < kQuickSlotCount; ++i) ShowSlot(i);
    RefreshStackCountLabels();
}

void BackPackUI::RefreshStackCountLabels() {
    for (int i = 0; i < kSlots && i < int(m_Labels.size()); ++i) {
        engine::Label* label = m_Labels[size_t(i)];
        if (!label) continue;
        label->setString("");
        const TClientItem* item = g_ItemArr[i];
        if (!item || !itemwindows::IsStack(*item)) continue;
        // The icon's size follows its current picture, so the label is placed again on each
        // refresh. A 46 by 46 icon puts it at (28, 9).
        const engine::Size s = m_Icons[size_t(i)]->getContentSize();
        label->setPosition(s.width / 2 + 5, s.height / 2 - 14);
        label->setString(itemwindows::StackCountText(*item));
    }
}

// ---------------------------------------------------------------- open and close

void BackPackUI::Open() {
    m_pSelectFrame->setVisible(false);
    UIManagerEx* ui = UIManagerEx::GetInstance();
    auto shown = [ui](UINAME id) {
        UIBase* w = ui->GetUI(id);
        return w && w->isVisible();
    };
    const engine::Size size = getContentSize();
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    // Centres the window vertically and cuts to a whole unit, so the picture does not sit on a
    // fraction.
    const float y = float(int(screen.height / 2 - size.height / 2));
    // The first match decides: with both the chat and a trade open, the bag goes to the chat
    // position.
    if (shown(UI_CHAT)) {
        setPosition(500, 55);
    } else if (shown(UI_SELL) || shown(UI_REPAIR)) {
        setPosition(400, 70);
    } else if (shown(UI_TRANSACTION) || shown(UI_TRANSACTION2)) {
        // The width comes from the first trade window even when the second is the one shown. A
        // width of 400 puts the bag at x = 440.
        UIBase* trade = ui->GetUI(UI_TRANSACTION);
        setPosition(float(int(trade ? trade->getContentSize().width : 0)) + 40, y);
    } else {
        setPosition(0, y);
    }
    setVisible(true);
    // Forgets the item of the last tip; ClickCallback stores its ItemId here.
    g_nitemidx = 0;
}

void BackPackUI::RefreshOpen() {
    setPosition(500, 100);
    m_pSelectFrame->setVisible(false);
    setVisible(true);
    g_nitemidx = 0;
    // The window manager is not involved here, so the bag refills itself, and it does so after
    // becoming visible because a hidden bag would redraw its quick slots alone.
    RefreshData();
}

void BackPackUI::Close() {
    g_nitemidx = 0;
    m_pSelectFrame->setVisible(false);
    setVisible(false);
    // This also happens when CloseAll reaches a bag that is already hidden.
    QuickSlot_PersistPreferences();
}

void BackPackUI::SaveShortcutConfigNow(int slot) { QuickSlot_SyncPreference(slot); }

// ---------------------------------------------------------------- touches

bool BackPackUI::TouchDown(engine::Touch* touch) {
    // While one node is pressed, further fingers are taken but have no effect.
    if (m_pPressed) return true;
    for (engine::Node* node : m_TouchNodes) {
        const bool icon = node->getTag() == kIconTag;
        // An icon is tested by its whole cell, so a small picture is still easy to hit. The
        // visibility test keeps an empty slot from being pressed.
        const bool hit = icon ? node->isVisible() && itemwindows::TouchOnShownNode(node->getParent(), touch)
                              : itemwindows::TouchOnShownNode(node, touch);
        if (!hit) continue;
        // The loop goes on after a hit, so a button pressed a moment ago gets its size back when a
        // later node replaces it.
        if (m_pPressed && m_pPressed->getTag() != kIconTag) m_pPressed->setScale(1.0f);
        m_pPressed = node;
        m_nPressedTouch = touch->getId();
        if (!icon) node->setScale(kPressedScale);
    }
    // False for a press on bare background lets the window manager start dragging the bag.
    return m_pPressed != nullptr;
}

void BackPackUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed || touch->getId() != m_nPressedTouch || m_pPressed->getTag() != kIconTag) return;
    itemwindows::FollowTouch(m_pPressed, this, touch);
    // Lifts the icon above the other windows while it is dragged; TouchUp sets it back to 0.
    m_pPressed->setGlobalZOrder(100);
    m_pSelectFrame->setVisible(false);
}

void BackPackUI::FloatPrompt(const std::string& gbk) {
    if (MainUILayer* hud = CurrentMainUILayer()) hud->SetPromptUp(249, 1, gbk);
}

void BackPackUI::ReturnIcon(engine::Node* icon, int z) {
    icon->setPosition(kIconHome);
    icon->setLocalZOrder(z);
}

void BackPackUI::EndPress() {
    if (m_pPressed) m_pPressed->setLocalZOrder(100);
    m_pPressed = nullptr;
    m_nPressedTouch = -1;
    RefreshStackCountLabels();
}

bool BackPackUI::TouchUp(engine::Touch* touch) {
    // Another finger's release is left for the windows further down.
    if (!m_pPressed || touch->getId() != m_nPressedTouch) return false;
    m_pPressed->setGlobalZOrder(0);
    const int tag = m_pPressed->getTag();
    const int64_t now = itemwindows::NowMs();
    switch (tag) {
    case kCloseTag:
        UIManagerEx::GetInstance()->Close(UI_BACKPACK);
        break;
    case kTidyTag:
        // The tidy button and the three command buttons share one time stamp, so using either kind
        // also delays the other. A refused press does not move the stamp.
        if (now - m_nLastButtonTime < kTidyIntervalMs) {
            FloatPrompt(CharsetConvert::u2a("您整理太快了"));
            break;
        }
        m_nLastButtonTime = now;
        if (UIBase* stall = UIManagerEx::GetInstance()->GetUI(UI_STALL); stall && stall->isVisible())
            FloatPrompt(CharsetConvert::u2a("请关闭摆摊界面再整理"));
        else
            SendClientMessage(81, 0, 0, 0, 0);
        break;
    case kGoldTag:
        // A dead character gets no prompt for dropping gold.
        if (g_MySelf && g_MySelf->Dead) break;
        PromptManager::GetInstance()->SetData(PROMPT_INPUT_CONFIRM, CharsetConvert::u2a("请输入要丢掉金币数量"),
                                              [this](int button) { DiscardGold(button); });
        PromptManager::GetInstance()->Show();
        break;
    case kRecycleTag:
    case kStorageTag:
    case kMemberTag: {
        // Too quick a press is dropped without a message, unlike the tidy button's.
        if (now - m_nLastButtonTime < kCommandIntervalMs) break;
        m_nLastButtonTime = now;
        const char* command = tag == kRecycleTag ? "@回收" : tag == kStorageTag ? "@仓库" : "@会员";
        SendSay(CharsetConvert::u2a(command));
        break;
    }
    case kIconTag:
        // ReleaseIcon and HandOver end the press themselves, so the common ending below is
        // skipped.
        return ReleaseIcon(touch);
    default:
        break;
    }
    if (tag != kIconTag && m_pPressed) m_pPressed->setScale(1.0f);
    EndPress();
    return true;
}

// Looks for the cell under the finger. The icon's own cell means a tap, another cell a swap or
// merge, and no cell at all a drop that HandOver settles. True tells the window manager that the
// bag used the release.
bool BackPackUI::ReleaseIcon(engine::Touch* touch) {
    engine::Node* pressed = m_pPressed;
    const int from = SlotOf(pressed);
    for (engine::Node* node : m_TouchNodes) {
        // Visibility is not asked for here, since the hidden icon of an empty slot marks a valid
        // place to drop an item.
        if (node->getTag() != kIconTag || !IsTouchInside(node->getParent(), touch)) continue;
        if (node == pressed) {
            if (m_bTapPending && m_pLastTapped == node) {
                // Clearing the flag makes the scheduled ClickCallback do nothing, so a double tap
                // shows no tip. DoubleClickItem needs m_pPressed, which is still set here.
                m_bTapPending = false;
                engine::log("doubleClickItem");
                DoubleClickItem();
                m_pSelectFrame->setVisible(false);
                // The release is finished after the loop: HandOver finds the bag itself under the
                // finger and does nothing, then the icon goes home and the press ends.
                continue;
            }
            auto* depot = dynamic_cast<DepotUI*>(UIManagerEx::GetInstance()->GetUI(UI_DEPOT));
            // In the depot's quick mode a single tap stores the item at once, without waiting for
            // a possible second tap.
            if (depot && depot->isVisible() && depot->IsQuickMode() && from >= 0 && g_ItemArr[from]) {
                depot->AddDepotItem(QuickSlot_Detach(from, true));
                ReturnIcon(node, node->getLocalZOrder());
                node->setVisible(false);
                m_pPressed = nullptr;
                m_nPressedTouch = -1;
                RefreshData();
                RefreshStackCountLabels();
                m_pSelectFrame->setVisible(false);
                return true;
            }
            itemwindows::PlaceSelectFrame(m_pSelectFrame.get(), node->getParent());
            m_pSelectFrame->setVisible(true);
            m_bTapPending = true;
            m_pLastTapped = node;
            // The tip has to wait, because at the first release it is not yet known whether a
            // second tap will follow.
            scheduleOnce([this, node](float dt) { ClickCallback(dt, node); }, kTapDelay, kTapKey);
            continue;
        }
        const int to = SlotOf(node);
        // Has to be read before the swap, after which this slot holds the other item.
        TClientItem* a = from >= 0 ? g_ItemArr[from] : nullptr;
        if (!QuickSlot_SwapBagIndices(from, to, true)) {
            // On a refused swap the icon goes home and the press is dropped without a redraw.
            ReturnIcon(pressed, 0);
            m_pPressed = nullptr;
            return false;
        }
        // After the swap the dragged item lies in `to` and the former occupant in `from`: dragging
        // slot 8 onto 12 leaves A in 12 and B in 8. B is null when the target was empty, and
        // CanMerge then answers false.
        TClientItem* b = g_ItemArr[from];
        if (CanMerge(a, b)) {
            // Name and id are copied so that A is not read once DelItemBag has been called.
            const std::string name = ItemName(*a);
            const int id = a->ItemId;
            BundleItem(id, b->ItemId);
            DelItemBag(name, id);
            QuickSlot_NotifyViewsIfTouched(from, to);
        }
        ReturnIcon(pressed, 0);
        m_pPressed = nullptr;
        RefreshData();
        RefreshStackCountLabels();
        return true;
    }
    // When HandOver answers false it has already returned the icon and ended the press.
    if (m_pPressed && !HandOver(from, touch)) return false;
    if (pressed) ReturnIcon(pressed, pressed->getLocalZOrder());
    EndPress();
    return true;
}

bool BackPackUI::HandOver(int slot, engine::Touch* touch) {
    // Settles a drop outside the bag's cells by the window under the finger. A window that takes
    // the item becomes the holder of the detached record.
    UIBase* target = UIManagerEx::GetInstance()->CheckUICollision(m_pPressed, touch, UI_BACKPACK);
    const int id = target ? target->getTag() : UINAME_NONE;
    switch (id) {
    case UI_CHARACTERINFO:
        // Dropping an item on the character window wears or uses it just as a double tap does.
        DoubleClickItem();
        break;
    case UI_SELL:
    case UI_REPAIR:
    case UI_EXCHANGE: {
        auto* merchant = dynamic_cast<SellUI*>(target);
        // The slot is checked before detaching, because detaching empties it and the receiver then
        // needs a real record.
        if (!merchant || slot < 0 || !g_ItemArr[slot]) break;
        TClientItem* item = QuickSlot_Detach(slot, true);
        if (id == UI_SELL) merchant->AddSellItem(item);
        else if (id == UI_REPAIR) merchant->AddRepairItem(item);
        else merchant->RemoveSellItem(item);
        // Nothing redraws the slots after a handover, so the icon of the emptied slot has to be
        // hidden here.
        m_pPressed->setVisible(false);
        break;
    }
    // The second trade window has no case of its own, so an item dropped there returns to its
    // slot.
    case UI_TRANSACTION: {
        auto* trade = dynamic_cast<TransactionUI*>(target);
        // Once the own side has confirmed, nothing more is offered; while an
        // offered item awaits its answer the next one stays in the bag.
        if (!trade || g_boDealEnd || g_DealDlgItem || slot < 0 || !g_ItemArr[slot]) break;
        trade->AddTradeItem(QuickSlot_Detach(slot, true));
        m_pPressed->setVisible(false);
        break;
    }
    case UI_DEPOT:
        if (auto* depot = dynamic_cast<DepotUI*>(target); depot && slot >= 0 && g_ItemArr[slot]) {
            depot->AddDepotItem(QuickSlot_Detach(slot, true));
            m_pPressed->setVisible(false);
        }
        break;
    case UI_STALL:
        if (auto* stall = dynamic_cast<StallUI*>(target);
            stall && slot >= 0 && g_ItemArr[slot] && !(g_MySelf && g_MySelf->StallOpen) && stall->ChackItemOk()) {
            stall->AddStallItem(QuickSlot_Detach(slot, true));
            m_pPressed->setVisible(false);
            break;
        }
        // A running or full stall takes nothing: the icon returns, the press
        // ends and nothing is redrawn. An item awaiting another answer keeps
        // its record.
        ReturnIcon(m_pPressed, m_pPressed->getLocalZOrder());
        m_pPressed = nullptr;
        m_nPressedTouch = -1;
        return false;
    case UINAME_NONE: {
        // One drop awaits its answer at a time: the detached item lives only
        // in the pending slot until the server answers.
        if (slot < 0 || !g_ItemArr[slot] || g_EatingItem) break;
        TClientItem* item = QuickSlot_Detach(slot, true);
        // While this is set, DoubleClickItem and further drops do nothing, so the record cannot be
        // overwritten by another item.
        g_EatingItem = item;
        SendDropItem(ItemName(*item), item->ItemId);
        m_pPressed->setVisible(false);
        break;
    }
    default:
        // Any other window, the bag included: the icon returns.
        break;
    }
    return true;
}

// Wears or uses the item of the pressed icon, so it has to run before the press is cleared.
void BackPackUI::DoubleClickItem() {
    // A use or a wear still awaiting its answer holds the only record of its
    // item: nothing else starts until it is answered.
    if (g_EatingItem || HasWaitingUseItem()) return;
    const int slot = SlotOf(m_pPressed);
    if (slot < 0 || !g_ItemArr[slot]) return;
    TClientItem* item = g_ItemArr[slot];
    int place = GetTakeOnPosition(item->s.Kind);
    // Chosen before the sides alternate below, which makes no difference: 5 and 6 share a sound,
    // and so do 7 and 8.
    if (const char* sound = WearSound(place); *sound) SoundManager::GetInstance()->MyPlaySound(sound, false);
    // Places 0 to 15 are worn; any other result means that the item is used instead.
    if (place < 0 || place > 15) {
        EatItem(slot);
        QuickSlot_NotifyViewsIfTouched(slot, -1);
    } else {
        if (place == 5 || place == 6) {
            // Bracelets alternate between the two sides whichever one was proposed: with the flag
            // false the first goes to 5, the next to 6 and the one after to 5 again. Rings do the
            // same with 7 and 8.
            place = m_bBraceletAlt ? 6 : 5;
            m_bBraceletAlt = !m_bBraceletAlt;
        } else if (place == 7 || place == 8) {
            place = m_bRingAlt ? 8 : 7;
            m_bRingAlt = !m_bRingAlt;
        }
        // The waiting item, the name and the id have to be taken while the record still exists;
        // `item` must not be read after the slot is cleared below.
        SetWaitingUseItem(place, *item);
        const std::string name = ItemName(*item);
        const int itemId = item->ItemId;
        if (slot < kQuickSlotCount) {
            QuickSlot_Clear(slot, true, true);
        } else {
            // The entry is nulled before the record is freed, so the array does not keep a
            // dangling pointer.
            g_ItemArr[slot] = nullptr;
            FreeItemRecord(item);
        }
        SendTakeOnItem(uint8_t(place), itemId, name);
    }
    RefreshData();
    RefreshStackCountLabels();
}

void BackPackUI::ClickCallback(float, engine::Node* icon) {
    // A double tap has already cleared the flag, and the late call then ends here.
    if (!m_bTapPending) return;
    m_bTapPending = false;
    engine::log("singleClickItem");
    const int slot = SlotOf(icon);
    // The slot is checked again because the item may have left the bag during the delay.
    if (slot < 0 || !g_ItemArr[slot]) return;
    g_panduduankuang = 2;
    g_nitemidx = g_ItemArr[slot]->ItemId;
    itemwindows::ShowItemTip(*g_ItemArr[slot], icon->getParent()->convertToWorldSpaceAR(icon->getPosition()), 0);
}

// Answers the prompt opened by the gold button. Buttons below PROMPT_BTN_CONFIRM cancel, and an
// input that parses to 0 sends nothing.
void BackPackUI::DiscardGold(int button) {
    if (button < PROMPT_BTN_CONFIRM) return;
    if (const int amount = itemwindows::ParseAmount(g_strCallBackInput)) SendDropGold(amount);
}
