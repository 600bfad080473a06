/*
 * Runs the stall window, whose one grid serves two modes: OwnStallMode shows the player's goods
 * from g_MyshopItem with the setup half, otherwise another player's goods from g_hamshopItem with
 * the buying half. An item to be sold waits in g_SellDlgItemSellWait, gets its price in CheckPrice
 * and becomes a grid entry in ChackMyshopItemOk; Check then packs the entries into the request
 * that starts the stall. Touches are noted in TouchDown and acted on in TouchUp. Widget names
 * carry cell indexes or item ids, which the handlers read back as numbers.
 */
#include "windows/items/StallUI.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/TextSplit.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "hud/MainUILayer.h"
#include "images/ImageLibs.h"
#include "messages/BodyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "scene/GameScene.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

// The currency for the next entry, 0 for gold and 1 for ingots. The two coin buttons set it
// together with their marks, and Open sets it back to ingots.
uint8_t PERMEMRMODE = 1;
// The last price CheckPrice accepted. It has to last until ChackMyshopItemOk puts it into the
// entry.
int32_t g_myshopmeney = 0;
std::string MYshopname;

namespace {

constexpr float kPressedScale = 0.85f;
constexpr uint16_t kTurnAction = 3010;
constexpr int kStallDirection = 5;
constexpr int kMergeFlag = 5;

void Floating(const char* utf8) { replywindows::FloatingLine(CharsetConvert::u2a(utf8)); }

void Modal(const char* utf8) { replywindows::OkPrompt(CharsetConvert::u2a(utf8)); }

// Reads a whole widget name as a number. Null, an empty name, trailing characters, a negative or a
// too large value all give -1: "12" is 12, "12a" is -1. Callers still have to check the upper
// bound of an index.
int NameNumber(const engine::Node* node) {
    if (!node || node->getName().empty()) return -1;
    char* end = nullptr;
    const long v = std::strtol(node->getName().c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > std::numeric_limits<int>::max()) return -1;
    return int(v);
}

// The result is GBK; the digits are plain ASCII and can be appended as they are.
std::string PriceTitle(const SmyshopItem& entry) {
    return CharsetConvert::u2a(entry.Currency == 1 ? "售价[元宝]: " : "售价[金币]: ") + std::to_string(entry.Price);
}

// The first `most` bytes of a GBK text, one byte less when the last one would
// be the first half of a two-byte character.
std::string CutGbk(const std::string& text, size_t most) {
    size_t i = 0;
    while (i < text.size()) {
        // A byte from 0x81 up takes the next byte with it. With two such pairs and a limit of 3, i
        // goes to 2, the next step would reach 4, and 2 bytes are kept.
        const size_t step = uint8_t(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
        if (i + step > most) break;
        i += step;
    }
    return text.substr(0, i);
}

} // namespace

engine::RefPtr<StallUI> StallUI::create() { return MakeInitialised<StallUI>(); }

// Fails when a named widget is missing, so the other methods use the widget pointers untested. The
// count labels are not part of that check, which is why the code that fills them tests for null.
bool StallUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Stall.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!m_pBackground) {
        engine::log("Stall.csb: backGround missing");
        return false;
    }
    m_pNodeMai = m_pBackground->getChildByName("NodeMai");
    m_pNodeSai = m_pBackground->getChildByName("NodeSai");
    m_pNodeZb = m_pBackground->getChildByName("NodeZb");
    if (!m_pNodeMai || !m_pNodeSai || !m_pNodeZb) {
        engine::log("Stall.csb: NodeMai, NodeSai or NodeZb missing");
        return false;
    }
    // A missing widget comes back as null and is caught by the joint check further down.
    auto tagged = [](engine::Node* parent, const char* name, int tag) -> engine::Node* {
        engine::Node* n = parent->getChildByName(name);
        if (n) n->setTag(tag);
        return n;
    };
    m_pClose = tagged(m_pBackground, "CloseBtn", kCloseTag);
    ShopTitleText = m_pNodeMai->getChildByNameAs<engine::ui::Text>("ShopText");
    BuyPriceText = m_pNodeMai->getChildByNameAs<engine::ui::Text>("huobi_j");
    engine::Node* buyBg = m_pNodeMai->getChildByName("PriceBg");
    BuyIcon = buyBg ? buyBg->getChildByNameAs<engine::Sprite>("iocn") : nullptr;
    m_pBuyBtn = tagged(m_pNodeMai, "BuyBtn", kBuyTag);
    StallNameField = m_pNodeSai->getChildByNameAs<engine::ui::TextField>("TextField");
    PriceField = m_pNodeSai->getChildByNameAs<engine::ui::TextField>("TextFieldHB");
    m_pStart = tagged(m_pNodeSai, "PeachBtn", kStartTag);
    m_pCancel = tagged(m_pNodeSai, "CancelBtn", kCancelTag);
    m_pGold = tagged(m_pNodeSai, "Gold", kGoldTag);
    m_pIngot = tagged(m_pNodeSai, "Ingot", kIngotTag);
    m_pOk = tagged(m_pNodeSai, "okBtn", kPriceTag);
    m_pTakeOff = tagged(m_pNodeSai, "onBtn", kTakeOffTag);
    engine::Node* waitBg = m_pNodeSai->getChildByName("PriceBg");
    WaitingIcon = waitBg ? waitBg->getChildByNameAs<engine::Sprite>("iocn") : nullptr;
    SelectMark = m_pNodeZb->getChildByName("Select");
    if (!m_pClose || !ShopTitleText || !BuyPriceText || !BuyIcon || !m_pBuyBtn || !StallNameField || !PriceField ||
        !m_pStart || !m_pCancel || !m_pGold || !m_pIngot || !m_pOk || !m_pTakeOff || !WaitingIcon || !SelectMark ||
        !m_pGold->getChildByName("Select") || !m_pIngot->getChildByName("Select")) {
        engine::log("Stall.csb: a named widget is missing");
        return false;
    }
    BuyIcon->setTag(kBuyIconTag);
    WaitingIcon->setTag(kWaitingTag);
    StallNameField->setCursorEnabled(true);
    PriceField->setCursorEnabled(true);
    BuyCountLabel = CreateCountLabel(BuyIcon);
    WaitingCountLabel = CreateCountLabel(WaitingIcon);
    BuyIcon->setVisible(false);
    WaitingIcon->setVisible(false);
    for (int i = 0; i < kCells; ++i) {
        auto* cell = m_pNodeZb->getChildByNameAs<engine::Sprite>("icon_" + std::to_string(i));
        if (!cell) {
            engine::log("Stall.csb: icon_%d missing", i);
            return false;
        }
        cell->setTag(kCellTag);
        // The layout name icon_3 becomes plain 3, which NameNumber turns back into the cell's
        // index. After this a cell can no longer be found by its layout name.
        cell->setName(std::to_string(i));
        cell->setVisible(false);
        Cells[size_t(i)] = cell;
        CountLabels[size_t(i)] = CreateCountLabel(cell);
    }
    // The order counts twice: TouchDown lets the last node hit win, so cells beat the widgets
    // before them, and GetNode returns the first node with a tag, so kCellTag gives cell 0.
    TouchNodes = {m_pClose, BuyIcon, m_pBuyBtn, m_pGold, m_pIngot, m_pCancel, m_pStart, m_pOk, m_pTakeOff, WaitingIcon};
    for (engine::Sprite* cell : Cells) TouchNodes.push_back(cell);
    SelectMark->setVisible(false);
    for (engine::Node* half : {m_pNodeMai, m_pNodeSai, m_pNodeZb}) half->setPosition(0, 0);
    m_pNodeMai->setVisible(false);
    m_pNodeSai->setVisible(false);
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* StallUI::GetNode(int tag) const {
    for (engine::Node* n : TouchNodes) {
        if (n->getTag() == tag) return n;
    }
    return nullptr;
}

