/*
 * Runs the chat window: it queues incoming records, turns them into rows, sends what the player
 * types or picks, and routes touches. AddText only stores a record; RData later renders one record
 * per call into its channel's list and passes it on to the HUD strip. The current channel,
 * m_nCurrent, decides both which list shows and how SendOnChannel prefixes outgoing text. A touch
 * runs through TouchDown, TouchMove and TouchUp, which share m_pPressed and act by the pressed
 * node's tag. Most paths end in RefreshData, which brings the lists and button tints in line with
 * the channel.
 */
#include "windows/social/ChatUI.h"

#include <cstdlib>

#include "actors/Actor.h"
#include "core/CharsetConvert.h"
#include "core/SceneManager.h"
#include "core/ServerText.h"
#include "core/TextSplit.h"
#include "engine/core/Action.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "hud/MainUIExpProgress.h"
#include "hud/MainUILayer.h"
#include "images/Palette.h"
#include "messages/MapState.h"
#include "net/GameRequests.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "ui/PromptManager.h"
#include "ui/RichTextEx.h"
#include "ui/UIManagerEx.h"
#include "windows/social/ChatText.h"
#include "windows/social/SocialWidgets.h"

// The whisper partner used for emoticons and locations; SendText reads the target field instead.
// AddPrivateName sets both together.
std::string g_PrivateChatName;
// Set to 1 when a tap on a linked row asks the server for the item.
int32_t g_panduduankuang = 0;
// True while the input field holds an inserted item name. SendItem refuses a second one until
// SendText clears it.
bool ChatUI::item = false;

namespace {

constexpr float kPressedScale = 0.85f;
// Vertical travel a touch on a channel list must exceed before it scrolls; anything less is a tap
// on a row.
constexpr float kListDragStart = 30;
// The shorter threshold for the names and command lists.
constexpr float kRowsDragStart = 10;
const engine::Vec2 kPanelPlace{522, 400};
const engine::Vec2 kTargetPlace{256, 224};
const engine::Vec2 kBagPlace{522, 160};
// The position in this table is the channel index, as in kButtonNames, so both must keep the same
// order.
const char* const kListNames[ChatUI::kChannels] = {"GGListView", "FJListView", "DWListView",
                                                   "HHListView", "SLListView", "HGListView"};
const char* const kButtonNames[ChatUI::kChannels] = {"GongGong_Btn", "FuJin_Btn", "DuiWu_Btn",
                                                     "HangHui_Btn", "SiLiao_Btn", "HanHua_Btn"};

using social::A;
using social::U;

// Visible, with its parent and grandparent.
bool Shown(const engine::Node* n) {
    return social::ShownWithParent(n) && (!n->getParent() || social::ShownWithParent(n->getParent()));
}

// The tag is what ReleaseList later checks to tell what a tap on the row means.
engine::RefPtr<engine::ui::Text> MakeRowText(const std::string& gbk, int tag) {
    auto text = engine::ui::Text::create(U(gbk), "msyh.ttf", 22);
    text->setTextHorizontalAlignment(engine::ui::visual::HAlign::LEFT);
    text->setTextVerticalAlignment(engine::ui::visual::VAlign::BOTTOM);
    text->enableOutline({0, 0, 0, 255}, 1);
    text->setTag(tag);
    return text;
}

// The label is created at size 32 and drawn at half scale, so callers must halve its content width
// to get the width on screen. Null means that no label could be made, and the callers then skip
// the row.
engine::RefPtr<engine::Label> MakeLineLabel(const std::string& gbk, int fcolor, int bcolor, engine::Vec2 at) {
    auto label = engine::Label::createWithTTF(U(gbk), "msyh.ttf", 32);
    if (!label) return nullptr;
    label->setScale(0.5f);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    label->setAdditionalKerning(1);
    // With g_bo_chrs on, the text takes the front colour; with it off, it takes the back colour
    // and a black outline.
    if (g_bo_chrs) {
        const engine::Color3B c = ColorToColor3B(unsigned(fcolor));
        label->setTextColor({c.r, c.g, c.b, 255});
    } else {
        const engine::Color3B c = ColorToColor3B(unsigned(bcolor));
        label->setTextColor({c.r, c.g, c.b, 255});
        label->enableOutline({0, 0, 0, 255}, 1);
    }
    return label;
}

// The row has no size yet: each caller sets it once the width of the content is known.
engine::RefPtr<engine::ui::Layout> MakeRow(int bcolor) {
    auto row = engine::ui::Layout::create();
    // Absolute placement: the row's label, picture or markup keep the places given.
    row->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    row->setBackGroundColor(ColorToColor3B(unsigned(bcolor)));
    return row;
}

} // namespace

engine::RefPtr<ChatUI> ChatUI::createNode() { return MakeInitialised<ChatUI>(); }

