/*
 * Builds, sizes and places one shared tooltip window loaded from Tips.csb, and runs the panel on
 * it for splitting a stack. After Init, a caller fills the window with one of the SetShow methods
 * and then calls Show, which places it by the background size they set. The five buttons all
 * report to ClicJM, which goes by the sender's tag, so SetShowData changes what the action button
 * does by changing its tag. The Pending fields carry the shown item from SetShowData to a later
 * click, and EndAction resets the id and count and closes the window.
 */
#include "tooltips/TipsManagerEx.h"

#include <algorithm>
#include <cstdlib>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "images/ImageLibs.h"
#include "messages/ReplyWindows.h"
#include "net/GameRequests.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"
#include "windows/items/ItemIcons.h"
#include "windows/social/ChatUI.h"

namespace {

// A child of another type counts as missing too, because the cast gives null. A null parent gives
// null without a log line, so one absent panel doesn't report its children as well.
template <class T>
T* Find(engine::Node* parent, const char* name) {
    if (!parent) return nullptr;
    T* found = dynamic_cast<T*>(parent->getChildByName(name));
    if (!found) engine::log("Tips.csb: widget %s missing", name);
    return found;
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

// A splittable stack: kind 47 marked 5.
bool IsSplittable(const TStdItem& s) { return s.Kind == 47 && s.Flag20 == 5; }

// A number read the way atoi reads it, held to the int range.
int LeadingNumber(const std::string& text) {
    // "12abc" gives 12, text without leading digits gives 0, and "99999999999" is held to
    // 2147483647 instead of wrapping in the cast.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

TipsManagerEx* TipsManagerEx::GetInstance() {
    static TipsManagerEx* instance = new TipsManagerEx();
    return instance;
}

TipsManagerEx::TipsManagerEx() = default;
TipsManagerEx::~TipsManagerEx() = default;

void TipsManagerEx::Init(engine::Node* layer) {
    // A second Init for a new layer takes the old window off its parent first; the widget pointers
    // below are then looked up again in the new tree.
    if (m_pRoot && m_pRoot->getParent()) m_pRoot->removeFromParent();
    m_pLayer = layer;
    m_pRoot = engine::ui::LayoutLoader::createNode("Tips.csb");
    m_pBackground = Find<engine::ui::ImageView>(m_pRoot.get(), "backGround");
    m_pList = Find<engine::ui::ListView>(m_pBackground, "ScrollView");
    if (m_pList) {
        m_pList->setTag(kListTag);
        m_pList->setScrollBarEnabled(false);
    }
    m_pSplitPanel = Find<engine::ui::ImageView>(m_pRoot.get(), "backG");
    if (m_pSplitPanel) m_pSplitPanel->setTag(kSplitPanelTag);
    SetShown(m_pSplitPanel, false);
    auto route = [this](engine::ui::Widget* w) {
        if (w) w->addClickEventListener([this](engine::Ref* sender) { ClicJM(sender); });
    };
    m_pActionButton = Find<engine::ui::Button>(m_pRoot.get(), "chaifen");
    m_pActionLabel = Find<engine::ui::Text>(m_pActionButton, "Text");
    route(m_pActionButton);
    SetShown(m_pActionButton, false);
    m_pField = Find<engine::ui::TextField>(m_pSplitPanel, "TextField");
    if (m_pField) m_pField->setCursorEnabled(true);
    SetShown(m_pField, false);
    m_pOk = Find<engine::ui::Button>(m_pSplitPanel, "queding");
    m_pCancel = Find<engine::ui::Button>(m_pSplitPanel, "quexiao");
    route(m_pOk);
    route(m_pCancel);
    SetShown(m_pOk, false);
    SetShown(m_pCancel, false);
    // ClicJM reads the tag at the moment of the click, so tags may be set after the listeners are
    // attached.
    if (m_pActionButton) m_pActionButton->setTag(kSplitTag);
    if (m_pOk) m_pOk->setTag(kOkTag);
    if (m_pCancel) m_pCancel->setTag(kCancelTag);
    if (m_pBackground) m_pRoot->setContentSize(m_pBackground->getContentSize());
    m_pRoot->setVisible(false);
    m_pRoot->setLocalZOrder(kZOrder);
    if (layer) layer->addChild(m_pRoot.get());
    m_pPlus = Find<engine::ui::Button>(m_pSplitPanel, "jia");
    m_pMinus = Find<engine::ui::Button>(m_pSplitPanel, "jian");
    route(m_pPlus);
    route(m_pMinus);
    if (m_pPlus) m_pPlus->setTag(kPlusTag);
    if (m_pMinus) m_pMinus->setTag(kMinusTag);
}

// Goes by the tag a button carries now: the action button answers to the split, post or disabled
// tag, whichever SetShowData gave it last.
engine::ui::Button* TipsManagerEx::GetButton(int tag) const {
    for (engine::ui::Button* b : {m_pActionButton, m_pOk, m_pCancel, m_pPlus, m_pMinus})
        if (b && b->getTag() == tag) return b;
    return nullptr;
}

// The sums treat y as the window's top edge, counted upward from the bottom of the screen. In
// modes 1 and 2 a window 200 high asked for at y 120 is lifted to 200, so its bottom meets the
// screen's.
void TipsManagerEx::Show(engine::Vec2 point, int mode) {
    if (!m_pRoot) return;
    if (m_pList) m_pList->setVisible(true);
    const engine::Size bg = m_pBackground ? m_pBackground->getContentSize() : engine::Size{};
    m_pRoot->setContentSize(bg);
    const float w = bg.width, h = bg.height;
    const engine::Size screen = engine::Director::getInstance().getVisibleSize();
    const float W = screen.width, H = screen.height;
    float x = point.x, y = point.y;
    switch (mode) {
    case 100: x -= 90; break;
    case 1:
    case 2:
        if (y < h) y = h;
        if (x + w > W) x = W - w;
        if (mode == 1) x += 33;
        else {
            x -= 1;
            y += 1;
        }
        break;
    default:
        // Centres the window and ignores the point: on a screen 640 high a window 200 high gets y
        // = 220 + 200 = 420. One higher than the screen keeps its bottom edge in view.
        x = (W - w) / 2;
        y = (H - h) / 2 + h;
        if (h > H) y = h;
        if (w > W) x = W - w;
        break;
    }
    m_pRoot->setPosition(x, y);
    m_pRoot->setVisible(true);
}

void TipsManagerEx::EmptyList() {
    if (m_pList) m_pList->removeAllItems();
    // The member holds a reference besides the list's, so both must go before the old text can be
    // freed.
    m_pRichText = nullptr;
}

// Text that SetShows or SetShowDataEX hung on the background stays there, hidden, until the next
// fill removes it by tag.
void TipsManagerEx::Close() {
    if (m_pRoot) m_pRoot->setVisible(false);
    EmptyList();
}

bool TipsManagerEx::IsPresence() const { return m_pRoot && m_pRoot->isVisible(); }

bool TipsManagerEx::RouteTouchBegan(engine::Touch* touch) {
    if (!IsPresence() || !touch) return false;
    return m_Router.touchBegan(m_pRoot.get(), touch);
}
// Moves and ends are passed on even when the window is hidden, so a touch that began before Close
// still reaches the router to its end.
void TipsManagerEx::RouteTouchMoved(engine::Touch* touch) {
    if (touch) m_Router.touchMoved(touch);
}
void TipsManagerEx::RouteTouchEnded(engine::Touch* touch) {
    if (touch) m_Router.touchEnded(touch);
}

void TipsManagerEx::SetShows(const std::string& text) {
    EmptyList();
    if (!m_pBackground) return;
    m_pBackground->removeChildByTag(kTextTag);
    engine::RefPtr<RichTextEx> rich = RichTextEx::createRichText();
    rich->SetTextHint(text);
    const float w = float(rich->GetContentWidth()), h = float(rich->GetContentHeight());
    // Leaves a margin of 10 on each side: a text of 120 x 40 sits at (10, 50) in a background of
    // 140 x 60.
    rich->SetPosition({10, h + 10});
    rich->setTag(kTextTag);
    m_pBackground->addChild(rich.get());
    m_pBackground->setContentSize({w + 20, h + 20});
}

void TipsManagerEx::SetShowDataEX(const TFHStdItem* record) {
    EmptyList();
    if (!m_pBackground || !record) return;
    m_pBackground->removeChildByTag(kScrollHintTag);
    m_pBackground->removeChildByTag(kTextTag);
    std::string lines;
    // Adds one line per stat pair, and none when PairValue gives nothing above zero. The pair 3
    // and 5 under the first label becomes "防御：3-5\", where the backslash ends the line.
    auto add = [&](const char* label, uint16_t lo, uint16_t hi) {
        if (PairValue(lo, hi) > 0)
            lines += CharsetConvert::u2a(label) + IntToText(lo) + "-" + IntToText(hi) + "\\";
    };
    // The labels follow the order of the rows in TitleStats; the loop pairs them by index.
    static const char* const kLabels[5] = {"防御：", "魔御：", "攻击：", "魔法：", "道术："};
    for (int i = 0; i < 5; ++i) add(kLabels[i], record->TitleStats[i][0], record->TitleStats[i][1]);
    // The name stays inside its 17-byte field whatever its length byte says.
    const std::string name = record->Name();
    m_strMarkup = "<" + name + "/FCOLOR=251>" + " \\" + lines;
    engine::RefPtr<RichTextEx> rich = RichTextEx::createRichText();
    rich->SetTextMAX(m_strMarkup);
    const float h = float(rich->GetContentHeight());
    rich->SetPosition({10, h + 10});
    rich->setContentSize({150, h});
    rich->setTag(kTextTag);
    m_pBackground->addChild(rich.get());
    m_pBackground->setContentSize({150, h + 20});
}

void TipsManagerEx::SetShowData(const TClientItem* item, int, const TStdItem& definition, const std::string& title,
                                bool allowSplit) {
    EmptyList();
    if (m_pBackground) m_pBackground->removeChildByTag(kTextTag);
    TClientItem copy;
    // From here on only the copy is read, not the item or its definition.
    if (!MakeTooltipCopy(item, definition, copy)) return;
    // The last item's data is cleared before any is set, so for an item that can't be split the id
    // stays below 1 and the OK button does nothing.
    PendingItemId = -1;
    PendingItemName.clear();
    PendingStackCount = 0;
    HideSplitPanel();
    if (IsSplittable(copy.s) && allowSplit) {
        SetShown(m_pActionButton, true);
        PendingItemId = copy.ItemId;
        // For a splittable stack Durability is the number of pieces, the limit ClicJM holds the
        // count to.
        PendingStackCount = copy.Durability;
    } else {
        SetShown(m_pActionButton, false);
    }

    TooltipBlocks blocks;
    m_strMarkup = BuildTooltipMarkup(copy, title, TooltipContext::FromGlobals(), blocks);
    m_pRichText = RichTextEx::createRichText();
    m_pRichText->SetTextMAX(m_strMarkup);
    const int h = m_pRichText->GetContentHeight();

    // An earlier tooltip may have left the button posting to chat or disabled, so tag and label
    // return to splitting each time.
    if (m_pActionButton) m_pActionButton->setTag(kSplitTag);
    if (m_pActionLabel) m_pActionLabel->setString("拆 分");
    UIBase* chat = UIManagerEx::GetInstance()->GetUI(UI_CHAT);
    // With the chat open this overrides the split choice above: 1 hides the button, 2 turns it
    // into the post button even for a stack, and other values leave it as it was. The id and name
    // are stored in each case.
    if (blocks.PostableToChat && chat && chat->isVisible()) {
        if (g_panduduankuang == 1) {
            if (m_pActionButton) m_pActionButton->setTag(kDisabledTag);
            SetShown(m_pActionButton, false);
        } else if (g_panduduankuang == 2) {
            if (m_pActionButton) m_pActionButton->setTag(kPostTag);
            if (m_pActionLabel) m_pActionLabel->setString("发布聊天");
            SetShown(m_pActionButton, true);
        }
        PendingItemId = copy.ItemId;
        PendingItemName = copy.s.GetName();
    }

    if (m_pBackground) {
        m_pBackground->removeChildByTag(kScrollHintTag);
        if (h >= kScrollHintHeight) {
            engine::RefPtr<engine::Sprite> hint = engine::Sprite::create("res/Tips/xiala.png");
            if (hint) {
                hint->setPosition(140, 13);
                hint->setGlobalZOrder(1000);
                hint->setTag(kScrollHintTag);
                m_pBackground->addChild(hint.get());
                hint->runAction(engine::Blink::create(180, 300).get());
            }
        }
    }
    // Frame and icon are children of the text, so they scroll with it. Their y is negative because
    // they hang down from its top; a title offset of 20 moves the frame from -70 to -90.
    const float offset = float(blocks.TitleOffset);
    if (engine::RefPtr<engine::Sprite> frame = engine::Sprite::create("res/Tips/word.png")) {
        frame->setPosition(34, -70 - offset);
        m_pRichText->addChild(frame.get());
    }
    // The index is passed on unchanged for both libraries; 10000 is not subtracted for the second.
    TKXBaseImages* library = copy.s.IconIndex < 10000 ? g_WBagItemImages : g_WBagItem2Images;
    if (engine::RefPtr<engine::SpriteFrame> icon = itemwindows::LibraryFrame(library, copy.s.IconIndex)) {
        if (engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrame(icon.get())) {
            sprite->setPosition(36, -72 - offset);
            m_pRichText->addChild(sprite.get());
        }
    }

    // V is the visible height, F the height of the content, and neither falls below m, which keeps
    // room for the icon. With a title offset of 20, m is 135, so a text 90 high gives 135 for
    // both. If HIGHTASYS were 610, a text 900 high would give V 600 and F 900, leaving 300 to
    // scroll.
    const int m = blocks.TitleOffset + 115;
    const int V = std::max(m, std::min(h, HIGHTASYS - 10));
    const int F = std::max(h, m);
    if (m_pBackground) m_pBackground->setContentSize({280, float(V + 10)});
    if (m_pRoot && m_pBackground) m_pRoot->setContentSize(m_pBackground->getContentSize());
    // Placing the text at F puts its top at the holder's top, so spare height in a short tooltip
    // falls below it.
    m_pRichText->SetPosition({8, float(F)});
    if (!m_pList) return;
    m_pList->setPosition(5, 5);
    m_pList->setContentSize({270, float(V)});
    engine::RefPtr<engine::ui::Layout> holder = engine::ui::Layout::create();
    holder->setLayoutType(engine::ui::Layout::Type::VERTICAL);
    holder->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::NONE);
    holder->setContentSize({270, float(F)});
    holder->addChild(m_pRichText.get());
    m_pList->pushBackItem(holder.get());
    m_pList->setInnerContainerSize({270, float(F)});
    m_pList->jumpToBottom();
    m_pList->scrollToTop(0, false);
}

// Only hides; the typed count, pending id and stack count are left for EndAction to reset.
void TipsManagerEx::HideSplitPanel() {
    SetShown(m_pSplitPanel, false);
    SetShown(m_pOk, false);
    SetShown(m_pCancel, false);
}

// Must come after the pending id has been used, since it is set to -1 here. The counter returns to
// 1, so the first tap on plus writes 2.
void TipsManagerEx::EndAction() {
    if (m_pField) m_pField->setString("");
    PendingItemId = -1;
    PendingStackCount = 0;
    SplitCounter = 1;
    Close();
}

void TipsManagerEx::ClicJM(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    switch (node->getTag()) {
    case kSplitTag:
        SetShown(m_pSplitPanel, true);
        SetShown(m_pOk, true);
        SetShown(m_pCancel, true);
        SetShown(m_pField, true);
        break;
    case kPlusTag:
        // The check keeps the counter from overflowing, which is undefined for a signed int.
        if (SplitCounter < INT32_MAX) ++SplitCounter;
        if (m_pField) m_pField->setString(IntToText(SplitCounter));
        break;
    case kMinusTag:
        // The counter stops at 1: from 2 it steps to 1, and at 1 the field is left untouched.
        if (SplitCounter >= 2) {
            --SplitCounter;
            if (m_pField) m_pField->setString(IntToText(SplitCounter));
        }
        break;
    case kOkTag: {
        if (PendingItemId < 1 || !m_pField) break;
        // The count comes from the field, not from SplitCounter, so a typed number works too. For
        // a stack of 20, an empty field reads as 0 and gets the first message, 25 gets the second,
        // and 20 passes.
        const int count = LeadingNumber(m_pField->getString());
        // Nothing is split off beyond what the stack holds; the panel stays
        // for another count and the player is told why.
        if (count < 1) {
            replywindows::FloatingLine(CharsetConvert::u2a("请输入拆分的数量"));
            break;
        }
        if (count > PendingStackCount) {
            replywindows::FloatingLine(CharsetConvert::u2a("拆分的数量不能超过物品的数量"));
            break;
        }
        SeparateItem(PendingItemId, count);
        EndAction();
        break;
    }
    case kCancelTag:
        HideSplitPanel();
        SetShown(m_pField, false);
        EndAction();
        break;
    // The name and id go to the chat before EndAction resets the id; if no chat window is found,
    // the tooltip just closes.
    case kPostTag: {
        HideSplitPanel();
        SetShown(m_pField, false);
        if (m_pField) m_pField->setString("");
        if (auto* chat = dynamic_cast<ChatUI*>(UIManagerEx::GetInstance()->GetUI(UI_CHAT)))
            chat->SendItem(PendingItemName, PendingItemId);
        EndAction();
        break;
    }
    default: break;
    }
}
