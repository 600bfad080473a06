/*
 * Checks the markup from its grammar up to the nodes it draws. The first tests split text into
 * lines and runs and read the numbers, picture references and resource names inside tags. The next
 * group feeds small texts to the different layouts and compares labels, links and measured sizes
 * with figures worked out from fixed font metrics. The last group writes a small image library to
 * disk so that picture tags find real frames. A layout call replaces the previous children, so
 * tests fetch their node pointers anew after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CharsetConvert.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "images/Palette.h"
#include "images/PskFrameDownloader.h"
#include "support/PskBuilder.h"
#include "tests/ui/UiWindowFixture.h"
#include "ui/MarkupText.h"
#include "ui/RichTextEx.h"
#include "support/WaitFor.h"

namespace {

using engine::Color3B;

std::string Gbk(const char* utf8) { return CharsetConvert::u2a(utf8); }

// ---- the grammar

struct RunCase {
    const char* line;
    std::vector<std::string> runs; // kind letter (P plain, T tag, N no slash, U unclosed), text, key and value at 8
};

// Turns a run into one comparable string, such as "T:gold:F:250". The kinds table is indexed by
// the run's kind and must keep the order of that enum. A missing key prints as 0. A tag too short
// to reach position 8 prints "-", while one that ends exactly there has an empty value: "<x/F>"
// gives "T:x:F:-" and "<x/FCOLOR=>" gives "T:x:F:".
std::string Describe(const MarkupRun& r) {
    static const char kinds[] = {'P', 'T', 'N', 'U'};
    std::string s(1, kinds[r.kind]);
    s += ":" + r.text;
    if (r.kind == MarkupRun::Tag) {
        std::string v;
        s += std::string(":") + (r.key ? std::string(1, r.key) : std::string("0"));
        s += r.ValueAt(8, v) ? ":" + v : std::string(":-");
    }
    return s;
}

// Value positions count from the first slash as 0, so in "/FCOLOR=250" position 8 is the 2. A
// second slash is ordinary content: for "<a/b/FCOLOR=1>" the key is b, and position 8 of
// "/b/FCOLOR=1" falls on the R, giving "R=1".
TEST(MarkupGrammar, LinesAreReadAsRunsAndTags) {
    const RunCase cases[] = {
        {"plain text", {"P:plain text"}},
        {"a<gold/FCOLOR=250>b", {"P:a", "T:gold:F:250", "P:b"}},
        {"<gold/Fxxxxxx251>", {"T:gold:F:251"}},         // the filler is never looked at
        {"x>y<z/FCOLOR=3>", {"P:x>y", "T:z:F:3"}},          // ">" outside a tag is text
        {"<a<b/FCOLOR=3>", {"T:a<b:F:3"}},                  // "<" inside a tag is text
        {"<red>", {"N:red"}},
        {"ab<cd/FCOLOR=1", {"P:ab", "U:<cd/FCOLOR=1"}},
        {"<x/F>", {"T:x:F:-"}},                             // too short for its value
        {"<x/FCOLOR=>", {"T:x:F:"}},                        // the value is empty
        {"<x/>", {"T:x:0:-"}},
        {"</H=5><t/W=78>", {"T::H:-", "T:t:W:-"}},
        {"<a/b/FCOLOR=1>", {"T:a:b:R=1"}},                  // the first slash decides
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> got;
        for (const MarkupRun& r : ParseMarkupLine(c.line)) got.push_back(Describe(r));
        EXPECT_EQ(got, c.runs);
    }
    MarkupLine link = ParseMarkupLine("<Build/@@buildguildnow>");
    ASSERT_EQ(link.size(), 1u);
    std::string command;
    // Commands start right after the slash, at position 1, so the whole "@@buildguildnow" comes
    // back.
    EXPECT_TRUE(link[0].ValueAt(1, command));
    EXPECT_EQ(command, "@@buildguildnow");
    MarkupLine pen = ParseMarkupLine("</H=5>");
    std::string value;
    // Pen moves have a one-letter name: in "/H=5" the number starts at position 3.
    EXPECT_TRUE(pen[0].ValueAt(3, value));
    EXPECT_EQ(value, "5");
}

TEST(MarkupGrammar, LinesSplitAtBackslashesButNeverInsideADoubleByteCharacter) {
    // Leading, doubled and trailing separators produce no empty lines.
    EXPECT_EQ(SplitMarkupLines("\\a\\\\b\\"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitMarkupLines("\\\\").empty());
    // GBK characters whose second byte is "\" (0x5C) or "|" (0x7C).
    const std::string withBackslash = "\x95\x5C" "a";
    // Only the second backslash byte separates lines. The first is the trail byte of the character
    // 0x95 0x5C, and cutting there would leave half a character on each side.
    EXPECT_EQ(SplitMarkupLines(withBackslash + "\\b"), (std::vector<std::string>{withBackslash, "b"}));
    const std::string withBar = "\x81\x7C";
    MarkupLine tag = ParseMarkupLine("<" + withBar + "/FCOLOR=2>");
    ASSERT_EQ(tag.size(), 1u);
    EXPECT_EQ(tag[0].text, withBar);
}

TEST(MarkupGrammar, PictureReferencesNumbersAndNames) {
    MarkupPicture p;
    // The word before the first colon is skipped and four numbers must follow. What a and b stand
    // for depends on the layout; x and y are the position.
    ASSERT_TRUE(ParseMarkupPicture("Img:3:120:10:20", p));
    EXPECT_EQ(p.a, 3);
    EXPECT_EQ(p.b, 120);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_TRUE(ParseMarkupPicture("I::1::2:3:4", p)) << "empty pieces are dropped";
    EXPECT_EQ(p.y, 4);
    EXPECT_FALSE(ParseMarkupPicture("Img:3:120:10", p));
    ASSERT_TRUE(ParseMarkupPicture("Img:1:2:-99999999999:99999999999", p));
    // Values too large for an int are held at the limit instead of wrapping, with their sign kept.
    EXPECT_EQ(p.x, -kMaxPictureCoordinate);
    EXPECT_EQ(p.y, kMaxPictureCoordinate);

    // Leading blanks and a sign are accepted and reading stops at the first other character. With
    // no digits the result is 0, so callers can't tell "abc" from "0".
    EXPECT_EQ(MarkupNumber(" -12x"), -12);
    EXPECT_EQ(MarkupNumber("abc"), 0);
    EXPECT_EQ(TextWidtl(""), 0);
    // A double-byte character counts 15 and a single byte 7, so this is 30 + 21 = 51.
    EXPECT_EQ(TextWidtl(Gbk("中文") + "abc"), 2 * 15 + 3 * 7);

    // Names may hold letters, digits, "_", "-" and inner slashes. A dot is refused anywhere, which
    // rules out parent folders as well as file extensions, and a leading slash, backslash, blank
    // or colon is refused too.
    for (const char* good : {"12", "skill_3", "a-b/c", "Z9"}) EXPECT_TRUE(IsSafeResourceName(good)) << good;
    for (const char* bad : {"", "..", "../x", "a/../b", "/etc/x", "a.b", "a b", "a\\b", "c:x"})
        EXPECT_FALSE(IsSafeResourceName(bad)) << bad;
}

// ---- the layouts (deterministic font metrics: an ASCII glyph is half the
// point size wide, an outline of w adds 2w)

class MarkupLayout : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        text_ = RichTextEx::createRichText();
        scene()->addChild(text_.get());
        // The font settings are globals that one test below changes, so they are set again before
        // every test.
        g_nNpcFontSize = 18;
        g_nNpcFontSpace = 20;
    }
    // The labels among the layer's children, in order.
    std::vector<engine::Label*> labels() const {
        // Sprites and other nodes are skipped, so an index here is not a child index. The raw
        // pointers belong to the layer and hold only until the next layout call.
        std::vector<engine::Label*> out;
        for (auto& c : text_->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(c.get())) out.push_back(l);
        return out;
    }
    // Drops the alpha, since palette colours have only three channels.
    static Color3B textColour(const engine::Label* l) {
        return {l->getTextColor().r, l->getTextColor().g, l->getTextColor().b};
    }
    engine::RefPtr<RichTextEx> text_;
};

TEST_F(MarkupLayout, EmptyTextsDrawNothing) {
    // The layouts share one signature and can be called through a member pointer. Their heights
    // for no text differ: the tooltip has a floor of 115 and the quest rows come out at -8, so a
    // caller must be ready for a negative height.
    struct Row {
        void (RichTextEx::*layout)(const std::string&);
        int height;
    } rows[] = {{&RichTextEx::SetText, 0},    {&RichTextEx::SetTextHint, 0}, {&RichTextEx::SetTextMAX, 115},
                {&RichTextEx::SetTextTop, -8}, {&RichTextEx::SetTextNpc, 0},  {&RichTextEx::SetTextGun, 0}};
    for (const Row& r : rows) {
        (text_.get()->*r.layout)("\\\\");
        EXPECT_EQ(text_->getChildrenCount(), 0u);
        EXPECT_EQ(text_->GetContentWidth(), 0);
        EXPECT_EQ(text_->GetContentHeight(), r.height);
    }
    // The chat layout takes more arguments and can't join the table.
    text_->SetTextCHR("", 0, 255, 255, false);
    EXPECT_EQ(text_->GetContentHeight(), 0);
}

TEST_F(MarkupLayout, ServerBytesThatGrowThreefoldAreShownWhole) {
    // 0x80 is the euro sign in GBK: one byte becomes three in UTF-8.
    text_->SetTextNpc(std::string(40, '\x80'));
    auto l = labels();
    ASSERT_EQ(l.size(), 1u);
    // The 40 input bytes become 120. A buffer sized by the input length would cut the text after a
    // third.
    std::string euros;
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    EXPECT_EQ(l[0]->getString(), euros);
}

TEST_F(MarkupLayout, GeneralTextColoursRunsAndMeasuresItsLines) {
    text_->SetText("ab\\<cde/FCOLOR=250><red>\\f");
    // Three lines of 22.
    EXPECT_EQ(text_->GetContentHeight(), 66);
    auto l = labels();
    ASSERT_EQ(l.size(), 4u);
    // 16 points, outline 1: 8 per letter + 2.
    EXPECT_EQ(text_->GetContentWidth(), (3 * 8 + 2) + (3 * 8 + 2));
    EXPECT_EQ(textColour(l[1]), ColorToColor3B(250));
    EXPECT_EQ(textColour(l[2]), Color3B::RED) << "a tag without a slash is red";
    // The pen has moved past the 26 pixels of "cde", and y falls by 22 per line because text grows
    // downwards from 0.
    EXPECT_EQ(l[2]->getPosition(), engine::Vec2(26, -22));
    EXPECT_EQ(l[3]->getPosition(), engine::Vec2(0, -44));
    EXPECT_EQ(l[0]->getAnchorPoint(), engine::Vec2(0, 1));

    // Letters the general layout does not know are dropped; 506 is palette entry 250.
    text_->SetText("<x/QCOLOR=1><y/FCOLOR=506><z/SCOLOR=3>");
    // Only two labels remain as the Q tag is dropped. The palette index wraps at 256: 506 - 256 =
    // 250.
    l = labels();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(textColour(l[0]), ColorToColor3B(250));
    EXPECT_EQ(textColour(l[1]), ColorToColor3B(3));
}

TEST_F(MarkupLayout, GeneralHeadingsAreCentredInTheirColumnAndRulesSitUnderThem) {
    text_->SetText("<abcdefghij/KCOLOR=251>");
    ASSERT_EQ(text_->getChildrenCount(), 1u);
    auto* heading = dynamic_cast<engine::Sprite*>(text_->getChildren()[0].get());
    ASSERT_NE(heading, nullptr);
    EXPECT_FLOAT_EQ(heading->getContentSize().width, 100);
    // Headings are centred on x 108, so the left edge is 108 minus half the width: 108 - 50 = 58.
    // Below, 210 wide gives 108 - 105 = 3 even with an "x" before it, and 220 wide gives -2, so a
    // long heading may stick out to the left.
    EXPECT_FLOAT_EQ(heading->getPositionX(), 58);
    EXPECT_EQ(heading->getColor(), ColorToColor3B(251));
    text_->SetText("x<" + std::string(21, 'w') + "/KCOLOR=1>"); // 210 wide
    EXPECT_FLOAT_EQ(text_->getChildren()[1]->getPositionX(), 3);
    text_->SetText(std::string("<").append(22, 'w') + "/KCOLOR=1>"); // 220 wide
    EXPECT_FLOAT_EQ(text_->getChildren()[0]->getPositionX(), -2);

    text_->SetText("ab<rule/L>");
    ASSERT_EQ(text_->getChildrenCount(), 2u);
    engine::Node* rule = text_->getChildren()[1].get();
    EXPECT_EQ(rule->getPosition(), engine::Vec2(-10, -33));
    EXPECT_EQ(rule->getContentSize(), engine::Size(240, 2));
    EXPECT_EQ(text_->GetContentWidth(), 18) << "the rule does not move the pen";
}

TEST_F(MarkupLayout, LinksAreListedInTextOrderWithTheirUnderlines) {
    text_->SetText("go <one/@cmd1> or <two/@@InPutString>");
    // Links and underlines are parallel lists: entry i of both belongs to the same link, and both
    // nodes carry its command as their name.
    const auto& links = text_->GetLinkLabels();
    const auto& lines = text_->GetLinkLines();
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(links[0]->getName(), "@cmd1");
    EXPECT_EQ(links[1]->getName(), "@@InPutString");
    EXPECT_EQ(lines[1]->getName(), "@@InPutString");
    EXPECT_EQ(links[0]->getColor(), Color3B::YELLOW);
    EXPECT_EQ(links[0]->getPosition(), engine::Vec2(3 * 8 + 2, 0));
    EXPECT_EQ(lines[0]->getPosition(), engine::Vec2(26, -24));
    EXPECT_EQ(lines[0]->getContentSize(), engine::Size(links[0]->getContentSize().width, 4));
    // Here the underline is a child of the text layer. The quest and NPC layouts hang it on the
    // label instead, which changes its coordinates.
    EXPECT_EQ(lines[0]->getParent(), text_.get());

    // A picture whose library is unknown shows the stand-in, centred on its place.
    text_->SetText("<Img:42:1:100:30/@pic>");
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    engine::Node* pic = text_->GetLinkLabels()[0].get();
    // A picture has no underline, so the same node fills both lists and their indices stay in
    // step.
    EXPECT_EQ(pic, text_->GetLinkLines()[0].get());
    EXPECT_EQ(pic->getTag(), RichTextEx::kPictureTag);
    EXPECT_EQ(pic->getName(), "@pic");
    // The y of a picture reference counts downwards, so 30 becomes -30.
    EXPECT_EQ(pic->getPosition(), engine::Vec2(100, -30));
    EXPECT_EQ(pic->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(text_->GetContentWidth(), 0) << "pictures do not size the general text";
    text_->SetText("<Img:1:2:3/@pic>"); // too few pieces
    EXPECT_EQ(text_->getChildrenCount(), 0u);
}

TEST_F(MarkupLayout, ChatLinesFormOneRow) {
    text_->SetTextCHR("ab\\<cd/FCOLOR=250><>", 0, 255, 100, false);
    auto l = labels();
    ASSERT_EQ(l.size(), 3u);
    // Both source lines count towards the height, 2 * 22, although they are drawn in one row.
    EXPECT_EQ(text_->GetContentHeight(), 44);
    // Plain runs: 16 points, no outline, letter spacing 1: 2 * 8 + 1.
    EXPECT_EQ(l[0]->getPosition(), engine::Vec2(0, -1));
    EXPECT_EQ(l[1]->getPosition(), engine::Vec2(17, -2)) << "the second line goes on where the first ended";
    EXPECT_EQ(textColour(l[0]), ColorToColor3B(255));
    EXPECT_EQ(textColour(l[1]), ColorToColor3B(250));
    EXPECT_EQ(l[1]->getOutlineSize(), 2);
    EXPECT_EQ(l[2]->getString(), "?") << "an empty run is drawn as a question mark";
    EXPECT_EQ(text_->GetContentWidth(), static_cast<int>(l[1]->getContentSize().width + l[2]->getContentSize().width))
        << "the width of the last line only";
    text_->SetTextCHR("ab<cd/FCOLOR=3", 0, 255, 100, false);
    EXPECT_EQ(labels().size(), 1u) << "an unclosed tag drops the rest of the line";

    // With the chat flag clear the plain colour is the third argument, outlined.
    g_bo_chrs = false;
    text_->SetTextCHR("ab", 0, 255, 100, false);
    // The flag is global and is put back before the checks, because a failing ASSERT would leave
    // the test with it still cleared.
    g_bo_chrs = true;
    l = labels();
    ASSERT_EQ(l.size(), 1u);
    // The same call that gave plain text colour 255 with the flag set gives it 100 now.
    EXPECT_EQ(textColour(l[0]), ColorToColor3B(100));
    EXPECT_EQ(l[0]->getOutlineSize(), 2);
    EXPECT_EQ(l[0]->getPositionY(), -2);
}

TEST_F(MarkupLayout, HintTagsAreAllColourRuns) {
    // Letters that other layouts drop or treat as links are colours here: Q does not hide the run
    // and "@" makes no link.
    text_->SetTextHint("<a/QCOLOR=250><b/@COLOR=251><c/Q>");
    auto l = labels();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(textColour(l[0]), ColorToColor3B(250));
    EXPECT_EQ(textColour(l[1]), ColorToColor3B(251));
    EXPECT_EQ(textColour(l[2]), ColorToColor3B(0)) << "too short: index 0";
    EXPECT_EQ(text_->GetContentHeight(), 22);
}

TEST_F(MarkupLayout, TooltipLinesPenMovesAndIconEntries) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "x\\";
    text_->SetTextMAX("x");
    // One line of 20 is lifted to the floor of 115, while ten lines reach 200 and are past it.
    EXPECT_EQ(text_->GetContentHeight(), 115);
    text_->SetTextMAX(ten);
    EXPECT_EQ(text_->GetContentHeight(), 200);
    text_->SetTextMAX("a\\b\\c\\d\\e\\</H=5>f");
    // Six lines with one move of 5 make 125, enough to clear the floor of 115 so that the move
    // shows in the result.
    EXPECT_EQ(text_->GetContentHeight(), 5 * 20 + 25);
    auto l = labels();
    ASSERT_EQ(l.size(), 6u);
    // The move applies to its own line: five lines of 20 plus 5 puts the last label at -105.
    EXPECT_EQ(l[5]->getPosition(), engine::Vec2(0, -105));
    EXPECT_FLOAT_EQ(l[0]->getScale(), 0.5f);

    // Absurd moves from a server text are held to 100000 pixels.
    text_->SetTextMAX("</H=99999999999>x\\</H=-99999999999>y");
    // The second line is 20 - 100000 = -99980 high and enters the sum by its magnitude, so the
    // total is 200000 and not 40.
    EXPECT_EQ(text_->GetContentHeight(), (20 + 100000) + (100000 - 20));

    // 32 points at half scale, outline 2: (2 * 16 + 4 + 1) / 2 = 18.5 per two letters.
    text_->SetTextMAX("ab</W=10><cd/FCOLOR=250>");
    l = labels();
    ASSERT_EQ(l.size(), 2u);
    // The content size is measured before scaling, so the pen advances by half of it: 37 / 2 + 10
    // = 28.5.
    EXPECT_FLOAT_EQ(l[1]->getPositionX(), l[0]->getContentSize().width / 2 + 10);
    // Two labels of 18.5 add up to 37, which equals one unscaled label width; the 10 of the pen
    // move is left out.
    EXPECT_EQ(text_->GetContentWidth(), static_cast<int>(l[0]->getContentSize().width)) << "W moves the pen only";

    // Headings start at the left edge whatever the pen.
    text_->SetTextMAX("ab<H/KCOLOR=251>");
    l = labels();
    EXPECT_FLOAT_EQ(l[1]->getPositionX(), 0);
    // Headings use 40 points where ordinary tooltip text uses 32.
    EXPECT_FLOAT_EQ(l[1]->getTTFConfig().fontSize, 40);

    const std::string set = Gbk("套装激活条件") + "(2)";
    text_->SetTextMAX(set);
    // Plain text with this wording gets palette entry 222 without any colour tag.
    EXPECT_EQ(textColour(labels()[0]), ColorToColor3B(222));

    // An icon entry: 40 single-byte letters make two description lines of 31 and 9.
    text_->SetTextMAX("top\\<7|" + Gbk("烈火") + "|" + std::string(40, 'd') + "/P=1>");
    // The entry's fields are icon name, title and description, separated by "|". With two
    // description lines the entry adds 112 to the 20 of the line above it.
    EXPECT_EQ(text_->GetContentHeight(), 20 + 112);
    l = labels();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1]->getString(), "烈火");
    EXPECT_EQ(textColour(l[1]), Color3B(255, 215, 0));
    EXPECT_EQ(l[1]->getPosition(), engine::Vec2(27, -20));
    EXPECT_EQ(l[2]->getString(), std::string(31, 'd'));
    EXPECT_EQ(l[3]->getString(), std::string(9, 'd'));
    // Positions inside the entry are offsets from its top at -20, so the second description line
    // lies at -66.
    EXPECT_EQ(l[3]->getPosition(), engine::Vec2(0, -20 - 46));
}

TEST_F(MarkupLayout, TooltipIconNamesFromTheServerStayInsideTheResources) {
    // The name ".." contains dots, which resource names may not have, so it must not be used to
    // build a path.
    text_->SetTextMAX("<..|n|d/P=1>");
    bool placeholder = false;
    for (auto& c : text_->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(c.get());
        placeholder |= s && s->getContentSize() == engine::Size(40, 40);
    }
    EXPECT_TRUE(placeholder) << "the stand-in picture is drawn";
    EXPECT_GE(logsContaining("tooltip icon name refused"), 1u);
}

TEST_F(MarkupLayout, QuestRowsUseTheBitmapFontAndCutThePen) {
    text_->SetTextTop("a\\b\\c");
    EXPECT_EQ(text_->GetContentHeight(), 63);
    auto l = labels();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1]->getPositionY(), -23);
    EXPECT_EQ(l[2]->getPositionY(), -46);
    EXPECT_EQ(l[0]->getLabelType(), engine::Label::LabelType::BMFONT);
    EXPECT_FLOAT_EQ(l[0]->getScale(), 0.34f);

    text_->SetTextTop("<go/@@InPutString><x>ab<y");
    l = labels();
    // The labels are "go", "x" and "ab"; the unclosed "<y" draws nothing, unlike in the NPC
    // dialogue.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(textColour(l[1]), Color3B::WHITE) << "a tag without a slash is white here";
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    engine::Node* line = text_->GetLinkLines()[0].get();
    EXPECT_EQ(line->getParent(), l[0]) << "the underline scales with its label";
    // As a child of the label, the underline is placed in the label's own unscaled coordinates.
    EXPECT_EQ(line->getPosition(), engine::Vec2(0, 4));

    // A picture link: a frame whose top-left corner is at (x, -y), empty while the frame is missing.
    text_->SetTextTop("<Img:0:5:10:20/@pic>");
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    engine::Node* frame = text_->GetLinkLabels()[0].get();
    // A node is placed by its centre here, so the corner at (10, -20) moves by 22, half of the
    // 44-pixel frame, to (32, -42).
    EXPECT_EQ(frame->getPosition(), engine::Vec2(10 + 22, -20 - 22));
    EXPECT_EQ(frame->getChildrenCount(), 0u);
}

TEST_F(MarkupLayout, NpcDialogueStepsByTheFontSettingsAndMeasuresPictures) {
    text_->SetTextNpc("ab\\<c><C>cd<x");
    // A line step is font size + spacing + 2: 18 + 20 + 2 = 40, twice.
    EXPECT_EQ(text_->GetContentHeight(), 80);
    auto l = labels();
    ASSERT_EQ(l.size(), 3u) << "tags reading c or C are dropped";
    EXPECT_EQ(l[1]->getString(), "cd");
    EXPECT_EQ(l[1]->getPosition(), engine::Vec2(0, -40));
    EXPECT_EQ(l[2]->getString(), "<x") << "an unclosed tag is drawn as text";
    EXPECT_EQ(l[0]->getAnchorPoint(), engine::Vec2(0, 0));

    text_->SetMerchant(5);
    EXPECT_EQ(text_->GetMerchant(), 5);
    text_->SetTextNpc("<buy/@buy>\\<Img:12:99:300:70/@pic>");
    EXPECT_EQ(text_->GetMerchant(), 0) << "every layout forgets the merchant";
    ASSERT_EQ(text_->GetLinkLabels().size(), 2u);
    engine::Node* under = text_->GetLinkLines()[0].get();
    EXPECT_EQ(under->getParent(), text_->GetLinkLabels()[0].get());
    EXPECT_EQ(under->getPosition(), engine::Vec2(0, 0));
    engine::Node* pic = text_->GetLinkLabels()[1].get();
    EXPECT_EQ(pic->getPosition(), engine::Vec2(300, -70));
    // The picture hangs from its top-left corner, so its 40 pixels reach x 300 + 40 = 340 and y 70
    // + 40 = 110. That is below the two text lines, which end at 80, and so decides the height.
    EXPECT_EQ(text_->GetContentWidth(), 340) << "the stand-in's right edge";
    EXPECT_EQ(text_->GetContentHeight(), 110) << "the stand-in's bottom";

    g_nNpcFontSize = 20;
    g_nNpcFontSpace = 10;
    text_->SetTextNpc("a\\b");
    // The settings are read at layout time: 2 * (20 + 10 + 2) = 64.
    EXPECT_EQ(text_->GetContentHeight(), 64);
}

TEST_F(MarkupLayout, AnnouncementsMeasureTheirLine) {
    text_->SetTextGun(std::string(28, 'n') + "<s/SCOLOR=249>");
    auto l = labels();
    ASSERT_EQ(l.size(), 2u);
    // Both labels add up, as each glyph is 10 wide and each label gains 2 for its outline: 282 +
    // 12 = 294.
    EXPECT_EQ(text_->GetContentWidth(), 28 * 10 + 2 + 10 + 2);
    EXPECT_EQ(text_->GetContentHeight(), 27);
    EXPECT_EQ(textColour(l[1]), ColorToColor3B(249));
}

// Pictures of a real image library: frame 0 is 30 x 20.
class MarkupPictures : public MarkupLayout {
protected:
    void SetUp() override {
        MarkupLayout::SetUp();
        // The downloader is a singleton, so its state from earlier tests is cleared before the
        // library is opened, and again in TearDown.
        PskFrameDownloader::GetInstance()->Reset();
        engine::FileUtils::createDirectory(dataDir_ + "data");
        testsupport::PskBuilder b;
        // The pictures get their indices in the order they are added: frame 0 is 30 x 20 and frame
        // 1 is 8 x 8.
        b.Picture(30, 20).Picture(8, 8);
        ASSERT_TRUE(b.WriteTo(dataDir_ + "data/markuptest.psk"));
        lib_.reset(CreateImages("data/markuptest.psk"));
        // With this set, the tests find a frame drawn right after the layout call, without running
        // frames or waiting.
        lib_->SyncDecode = true;
        saved_ = g_WBagItemImages;
        // The global only borrows the library; lib_ owns it, so the old pointer must be back
        // before lib_ is released.
        g_WBagItemImages = lib_.get();
    }
    void TearDown() override {
        // The order matters. First the global stops pointing at the library, then the text gives
        // up its pictures, then the loader finishes its work, and only after that is the library
        // destroyed. Releasing it earlier could leave a running load or a sprite with a dangling
        // pointer.
        g_WBagItemImages = saved_;
        text_->Reset();
        EXPECT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
        lib_.reset();
        PskFrameDownloader::GetInstance()->Reset();
        MarkupLayout::TearDown();
    }
    std::unique_ptr<TKXBaseImages> lib_;
    TKXBaseImages* saved_ = nullptr;
};

TEST_F(MarkupPictures, ReadyFramesAreDrawnAndSizeTheNpcText) {
    // Library number 1 resolves to the global that SetUp replaced, which is what makes the tags
    // below reach the test library.
    ASSERT_EQ(RichTextEx::LibraryByNumber(1), lib_.get());
    // NPC dialogue: frame index first, then the library number.
    text_->SetTextNpc("ab\\<Img:0:1:50:60/@pic>");
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    engine::Node* pic = text_->GetLinkLabels()[0].get();
    EXPECT_EQ(pic->getContentSize(), engine::Size(30, 20)) << "the frame, not the stand-in";
    EXPECT_EQ(pic->getPosition(), engine::Vec2(50, -60));
    EXPECT_EQ(pic->getAnchorPoint(), engine::Vec2(0, 1));
    // The right edge is 50 + 30 = 80. The bottom, 60 + 20 = 80, equals the two text lines of 40,
    // so the width is the figure that shows the picture being measured.
    EXPECT_EQ(text_->GetContentWidth(), 80);
    EXPECT_EQ(text_->GetContentHeight(), 80);

    // The quest tracker centres the frame's picture in its frame sprite.
    text_->SetTextTop("<Img:1:0:0:0/@pic>");
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    engine::Node* frame = text_->GetLinkLabels()[0].get();
    // The quest rows read the numbers the other way round from the NPC dialogue: library 1 first,
    // then frame 0.
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    engine::Node* inner = frame->getChildren()[0].get();
    EXPECT_EQ(inner->getContentSize(), engine::Size(30, 20));
    // The picture is centred in the 44-pixel frame: (44 - 30) / 2 = 7 and (44 - 20) / 2 = 12.
    EXPECT_EQ(inner->getPosition(), engine::Vec2(7, 12));
    EXPECT_EQ(inner->getTag(), RichTextEx::kPictureTag);

    // The general text draws a ready frame where the stand-in would be.
    text_->SetText("<Img:1:1:10:10/@pic>");
    ASSERT_EQ(text_->GetLinkLabels().size(), 1u);
    // Both numbers are 1, which selects the second picture, 8 x 8.
    EXPECT_EQ(text_->GetLinkLabels()[0]->getContentSize(), engine::Size(8, 8));
    // A frame the library does not have shows the stand-in.
    text_->SetTextNpc("<Img:9:1:0:0/@pic>");
    EXPECT_EQ(text_->GetLinkLabels()[0]->getContentSize(), engine::Size(40, 40));
}

} // namespace
