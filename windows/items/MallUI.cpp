/*
 * Draws a shop's offers as a two-column grid, keeps one chosen offer with a quantity, and sends
 * the purchase once a prompt is confirmed. Offers live in two global lists; RefresIocnhData turns
 * one of them into rows and records which one in m_nShown, and each row carries its list index as
 * its tag. A tap runs through TouchDown, TouchMove and TouchUp, and SelectOffer maps the row back
 * to its offer through ShownList. The chosen name is kept in the global g_ShopItemName, where an
 * empty string means that nothing is chosen. Names and prices stay in the game's encoding until
 * they are put on a text widget.
 */
#include "windows/items/MallUI.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "images/ImageLibs.h"
#include "messages/ReplyRecords.h"
#include "net/GameRequests.h"
#include "scene/ItemLists.h"
#include "scene/SceneGlobals.h"
#include "tooltips/TipsManagerEx.h"
#include "ui/PromptManager.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"

int32_t g_ShopPage = 0;
// Doubles as the index into m_pTabs and kTabNames, 0 to 5. ReUI accepts other values and then
// leaves each tab grey.
int32_t g_ShopTypePage = 0;

namespace {

constexpr float kPressedScale = 0.85f;
constexpr int64_t kTipSpacingMs = 500;
constexpr int kMinRows = 3;
// The tab at this index is filled from g_ShopSpeciallyItemList without a request; the other tabs
// send one through SendOpenShop.
constexpr int kSpecialKind = 5;
const engine::Color3B kGrey{128, 128, 128}, kWhite{255, 255, 255};
// The order matters: a name's index is the shop kind sent to the server and the offset of the
// tab's tag from kFirstTabTag.
const char* const kTabNames[MallUI::kTabs] = {"decoration", "supply", "strengthen", "friend", "limited", "rexiao"};

TStdItem ItemOf(const TShopInfo& offer) { return offer.Item.s; }

std::string OfferName(const TShopInfo& offer) { return ItemName(offer.Item); }

// Integer division drops the remainder, so a MallPrice of 1250 gives 12. The total is built from
// this rounded-down price, not from the raw one.
int32_t UnitPrice(const TShopInfo& offer) { return offer.MallPrice() / 100; }

std::string CurrencyName(const TShopInfo& offer) {
    return CharsetConvert::u2a(offer.MallCurrency() == 1 ? "元宝" : "金币");
}

// A node name read as an index; -1 when it is not a whole decimal number.
int LeadingIndex(const std::string& name) {
    // The empty string needs its own test: strtol would stop at the terminator and return 0, which
    // would pass for a valid index.
    if (name.empty()) return -1;
    char* end = nullptr;
    const long v = std::strtol(name.c_str(), &end, 10);
    // The test on end rejects trailing text: "12" gives 12, while "12a" and a layout name such as
    // "Image_iocn" give -1.
    return *end != '\0' || v < 0 || v > std::numeric_limits<int>::max() ? -1 : int(v);
}

// The text must already be in the game's encoding, so callers pass literals through u2a first. A
// null callback suits plain notices that need no answer.
void Prompt(int kind, const std::string& gbk, PromptManager::Callback callback) {
    PromptManager* prompt = PromptManager::GetInstance();
    prompt->SetData(kind, gbk, std::move(callback));
    prompt->Show();
}

} // namespace

engine::RefPtr<MallUI> MallUI::createNode() { return MakeInitialised<MallUI>(); }