engine::Sprite* StallUI::GetCell(int i) const { return i >= 0 && i < kCells ? Cells[size_t(i)] : nullptr; }
engine::Label* StallUI::GetCountLabel(int i) const { return i >= 0 && i < kCells ? CountLabels[size_t(i)] : nullptr; }

// The label is placed once, from the size the sprite has at that moment. For a sprite of 60 by 60
// it goes to (35, 16).
engine::Label* StallUI::CreateCountLabel(engine::Sprite* sprite) {
    engine::Label* label = sprite ? itemwindows::AddCountLabel(sprite) : nullptr;
    if (!label) return nullptr;
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
    const engine::Size s = sprite->getContentSize();
    label->setPosition(s.width / 2 + 5, s.height / 2 - 14);
    return label;
}

// On false the sprite keeps its earlier picture, so callers use the result to decide whether to
// show it.
bool StallUI::SetItemIcon(engine::Sprite* sprite, uint16_t icon) {
    if (!sprite) return false;
    engine::RefPtr<engine::SpriteFrame> frame = itemwindows::LibraryFrame(g_WBagItemImages, icon);
    if (!frame) return false;
    sprite->setSpriteFrame(frame.get());
    return true;
}

void StallUI::SetStackLabel(engine::Label* label, const TClientItem* item) {
    if (!label || !item) return;
    const bool stack = itemwindows::IsStack(*item) && item->s.Flag20 == kMergeFlag;
    // An item that is no stack gets an empty text, which also wipes the count left by the item
    // shown before it.
    const std::string text = stack ? itemwindows::StackCountText(*item) : std::string();
    if (label->getString() != text) label->setString(text);
    label->setVisible(true);
}

