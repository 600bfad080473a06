// The chat window: its layout, the record store and its cursor, rows per
// channel with their marks, links and emoticons, the HUD strip, sending on
// every channel, item links, whispers, commands, touches, opening and
// closing.
#include <gtest/gtest.h>

#include "support/LayoutChecker.h"
#include "support/TouchDriver.h"
#include "tests/windows/social/ChatFixture.h"
#include "ui/PromptManager.h"

namespace chattest {
namespace {

using nettest::expectRequests;

// An entry is a path below the layout's root, with the widget type after a colon where the type
// matters to the window. Renaming a node in the layout or changing its type fails here, before the
// window tests that reach it by path.
TEST(ChatLayoutTest, LayoutHoldsEveryWidgetTheWindowFinds) {
    std::vector<std::string> entries = {
        "background/close_btn:Button", "background/commandBg/close:Button", "background/commandBg/ListView:ListView",
        "background/biaoqingkuang/close:Button", "background/biaoqingkuang/ScrollView:ScrollView",
        "background/siliaomingdan/close:Button", "background/siliaomingdan/ListView:ListView",
        "background/Bgsl/close:Button", "background/Bgsl/TextField:TextField", "background/PingDao_Btn:Button",
        "background/ImagePd/close:Button", "background/Send_Btn:Button", "background/MingLing_Btn:Button",
        "background/MingLing_bao:Button", "background/MingLing_ben:Button", "background/MingLing_xiao:Button",
        "background/MingLing_didian:Button", "background/Sprite_kuaijie", "background/TextFieldSet:TextField"};
    // One list, one button with its "sto" node and one picker icon per channel, six of each.
    for (const char* l : {"GGListView", "FJListView", "DWListView", "HHListView", "SLListView", "HGListView"})
        entries.push_back(std::string("background/") + l + ":ListView");
    for (const char* b : {"GongGong_Btn", "FuJin_Btn", "DuiWu_Btn", "HangHui_Btn", "SiLiao_Btn", "HanHua_Btn"})
        entries.push_back(std::string("background/") + b + "/sto");
    for (int i = 0; i < 6; ++i) entries.push_back("background/ImagePd/iocn" + std::to_string(i) + "/ck");
    EXPECT_TRUE(testsupport::checkLayout("ChatUI.csb", entries));
}

TEST_F(ChatFixture, InitMakesTheEmoticonsAndHidesThePanels) {
    // Emoticons are numbered from 1, not 0, and the same number goes into the "[exN]" text. Number
    // 8 is therefore the first of the second row.
    for (int i = 1; i <= 79; ++i) {
        engine::Node* e = chat_->GetEmoticon(i);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->getTag(), ChatUI::kEmoticonTag);
    }
    EXPECT_EQ(chat_->GetEmoticon(8)->getPosition(), engine::Vec2(23, 737)) << "seven to a row, 70 apart";
    for (const char* p : {"commandBg", "biaoqingkuang", "siliaomingdan", "Bgsl", "ImagePd"})
        EXPECT_FALSE(chat_->GetNode(p)->isVisible()) << p;
    EXPECT_EQ(chat_->GetCurrentChat(), 0);
}

// The cursor is an index into the store, so dropping the front record has to move it back by one.
// Here line0 to line100 fill the store and 50 are rendered, which leaves the cursor at line50.
// Adding line101 removes line0, line50 slides to index 49, and the cursor must go there too; left
// at 50 it would pass over line50.
TEST_F(ChatFixture, FullStoreDropsTheOldestWithoutSkippingAWaitingRecord) {
    for (int i = 0; i < 101; ++i) chat_->AddText(0, "line" + std::to_string(i), 255, 0);
    // Each RData call renders one waiting record and moves the cursor one on.
    for (int i = 0; i < 50; ++i) chat_->RData();
    ASSERT_EQ(chat_->GetReadCursor(), 50);
    chat_->AddText(0, "line101", 255, 0);
    EXPECT_EQ(chat_->GetRecords().size(), 101u);
    EXPECT_EQ(chat_->GetRecords().front().Text, "line1");
    EXPECT_EQ(chat_->GetReadCursor(), 49) << "the cursor follows its record";
    chat_->RData();
    EXPECT_EQ(rowText(0, 50), "line50") << "the record that was next is rendered next";
    drain();
    EXPECT_EQ(rowText(0, rows(0) - 1), "line101");

    // All rendered: the new record is the next one.
    chat_->AddText(0, "line102", 255, 0);
    // With all 101 records read the cursor stood one past the end. The drop takes it to 100, the
    // index where line102 now sits.
    EXPECT_EQ(chat_->GetReadCursor(), 100);
    chat_->RData();
    EXPECT_EQ(rowText(0, rows(0) - 1), "line102");
}

// Each case adds one record and renders it, then compares the row counts of all six lists, so a
// row that lands in the wrong channel fails as well as a missing one. A record may give no row (a
// short text, colour -1, a channel beyond 5), one row, or several when its text wraps.
TEST_F(ChatFixture, RecordsBecomeRowsOfTheirChannel) {
    struct Case {
        const char* name;
        int channel;
        std::string text;
        int fcolor;
        size_t rows;
        int tag;
    } const cases[] = {
        {"three letters", 2, "abc", 255, 1, 0},
        {"two bytes", 2, "ab", 255, 0, 0},
        {"invisible colour", 3, "hidden text", -1, 0, 0},
        {"channel out of range", 7, "nowhere", 255, 0, 0},
        {"an item link", 3, "buy {1234|Sword} now", 255, 1, 1234},
        {"fifty letters", 5, std::string(50, 'q'), 255, 2, 0},
        {"an emoticon line", 1, "hey[ex12]", 255, 1, 0},
        {"an emoticon without caption", 1, "[ex12]", 255, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists keep their rows from case to case, so the counts are taken anew and only the
        // difference is compared.
        std::vector<size_t> before;
        for (int ch = 0; ch < 6; ++ch) before.push_back(rows(ch));
        chat_->AddText(c.channel, c.text, c.fcolor, 249);
        chat_->RData();
        for (int ch = 0; ch < 6; ++ch) {
            const size_t added = rows(ch) - before[size_t(ch)];
            // Channel 7 equals none of the six indexes, so that case demands that no list grows at
            // all.
            EXPECT_EQ(added, ch == c.channel ? c.rows : 0u) << "channel " << ch;
        }
        if (c.rows && c.tag) {
            // A linked row carries the item id as its tag; tapping the row later asks the server
            // for that id.
            EXPECT_EQ(chat_->GetChannelList(c.channel)->getItem(rows(c.channel) - 1)->getTag(), c.tag);
        }
    }
    // The fifty letters made two rows, so the last but one is the first line, cut after 40
    // letters.
    EXPECT_EQ(rowText(5, rows(5) - 2), std::string(40, 'q'));
    // The emoticon row carries the face picture after its caption.
    engine::ui::Widget* face = chat_->GetChannelList(1)->getItem(rows(1) - 1);
    EXPECT_EQ(face->getContentSize().height, 44);
    bool picture = false;
    // The face is looked for by type among the row's children, so the check does not depend on the
    // order in which caption and picture were added.
    for (auto& c : face->getChildren()) picture |= dynamic_cast<engine::Sprite*>(c.get()) != nullptr;
    EXPECT_TRUE(picture);
}

TEST_F(ChatFixture, MarksLightPerChannelAndTheNearbyChannelSkipsTheHudStrip) {
    engine::ui::ListView* strip = hudStrip();
    ASSERT_NE(strip, nullptr);
    // The strip may already hold rows, so the checks compare against this count instead of zero.
    const size_t stripBefore = strip->getItemCount();
    chat_->AddText(1, "nearby words", 255, 0);
    chat_->RData();
    EXPECT_TRUE(markLit(1));
    EXPECT_EQ(strip->getItemCount(), stripBefore) << "nearby lines stay in the chat window";
    chat_->AddText(0, "system words", 255, 249);
    chat_->RData();
    EXPECT_TRUE(markLit(0));
    EXPECT_GT(strip->getItemCount(), stripBefore);
    // No record came for channel 3, so its mark has to stay out while the marks of 0 and 1 are
    // lit.
    EXPECT_FALSE(markLit(3));

    // Tapping the channel's button puts its mark out; a new record lights it again.
    openChat();
    tapNode(chat_->GetChannelButton(1));
    EXPECT_FALSE(markLit(1));
    EXPECT_EQ(chat_->GetCurrentChat(), 1);
    EXPECT_TRUE(chat_->GetChannelList(1)->isVisible());
    EXPECT_FALSE(chat_->GetChannelList(0)->isVisible());
    chat_->AddText(1, "again", 255, 0);
    chat_->RData();
    // Channel 1 is the one on view here, and its mark lights all the same: only the tap on the
    // button puts it out.
    EXPECT_TRUE(markLit(1));
}

// The cap depends on whether the window is visible when the row is made. While it is hidden the
// list stops at 100 rows; once it is open the next record makes row 101, so opening does not trim
// the list either.
TEST_F(ChatFixture, HiddenWindowCapsMarkupRowsAtAHundred) {
    for (int i = 0; i < 105; ++i) chat_->AddText(3, "<g" + std::to_string(i) + "/FCOLOR=5>", 255, 0);
    drain();
    EXPECT_EQ(rows(3), 100u);
    openChat();
    chat_->AddText(3, "<more/FCOLOR=5>", 255, 0);
    chat_->RData();
    EXPECT_EQ(rows(3), 101u) << "an open window keeps every row";
}

// A flood on the open window: it keeps the rows a player reads back up to
// a bound, the oldest leaving first, and a list scrolled up keeps showing
// the row it showed while new ones come in below and the oldest go above.
TEST_F(ChatFixture, OpenWindowKeepsRowsUpToABoundAndAScrolledViewStaysPut) {
    // The window has to be open before the first row is fed, or the lower cap for a hidden window
    // would apply instead of kMaxRowsWhileOpen.
    openChat();
    const int channel = 3;
    tapNode(chat_->GetChannelButton(channel));
    ASSERT_EQ(chat_->GetCurrentChat(), channel);
    int next = 0;
    // next lives outside the lambda, so the numbering runs on from one call to the next and a
    // row's text tells how many rows were fed before it. Each record is rendered as soon as it is
    // added, so none is pushed out of the store unread.
    auto feed = [&](int count) {
        for (int end = next + count; next < end; ++next) {
            chat_->AddText(channel, "row " + std::to_string(next), 255, 0);
            chat_->RData();
        }
    };
    engine::ui::ListView* list = chat_->GetChannelList(channel);
    // The row across the middle of the view, by its text.
    auto shownRow = [&] {
        // The inner container's y goes negative as the list scrolls, so its negation plus half the
        // view's height is the middle of the view in the rows' own coordinates. A row counts from
        // its y up to, but not including, y plus its height, so a middle on the border of two rows
        // picks just one.
        const float middle = -list->getInnerContainerPosition().y + list->getContentSize().height / 2;
        for (size_t i = 0; i < list->getItemCount(); ++i) {
            engine::ui::Widget* row = list->getItem(i);
            if (row->getPositionY() <= middle && middle < row->getPositionY() + row->getContentSize().height)
                return rowText(channel, i);
        }
        return std::string("<none>");
    };
    feed(80);
    ASSERT_EQ(rows(channel), 80u);
    ASSERT_GT(list->getInnerContainerSize().height, 2 * list->getContentSize().height) << "room to scroll";
    // Scrolled up to about the 60th row.
    list->setInnerContainerPosition({0, -(list->getInnerContainerSize().height - list->getContentSize().height) / 4});
    // The row is remembered by its text, not its index, because its index changes once rows leave
    // the top.
    const std::string shown = shownRow();
    ASSERT_NE(shown, "<none>");
    const size_t open = ChatUI::kMaxRowsWhileOpen;
    // Brings the list to exactly its bound, so no row has left yet and only the additions below
    // can move the view.
    feed(int(open) - 80);
    EXPECT_EQ(rows(channel), open) << "an open window keeps every row up to its bound";
    EXPECT_EQ(shownRow(), shown) << "new rows below leave the view where it is";
    // Rows 0 to 19 go, which makes "row 20" the first. The remembered row lies well behind them
    // and is still in the list, so the view can be held on it.
    feed(20); // the first 20 leave
    EXPECT_EQ(rows(channel), open);
    EXPECT_EQ(rowText(channel, 0), "row 20");
    EXPECT_EQ(shownRow(), shown) << "rows leaving the top leave the view where it is";
    // A further full bound of rows replaces the whole list, the remembered row included, so from
    // here only the count and the two ends are compared.
    feed(int(open));
    EXPECT_EQ(rows(channel), open) << "bounded however long the flood";
    EXPECT_EQ(rowText(channel, 0), "row " + std::to_string(next - int(open)));
    EXPECT_EQ(rowText(channel, open - 1), "row " + std::to_string(next - 1));
}

TEST_F(ChatFixture, SendingOnEveryChannel) {
    openChat();
    // The partner is emptied for every channel and set only for the whisper channel, so a name
    // left by an earlier case cannot reach a later one.
    auto onChannel = [this](int channel, const std::string& text) {
        chat_->GetTargetField()->setString("");
        if (channel == 4) chat_->GetTargetField()->setString("Bobby");
        tapNode(chat_->GetChannelButton(channel));
        typeInput(text);
        chat_->SendText();
    };
    // The steps run inside expectRequests, so what they saw is stored here and checked after it
    // returns.
    std::string afterTeam, afterWhisper, afterSystem;
    bool refused = false;
    expectRequests(
        {
            {"system refuses", [&] {
                 // The system channel takes commands but no talk: "hello" brings up a prompt,
                 // sends nothing and stays in the input, while "@gohome" in the next case goes out
                 // unchanged. The prompt is closed here so that it is not still up for the
                 // following taps.
                 onChannel(0, "hello");
                 afterSystem = input();
                 refused = PromptManager::GetInstance()->IsPresence();
                 PromptManager::GetInstance()->Close();
             }, {}},
            {"a command on the system channel", [&] { onChannel(0, "@gohome"); }, {{3030, 0, 0, 0, 0, "@gohome"}}},
            {"nearby", [&] { onChannel(1, "hello"); }, {{3030, 0, 0, 0, 0, "hello"}}},
            {"team", [&] { onChannel(2, "hello"); afterTeam = input(); }, {{3030, 0, 0, 0, 0, "!!hello"}}},
            {"guild", [&] { onChannel(3, "hello"); }, {{3030, 0, 0, 0, 0, "!~hello"}}},
            {"whisper", [&] { onChannel(4, "hello"); afterWhisper = input(); },
             {{3030, 0, 0, 0, 0, "/Bobby hello"}}},
            {"shout", [&] { onChannel(5, "hello"); }, {{3030, 0, 0, 0, 0, "!hello"}}},
            {"whisper without partner", [&] {
                 // The whisper case left "Bobby" as the partner, so the field is emptied once the
                 // channel is chosen and before sending. Nothing may go out without a name.
                 tapNode(chat_->GetChannelButton(4));
                 chat_->GetTargetField()->setString("");
                 typeInput("hello");
                 chat_->SendText();
             }, {}},
            {"empty input", [&] { onChannel(1, ""); }, {}},
        },
        kCertification);
    EXPECT_EQ(afterSystem, "hello");
    EXPECT_EQ(afterTeam, "hello") << "team keeps the input";
    EXPECT_EQ(afterWhisper, "") << "a whisper empties it";
    EXPECT_TRUE(refused) << "the system channel says it is for reading";
    ASSERT_EQ(chat_->GetNamesList()->getItemCount(), 1u) << "Bobby joined the whisper names once";
    // The echo of the whisper waits in the store.
    bool echoed = false;
    // The store is searched rather than read at a fixed index, so other records around the echo do
    // not matter. The echo holds the text as it was sent, with the "/Bobby " prefix.
    for (const TChatRecord& r : chat_->GetRecords())
        echoed |= r.Channel == 4 && r.Text == "/Bobby hello" && r.FColor == 180 && r.BColor == 255;
    EXPECT_TRUE(echoed);
}

// What goes out is what the field shows: a line the game's text cannot carry
// whole (a character outside GBK, in the line or in the whisper partner's
// name) is refused with a prompt and stays in the field, never sent short.
TEST_F(ChatFixture, ALineWithACharacterTheTextCannotCarryIsRefusedWhole) {
    openChat();
    testsupport::TouchDriver finger([this](int64_t ms) { frame(ms); });
    // These two checks make sure the sample texts really lie on either side of CanCarry; otherwise
    // the cases below would prove nothing.
    ASSERT_FALSE(CharsetConvert::CanCarry("naïve 😀"));
    ASSERT_TRUE(CharsetConvert::CanCarry("你好 hello"));
    // Closing any earlier prompt first means that a prompt found afterwards was raised by this
    // very line. A failed ASSERT inside the lambda leaves only the lambda, not the test.
    auto send = [&](int channel, const char* partner, const char* typed) {
        PromptManager::GetInstance()->Close();
        tapNode(chat_->GetChannelButton(channel));
        chat_->GetTargetField()->setString(partner);
        chat_->GetInput()->setString("");
        ASSERT_TRUE(finger.typeInto(chat_->GetInput(), typed));
        chat_->SendText();
    };
    // In the whisper case the line "hello" could be carried and only the partner's name could not,
    // yet the line is kept in the field just the same.
    auto refused = [&](const char* typed) {
        EXPECT_TRUE(PromptManager::GetInstance()->IsPresence());
        EXPECT_EQ(PromptManager::GetInstance()->GetText()->getString(), "聊天内容含有无法发送的字符，请修改后再发送");
        EXPECT_EQ(chat_->GetInput()->getString(), typed) << "the line stays to be mended";
    };
    expectRequests(
        {
            {"a character outside the text", [&] { send(1, "", "naïve"); refused("naïve"); }, {}},
            {"a picture character", [&] { send(1, "", "hi 😀"); refused("hi 😀"); }, {}},
            {"a whisper partner's name", [&] { send(4, "Zoë", "hello"); refused("hello"); }, {}},
            {"a line it carries goes out as shown", [&] { send(1, "", "你好 hello"); },
             {{3030, 0, 0, 0, 0, CharsetConvert::u2a("你好 hello")}}},
        },
        kCertification);
    PromptManager::GetInstance()->Close();
}

TEST_F(ChatFixture, ItemLinksNameTheRememberedItemOnce) {
    openChat();
    tapNode(chat_->GetChannelButton(1));
    typeInput("see ");
    // g_nitemidx is the remembered item's number. The field shows the item's name in braces, and
    // on sending the name is replaced by this number: "{Sword}" leaves as "{35}".
    g_nitemidx = 35;
    chat_->SendItem("Sword", 0);
    chat_->SendItem("Shield", 0);
    EXPECT_EQ(input(), "see {Sword}") << "one link at a time";
    // The first send uses up the remembered item but leaves the input as it was. The second send
    // finds no item to put in, so the same text goes out with the name in its braces.
    expectRequests({{"link", [&] { chat_->SendText(); }, {{3030, 0, 0, 0, 0, "see {35}"}}},
                    {"again, unlinked", [&] { chat_->SendText(); }, {{3030, 0, 0, 0, 0, "see {Sword}"}}}},
                   kCertification);
    EXPECT_EQ(g_nitemidx, 0);
    EXPECT_FALSE(ChatUI::item);
}

TEST_F(ChatFixture, EmoticonsLocationAndCommands) {
    openChat();
    // Four lines come in, and the blank one makes no row, so three are left. The text is converted
    // first because command texts arrive in the game's encoding, not in UTF-8.
    chat_->SendTextEX(CharsetConvert::u2a("@one\r\n@一键卖背包物品\r\n\r\n@three"));
    ASSERT_EQ(chat_->GetCommandList()->getItemCount(), 3u);
    chat_->SendTextEX("");
    EXPECT_EQ(chat_->GetCommandList()->getItemCount(), 3u) << "an empty list keeps the rows";
    expectRequests(
        {
            {"emoticon on nearby", [&] {
                 // Only the emoticon's own text is sent; the word "typed" in the input is not
                 // added to it.
                 tapNode(chat_->GetChannelButton(1));
                 tapNode(chat_->GetNode("MingLing_xiao"));
                 typeInput("typed");
                 tapNode(chat_->GetEmoticon(5));
             }, {{3030, 0, 0, 0, 0, "[ex5]"}}},
            {"location on nearby", [&] { typeInput("kept"); tapNode(chat_->GetNode("MingLing_didian")); },
             {{3030, 0, 0, 0, 0, "Town[33:44]"}}},
            {"emoticon on whisper without a partner", [&] {
                 tapNode(chat_->GetChannelButton(4));
                 typeInput("typed");
                 tapNode(chat_->GetEmoticon(6));
             }, {}},
            {"the sell-bag command row", [&] {
                 // The row's label and its command differ: the row reads "@一键卖背包物品", and tapping
                 // it sends "@清理背包 卖物品".
                 tapNode(chat_->GetNode("MingLing_Btn"));
                 tapNode(chat_->GetCommandList()->getItem(1));
             }, {{3030, 0, 0, 0, 0, CharsetConvert::u2a("@清理背包 卖物品")}}},
        },
        kCertification);
    EXPECT_FALSE(chat_->GetNode("commandBg")->isVisible()) << "a command hides its panel";
    EXPECT_EQ(input(), "") << "an emoticon empties the input even when nothing is sent";
}

TEST_F(ChatFixture, TappingALinkedRowAsksForTheItem) {
    openChat();
    tapNode(chat_->GetChannelButton(3));
    chat_->AddText(3, "plain row here", 255, 0);
    chat_->AddText(3, "get {4660|Ring}", 255, 0);
    drain();
    // Lays the rows out now, so that each has its place in the list before it is tapped.
    chat_->GetChannelList(3)->doLayout();
    engine::ui::Widget* plain = chat_->GetChannelList(3)->getItem(0);
    engine::ui::Widget* linked = chat_->GetChannelList(3)->getItem(1);
    expectRequests({{"a row without a link", [&] { tapNode(plain); }, {}},
                    {"the linked row", [&] { tapNode(linked); }, {{50000, 4660, 4660, 0, 0, ""}}}},
                   kCertification);
    EXPECT_EQ(g_panduduankuang, 1);
}

TEST_F(ChatFixture, HiddenPanelsTakeNoTouchAndWhisperTargetFollowsTheChannel) {
    openChat();
    engine::Node* close = chat_->GetNode("commandBg/close");
    EXPECT_EQ(close->getTag(), ChatUI::kCommandCloseTag);
    // The partner field belongs to the whisper channel: choosing channel 4 shows it, and choosing
    // another channel hides it again.
    tapNode(chat_->GetChannelButton(4));
    EXPECT_TRUE(chat_->GetNode("Bgsl")->isVisible());
    EXPECT_EQ(chat_->GetNode("Bgsl")->getPosition(), engine::Vec2(256, 224));
    tapNode(chat_->GetChannelButton(2));
    EXPECT_FALSE(chat_->GetNode("Bgsl")->isVisible());

    tapNode(chat_->GetNode("PingDao_Btn"));
    ASSERT_TRUE(chat_->GetNode("ImagePd")->isVisible());
    tapNode(chat_->GetNode("ImagePd/iocn3"));
    EXPECT_TRUE(chat_->GetNode("ImagePd/iocn3/ck")->isVisible());
    EXPECT_FALSE(chat_->GetNode("ImagePd/iocn0/ck")->isVisible());
    EXPECT_EQ(chat_->GetCurrentChat(), 2) << "the picker only shows a mark";
}

TEST_F(ChatFixture, OpenAndCloseSlideAndOpenExChoosesTheWhisperPartner) {
    UIManagerEx::GetInstance()->Open(UI_CHAT);
    EXPECT_TRUE(chat_->isVisible());
    // No frame has run yet, so the window still stands at the start of its slide, 522 to the left
    // of its place.
    EXPECT_EQ(chat_->getPosition(), engine::Vec2(-522, 0));
    chat_->Open(); // a slide runs: nothing happens
    // 40 frames of 16 ms give the slide 640 ms, enough for it to end.
    for (int i = 0; i < 40; ++i) frame(16);
    EXPECT_EQ(chat_->getPosition(), engine::Vec2(0, 0));
    UIManagerEx::GetInstance()->Open(UI_CHAT); // visible: closes
    for (int i = 0; i < 40; ++i) frame(16);
    EXPECT_FALSE(chat_->isVisible());

    // The partner's name ends at the backslash and the rest is ignored. The call sets the global
    // name, the current channel, the partner field and the visible list together, and each of them
    // is checked.
    chat_->OpenEX("Alice\\rest of it");
    EXPECT_EQ(g_PrivateChatName, "Alice");
    EXPECT_EQ(chat_->GetCurrentChat(), 4);
    EXPECT_EQ(chat_->GetTargetField()->getString(), "Alice");
    EXPECT_TRUE(chat_->GetChannelList(4)->isVisible());
}

} // namespace
} // namespace chattest