// Nodes are looked up by their layout names, and a missing one makes init fail before anything is
// added to the window. The member pointers are plain; m_pRoot holds the tree they point into.
bool MallUI::init() {
    setVisible(false);
    m_pRoot = engine::ui::LayoutLoader::createNode("Mall.csb");
    m_pBackground = m_pRoot ? m_pRoot->getChildByName("background") : nullptr;
    if (!m_pBackground) {
        engine::log("Mall.csb: background missing");
        return false;
    }
    engine::Node* bg = m_pBackground;
    auto tagged = [bg](const char* name, int tag) -> engine::Node* {
        engine::Node* n = bg->getChildByName(name);
        if (n) n->setTag(tag);
        return n;
    };
    m_pRowTemplate = bg->getChildByNameAs<engine::ui::Widget>("Imagebg");
    engine::Node* close = tagged("close_btn", kCloseTag);
    engine::Node* buy = tagged("Buy_Btn", kBuyTag);
    m_pGrid = dynamic_cast<engine::ui::ScrollView*>(tagged("scrollView", kGridTag));
    engine::Node* plus = tagged("ye", kPlusTag);
    engine::Node* minus = tagged("no", kMinusTag);
    m_pGold = bg->getChildByNameAs<engine::ui::Text>("jinbi");
    m_pIngots = bg->getChildByNameAs<engine::ui::Text>("yuanbao");
    m_pQuantityText = bg->getChildByNameAs<engine::ui::Text>("shuliang");
    m_pTotalText = bg->getChildByNameAs<engine::ui::Text>("zongjia_size");
    for (int i = 0; i < kTabs; ++i) m_pTabs[i] = tagged(kTabNames[i], kFirstTabTag + i);
    m_pBigIcon = dynamic_cast<engine::Sprite*>(tagged("Image_iocn", kBigIconTag));
    bool complete = m_pRowTemplate && close && buy && m_pGrid && plus && minus && m_pGold && m_pIngots &&
                    m_pQuantityText && m_pTotalText && m_pBigIcon;
    for (engine::Node* tab : m_pTabs) complete = complete && tab;
    if (!complete) {
        engine::log("Mall.csb: a named widget is missing");
        return false;
    }
    // The template stays hidden in the layout and serves only as a source for clones, which is why
    // each clone is made visible again.
    m_pRowTemplate->setVisible(false);
    m_pGrid->setScrollBarEnabled(false);
    // Each fill may shrink the grid, so the layout's size is saved here and restored before the
    // next fill.
    m_GridSize = m_pGrid->getContentSize();
    // TouchDown tests the nodes in this order, so it also sets which one wins where nodes overlap.
    // GetNode finds only nodes listed here.
    m_TouchNodes = {m_pGrid, plus, minus, m_pBigIcon, m_pTabs[5], m_pTabs[0], m_pTabs[1],
                    m_pTabs[2], m_pTabs[3], m_pTabs[4], buy, close};
    setContentSize(bg->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

engine::Node* MallUI::GetNode(int tag) const {
    for (engine::Node* n : m_TouchNodes) {
        if (n->getTag() == tag) return n;
    }
    return nullptr;
}

engine::ui::Text* MallUI::GetText(const char* name) const { return m_pBackground->getChildByNameAs<engine::ui::Text>(name); }

std::vector<engine::Node*> MallUI::GetRows() const {
    std::vector<engine::Node*> rows;
    for (engine::Node* n : m_pGrid->getInnerContainer()->getChildren()) rows.push_back(n);
    return rows;
}

const std::vector<TShopInfo*>& MallUI::ShownList() const {
    // Returned by reference before the first fill, so it has to outlive the call. Being empty, it
    // makes the callers' index checks fail.
    static const std::vector<TShopInfo*> kNone;
    if (m_nShown == kShowsSpecial) return g_ShopSpeciallyItemList;
    if (m_nShown == kShowsNormal) return g_ShopItemList;
    return kNone;
}

// Returns false and leaves the node as it was when it is not a sprite or the item has no icon
// frame.
bool MallUI::SetOfferPicture(engine::Node* image, const TShopInfo& offer) {
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    if (!sprite) return false;
    engine::RefPtr<engine::SpriteFrame> frame = itemwindows::BagIconFrame(offer.Item);
    if (!frame) return false;
    sprite->setSpriteFrame(frame.get());
    sprite->setContentSize(frame->getRect().size);
    return true;
}

// ---------------------------------------------------------------- grid and selection

void MallUI::RefresIocnhData(int a, int b) {
    // The two arguments act as one command: 10, 10 clears the choice and refreshes the money, 4, 4
    // draws the normal list and 3, 3 the special one. Other pairs are ignored.
    if (a == 10 && b == 10) {
        m_pQuantityText->setString("1");
        m_nQuantity = 1;
        g_ShopItemName.clear();
        m_pBigIcon->setVisible(false);
        m_pTotalText->setString("0");
        if (g_MySelf) {
            m_pGold->setString(std::to_string(g_MySelf->GoldCoins));
            m_pIngots->setString(std::to_string(g_MySelf->Ingots));
        }
        return;
    }
    const bool normal = a == 4 && b == 4;
    if (!normal && !(a == 3 && b == 3)) return;
    // A copy: the reply handlers may replace the list while the rows are built.
    const std::vector<TShopInfo*> offers = normal ? g_ShopItemList : g_ShopSpeciallyItemList;
    m_nShown = normal ? kShowsNormal : kShowsSpecial;
    if (offers.empty()) return;
    m_pQuantityText->setString("1");
    m_pGrid->getInnerContainer()->removeAllChildren();
    m_pGrid->setContentSize(m_GridSize);
    // Rounds up to whole rows of two: 5 offers take 3 rows and 7 take 4. With the minimum of
    // three, a single offer still sits at the top of the grid instead of at its bottom.
    const int rows = std::max(int(offers.size() + 1) / 2, kMinRows);
    const engine::Size rowSize = m_pRowTemplate->getContentSize();
    int r = 0;
    for (size_t i = 0; i < offers.size(); ++i) {
        const TShopInfo* offer = offers[i];
        const int c = int(i % 2);
        if (c == 0) ++r;
        // A null entry leaves its cell empty. The row counter has already advanced, so the offers
        // after it keep their places, and tags still match list indexes.
        if (!offer) continue;
        engine::RefPtr<engine::ui::Widget> row = m_pRowTemplate->clone();
        row->setVisible(true);
        // SelectOffer uses this tag to find the offer again, so it must be the index in the list
        // and not the count of rows built.
        row->setTag(int(i));
        row->setName(CharsetConvert::a2u(OfferName(*offer).c_str()));
        if (auto* t = row->getChildByNameAs<engine::ui::Text>("text")) t->setString(CharsetConvert::a2u(offer->Text().c_str()));
        if (engine::Node* sec = row->getChildByName("sec")) sec->setVisible(false);
        SetOfferPicture(row->getChildByName("iocn"), *offer);
        if (auto* t = row->getChildByNameAs<engine::ui::Text>("name")) t->setString(CharsetConvert::a2u(OfferName(*offer).c_str()));
        if (auto* t = row->getChildByNameAs<engine::ui::Text>("huobi"))
            t->setString(CharsetConvert::a2u((std::to_string(UnitPrice(*offer)) + CurrencyName(*offer)).c_str()));
        if (auto* button = row->getChildByNameAs<engine::ui::Widget>("Button")) {
            button->setTag(int(i));
            button->addClickEventListener([this](engine::Ref* sender) { ClickButtonItem(sender); });
        }
        // Positions count upward from the bottom, while r starts at 1 for the top row. With 3
        // rows, offers 0 and 1 get y = 2 row heights and offers 4 and 5 get y = 0.
        row->setPosition(rowSize.width * float(c) - 2, rowSize.height * float(rows - r));
        m_pGrid->addChild(row.get());
    }
    // The visible area shrinks to the rows when they are lower than the grid, cut to a whole
    // number; the inner container keeps the full height so that the rest can be scrolled to.
    m_pGrid->setContentSize({m_GridSize.width, float(int(std::min(m_GridSize.height, rowSize.height * float(rows))))});
    m_pGrid->setInnerContainerSize({m_GridSize.width, rowSize.height * float(rows)});
}

void MallUI::ReUI() {
    for (engine::Node* tab : m_pTabs) tab->setColor(kGrey);
    if (g_ShopTypePage >= 0 && g_ShopTypePage < kTabs) m_pTabs[g_ShopTypePage]->setColor(kWhite);
    // No request is sent for this kind, so the grid is drawn here at once. For the other kinds the
    // old rows remain until RefresIocnhData(4, 4) runs.
    if (g_ShopTypePage == kSpecialKind) RefresIocnhData(3, 3);
}

void MallUI::ShowTotal() {
    m_pQuantityText->setString(std::to_string(m_nQuantity));
    // The whole product, never wrapped: the purchase refuses what the currency cannot hold.
    m_pTotalText->setString(CharsetConvert::a2u((std::to_string(TotalPrice()) + m_sCurrency).c_str()));
}

// Called for a tap on the grid that was not a drag. The quantity starts again at 1, and the
// highlights of all rows are hidden before the touched row gets its own.
void MallUI::SelectOffer(engine::Touch* touch) {
    m_nQuantity = 1;
    m_pQuantityText->setString("1");
    const std::vector<engine::Node*> rows = GetRows();
    for (engine::Node* row : rows) {
        if (engine::Node* sec = row->getChildByName("sec")) sec->setVisible(false);
    }
    for (engine::Node* row : rows) {
        if (!IsTouchInside(row, touch)) continue;
        if (engine::Node* sec = row->getChildByName("sec")) sec->setVisible(true);
        const std::vector<TShopInfo*>& list = ShownList();
        const int index = row->getTag();
        // The global list can change after the rows were built, so the index is checked again
        // before it is used.
        if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) break;
        const TShopInfo& offer = *list[size_t(index)];
        if (SetOfferPicture(m_pBigIcon, offer)) m_pBigIcon->setVisible(true);
        // The big icon's tag is taken by the touch handling, so its offer index is stored in the
        // node's name, where ClickButtonItem reads it back.
        m_pBigIcon->setName(std::to_string(index));
        // Keeps the unconverted name, since Buy joins it with other text in the game's encoding.
        g_ShopItemName = OfferName(offer);
        m_nUnitPrice = UnitPrice(offer);
        m_sCurrency = CurrencyName(offer);
        ShowTotal();
        // The row's button shows the offer's description.
        engine::Node* button = row->getChildByName("Button");
        if (button && IsTouchInside(button, touch)) ClickButtonItem(button);
        break;
    }
}

void MallUI::ClickButtonItem(engine::Ref* ref) {
    auto* node = dynamic_cast<engine::Node*>(ref);
    if (!node) return;
    const int64_t now = itemwindows::NowMs();
    // One tap on a row's button can arrive both from its click listener and from SelectOffer; the
    // spacing lets only the first through. A gap of exactly 500 ms is still refused, 501 ms
    // passes.
    if (now - m_nLastTip <= kTipSpacingMs) return;
    m_nLastTip = now;
    const std::vector<TShopInfo*>& list = ShownList();
    const bool big = node == m_pBigIcon;
    const int index = big ? LeadingIndex(node->getName()) : node->getTag();
    if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) return;
    const TStdItem item = ItemOf(*list[size_t(index)]);
    engine::Node* parent = node->getParent();
    // A node's position is relative to its parent, so the parent converts it to world coordinates.
    // Without a parent it is used as it is.
    const engine::Vec2 at = parent ? parent->convertToWorldSpaceAR(node->getPosition()) : node->getPosition();
    TipsManagerEx* tips = TipsManagerEx::GetInstance();
    tips->SetShowData(nullptr, 0, item, "", true);
    // The tooltip goes to the right of the node, and for a row's button also lower: a button at
    // (300, 400) gives (388, 296).
    tips->Show(at + (big ? engine::Vec2(88, 0) : engine::Vec2(88, -104)), 100);
}