// The state is read from the player's actor and nothing here sets it, so sending a start or exit
// request does not by itself change the answer.
bool StallUI::Running() const { return g_MySelf && g_MySelf->StallOpen != 0; }

void StallUI::RefreshBag() {
    if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
}

// True means that no item waits any more, which includes the case where none did. The pointer is
// cleared only after the bag took the item. The waiting icon is left to the caller.
bool StallUI::ReturnWaitingItem() {
    TClientItem* item = g_SellDlgItemSellWait;
    if (!item) return true;
    if (!AddItemBag(item)) {
        engine::log("stall: the bag is full, the waiting item stays");
        return false;
    }
    g_SellDlgItemSellWait = nullptr;
    RefreshBag();
    return true;
}

// ---------------------------------------------------------------- grid

void StallUI::RefreshItemGrid() {
    m_pNodeMai->setVisible(!OwnStallMode);
    m_pNodeSai->setVisible(OwnStallMode);
    if (!OwnStallMode) {
        if (GameScene* scene = SceneManager::GetInstance()->getGameLayer()) {
            // Without a seller id, or with the seller not in the scene, the title keeps its last
            // text.
            if (TActor* seller = HamshopHamid == kNoHamshop ? nullptr : scene->FindActor(int(HamshopHamid))) {
                const std::string title = CharsetConvert::a2u((std::string("[").append(BareCharacterName(seller->Name)) + CharsetConvert::u2a("]的摊位")).c_str());
                if (ShopTitleText->getString() != title) ShopTitleText->setString(title);
            }
        }
    }
    // Both lists are indexed by cell, and a null entry is an empty cell.
    SmyshopItem* const* entries = OwnStallMode ? g_MyshopItem : g_hamshopItem;
    for (int i = 0; i < kCells; ++i) {
        engine::Sprite* cell = Cells[size_t(i)];
        engine::Label* label = CountLabels[size_t(i)];
        const SmyshopItem* entry = entries[i];
        if (!entry) {
            cell->setVisible(false);
            if (label) label->setString("");
            // Forgetting the number makes the next entry in this cell load its picture again, even
            // if it has the same icon.
            CellIcons[size_t(i)] = -1;
            continue;
        }
        // The grid is redrawn on every HUD tick: a picture already shown is kept.
        const int icon = entry->Item.s.IconIndex;
        // SetItemIcon runs only when the number differs from the one shown. A failed load is
        // stored as -1, so the next redraw tries again.
        const bool shown = CellIcons[size_t(i)] == icon || SetItemIcon(cell, uint16_t(icon));
        CellIcons[size_t(i)] = shown ? icon : -1;
        // The player's own entry stays visible without a picture, because Counts ignores hidden
        // nodes and the entry could not be clicked to take it off. Another player's entry is
        // hidden until its picture loads.
        cell->setVisible(OwnStallMode || shown);
        SetStackLabel(label, &entry->Item);
    }
}