// An index outside the channels gives null, as does a list the layout did not provide, so callers
// check the result.
engine::ui::ListView* ChatUI::GetChannelList(int channel) const {
    return channel >= 0 && channel < kChannels ? m_pLists[channel] : nullptr;
}
engine::Node* ChatUI::GetChannelButton(int channel) const {
    return channel >= 0 && channel < kChannels ? m_pButtons[channel] : nullptr;
}
engine::Node* ChatUI::GetNode(const std::string& path) const {
    return m_pBackground ? m_pBackground->getChildByPath(path) : nullptr;
}
// Emoticons are found by name, which init sets to their number.
engine::Node* ChatUI::GetEmoticon(int number) const {
    return m_pEmoticonScroll ? m_pEmoticonScroll->getInnerContainer()->getChildByName(std::to_string(number)) : nullptr;
}

bool ChatUI::init() {
    setVisible(false);
    m_pBackground = social::LoadWindowLayout("ChatUI.csb", "background", m_pRoot);
    auto find = [](engine::Node* under, const char* name, int tag) {
        return social::FindTagged("ChatUI.csb", under, name, tag);
    };
    // Gives null when the node is missing or is not a list view, which is why the uses of the
    // lists test for null.
    auto listOff = [](engine::Node* n) {
        auto* list = dynamic_cast<engine::ui::ListView*>(n);
        if (list) {
            list->setScrollBarEnabled(false);
            list->setGravity(engine::ui::ListView::Gravity::LEFT);
        }
        return list;
    };
    engine::Node* close = find(m_pBackground, "close_btn", kCloseTag);
    for (int c = 0; c < kChannels; ++c) {
        m_pLists[c] = listOff(find(m_pBackground, kListNames[c], kChannelListTag));
        m_pButtons[c] = find(m_pBackground, kButtonNames[c], kChannelTag0 + c);
    }
    m_pCommandPanel = find(m_pBackground, "commandBg", 0);
    engine::Node* commandClose = find(m_pCommandPanel, "close", kCommandCloseTag);
    m_pCommandList = listOff(find(m_pCommandPanel, "ListView", kCommandListTag));
    m_pEmoticonPanel = find(m_pBackground, "biaoqingkuang", kEmoticonPanelTag);
    engine::Node* emoticonClose = find(m_pEmoticonPanel, "close", kEmoticonCloseTag);
    m_pEmoticonScroll = dynamic_cast<engine::ui::ScrollView*>(find(m_pEmoticonPanel, "ScrollView", kEmoticonScrollTag));
    m_pNamesPanel = find(m_pBackground, "siliaomingdan", 0);
    engine::Node* namesClose = find(m_pNamesPanel, "close", kNamesCloseTag);
    m_pNamesList = listOff(find(m_pNamesPanel, "ListView", kNamesListTag));
    m_pTargetPanel = find(m_pBackground, "Bgsl", kTargetPanelTag);
    engine::Node* targetClose = find(m_pTargetPanel, "close", kTargetCloseTag);
    m_pTargetField = dynamic_cast<engine::ui::TextField*>(find(m_pTargetPanel, "TextField", 0));
    engine::Node* pickerBtn = find(m_pBackground, "PingDao_Btn", kPickerBtnTag);
    m_pPicker = find(m_pBackground, "ImagePd", kPickerTag);
    engine::Node* pickerClose = find(m_pPicker, "close", kPickerCloseTag);
    for (int c = 0; c < kChannels; ++c)
        m_pPickerIcons[c] = find(m_pPicker, ("iocn" + std::to_string(c)).c_str(), kPickerIconTag0 + c);
    engine::Node* send = find(m_pBackground, "Send_Btn", kSendTag);
    engine::Node* command = find(m_pBackground, "MingLing_Btn", kCommandBtnTag);
    engine::Node* bag = find(m_pBackground, "MingLing_bao", kBagTag);
    engine::Node* names = find(m_pBackground, "MingLing_ben", kNamesBtnTag);
    engine::Node* emoticons = find(m_pBackground, "MingLing_xiao", kEmoticonBtnTag);
    engine::Node* location = find(m_pBackground, "MingLing_didian", kLocationTag);
    m_pShortcut = find(m_pBackground, "Sprite_kuaijie", 0);
    m_pInput = dynamic_cast<engine::ui::TextField*>(find(m_pBackground, "TextFieldSet", 0));
    if (m_pInput) m_pInput->setCursorEnabled(true);
    if (m_pTargetField) m_pTargetField->setCursorEnabled(true);
    // A hidden panel fails the Shown test in TouchDown, and so do its children, so none of them
    // takes touches until it is opened.
    for (engine::Node* panel : {m_pCommandPanel, m_pEmoticonPanel, m_pNamesPanel, m_pTargetPanel, m_pPicker})
        if (panel) panel->setVisible(false);

    std::vector<engine::Node*> sprites;
    if (m_pEmoticonScroll) {
        for (int i = 1; i <= chattext::kEmoticons; ++i) {
            const std::string frameName = "chat/xiaolian/" + std::to_string(i) + ".png";
            engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
            // A missing frame leaves its cell empty; the others keep their places because the
            // position depends on the number alone.
            if (!frame) continue;
            auto sprite = engine::Sprite::createWithSpriteFrame(frame);
            // Seven to a row, 70 units apart, filling downwards: number 9 has i - 1 = 8, so column
            // 1 and row 1, at (93, 737). The last, 79, lands at (93, 37).
            sprite->setPosition(23 + 70 * ((i - 1) % 7), 807 - 70 * ((i - 1) / 7));
            sprite->setTag(kEmoticonTag);
            // SendEmoticon reads the number back from this name.
            sprite->setName(std::to_string(i));
            m_pEmoticonScroll->getInnerContainer()->addChild(sprite.get());
            sprites.push_back(sprite.get());
        }
    }

    // The order of these calls is the touch priority, since TouchDown takes the first shown node
    // under the finger. The panels are added before the channel buttons and lists, so an open
    // panel wins over what lies beneath it. Null nodes are left out because TouchDown uses the
    // entries unchecked.
    auto add = [this](engine::Node* n) {
        if (n) m_TouchNodes.push_back(n);
    };
    add(commandClose);
    add(m_pEmoticonPanel);
    add(emoticonClose);
    add(m_pEmoticonScroll);
    for (engine::Node* s : sprites) add(s);
    add(namesClose);
    add(m_pNamesList);
    add(m_pTargetPanel);
    add(targetClose);
    add(m_pPicker);
    add(pickerBtn);
    add(pickerClose);
    for (engine::Node* icon : m_pPickerIcons) add(icon);
    add(m_pCommandList);
    for (engine::Node* b : m_pButtons) add(b);
    for (engine::Node* n : {command, bag, names, emoticons, location, send}) add(n);
    for (engine::Node* l : m_pLists) add(l);
    add(close);

    TintChannelButtons(kChannels - 1);
    m_nCurrent = CHANNEL_SYSTEM;
    setContentSize(m_pBackground->getContentSize());
    addChild(m_pRoot.get());
    return true;
}