void MallUI::Buy() {
    if (g_ShopItemName.empty()) {
        Prompt(PROMPT_OK, CharsetConvert::u2a("请选择一个物品才能购买！"), nullptr);
        return;
    }
    const int64_t total = TotalPrice();
    // The currency amounts are 32-bit: a larger total is refused, and the
    // choice stays so that a smaller quantity can be picked.
    if (total < 0 || total > std::numeric_limits<int32_t>::max()) {
        Prompt(PROMPT_OK, CharsetConvert::u2a("购买总价超出上限，请减少数量！"), nullptr);
        return;
    }
    const std::string text = CharsetConvert::u2a("确认消费:") + std::to_string(total) + m_sCurrency +
                             CharsetConvert::u2a(",购买[") + g_ShopItemName + "*" + std::to_string(m_nQuantity) +
                             "] ? ";
    Prompt(PROMPT_CANCEL_CONFIRM, text, [this](int button) { BuyCallBack(button); });
}

void MallUI::BuyCallBack(int button) {
    // The send has to come first, because the reset puts m_nQuantity back to 1 and clears the
    // chosen name. The reset also runs when the purchase was declined.
    if (button == 1) SendBuyShop(m_nQuantity);
    RefresIocnhData(10, 10);
}

// ---------------------------------------------------------------- money, open and close