// Drops the selection and then redraws. The regular redraw goes through Updata, which leaves the
// clicked cell and the shown price alone.
void StallUI::RefreshData() {
    ClickedCell = nullptr;
    BuyPriceText->setString("");
    BuyIcon->setVisible(false);
    RefreshItemGrid();
}

void StallUI::Updata() {
    if (isVisible()) RefreshItemGrid();
}

// True while at least one entry of the own stall is free.
bool StallUI::ChackItemOk() const {
    for (int i = 0; i < kStallSlots; ++i) {
        if (!g_MyshopItem[i]) return true;
    }
    return false;
}

// Takes over the item. Only one can wait at a time, so the earlier one goes back first; a null
// item does just that and nothing more.
void StallUI::AddStallItem(TClientItem* item) {
    if (g_SellDlgItemSellWait) {
        // The bag gave a slot up for the new item, so the old one finds room.
        if (!ReturnWaitingItem()) {
            AddItemBagOrFree(item);
            return;
        }
        WaitingIcon->setVisible(false);
    }
    if (!item) return;
    // Stored before the picture is tried, so an item without a picture still waits and can be
    // priced.
    g_SellDlgItemSellWait = item;
    if (!SetItemIcon(WaitingIcon, item->s.IconIndex)) return;
    WaitingIcon->setVisible(true);
    // This name is the item's id, not a cell index, and TouchUp shows the tip only when it is
    // above zero.
    WaitingIcon->setName(std::to_string(item->ItemId));
    SetStackLabel(WaitingCountLabel, item);
}

void StallUI::ChackMyshopItemOk() {
    TClientItem* item = g_SellDlgItemSellWait;
    if (!item) return;
    // The entry gets the price CheckPrice stored and the current currency mode. When there is no
    // free entry the item goes on waiting and nothing is freed.
    if (!AddMyshopitem(item, g_myshopmeney, PERMEMRMODE)) {
        engine::log("stall: no free entry for the accepted item, it stays waiting");
        return;
    }
    Floating("商品上架成功");
    g_SellDlgItemSellWait = nullptr;
    // The entry holds its item by value, so the separate waiting record is no longer needed. The
    // global is cleared first and never points to a freed record.
    FreeItemRecord(item);
    WaitingIcon->setVisible(false);
}

void StallUI::CleanText() {
    BuyPriceText->setString("");
    BuyIcon->setVisible(false);
    SelectMark->setVisible(false);
}

// Unlike CleanText, this leaves the selection mark on the grid.
void StallUI::ClearItemPrice() {
    BuyPriceText->setString("");
    BuyIcon->setVisible(false);
}

void StallUI::opmyshopok() {
    // An empty field keeps the earlier name. The text is stored as the field gives it, in UTF-8,
    // while Check converts to GBK for the request.
    if (!StallNameField->getString().empty()) MYshopname = StallNameField->getString();
}

// ---------------------------------------------------------------- open and close

void StallUI::Open() {
    // Opening always selects the own stall, so code that shows another player's goods has to clear
    // this flag after Open.
    OwnStallMode = true;
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = getContentSize();
    // The casts drop the fraction: a width of 1137 with a window of 500 gives 318.5 and places it
    // at 318.
    setPosition(float(int(screen.width / 2 - size.width / 2)), float(int(screen.height / 2 - size.height / 2)));
    setVisible(true);
    // An item still waiting from an earlier visit goes back to the bag. If the bag is full the
    // pointer stays set, though the icon below is hidden either way.
    if (g_SellDlgItemSellWait && AddItemBag(g_SellDlgItemSellWait)) {
        Floating("未定价的商品已退回背包");
        g_SellDlgItemSellWait = nullptr;
        RefreshBag();
    }
    WaitingIcon->setVisible(false);
    m_pGold->getChildByName("Select")->setVisible(false);
    m_pIngot->getChildByName("Select")->setVisible(true);
    // Has to agree with the two marks set just above, since the marks are only a picture of this
    // value.
    PERMEMRMODE = 1;
    PriceField->setString("");
    BuyPriceText->setString("");
    BuyIcon->setVisible(false);
}