// ---------------------------------------------------------------- records

void ChatUI::AddText(int32_t channel, const std::string& text, int32_t fcolor, int32_t bcolor) {
    // At the limit the oldest record goes, even if RData has not reached it yet. m_nRead is the
    // index of the next record to render: if it is 5, that record moves to index 4 and the cursor
    // must follow, or one record would be skipped.
    if (m_Records.size() >= kMaxRecords) {
        m_Records.pop_front();
        // The waiting records moved down by one: so does the cursor.
        if (m_nRead > 0) --m_nRead;
    }
    m_Records.push_back({FitServerMarkup(text, kChatLineBytes, "a chat line"), fcolor, bcolor, channel});
}

// Renders at most one waiting record, so it has to be called repeatedly to drain the queue.
// Rendered records stay in m_Records until AddText pushes them out.
void ChatUI::RData() {
    if (m_nRead >= int(m_Records.size())) return;
    // The cursor moves on before the record is checked, so a rejected one is passed over and
    // cannot block those behind it.
    const TChatRecord record = m_Records[size_t(m_nRead++)];
    if (record.FColor < 0 || record.Channel < 0 || record.Channel >= kChannels) return;
    // Shows the mark on the channel's button; ChooseChannel hides it again when the player picks
    // that channel.
    if (engine::Node* button = m_pButtons[record.Channel])
        if (engine::Node* sto = button->getChildByName("sto")) sto->setVisible(true);
    engine::ui::ListView* list = m_pLists[record.Channel];

    const chattext::Rendered r = chattext::Render(record.Text, record.FColor, record.BColor);
    if (list) {
        // Position and height must be read before any row is added, because they decide below
        // whether the list follows the new text or holds its place.
        const engine::Vec2 oldPos = list->getInnerContainerPosition();
        const float oldHeight = list->getInnerContainerSize().height;
        // While the window shows, rows pile up for the player to read back,
        // but only up to kMaxRowsWhileOpen, so that a flood on an open
        // window does not grow it without end; what leaves the top is
        // counted, so that a list scrolled up keeps showing the same rows.
        const size_t cap = isVisible() ? kMaxRowsWhileOpen : r.markup ? kMaxMarkupRows : kMaxPlainRows;
        float removed = 0;
        auto append = [&](engine::ui::Widget* row) {
            if (list->getItemCount() >= cap) {
                // The height has to be taken while the row still exists; the margin goes with it,
                // since the list loses both.
                if (engine::ui::Widget* top = list->getItem(0))
                    removed += top->getContentSize().height + list->getItemsMargin();
                list->removeItem(0);
            }
            list->pushBackItem(row);
        };
        for (const std::string& line : r.lines) {
            if (r.markup) {
                auto row = MakeRow(record.BColor);
                auto rich = RichTextEx::createRichText();
                if (!rich) continue;
                // A wrapped record comes through here once per line, each line carrying its own
                // complete colour tags.
                rich->SetTextCHR(line, 0, record.FColor, record.BColor, r.link.flag);
                rich->setAnchorPoint({0, 0});
                rich->setPosition(0, 2);
                row->setContentSize({float(rich->GetContentWidth()), 22});
                // ReleaseList takes a tag of 1 or more as an item link, and a record without a
                // link leaves the id at 0. The tag holds the low 16 bits of the id, and all rows
                // of a wrapped record carry the same one.
                row->setTag(r.link.id & 0xFFFF);
                row->addChild(rich.get());
                m_pLastRichText = rich.get();
                append(row.get());
                continue;
            }
            std::string caption;
            int number = 0;
            if (line.find("[ex") != std::string::npos) {
                // A line that does not parse gets no row here, but the HUD strip below still
                // receives the whole text.
                if (!chattext::ParseEmoticonLine(line, caption, number)) continue;
                auto row = MakeRow(record.BColor);
                auto label = MakeLineLabel(caption, record.FColor, record.BColor, {1, 22});
                if (!label) continue;
                // The content size ignores the label's scale, so a width of 120 takes up 60 units
                // in the row.
                const float labelWidth = label->getContentSize().width * 0.5f;
                float width = labelWidth;
                row->addChild(label.get());
                const std::string picture = chattext::EmoticonPicture(number);
                // A number above 79 has no picture; the row then shows the caption alone and keeps
                // the label's width.
                if (!picture.empty()) {
                    if (auto sprite = engine::Sprite::create(picture)) {
                        sprite->setAnchorPoint({0, 0.5f});
                        sprite->setPosition(labelWidth, 22);
                        width += sprite->getContentSize().width;
                        row->addChild(sprite.get());
                    }
                }
                // Twice the height of a text row, with label and picture both centred at 22.
                row->setContentSize({width, 44});
                append(row.get());
                continue;
            }
            auto row = MakeRow(record.BColor);
            auto label = MakeLineLabel(line, record.FColor, record.BColor, {1, 11});
            if (!label) continue;
            row->setContentSize({label->getContentSize().width * 0.5f, 22});
            row->addChild(label.get());
            append(row.get());
        }
        // The layout must run first, otherwise the container height read below would not include
        // the new rows.
        list->doLayout();
        // An inner position near 0 means that the list was showing its end, so it follows the new
        // rows. A lower value means that the player has scrolled up.
        if (oldPos.y > -1) {
            list->jumpToBottom();
        } else {
            // Counts the height added at the bottom, including what was offset by rows dropped
            // from the top. If a list 600 high gains two rows of 22 and loses one, with no margin,
            // it ends at 622, so grown is 622 - 600 + 22 = 44. Moving the container down by 44
            // keeps the same rows in view.
            const float grown = list->getInnerContainerSize().height - oldHeight + removed;
            list->setInnerContainerPosition({oldPos.x, oldPos.y - grown});
        }
    }

    // Nearby talk stays in the window and is not repeated on the HUD strip. The test comes after
    // the rows, so the channel's own list is filled either way.
    if (record.Channel == CHANNEL_NEARBY || r.produced.empty()) return;
    MainUILayer* hud = CurrentMainUILayer();
    MainUIExpProgress* strip = hud ? hud->GetBottomPanel() : nullptr;
    if (!strip) return;
    // Only markup text hands its link to the strip; a plain line goes with an empty link and id 0.
    if (r.markup)
        strip->SendTextMax(r.produced, r.link.text, r.link.id, record.FColor, record.BColor, r.link.flag, 1);
    else
        strip->SendTextMax(r.produced, "", 0, record.FColor, record.BColor, false, 0);
}