void MallUI::RefreshData() {
    if (isVisible() && g_MySelf) {
        m_pGold->setString(std::to_string(g_MySelf->GoldCoins));
        m_pIngots->setString(std::to_string(g_MySelf->Ingots));
    }
    if (m_nShown == kShowsSpecial || g_ShopTypePage == kSpecialKind) {
        // An empty list is skipped, so the rows already drawn stay in place.
        if (!g_ShopSpeciallyItemList.empty()) RefresIocnhData(3, 3);
    } else if (!g_ShopItemList.empty()) {
        RefresIocnhData(4, 4);
    }
}

void MallUI::Open() {
    SendOpenShop(g_ShopPage, g_ShopTypePage);
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    const engine::Size size = getContentSize();
    // Centres the window on whole coordinates: a screen 1136 wide and a window 701 wide give
    // 217.5, cut to 217.
    setPosition(float(int(screen.width / 2 - size.width / 2)), float(int(screen.height / 2 - size.height / 2)));
    setVisible(true);
    m_pBigIcon->setVisible(false);
    m_pTotalText->setString("0");
    // Must be set before ReUI, which picks the bright tab from it.
    g_ShopTypePage = 0;
    m_nQuantity = 1;
    ReUI();
}

void MallUI::Close() {
    g_ShopPage = 0;
    g_ShopTypePage = 0;
    // Drops a press still in progress; otherwise TouchDown would go on treating the old node as
    // held when the window is next opened.
    EndTouch();
    setVisible(false);
}