// Moves no items. The close button returns them in TouchUp before it asks the manager to close the
// window, so a direct call leaves the waiting item and the entries where they are.
void StallUI::Close() {
    BuyPriceText->setString("");
    BuyIcon->setVisible(false);
    SelectMark->setVisible(false);
    HamshopHamid = kNoHamshop;
    if (PressedNode) PressedNode->setScale(1.0f);
    PressedNode = nullptr;
    PressedTouchId = -1;
    setVisible(false);
}

// ---------------------------------------------------------------- touches

bool StallUI::Counts(const engine::Node* node, const engine::Touch* touch) const {
    const engine::Node* parent = node->getParent();
    // The parent is tested too: RefreshItemGrid hides a whole half, and the buttons on it keep
    // their own visible flag.
    return (!parent || parent->isVisible()) && node->isVisible() && IsTouchInside(node, touch);
}

bool StallUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* node : TouchNodes) {
        if (!Counts(node, touch)) continue;
        PressedNode = node;
        PressedTouchId = touch->getId();
        // Cells are not shrunk, which lets TouchUp skip the scale reset after a click on one.
        if (node->getTag() != kCellTag) node->setScale(kPressedScale);
    }
    return PressedNode != nullptr;
}

void StallUI::TouchMove(engine::Touch*) {}

void StallUI::EndTouch() {
    if (PressedNode) PressedNode->setScale(1.0f);
    PressedNode = nullptr;
    PressedTouchId = -1;
}

void StallUI::ShowTip(const TClientItem& item, const std::string& title, engine::Vec2 world) {
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowData(&item, 0, item.s, title, false);
    tips->Show(world, 0);
}

bool StallUI::TouchUp(engine::Touch* touch) {
    // Only the finger that pressed can finish the touch; the release of a second finger is
    // ignored.
    if (!PressedNode || touch->getId() != PressedTouchId) return false;
    engine::Node* node = PressedNode;
    switch (node->getTag()) {
    case kCloseTag:
        // Goods go back to the bag only when the stall was never started. While it runs they stay
        // on sale and the window just closes.
        if (OwnStallMode && !Running()) {
            if (ReturnWaitingItem()) WaitingIcon->setVisible(false);
            AddshopItemBag();
            RefreshBag();
        }
        CleanText();
        EndTouch();
        UIManagerEx::GetInstance()->Close(UI_STALL);
        return true;
    case kCellTag:
        // A cell needs the release inside it as well. A finger that slid off ends the touch
        // without a click.
        if (Counts(node, touch)) {
            ClickItem(node);
            PressedNode = nullptr;
            PressedTouchId = -1;
            return true;
        }
        break;
    case kBuyTag: Buy(); break;
    case kStartTag:
        if (Running()) {
            Floating("你已经在摆摊了");
            break;
        }
        // The turn is asked for before the start request, and only when the player does not
        // already face the stall direction.
        if (g_MySelf && g_MySelf->Dir != kStallDirection)
            g_MySelf->SendMsg(kTurnAction, g_MySelf->CellX, g_MySelf->CellY, kStallDirection, 0, 0, 0, "", 0);
        Check();
        break;
    case kCancelTag:
        if (OwnStallMode) CloseStall();
        break;
    case kGoldTag:
        m_pIngot->getChildByName("Select")->setVisible(false);
        m_pGold->getChildByName("Select")->setVisible(true);
        PERMEMRMODE = 0;
        break;
    case kIngotTag:
        m_pGold->getChildByName("Select")->setVisible(false);
        m_pIngot->getChildByName("Select")->setVisible(true);
        PERMEMRMODE = 1;
        break;
    case kPriceTag: CheckPrice(); break;
    case kTakeOffTag: TakeOff(); break;
    case kWaitingTag:
        if (NameNumber(WaitingIcon) > 0 && g_SellDlgItemSellWait)
            ShowTip(*g_SellDlgItemSellWait, "", WaitingIcon->getParent()->convertToWorldSpace(WaitingIcon->getPosition()));
        break;
    case kBuyIconTag: {
        // ClickItem stored the cell index in the icon's name. The entry is tested again because
        // the list may have lost it since then.
        const int index = NameNumber(BuyIcon);
        if (index >= 0 && index < kCells && g_hamshopItem[index]) {
            const SmyshopItem entry = *g_hamshopItem[index];
            ShowTip(entry.Item, PriceTitle(entry), BuyIcon->getParent()->convertToWorldSpace(BuyIcon->getPosition()));
        }
        break;
    }
    default: break;
    }
    EndTouch();
    return true;
}