void ChatUI::TintChannelButtons(int white) {
    for (int c = 0; c < kChannels; ++c)
        if (m_pButtons[c]) m_pButtons[c]->setColor(c == white ? engine::Color3B::WHITE : engine::Color3B::GRAY);
}

// Makes the buttons and lists match m_nCurrent. Code that changes the channel relies on a later
// call to this for the list to switch.
void ChatUI::RefreshData() {
    if (m_nCurrent < 0 || m_nCurrent >= kChannels) return;
    TintChannelButtons(m_nCurrent);
    for (int c = 0; c < kChannels; ++c)
        if (m_pLists[c]) m_pLists[c]->setVisible(c == m_nCurrent);
}

// ---------------------------------------------------------------- sending

std::string ChatUI::InputText() const { return m_pInput ? A(m_pInput->getString()) : std::string(); }

void ChatUI::SetInput(const std::string& gbk) {
    if (m_pInput) m_pInput->setString(U(gbk));
}

// Adds the prefix that marks the channel: "hi" goes out as "!!hi" to the team, "!~hi" to the
// guild, "!hi" as a shout and bare to those nearby. It returns true once something was sent, and
// leaves the input field to the caller.
bool ChatUI::SendOnChannel(const std::string& text, const std::string& partner) {
    switch (m_nCurrent) {
    // This channel is for reading only: the player gets a prompt and nothing is sent.
    case CHANNEL_SYSTEM:
        PromptManager::GetInstance()->SetData(PROMPT_OK, CharsetConvert::u2a("系统频道仅供查看"), nullptr);
        PromptManager::GetInstance()->Show();
        return false;
    case CHANNEL_NEARBY: SendSay(text); return true;
    case CHANNEL_TEAM: SendSay("!!" + text); return true;
    case CHANNEL_GUILD: SendSay("!~" + text); return true;
    case CHANNEL_WHISPER: {
        if (partner.empty()) return false;
        const std::string line = "/" + partner + " " + text;
        // The player's own whisper is queued as a local record, so it shows in the whisper list
        // when RData reaches it. With partner Bob the line is "/Bob hi".
        AddText(CHANNEL_WHISPER, line, 180, 255);
        SendSay(line);
        return true;
    }
    case CHANNEL_SHOUT: SendSay("!" + text); return true;
    default: return false;
    }
}

