/*
 * Runs the consignment window, where a player browses sellers, buys from a shelf, and puts up or
 * takes down own items. Touches are routed by TouchDown, TouchMove and TouchUp to a button or to
 * one of three lists, and the taps send requests. Replies come back through RefreshDataXE,
 * Successful and ShopData, which rebuild or trim the lists from g_ShowItem and g_ItemArr. Widget
 * tags choose the action and widget names carry item ids, so both must be kept in step with the
 * handlers. SellerName decides whose shelf is shown and whether its rows offer buying or taking
 * down. init must succeed before anything else is called, since the other methods use the widgets
 * unchecked.
 */
#include "windows/items/JishoullUI.h"

#include <cmath>
#include <vector>
#include <cstdlib>
#include <limits>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/TextSplit.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "images/ImageLibs.h"
#include "messages/ReplyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"
#include "windows/social/ChatUI.h"

namespace {

constexpr float kPressedScale = 0.9f;
// Least time between two requests sent by Open; the tab buttons are not held back by it.
constexpr int64_t kOpenRequestSpacingMs = 1000;
// Finger travel handed to MovedPastSlack; until it is passed, a press on a list still counts as a
// tap.
constexpr float kMoveSlack = 2;
constexpr int kMergeFlag = 5;
// Lowest item id the replies are matched against. RefreshDataXE relies on it to tell an item id
// from the list kinds 1 and 2, which share one parameter.
constexpr int kFirstItemId = 10001;
// Where hidden panels are parked. InList compares boxes without asking for visibility, so a panel
// has to leave the window area as well as be hidden.
const engine::Vec2 kAway{2000, 2000};
const engine::Vec2 kSaleFramePlace{179, 65}, kBagListPlace{422, 350}, kSalePanelPlace{303, 212},
    kShelfPlace{178, 381}, kDialogPlace{428, 226};
const engine::Color4B kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255}, kYellow{255, 255, 0, 255},
    kBlack{0, 0, 0, 255};

void Modal(const char* utf8) { replywindows::OkPrompt(CharsetConvert::u2a(utf8)); }

// Item widgets carry their item id as their node name; this reads it back, with 0 for a null node.
int NameNumber(const engine::Node* node) {
    if (!node) return 0;
    return LeadingInt(node->getName());
}

std::string OwnName() { return g_MySelf ? g_MySelf->Name : std::string(); }

// A null row or a child missing from the layout is passed over silently, so one absent field does
// not stop a row from being built.
void SetText(engine::Node* row, const char* name, const std::string& utf8) {
    if (auto* t = row ? row->getChildByNameAs<engine::ui::Text>(name) : nullptr) t->setString(utf8);
}

// The price label of a consignment entry (GBK): empty for an unknown currency.
std::string PriceText(const SmyshopItem& entry) {
    // Indexed by the currency number, in the same order as the check boxes and money texts.
    // Currency 1 with price 500 gives "元宝：500", converted to GBK.
    static const char* const kLabels[] = {"金币：", "元宝：", "灵符："};
    if (entry.Currency > 2) return std::string();
    return CharsetConvert::u2a(kLabels[entry.Currency]) + std::to_string(entry.Price);
}

} // namespace

// Counts the occupied entries of g_ShowItem. TapBagGrid compares the result with kShelfSize before
// it lets another item be chosen.
int Xiaoliang() {
    int n = 0;
    for (const SmyshopItem* e : g_ShowItem) n += e != nullptr;
    return n;
}

// Counts the bag slots in use, not the capacity; TapShelf refuses to buy or take down once it
// reaches kBagSlots.
int MaxBak() {
    int n = 0;
    for (const TClientItem* item : g_ItemArr) n += item != nullptr;
    return n;
}

// Copies the item into a new record in the first free slot of g_ShowItem, so the caller keeps its
// own item. Returns false for a null item or when no slot is free. The record lives until its slot
// is deleted and nulled, as RefreshDataXE does for a removed id.
bool Addshopitem(TClientItem* item, int price, int currency) {
    if (!item) return false;
    for (SmyshopItem*& entry : g_ShowItem) {
        if (entry) continue;
        entry = new SmyshopItem();
        entry->Item = *item;
        entry->Price = price;
        entry->Currency = uint8_t(currency);
        return true;
    }
    return false;
}

engine::RefPtr<JishoullUI> JishoullUI::createNode() { return MakeInitialised<JishoullUI>(); }