void StallUI::Buy() {
    if (!ClickedCell) return;
    const int index = NameNumber(ClickedCell);
    // The entry is looked up at the moment of buying. A cell emptied since the click gives the
    // message and clears the selection, and no request is sent.
    if (index >= 0 && index < kCells && g_hamshopItem[index]) {
        SendHamshopbuy(g_hamshopItem[index]->Item.ItemId, int32_t(HamshopHamid), 0);
        Floating("购买请求已发送");
        return;
    }
    Floating("商品已不存在，请重新选择");
    RefreshData();
}

void StallUI::CloseStall() {
    if (!Running()) {
        Floating("你还没开始摆摊");
        return;
    }
    // The goods are taken back right after the request goes out, without waiting for an answer.
    SendExitMyShop(0);
    Floating("已收摊，商品退回背包");
    if (ReturnWaitingItem()) WaitingIcon->setVisible(false);
    AddshopItemBag();
    RefreshBag();
}

void StallUI::CheckPrice() {
    const std::string text = PriceField->getString();
    // An empty text passes this loop, leaves the price at 0 and ends in the prompt to enter one.
    for (char c : text) {
        if (c < '0' || c > '9') {
            Modal("[摆摊]商品价格仅可以使用数字！");
            return;
        }
    }
    // Read in 64 bits: a long run of digits is a price too large, never a
    // wrapped one.
    int64_t price = 0;
    for (char c : text) {
        price = price * 10 + (c - '0');
        // Stopping at the first value over the limit keeps the sum small: at most 2147483647 * 10
        // + 9, which fits easily in 64 bits. 2147483647 itself is accepted, 2147483648 is not.
        if (price > std::numeric_limits<int32_t>::max()) break;
    }
    if (price <= 0) {
        g_myshopmeney = 0;
        Modal("[摆摊]请输入商品价格");
        return;
    }
    // The price is per piece: what a stack comes to is the server's sum.
    if (price > std::numeric_limits<int32_t>::max()) {
        Modal("[摆摊]商品价格超出货币上限，请降低价格");
        return;
    }
    g_myshopmeney = int32_t(price);
    TClientItem* item = g_SellDlgItemSellWait;
    // With no item waiting, the price is stored and the field keeps its text.
    if (!item) return;
    // The item remains in g_SellDlgItemSellWait after this, and ChackMyshopItemOk turns it into an
    // entry. Until then only its icon is hidden.
    SendChackmyshopon(ItemName(*item), item->ItemId);
    WaitingIcon->setVisible(false);
    PriceField->setString("");
}

// A waiting item is taken off first; the clicked cell counts only when nothing waits. A running
// stall refuses both.
void StallUI::TakeOff() {
    if (Running()) {
        Floating("摆摊中不能单独下架，请先收摊");
        return;
    }
    if (g_SellDlgItemSellWait) {
        if (!ReturnWaitingItem()) return;
        WaitingIcon->setVisible(false);
        Floating("商品已下架，退回背包");
        return;
    }
    const int index = NameNumber(ClickedCell);
    if (!ClickedCell || index < 0 || index >= kCells || !g_MyshopItem[index]) return;
    // The bag takes a separate record, while the entry holds its item by value and is deleted
    // below, so a copy has to be made first.
    auto* copy = new TClientItem(g_MyshopItem[index]->Item);
    // A full bag keeps the entry on the stall rather than losing it.
    if (!AddItemBag(copy)) {
        delete copy;
        Floating("背包已满,无法携带更多物品！");
        return;
    }
    WaitingIcon->setVisible(false);
    delete g_MyshopItem[index];
    g_MyshopItem[index] = nullptr;
    RefreshBag();
    Floating("商品已下架，退回背包");
}