// Checks the fields, swaps an inserted item name for its id, then sends the text as a command, a
// whisper or channel talk. The item must be resolved before the command test and the sends, as
// they all use the final message.
void ChatUI::SendText() {
    // What goes out is what the field shows: a line with a character the
    // game's text cannot carry is refused whole and stays in the field.
    for (const engine::ui::TextField* field : {m_pInput, m_pTargetField}) {
        if (!field || CharsetConvert::CanCarry(field->getString())) continue;
        PromptManager::GetInstance()->SetData(PROMPT_OK, CharsetConvert::u2a("聊天内容含有无法发送的字符，请修改后再发送"),
                                              nullptr);
        PromptManager::GetInstance()->Show();
        return;
    }
    std::string message = InputText();
    const std::string partner = m_pTargetField ? A(m_pTargetField->getString()) : std::string();
    // The field shows the item's name but the message carries its id: with g_nitemidx at 35, "look
    // {Sword} ok" is sent as "look {35} ok".
    if (g_nitemidx > 0 && !message.empty()) {
        const size_t open = message.find('{');
        const size_t close = message.find('}');
        if (open != std::string::npos && close != std::string::npos) {
            const std::string id = std::to_string(g_nitemidx);
            if (close > open)
                message = message.substr(0, open + 1) + id + message.substr(close);
            else
                message = message.substr(0, open + 1) + id;
        }
    }
    // Cleared ahead of the returns below, so a used item cannot attach itself to a later message
    // and SendItem can insert again. The refusal above returns earlier and keeps both values,
    // because the text is still in the field.
    g_nitemidx = 0;
    item = false;
    if (message.empty()) return;
    // A line starting with "@" goes out without a prefix on whatever channel is selected, the
    // read-only one included.
    if (message[0] == '@') {
        SendSay(message);
        SetInput("");
        return;
    }
    if (m_nCurrent == CHANNEL_WHISPER) {
        // Without a partner nothing is sent and the typed text stays in the field.
        if (partner.empty()) return;
        // The partner is remembered once in the names list. Names under 4 bytes, which is two
        // two-byte characters, are still written to but not listed.
        if (partner.size() >= 4 && !HasNameRow(partner)) {
            AddNameRow(partner);
            if (m_pNamesList) m_pNamesList->jumpToBottom();
        }
        SendOnChannel(message, partner);
        SetInput("");
        return;
    }
    SendOnChannel(message, partner);
}

// g_nitemidx must be set before this call, as it is what SendText puts between the braces. The
// name is added to whatever the player has already typed.
void ChatUI::SendItem(const std::string& name, int32_t) {
    if (g_nitemidx <= 0 || item) return;
    SetInput(InputText() + "{" + name + "}");
    item = true;
}

// Selects the whisper channel with this partner. The name goes both to the target field, which
// SendText reads, and to g_PrivateChatName, which emoticons and locations use.
void ChatUI::AddPrivateName(const std::string& name) {
    TintChannelButtons(CHANNEL_WHISPER);
    g_PrivateChatName = name;
    if (m_pTargetField) m_pTargetField->setString(U(name));
    m_nCurrent = CHANNEL_WHISPER;
    RefreshData();
}