// ---------------------------------------------------------------- touches

bool MallUI::TouchDown(engine::Touch* touch) {
    // While one node is held, a further touch is claimed but changes nothing.
    if (m_pPressed) return true;
    for (engine::Node* node : m_TouchNodes) {
        const engine::Node* parent = node->getParent();
        // Checks only the direct parent's visibility, in addition to the node's own below.
        if (parent && !parent->isVisible()) continue;
        if (!node->isVisible() || !IsTouchInside(node, touch)) continue;
        // The press is recorded before the tag is examined. The big icon matches none of the
        // branches below, so the search goes on and a later node under the same touch would
        // replace it.
        m_pPressed = node;
        const int tag = node->getTag();
        if (tag >= kFirstTabTag && tag < kSpecialTabTag) {
            node->setScale(1.0f);
            break;
        }
        if (tag == kCloseTag || tag == kBuyTag || tag == kPlusTag || tag == kMinusTag) {
            node->setScale(kPressedScale);
            break;
        }
        if (tag == kGridTag) {
            m_pGrid->onTouchBegan(touch);
            break;
        }
    }
    return m_pPressed != nullptr;
}

void MallUI::TouchMove(engine::Touch* touch) {
    if (m_pPressed != m_pGrid) return;
    m_pGrid->onTouchMoved(touch);
    // Any movement on the grid counts as a drag, and TouchUp then does not select an offer.
    m_bMoved = true;
}

void MallUI::EndTouch() {
    if (m_pPressed) m_pPressed->setScale(1.0f);
    m_pPressed = nullptr;
    m_bMoved = false;
}

bool MallUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    const int tag = m_pPressed->getTag();
    switch (tag) {
    case kCloseTag:
        // The pressed scale is undone before the manager closes the window, and the early return
        // skips the shared EndTouch at the end.
        EndTouch();
        UIManagerEx::GetInstance()->Close(UI_MALL);
        return true;
    case kBuyTag: Buy(); break;
    case kPlusTag:
    case kMinusTag:
        // One request carries at most 65,535 pieces.
        if (tag == kPlusTag && m_nQuantity < kMostPieces) ++m_nQuantity;
        // The quantity never drops below 1 here: 2 becomes 1, and 1 stays.
        if (tag == kMinusTag && m_nQuantity >= 2) --m_nQuantity;
        ShowTotal();
        break;
    case kBigIconTag:
        // The name holds a number only after an offer was selected; until then the layout's name
        // gives -1 and the tap does nothing.
        if (LeadingIndex(m_pBigIcon->getName()) >= 0) ClickButtonItem(m_pBigIcon);
        break;
    case kGridTag:
        // The grid gets the end of the touch even after a drag, to match the onTouchBegan it
        // received in TouchDown.
        m_pGrid->onTouchEnded(touch);
        if (!m_bMoved) SelectOffer(touch);
        break;
    default:
        if (tag >= kFirstTabTag && tag <= kSpecialTabTag) {
            const int kind = tag - kFirstTabTag;
            // Both globals are set before ReUI, which reads the kind to colour the tabs and to
            // decide whether to draw the special list.
            g_ShopPage = 0;
            g_ShopTypePage = kind;
            if (kind != kSpecialKind) SendOpenShop(0, kind);
            ReUI();
        }
        break;
    }
    EndTouch();
    return true;
}