void StallUI::ClickItem(engine::Ref* ref) {
    auto* cell = dynamic_cast<engine::Node*>(ref);
    if (!cell) return;
    ClickedCell = cell;
    const int index = NameNumber(cell);
    if (index < 0 || index >= kCells) return;
    const SmyshopItem* source = OwnStallMode ? g_MyshopItem[index] : g_hamshopItem[index];
    if (!source) return;
    // Copied so that the steps below, which change the bag and the waiting item, work with fixed
    // values.
    const SmyshopItem entry = *source;
    ShowTip(entry.Item, PriceTitle(entry), cell->getParent()->convertToWorldSpace(cell->getPosition()) + engine::Vec2(33, 33));
    SelectMark->setPosition(cell->getPosition());
    SelectMark->setVisible(true);
    if (OwnStallMode) {
        if (!Running()) {
            ReturnWaitingItem();
            WaitingIcon->setVisible(false);
            // Shows the clicked entry in the waiting icon as a preview, with no item really
            // waiting. If the bag refused the real waiting item, the preview is skipped so that
            // the icon does not stand for another item.
            if (!g_SellDlgItemSellWait && SetItemIcon(WaitingIcon, entry.Item.s.IconIndex)) {
                WaitingIcon->setName(std::to_string(entry.Item.ItemId));
                WaitingIcon->setVisible(true);
                SetStackLabel(WaitingCountLabel, &entry.Item);
            }
        }
        RefreshBag();
        return;
    }
    // The line is put together in GBK and converted as a whole, because the widget takes UTF-8.
    BuyPriceText->setString(CharsetConvert::a2u(
        (CharsetConvert::u2a(entry.Currency == 1 ? "元宝: " : "金币: ") + std::to_string(entry.Price)).c_str()));
    if (SetItemIcon(BuyIcon, entry.Item.s.IconIndex)) {
        // The index stored here is what a touch on the icon uses to find the entry for its tip.
        BuyIcon->setName(std::to_string(index));
        BuyIcon->setVisible(true);
        SetStackLabel(BuyCountLabel, &entry.Item);
    }
}

void StallUI::Check() {
    if (Running()) return;
    // Only a notice: the start goes on with the priced entries, and the waiting item is left out.
    if (g_SellDlgItemSellWait) Floating("有未定价的商品，未加入摊位");
    std::string name = CharsetConvert::u2a(StallNameField->getString().c_str());
    if (name.empty()) name = std::string("[").append(g_MySelf ? g_MySelf->Name : std::string()) + CharsetConvert::u2a("]的摊位");
    // Limits the copy into the record's title below and the one-byte length stored beside it. The
    // cut comes after the conversion because the limit counts GBK bytes.
    if (name.size() > kMaxNameBytes) {
        name = CutGbk(name, kMaxNameBytes);
        Floating("摊位名过长，已截断");
    }
    TSendSell record;
    record.TitleLen = uint8_t(name.size());
    std::memcpy(record.Title, name.data(), name.size());
    int count = 0;
    // Closes the gaps: entries in slots 0, 2 and 5 become records 0, 1 and 2 with a count of 3.
    // The count goes out with the record, as the slots themselves are not sent.
    for (int i = 0; i < kStallSlots; ++i) {
        const SmyshopItem* entry = g_MyshopItem[i];
        if (!entry) continue;
        record.Items[count].ItemId = entry->Item.ItemId;
        record.Items[count].Price = entry->Price;
        record.Items[count].Currency = entry->Currency;
        ++count;
    }
    if (count == 0) {
        Modal("摆摊不能没有物品");
        return;
    }
    SendAdmyshop(record, count, MYshopimg);
    Floating("已开始摆摊");
    PriceField->setString("");
}