void ChatUI::SendTextEX(const std::string& text) {
    // An empty text leaves the previous command page in place.
    if (text.empty() || !m_pCommandList) return;
    // Each page replaces the one before it, so rows do not pile up over repeated calls.
    m_pCommandList->removeAllItems();
    for (const std::string& line : SplitLines(FitServerText(text, kCommandPageBytes, "the command page"))) {
        auto row = MakeRowText(line, kCommandRowTag);
        row->setTextColor({255, 218, 151, 255});
        m_pCommandList->pushBackItem(row.get());
    }
    m_pCommandList->doLayout();
    m_pCommandList->jumpToBottom();
    // The last of the two moves decides the view: the page opens at its first line.
    m_pCommandList->scrollToTop(0, false);
}

void ChatUI::ClickName(engine::Ref*) {}

void ChatUI::AddNameRow(const std::string& gbk) {
    if (!m_pNamesList) return;
    // Name rows carry the same tag as their list, and ReleaseList tests for exactly that.
    auto row = MakeRowText(gbk, kNamesListTag);
    row->setTextColor({255, 255, 255, 255});
    m_pNamesList->pushBackItem(row.get());
    m_pNamesList->doLayout();
}

bool ChatUI::HasNameRow(const std::string& gbk) {
    if (!m_pNamesList) return false;
    for (engine::ui::Widget* row : m_pNamesList->getItems()) {
        auto* text = dynamic_cast<engine::ui::Text*>(row);
        // The row's text is converted back to GBK before comparing, because the name passed in is
        // in that encoding.
        if (text && A(text->getString()) == gbk) return true;
    }
    return false;
}

void ChatUI::SendEmoticon(engine::Node* sprite) {
    // The sprite's name is its number, so number 12 is sent as "[ex12]", the form
    // ParseEmoticonLine reads.
    SendOnChannel("[ex" + sprite->getName() + "]", g_PrivateChatName);
    SetInput("");
}

void ChatUI::SendLocation() {
    // Without the player's own actor there are no coordinates to send.
    if (!g_MySelf) return;
    const std::string text =
        g_sMapTitle + "[" + std::to_string(g_MySelf->CellX) + ":" + std::to_string(g_MySelf->CellY) + "]";
    const bool sent = SendOnChannel(text, g_PrivateChatName);
    // A location sent nearby or to the team leaves a half-typed message in the field; on these
    // three channels the field is cleared.
    if (sent && (m_nCurrent == CHANNEL_GUILD || m_nCurrent == CHANNEL_WHISPER || m_nCurrent == CHANNEL_SHOUT))
        SetInput("");
}

void ChatUI::SendCommand(const std::string& gbk) {
    // This one row sends a different command from the one it shows; the others are sent exactly as
    // displayed. Both literals are converted because the row's text arrives in GBK.
    if (gbk == CharsetConvert::u2a("@一键卖背包物品"))
        SendSay(CharsetConvert::u2a("@清理背包 卖物品"));
    else
        SendSay(gbk);
    if (m_pCommandPanel) m_pCommandPanel->setVisible(false);
}

// ---------------------------------------------------------------- touches

bool ChatUI::TouchDown(engine::Touch* touch) {
    for (engine::Node* n : m_TouchNodes) {
        // Emoticon sprites are passed over here and looked up in the panel's case below, so a
        // touch on one is first taken by the panel.
        if (n->getTag() == kEmoticonTag || !Shown(n) || !IsTouchInside(n, touch)) continue;
        m_pPressed = n;
        break;
    }
    if (!m_pPressed) return false;
    m_bMoved = false;
    switch (m_pPressed->getTag()) {
    case kEmoticonPanelTag: {
        // The panel itself is never kept as the pressed node: the press moves to the emoticon
        // under the finger or else to the scroll view.
        m_pPressed = nullptr;
        if (m_pEmoticonScroll) {
            for (const auto& child : m_pEmoticonScroll->getInnerContainer()->getChildren()) {
                if (child->getTag() == kEmoticonTag && IsTouchInside(child.get(), touch)) {
                    m_pPressed = child.get();
                    m_pPressed->setScale(kPressedScale);
                    break;
                }
            }
            if (!m_pPressed) {
                // From here on the tag is the scroll view's, which makes TouchMove and TouchUp
                // treat the touch as scrolling.
                m_pPressed = m_pEmoticonScroll;
                m_pEmoticonScroll->onTouchBegan(touch);
            }
        }
        break;
    }
    // These two take the press so that nothing further down the touch list gets it, and they do
    // not shrink.
    case kPickerTag:
    case kTargetPanelTag: break;
    case kEmoticonScrollTag:
    case kChannelListTag:
    case kNamesListTag:
    // The cast relies on these tags belonging only to list and scroll widgets. They get the touch
    // start now, so that a later drag can continue it.
    case kCommandListTag: static_cast<engine::ui::Widget*>(m_pPressed)->onTouchBegan(touch); break;
    // Buttons shrink while held; EndPress brings them back to full size.
    default: m_pPressed->setScale(kPressedScale); break;
    }
    return m_pPressed != nullptr;
}