// Loads the layout, binds its widgets by name and gives the touchable ones the tags that
// PressButton switches on. A missing or wrongly typed required widget makes it return false, which
// is what lets the rest of the class skip null checks.
bool JishoullUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Jishouall.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("backGround") : nullptr;
    if (!m_pBackground) {
        engine::log("Jishouall.csb: backGround missing");
        return false;
    }
    engine::Node* bg = m_pBackground;
    // Finds a child and tags it; tag 0 leaves the layout's own tag. A null parent gives null, so a
    // missing panel surfaces in the completeness check below instead of crashing here.
    auto tagged = [](engine::Node* parent, const char* name, int tag) -> engine::Node* {
        engine::Node* n = parent ? parent->getChildByName(name) : nullptr;
        if (n && tag) n->setTag(tag);
        return n;
    };
    m_pShelfTemplate = bg->getChildByNameAs<engine::ui::Widget>("NodeImage");
    m_pSellerTemplate = bg->getChildByNameAs<engine::ui::Widget>("PriceBg");
    m_pToggle = tagged(bg, "quanshang", kToggleTag);
    SellToggleText = m_pToggle ? m_pToggle->getChildByNameAs<engine::ui::Text>("Text") : nullptr;
    m_pSaleFrame = bg->getChildByName("wodebg");
    m_pMarker = tagged(m_pSaleFrame, "sell", kMarkerTag);
    ShelfCountText = m_pSaleFrame ? m_pSaleFrame->getChildByNameAs<engine::ui::Text>("jishoujia") : nullptr;
    m_pBagList = dynamic_cast<engine::ui::ListView*>(tagged(bg, "ListView3", kBagListTag));
    m_pSalePanel = bg->getChildByName("Shopshang");
    engine::Node* sale = m_pSalePanel;
    SaleNameText = dynamic_cast<engine::ui::Text*>(tagged(sale, "name", kSaleNameTag));
    SaleIcon = dynamic_cast<engine::Sprite*>(tagged(sale, "icon", kSaleIconTag));
    engine::Node* minus = tagged(sale, "no", kMinusTag);
    engine::Node* plus = tagged(sale, "ye", kPlusTag);
    const char* checks[3] = {"chek1", "chek2", "chek3"};
    for (int i = 0; i < 3; ++i) {
        // Check box i stands for currency i: PressButton gets the currency back as the tag minus
        // kGoldTag, so the three tags must stay consecutive.
        m_pChecks[i] = tagged(sale, checks[i], kGoldTag + i);
        m_pTicks[i] = m_pChecks[i] ? m_pChecks[i]->getChildByName("icon") : nullptr;
    }
    engine::Node* saleCancel = tagged(sale, "NoBtn", kSaleCancelTag);
    engine::Node* saleOk = tagged(sale, "OkBtn", kSaleOkTag);
    engine::Node* saleClose = tagged(sale, "guanbi", kSaleCloseTag);
    m_pCount = sale ? sale->getChildByNameAs<engine::ui::TextField>("TextField1") : nullptr;
    m_pPrice = sale ? sale->getChildByNameAs<engine::ui::TextField>("TextField2") : nullptr;
    m_pSellers = dynamic_cast<engine::ui::ListView*>(tagged(bg, "ListView_1", kSellerListTag));
    m_pShelf = dynamic_cast<engine::ui::ListView*>(tagged(bg, "ListView_2", kShelfListTag));
    engine::Node* sellersTab = tagged(bg, "jinbiback", kSellersTabTag);
    engine::Node* saleTab = tagged(bg, "lingfuback", kSaleTabTag);
    engine::Node* ownTab = tagged(bg, "wodeback", kOwnTabTag);
    engine::Node* close = tagged(bg, "CloseBtn", kCloseTag);
    m_pDialog = bg->getChildByName("ShopInfoDlg");
    BuyDialogText = m_pDialog ? m_pDialog->getChildByNameAs<engine::ui::Text>("ShopText") : nullptr;
    engine::Node* dialogOk = tagged(m_pDialog, "OkBtn", kDialogOkTag);
    engine::Node* dialogCancel = tagged(m_pDialog, "Shop", kDialogCancelTag);
    const char* money[3] = {"Text_jinbi", "Text_yuanbao", "Text_lingfu"};
    for (int i = 0; i < 3; ++i) m_pMoney[i] = bg->getChildByNameAs<engine::ui::Text>(money[i]);

    // The order matters, because TouchDown walks this list and stops at the first button hit. The
    // bag list and the two text fields are not in it, so GetNode cannot find them.
    const std::vector<engine::Node*> nodes = {m_pToggle, SaleNameText, SaleIcon,  minus,      plus,
                                              m_pChecks[0], m_pChecks[1], m_pChecks[2], saleCancel, saleOk,
                                              saleClose, m_pMarker, m_pSellers, m_pShelf, sellersTab,
                                              saleTab, ownTab, close, dialogOk, dialogCancel};
    // The widgets that are not in the touch list are checked here by themselves, the others in the
    // loops after it.
    bool complete = m_pShelfTemplate && m_pSellerTemplate && SellToggleText && m_pSaleFrame && ShelfCountText &&
                    m_pBagList && m_pSalePanel && m_pCount && m_pPrice && m_pDialog && BuyDialogText;
    for (engine::Node* n : nodes) complete = complete && n;
    for (int i = 0; i < 3; ++i) complete = complete && m_pTicks[i] && m_pMoney[i];
    if (!complete) {
        engine::log("Jishouall.csb: a named widget is missing");
        return false;
    }
    // The two row templates and the marker are never shown themselves: rows and grid markers are
    // clones, made visible after cloning. The toggle and both panels wait for the action that
    // shows them.
    for (engine::Node* n : {static_cast<engine::Node*>(m_pShelfTemplate), static_cast<engine::Node*>(m_pSellerTemplate),
                            m_pToggle, m_pSalePanel, m_pDialog, m_pMarker})
        n->setVisible(false);
    for (engine::ui::ListView* list : {m_pBagList, m_pSellers, m_pShelf}) list->setScrollBarEnabled(false);
    m_pCount->setCursorEnabled(true);
    m_pPrice->setCursorEnabled(true);
    m_pCount->setString("1");
    m_pPrice->setString("1");
    TouchNodes = nodes;
    // Open centres the window by this size, so it has to match the background.
    setContentSize(bg->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* JishoullUI::GetNode(int tag) const {
    for (engine::Node* n : TouchNodes) {
        if (n->getTag() == tag) return n;
    }
    return nullptr;
}

engine::ui::Text* JishoullUI::GetMoneyText(int which) const { return which >= 0 && which < 3 ? m_pMoney[which] : nullptr; }

// ---------------------------------------------------------------- panels

void JishoullUI::PutAway(engine::Node* node) {
    node->setVisible(false);
    node->setPosition(kAway);
}

void JishoullUI::PlaceShown(engine::Node* node, engine::Vec2 at) {
    node->setPosition(at);
    node->setVisible(true);
}

// Shows one tick and hides the other two, like radio buttons. A currency outside 0 to 2 changes
// nothing.
void JishoullUI::ShowTicks(int currency) {
    if (currency < 0 || currency > 2) return;
    for (int i = 0; i < 3; ++i) m_pTicks[i]->setVisible(i == currency);
}

// Emptying the icon's name matters as much as hiding it: the sale button takes the item id from
// that name.
void JishoullUI::ClearSaleChoice() {
    SaleIcon->setVisible(false);
    SaleIcon->setName("");
    SaleNameText->setString("");
}

// Empties the shelf and asks for the player's own. SellerName is set before the request goes out,
// so that OwnShelf is already true when the reply builds the rows and they get take-down buttons.
void JishoullUI::AskOwnShelf() {
    RefreshData(2, "");
    SellerName = OwnName();
    m_pToggle->setVisible(true);
    SendShowClick(OwnName(), 0, 2);
}

// Puts away the three parts of the sale view. 0 and 1 act alike and other values do nothing.
void JishoullUI::guanbi(int how) {
    if (how != 0 && how != 1) return;
    PutAway(m_pSaleFrame);
    PutAway(m_pSalePanel);
    PutAway(m_pBagList);
}

// Updates the money texts in every mode once the player exists. Mode 2 also closes the sale view
// and empties the shelf, mode 1 rebuilds the bag grid, and other modes stop after the money. The
// text argument is not used.
void JishoullUI::RefreshData(int mode, const std::string&) {
    if (g_MySelf) {
        const int32_t amounts[3] = {g_MySelf->GoldCoins, g_MySelf->Ingots, g_MySelf->Talismans};
        for (int i = 0; i < 3; ++i) m_pMoney[i]->setString(std::to_string(amounts[i]));
    }
    if (mode == 2) {
        guanbi(0);
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        return;
    }
    if (mode != 1) return;
    m_pBagList->removeAllItems();
    // BagCells holds raw pointers to sprites of the grid just removed, so the two must be emptied
    // together.
    BagCells.clear();
    // The whole grid is one list item: the cells are children of this image, which is why
    // TapBagGrid searches the children of each item.
    auto container = engine::ui::ImageView::create("res/jishou/gb.png");
    container->setVisible(true);
    for (int i = 0; i < kBagSlots; ++i) {
        const TClientItem* item = g_ItemArr[i];
        if (!item) continue;
        engine::RefPtr<engine::SpriteFrame> frame = itemwindows::BagIconFrame(*item);
        // An item whose icon is not ready gets no cell until the grid is built again. Its place
        // stays empty, because positions follow the slot number and not the count of cells.
        if (!frame) continue;
        auto cell = engine::Sprite::createWithSpriteFrame(frame.get());
        // The tag is the bag slot and the name is the item id. TapBagGrid recognises cells by the
        // tag range, and Successful and ShopData find them by name.
        cell->setTag(i);
        cell->setName(std::to_string(item->ItemId));
        // Five cells to a row: slot 7 is column 2 of row 1, so it lands at (28 + 98, 483 - 51) =
        // (126, 432).
        cell->setPosition(float(28 + 49 * (i % 5)), float(483 - 51 * (i / 5)));
        // A count is shown only for a stack that also carries the merge flag; other items keep a
        // bare icon.
        if (itemwindows::IsStack(*item) && item->s.Flag20 == kMergeFlag) {
            if (auto label = engine::Label::createWithTTF("0", "msyh.ttf", 14)) {
                label->setAnchorPoint({0.5f, 0.5f});
                label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
                label->setPosition(20, 0);
                label->setString(itemwindows::StackCountText(*item));
                label->setTextColor(kYellow);
                label->enableOutline(kBlack, 1);
                cell->addChild(label.get());
            }
        }
        BagCells.push_back(cell.get());
        container->addChild(cell.get());
    }
    // The layout's marker belongs to the sale frame, so the grid gets its own copy. It starts on
    // the first cell: (27, 485) is (28, 483) shifted by (-1, 2), the same shift TapBagGrid uses.
    engine::RefPtr<engine::Node> marker = engine::ui::cloneNode(m_pMarker);
    if (marker) {
        marker->setTag(kCellMarker);
        marker->setVisible(true);
        marker->setPosition(27, 485);
        container->addChild(marker.get());
    }
    m_pBagList->pushBackItem(container.get());
    m_pBagList->jumpToBottom();
    m_pBagList->scrollToTop(0, false);
}

// ---------------------------------------------------------------- the server's lists

bool JishoullUI::OwnShelf() const { return g_MySelf && SellerName == g_MySelf->Name; }

// Clones the template into one row and stores in it what a later tap needs: the item id as the
// name of the button and the picture, the action as the button's tag, and the purchase question as
// the row's name. A row lacking one of its three needed children is logged and not added.
void JishoullUI::AddShelfRow(const SmyshopItem& entry, bool own) {
    engine::RefPtr<engine::ui::Widget> row = m_pShelfTemplate->clone();
    row->setVisible(true);
    engine::Node* money = row->getChildByName("money");
    auto* image = row->getChildByNameAs<engine::Sprite>("Image");
    engine::Node* button = row->getChildByName("BuyBtn");
    if (!money || !image || !button) {
        engine::log("Jishouall.csb: a shelf row lacks money, Image or BuyBtn");
        return;
    }
    if (own) {
        if (auto* text = button->getChildByNameAs<engine::ui::Text>("Text")) {
            text->setString("点击下架");
            text->setTextColor(kRed);
            button->setTag(kRowTakeDown);
        }
    } else {
        button->setTag(kRowBuy);
    }
    const std::string price = PriceText(entry);
    // For an unknown currency the price is empty and the template's own money text stays.
    if (!price.empty()) SetText(row.get(), "money", CharsetConvert::a2u(price.c_str()));
    if (auto frame = itemwindows::BagIconFrame(entry.Item)) {
        image->setSpriteFrame(frame.get());
    }
    image->setTag(kRowImage);
    // The name as far as its field holds it, ending at a zero byte.
    const std::string name = FieldText(entry.Item.s.NameLen, entry.Item.s.Name, sizeof entry.Item.s.Name);
    SetText(row.get(), "name", CharsetConvert::a2u(name.c_str()));
    button->setName(std::to_string(entry.Item.ItemId));
    image->setName(std::to_string(entry.Item.ItemId));
    ShelfButtons.push_back(button);
    // All the parts are joined in GBK, because price and name already are, and the whole is
    // converted to UTF-8 once for display.
    const std::string confirm =
        CharsetConvert::u2a("您确定要花费：[") + price + CharsetConvert::u2a("] 购买: ") + name + CharsetConvert::u2a(" ？");
    row->setName(CharsetConvert::a2u(confirm.c_str()));
    m_pShelf->pushBackItem(row.get());
}

// The meaning of kind depends on its size. From 10001 up it is the id of an item to drop from the
// shelf, 2 shows the entries of g_ShowItem, and 1 fills the seller list from text. Other values
// only refresh the money.
void JishoullUI::RefreshDataXE(int kind, const std::string& text) {
    RefreshData(0, "");
    if (kind >= kFirstItemId) {
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        const bool own = OwnShelf();
        // Taken by reference so that the slot itself is nulled after the delete, which frees it
        // for Addshopitem. The remaining entries are shown again.
        for (SmyshopItem*& entry : g_ShowItem) {
            if (!entry) continue;
            if (entry->Item.ItemId == kind) {
                delete entry;
                entry = nullptr;
                continue;
            }
            AddShelfRow(*entry, own);
        }
    } else if (kind == 2) {
        guanbi(0);
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        const bool own = OwnShelf();
        for (const SmyshopItem* entry : g_ShowItem) {
            if (entry) AddShelfRow(*entry, own);
        }
    } else if (kind == 1) {
        // Empty text returns before anything is cleared, so the sellers already listed stay.
        if (text.empty()) return;
        m_pToggle->setVisible(false);
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        m_pSellers->removeAllItems();
        // Sellers are parted by backslashes and their fields by bars: "A|1\B|0" gives A as online
        // and B as offline. A line with fewer than two fields is skipped.
        for (const std::string& line : SplitString(text, "\\", true)) {
            const std::vector<std::string> fields = SplitString(line, "|", true);
            if (fields.size() < 2) continue;
            engine::RefPtr<engine::ui::Widget> row = m_pSellerTemplate->clone();
            row->setVisible(true);
            row->setTag(2);
            const std::string name = CharsetConvert::a2u(fields[0].c_str());
            row->setName(name);
            if (auto* label = row->getChildByNameAs<engine::ui::Text>("name")) {
                // TapSeller finds the seller's name through this tag.
                label->setTag(kRowName);
                label->setString(name);
                // Compared in GBK, the encoding of the player's own name; the player's own row
                // stands out in yellow.
                if (g_MySelf && CharsetConvert::u2a(name.c_str()) == g_MySelf->Name) {
                    label->setTextColor(kYellow);
                    label->enableOutline(kBlack, 1);
                }
            }
            if (auto* state = row->getChildByNameAs<engine::ui::Text>("iocn")) {
                const bool online = fields[1][0] == '1';
                state->setTag(kRowImage);
                state->setString(online ? "在线" : "离线");
                state->setTextColor(online ? kGreen : kRed);
            }
            m_pSellers->pushBackItem(row.get());
        }
        m_pSellers->jumpToBottom();
        m_pSellers->scrollToTop(0, false);
        return;
    } else {
        return;
    }
    // The sale tab hides the shelf, so a reply that fills it has to show it again.
    m_pShelf->setVisible(true);
    m_pShelf->jumpToBottom();
    m_pShelf->scrollToTop(0, false);
}

// Handles two kinds of answer. The pairs (2, 2) and (3, 3) switch selling on and off; in any other
// pair a is the number of items on the shelf and b the id of the item that left the bag. The fixed
// pairs are tested first and never reach the counting part.
void JishoullUI::Successful(int a, int b) {
    if (a == 2 && b == 2) {
        SellToggleText->setString("销售中...");
        SellToggleText->setTextColor(kYellow);
        SellingFlag = 1;
        return;
    }
    if (a == 3 && b == 3) {
        SellToggleText->setString("开启销售");
        SellToggleText->setTextColor(kGreen);
        SellingFlag = 0;
        return;
    }
    if (a <= kShelfSize) {
        ShelfCountText->setString("寄售货架(" + std::to_string(a) + "/ 20)");
        // A name still in the sale panel means an item was being put up, so the chat gets a
        // notice. Clearing the name afterwards keeps the next count update from announcing it
        // again.
        if (!SaleNameText->getString().empty()) {
            const std::string notice = CharsetConvert::u2a("寄售：《") +
                                       CharsetConvert::u2a(SaleNameText->getString().c_str()) +
                                       CharsetConvert::u2a("》一件！");
            if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
                chat->AddText(0, notice, 0, 249);
            SaleNameText->setString("");
            SaleIcon->setVisible(false);
        }
    }
    if (b <= 0) return;
    for (TClientItem*& item : g_ItemArr) {
        if (!item || item->ItemId != b) continue;
        TClientItem* gone = item;
        // The slot is emptied before the record is freed and the bag window refreshed, so the
        // refresh cannot come upon a freed item.
        item = nullptr;
        FreeItemRecord(gone);
        if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
        break;
    }
    const std::string name = std::to_string(b);
    for (engine::Sprite* cell : BagCells) {
        if (cell->getName() != name) continue;
        // Hiding the cell is enough, since TapBagGrid passes over hidden cells; the grid is not
        // rebuilt and the other cells keep their places.
        cell->setVisible(false);
        break;
    }
}

// Takes an item out of the bag and its cell out of the grid. Ids below 10001 are ignored and the
// first argument is unused. Unlike Successful, it goes through all slots and refreshes the bag
// window even if nothing matched.
void JishoullUI::ShopData(int, int itemId) {
    if (itemId < kFirstItemId) return;
    const std::string name = std::to_string(itemId);
    for (engine::Sprite* cell : BagCells) {
        if (cell->getName() == name) cell->setVisible(false);
    }
    for (TClientItem*& item : g_ItemArr) {
        if (!item || item->ItemId != itemId) continue;
        TClientItem* gone = item;
        item = nullptr;
        FreeItemRecord(gone);
    }
    if (UIBase* bag = UIManagerEx::GetInstance()->GetUI(UI_BACKPACK)) bag->RefreshData();
}

// ---------------------------------------------------------------- items and tooltips

void JishoullUI::ShowTip(const TClientItem& item, engine::Vec2 world) {
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowData(&item, 0, item.s, "", true);
    tips->Show(world, 0);
}

// Kind 1 puts a bag item into the sale panel, kind 2 shows the tooltip of a bag item and kind 3
// that of a shelf entry. The node only supplies the place of the tooltip, so for kind 1 any node
// will do. An id that is not found shows no tooltip.
void JishoullUI::ClickItem(engine::Ref* ref, int itemId, int kind) {
    auto* node = dynamic_cast<engine::Node*>(ref);
    if (itemId <= 0 || !node) return;
    const engine::Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                 : node->getPosition();
    if (kind == 3) {
        for (const SmyshopItem* entry : g_ShowItem) {
            if (!entry || entry->Item.ItemId != itemId) continue;
            const TClientItem copy = entry->Item;
            ShowTip(copy, world - engine::Vec2(220, 0));
            return;
        }
        return;
    }
    if (kind == 1) ShowTicks(SaleCurrency);
    for (const TClientItem* item : g_ItemArr) {
        if (!item || item->ItemId != itemId) continue;
        if (kind == 1) {
            if (auto frame = itemwindows::BagIconFrame(*item)) {
                SaleIcon->setSpriteFrame(frame.get());
                SaleIcon->setVisible(true);
                // The sale button and a tap on the icon both read the item id from this name.
                SaleIcon->setName(std::to_string(item->ItemId));
            }
            SaleNameText->setString(CharsetConvert::a2u(ItemName(*item).c_str()));
        } else if (kind == 2) {
            const TClientItem copy = *item;
            ShowTip(copy, world + engine::Vec2(-127, -150));
        }
        return;
    }
}

// ---------------------------------------------------------------- open and close

void JishoullUI::Open() {
    ChosenItemId = 0;
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = getContentSize();
    // Cut to whole units so the window does not sit between pixels: a screen 1136 wide and a
    // window 801 wide give 167.5, which becomes 167.
    setPosition(float(int(screen.width / 2 - size.width / 2)), float(int(screen.height / 2 - size.height / 2)));
    setVisible(true);
    const int64_t now = itemwindows::NowMs();
    // The comparison is strict: reopening 1000 ms after the last request sends nothing, 1001 ms
    // after it does.
    if (now - LastOpenRequestTime > kOpenRequestSpacingMs) {
        LastOpenRequestTime = now;
        SendShowClick(OwnName(), 0, 1);
    }
    SaleCurrency = 0;
    ShowTicks(0);
    PlaceShown(m_pShelf, kShelfPlace);
    ShelfCountText->setString("寄售货架(0/20)");
}

void JishoullUI::Close() {
    ChosenItemId = 0;
    SaleCurrency = 0;
    setVisible(false);
    m_pShelf->removeAllItems();
    ShelfButtons.clear();
    m_pSellers->removeAllItems();
    ShowTicks(0);
    // With no seller named, rows are not taken for the player's own until a shelf is asked for
    // again.
    SellerName.clear();
    SellToggleText->setString("开启销售");
    SellToggleText->setTextColor(kGreen);
    SellingFlag = 0;
    // The release of this press will find no pressed node, so the button's size is restored here.
    if (PressedNode) PressedNode->setScale(1.0f);
    PressedNode = nullptr;
}

// ---------------------------------------------------------------- touches

bool JishoullUI::InList(engine::Node* list, engine::Vec2 windowPoint) const {
    // The list's box is in the background's space, so the point is shifted by the background's
    // position first. Visibility is left to the callers.
    return list->getBoundingBox().containsPoint(windowPoint - m_pBackground->getPosition());
}

// Looks for a button first and for a list second. A button shrinks and takes the press at once.
// Another touch node is only remembered, and a list found under the finger afterwards replaces it.
bool JishoullUI::TouchDown(engine::Touch* touch) {
    m_bMoving = false;
    for (engine::Node* node : TouchNodes) {
        if (!node->isVisible() || !IsTouchInside(node, touch)) continue;
        PressedNode = node;
        const engine::Node* parent = node->getParent();
        const int tag = node->getTag();
        const bool button = tag == kCloseTag || (tag >= kSellersTabTag && tag <= kDialogOkTag) || tag == kBagListTag ||
                            (tag >= kSaleNameTag && tag <= kSaleCloseTag) || tag == kToggleTag || tag == 126;
        if ((!parent || parent->isVisible()) && button) {
            node->setScale(kPressedScale);
            return true;
        }
    }
    const engine::Vec2 at = m_pBackground->getParent()->convertToNodeSpace(touch->getLocation());
    // Starts the list's own drag handling and remembers the list, so that the moves and the
    // release go to the one that saw the press begin.
    auto begin = [&](engine::ui::ListView* list) {
        list->onTouchBegan(touch);
        PressedNode = list;
        return true;
    };
    // The order settles overlaps: the bag list counts only while the sale frame is up, the sellers
    // only while the sale panel is down, and an open purchase dialog keeps the shelf from being
    // touched.
    if (m_pSaleFrame->isVisible() && InList(m_pBagList, at)) return begin(m_pBagList);
    if (InList(m_pSellers, at) && !m_pSalePanel->isVisible()) return begin(m_pSellers);
    if (m_pDialog->isVisible()) return PressedNode != nullptr;
    if (InList(m_pShelf, at)) return begin(m_pShelf);
    return PressedNode != nullptr;
}

void JishoullUI::TouchMove(engine::Touch* touch) {
    // Once past the slack, the press stays a drag even if the finger comes back to where it began;
    // TouchUp relies on this to tell a scroll from a tap.
    if (!m_bMoving && !MovedPastSlack(touch, kMoveSlack)) return;
    m_bMoving = true;
    if (PressedNode == m_pSellers) m_pSellers->onTouchMoved(touch);
    else if (PressedNode == m_pShelf && !m_pDialog->isVisible()) m_pShelf->onTouchMoved(touch);
    else if (PressedNode == m_pBagList && m_pSaleFrame->isVisible()) m_pBagList->onTouchMoved(touch);
}

void JishoullUI::TapSeller(engine::Touch* touch) {
    for (engine::ui::Widget* row : m_pSellers->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        auto* label = dynamic_cast<engine::ui::Text*>(row->getChildByTag(kRowName));
        if (label) {
            const std::string name = CharsetConvert::u2a(label->getString().c_str());
            // The shelf shown, and the seller a purchase goes to, change only
            // when the request for the new shelf can go out.
            if (!name.empty() && IsRawTextSendable(name)) {
                SendShowClick(name, 0, 3);
                SellerName = name;
            } else if (!name.empty()) {
                engine::log("consignment: the seller's name cannot be sent, the shelf stays");
            }
        }
        break;
    }
    // Reached whether or not a row was hit, to close the touch the list was given in TouchDown.
    m_pSellers->onTouchEnded(touch);
}

void JishoullUI::TapBagGrid(engine::Touch* touch) {
    // With the shelf full no item can be chosen, but the list's touch is still ended below.
    if (Xiaoliang() <= kShelfSize - 1) {
        for (engine::ui::Widget* item : m_pBagList->getItems()) {
            engine::Node* hit = nullptr;
            for (engine::Node* child : item->getChildren()) {
                const int tag = child->getTag();
                // Only tags in the slot range are cells, and hidden ones belong to items that have
                // already left the bag.
                if (tag < 0 || tag >= kBagSlots || !child->isVisible() || !IsTouchInside(child, touch)) continue;
                hit = child;
                break;
            }
            if (!hit) continue;
            if (engine::Node* marker = item->getChildByTag(kCellMarker)) {
                marker->setPosition(hit->getPosition() + engine::Vec2(-1, 2));
                marker->setVisible(true);
                ClickItem(item, LeadingInt(hit->getName()), 1);
            }
        }
    }
    m_pBagList->onTouchEnded(touch);
}

void JishoullUI::TapShelf(engine::Touch* touch) {
    ChosenItemId = 0;
    engine::ui::Widget* removed = nullptr;
    for (engine::ui::Widget* row : m_pShelf->getItems()) {
        // The row's child count bounds the tags accepted: a row with six children reacts to tags 1
        // to 5.
        const int last = int(row->getChildrenCount()) - 1;
        engine::Node* hit = nullptr;
        for (engine::Node* child : row->getChildren()) {
            const int tag = child->getTag();
            if (tag < 1 || tag > last || !IsTouchInside(child, touch)) continue;
            hit = child;
            break;
        }
        if (!hit) continue;
        const int tag = hit->getTag();
        if (tag == kRowImage) {
            ClickItem(hit, NameNumber(hit), 3);
        } else if (tag == kRowBuy || tag == kRowTakeDown) {
            // Buying and taking down both bring an item into the bag, so both need a free slot.
            if (MaxBak() > kBagSlots - 1) {
                Modal("背包已满,无法携带更多物品！");
            } else {
                ChosenItemId = NameNumber(hit);
                if (tag == kRowBuy) {
                    hit->setScale(0.85f);
                    hit->runAction(engine::ScaleTo::create(0.1f, 1.0f).get());
                    // AddShelfRow stored the finished question, with price and item name, as the
                    // row's name.
                    BuyDialogText->setString(row->getName());
                    PlaceShown(m_pDialog, kDialogPlace);
                } else {
                    // Taking down needs no confirmation. The request goes out at once and the row
                    // disappears without waiting for the answer.
                    SendHambuy("", ChosenItemId, g_MySelf ? g_MySelf->ObjectId : 0, 4);
                    // Only noted here, because removing the row now would change the list this
                    // loop is walking.
                    removed = row;
                }
            }
        }
        break;
    }
    if (removed) {
        const long index = m_pShelf->getIndex(removed);
        // The button has to be forgotten while its row still exists, since the test reads the
        // button's parent.
        std::erase_if(ShelfButtons, [removed](const engine::Node* b) { return b->getParent() == removed; });
        if (index >= 0) m_pShelf->removeItem(size_t(index));
    }
    m_pShelf->onTouchEnded(touch);
}

// Carries out the action of the pressed node's tag and then gives the node back its full size. A
// tag without a case only gets the size reset.
void JishoullUI::PressButton(engine::Node* node) {
    switch (node->getTag()) {
    case kCloseTag: setVisible(false); break;
    case kSellersTabTag:
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        m_pSellers->removeAllItems();
        m_pToggle->setVisible(false);
        SendShowClick(OwnName(), 0, 1);
        break;
    case kSaleTabTag:
        m_pShelf->setVisible(false);
        m_pShelf->removeAllItems();
        ShelfButtons.clear();
        PlaceShown(m_pSaleFrame, kSaleFramePlace);
        PlaceShown(m_pBagList, kBagListPlace);
        PlaceShown(m_pSalePanel, kSalePanelPlace);
        ClearSaleChoice();
        RefreshData(1, "");
        break;
    case kOwnTabTag: AskOwnShelf(); break;
    case kDialogCancelTag: PutAway(m_pDialog); break;
    case kDialogOkTag:
        // The seller and the item come from earlier taps: SellerName from TapSeller or
        // AskOwnShelf, ChosenItemId from TapShelf.
        SendHambuy(SellerName, ChosenItemId, 0, 8);
        PutAway(m_pDialog);
        break;
    case kSaleNameTag:
    case kSaleIconTag:
        // Each asks by its own node name: the icon's is the chosen item's id,
        // the name text's is no number, so a tap on the name shows nothing.
        ClickItem(node, NameNumber(node), 2);
        break;
    case kGoldTag:
    case kIngotTag:
    case kCharmTag:
        SaleCurrency = node->getTag() - kGoldTag;
        ShowTicks(SaleCurrency);
        break;
    case kSaleCancelTag:
        PutAway(m_pSalePanel);
        ClearSaleChoice();
        SaleCurrency = 0;
        // Through RefreshData this also puts away the sale frame and the bag list, so the window
        // returns to the player's own shelf.
        AskOwnShelf();
        break;
    case kSaleOkTag: {
        const int price = LeadingInt(m_pPrice->getString());
        if (price < 1) {
            Modal("请输入商品价格");
            break;
        }
        const int id = NameNumber(SaleIcon);
        // Requires a real item id and a visible name, so nothing is sent after ClearSaleChoice.
        // The item stays in the bag here; Successful or ShopData removes it when the server
        // answers.
        if (id > 10000 && !CharsetConvert::u2a(SaleNameText->getString().c_str()).empty())
            SendChackmy(id, SaleCurrency, price);
        break;
    }
    case kSaleCloseTag:
        PutAway(m_pSalePanel);
        SaleCurrency = 0;
        break;
    case kToggleTag:
        // Sends 7 while selling is on and 6 while it is off. The flag flips at once, but the
        // button's text changes only when Successful gets the answer.
        SendHambuy("", 0, g_MySelf ? g_MySelf->ObjectId : 0, SellingFlag ? 7 : 6);
        SellingFlag = SellingFlag ? 0 : 1;
        break;
    default: break;
    }
    node->setScale(1.0f);
}

bool JishoullUI::TouchUp(engine::Touch* touch) {
    if (!PressedNode) return false;
    engine::Node* pressed = PressedNode;
    // Cleared before any handler runs, so each press is dealt with by one release.
    PressedNode = nullptr;
    // A press on a list that moved past the slack scrolled it: its release
    // ends the drag and taps no row under the finger.
    if (m_bMoving && (pressed == m_pSellers || pressed == m_pShelf || pressed == m_pBagList)) {
        static_cast<engine::ui::ListView*>(pressed)->onTouchEnded(touch);
        return true;
    }
    const engine::Vec2 at = m_pBackground->getParent()->convertToNodeSpace(touch->getLocation());
    // False only when the press and the release were both on the shelf with neither the dialog nor
    // the sale panel shown; just that case reaches TapShelf.
    const bool panelsUp = m_pDialog->isVisible() || m_pSalePanel->isVisible() || !InList(m_pShelf, at) ||
                          pressed != m_pShelf;
    if (InList(m_pSellers, at) && pressed == m_pSellers) {
        TapSeller(touch);
    } else if (panelsUp && m_pSaleFrame->isVisible() && m_pBagList->isVisible() && InList(m_pBagList, at) &&
               pressed == m_pBagList) {
        TapBagGrid(touch);
    } else if (panelsUp) {
        PressButton(pressed);
    } else {
        TapShelf(touch);
    }
    return true;
}