void ChatUI::TouchMove(engine::Touch* touch) {
    if (!m_pPressed) return;
    const int tag = m_pPressed->getTag();
    const float dy = std::abs(touch->getLocation().y - touch->getStartLocation().y);
    // The emoticon scroll view follows every move, while the lists wait until the finger has gone
    // far enough from its start. A press on a button never scrolls.
    const bool pass = tag == kEmoticonScrollTag || (tag == kChannelListTag && dy > kListDragStart) ||
                      ((tag == kNamesListTag || tag == kCommandListTag) && dy > kRowsDragStart);
    if (!pass) return;
    static_cast<engine::ui::Widget*>(m_pPressed)->onTouchMoved(touch);
    // Tells ReleaseList that this was a drag, so lifting the finger does not also tap a row.
    m_bMoved = true;
}

// Ends a press after its action has run. The RefreshData call also completes a channel change,
// since ChooseChannel does not switch the lists itself.
void ChatUI::EndPress() {
    if (m_pPressed) m_pPressed->setScale(1);
    m_pPressed = nullptr;
    RefreshData();
}

// The command, emoticon and names panels share one place, so at most one of them may stay open.
// The target panel and the picker are not touched.
void ChatUI::ShowOnly(engine::Node* panel) {
    for (engine::Node* p : {m_pCommandPanel, m_pEmoticonPanel, m_pNamesPanel})
        if (p && p != panel) p->setVisible(false);
    if (panel) panel->setPosition(kPanelPlace);
}

void ChatUI::TogglePanel(engine::Node* panel) {
    if (!panel) return;
    panel->setVisible(!panel->isVisible());
    // The others are hidden only when this panel has just been opened; closing it changes nothing
    // else.
    if (panel->isVisible()) ShowOnly(panel);
}

void ChatUI::ShowTargetPanel(bool show) {
    if (!m_pTargetPanel) return;
    if (show) m_pTargetPanel->setPosition(kTargetPlace);
    m_pTargetPanel->setVisible(show);
}

// The channel must be a valid index, as it is used on m_pButtons unchecked; TouchUp tests the
// range first. The whisper target panel shows for that channel only.
void ChatUI::ChooseChannel(int channel) {
    TintChannelButtons(channel);
    m_nCurrent = channel;
    ShowTargetPanel(channel == CHANNEL_WHISPER);
    if (engine::Node* sto = m_pButtons[channel] ? m_pButtons[channel]->getChildByName("sto") : nullptr)
        sto->setVisible(false);
}

// Must be called with one of the three lists pressed, because the cast is unchecked. It finishes a
// drag or turns a tap into the action of the row under the finger, and it clears m_pPressed
// itself.
bool ChatUI::ReleaseList(engine::Touch* touch) {
    auto* list = static_cast<engine::ui::ListView*>(m_pPressed);
    if (m_bMoved) {
        list->onTouchEnded(touch);
        m_bMoved = false;
        EndPress();
        return true;
    }
    const int tag = m_pPressed->getTag();
    for (engine::ui::Widget* row : list->getItems()) {
        if (!IsTouchInside(row, touch)) continue;
        // Only rows with an item link have such a tag here, so a tap on ordinary talk does
        // nothing.
        if (tag == kChannelListTag && row->getTag() >= 1) {
            SendGetSayItem(row->getTag(), row->getTag());
            g_panduduankuang = 1;
        } else if (tag == kNamesListTag && row->getTag() == kNamesListTag) {
            if (auto* text = dynamic_cast<engine::ui::Text*>(row)) AddPrivateName(A(text->getString()));
            break;
        } else if (tag == kCommandListTag && row->getTag() == kCommandRowTag && Shown(m_pCommandPanel)) {
            if (auto* text = dynamic_cast<engine::ui::Text*>(row)) SendCommand(A(text->getString()));
            break;
        }
    }
    // The lists are not scaled on press, so after a tap it is enough to forget the node.
    m_pPressed = nullptr;
    return true;
}

bool ChatUI::TouchUp(engine::Touch* touch) {
    if (!m_pPressed) return false;
    const int tag = m_pPressed->getTag();
    // The action follows the node that was pressed, not the place where the finger lifts; only
    // list rows and picker icons are tested against the release point.
    switch (tag) {
    case kCloseTag: UIManagerEx::GetInstance()->Close(UI_CHAT); break;
    case kSendTag: SendText(); break;
    case kCommandBtnTag: TogglePanel(m_pCommandPanel); break;
    // Returns at once because ReleaseList has already ended the press.
    case kChannelListTag:
    case kNamesListTag:
    case kCommandListTag: return ReleaseList(touch);
    case kBagTag:
        // The bag is moved beside the chat only if it opened, while the three side panels are
        // hidden in either case.
        if (UIBase* bag = UIManagerEx::GetInstance()->Open(UI_BACKPACK)) bag->setPosition(kBagPlace);
        for (engine::Node* p : {m_pCommandPanel, m_pEmoticonPanel, m_pNamesPanel})
            if (p) p->setVisible(false);
        break;
    case kNamesBtnTag: TogglePanel(m_pNamesPanel); break;
    case kEmoticonBtnTag: TogglePanel(m_pEmoticonPanel); break;
    case kLocationTag: SendLocation(); break;
    case kNamesRowsCloseTag:
    case kNamesCloseTag:
        if (m_pNamesPanel) m_pNamesPanel->setVisible(false);
        break;
    case kEmoticonTag: SendEmoticon(m_pPressed); break;
    case kCommandCloseTag:
        if (m_pCommandPanel) m_pCommandPanel->setVisible(false);
        break;
    case kEmoticonCloseTag:
        if (m_pEmoticonPanel) m_pEmoticonPanel->setVisible(false);
        break;
    case kTargetCloseTag: ShowTargetPanel(false); break;
    case kPickerTag:
        for (int c = 0; c < kChannels; ++c) {
            // The icon under the finger gets its "ck" mark and the others lose theirs; a release
            // between icons leaves the marks as they were.
            if (!m_pPickerIcons[c] || !IsTouchInside(m_pPickerIcons[c], touch)) continue;
            for (int o = 0; o < kChannels; ++o)
                if (engine::Node* ck = m_pPickerIcons[o] ? m_pPickerIcons[o]->getChildByName("ck") : nullptr)
                    ck->setVisible(o == c);
        }
        break;
    case kPickerBtnTag:
        if (m_pPicker) m_pPicker->setVisible(!m_pPicker->isVisible());
        break;
    case kPickerCloseTag:
        if (m_pPicker) m_pPicker->setVisible(false);
        break;
    case kEmoticonScrollTag:
        // TouchMove sets this for the scroll view too, so it is reset here rather than carried
        // into the next press.
        m_bMoved = false;
        m_pEmoticonScroll->onTouchEnded(touch);
        break;
    default:
        // Channel buttons have consecutive tags starting at kChannelTag0, so the difference is the
        // channel index; any other tag does nothing.
        if (tag >= kChannelTag0 && tag < kChannelTag0 + kChannels) ChooseChannel(tag - kChannelTag0);
        break;
    }
    EndPress();
    return true;
}

// ---------------------------------------------------------------- open and close

namespace {
// Passes 1 when the window opens and 2 when it closes, and does nothing while there is no game
// layer.
void Joystick(int state) {
    if (GameScene* game = SceneManager::GetInstance()->getGameLayer()) game->Cleanapkyc(state);
}
} // namespace

void ChatUI::Open() {
    // While a slide is still running, in or out, the request is ignored, so two moves never
    // compete for the position.
    if (getNumberOfRunningActions() > 0) return;
    // Starts one window width to the left and slides in to 0.
    setPosition(-kWidth, 0);
    setVisible(true);
    Joystick(1);
    runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}).get());
    RefreshData();
    if (engine::ui::ListView* list = GetChannelList(m_nCurrent)) {
        list->doLayout();
        // Starting at the end also makes RData follow new rows until the player scrolls up.
        list->jumpToBottom();
    }
    if (m_nCurrent == CHANNEL_WHISPER) ShowTargetPanel(true);
}

// Opens straight on the whisper channel. The text is split at "\" and its first piece becomes the
// partner; with no pieces the earlier partner stays.
void ChatUI::OpenEX(const std::string& text) {
    setPosition(-kWidth, 0);
    setVisible(true);
    m_nCurrent = CHANNEL_WHISPER;
    RefreshData();
    if (engine::ui::ListView* list = GetChannelList(m_nCurrent)) {
        list->doLayout();
        list->jumpToBottom();
    }
    Joystick(1);
    runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}).get());
    const std::vector<std::string> pieces = SplitString(text, "\\", true);
    // This comes last and sets the channel again along with the partner, in the target field as
    // well as in g_PrivateChatName.
    if (!pieces.empty()) AddPrivateName(pieces[0]);
}

void ChatUI::Close() {
    for (engine::Node* p : {m_pCommandPanel, m_pEmoticonPanel, m_pNamesPanel})
        if (p) p->setVisible(false);
    Joystick(2);
    // The window is hidden only after the slide, as hiding it at once would make the movement
    // invisible. Until then isVisible stays true and RData keeps using the larger row limit.
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, {-kWidth, 0}),
                                        engine::CallFuncN::create([this](engine::Node* n) { ClickCall_Close(n); })})
                  .get());
}

// Runs at the end of the closing slide; from here RData applies the smaller row limits to new
// rows.
void ChatUI::ClickCall_Close(engine::Node*) { setVisible(false); }
