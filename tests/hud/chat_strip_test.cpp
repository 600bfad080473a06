// The HUD chat strip's lines (plain, with an emoticon, as markup), the
// scrolling announcements, and the two frame nodes that take no touch.
#include <gtest/gtest.h>

#include "core/CharsetConvert.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "images/Palette.h"
#include "messages/MapState.h"
#include "tests/hud/HudFixture.h"
#include "ui/RichTextEx.h"

namespace {

using ChatStrip = hudtest::HudFixture;

// Looks through the direct children only, in their order, and returns the first whose dynamic type
// is T. The pointer is borrowed from the parent's child list, and null means no such child, so
// callers assert on it before use.
template <class T>
T* ChildOf(engine::Node* n) {
    for (const auto& c : n->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// A plain line's label stands in the middle of its 22-high band, so that its
// text lies on its own band and not half over the line above.
TEST_F(ChatStrip, APlainLineStandsInsideItsBand) {
    auto* list = dynamic_cast<engine::ui::ListView*>(node("ChatListView"));
    ASSERT_TRUE(list);
    // The text goes in through u2a and is compared below with the UTF-8 literal, so the panel has
    // to convert it back for the label. The 70 is the palette index that the band's background is
    // checked against.
    panel_->SendTextMax(CharsetConvert::u2a("欢迎来到比奇城"), "", 0, 250, 70, false, 0);
    ASSERT_EQ(list->getItemCount(), 1u);
    auto* item = dynamic_cast<engine::ui::Layout*>(list->getItem(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getBackGroundColor(), ColorToColor3B(70));
    auto* label = ChildOf<engine::Label>(item);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "欢迎来到比奇城");
    // 11 is half of the band's 22. The band is as wide as half the label's content width plus 2,
    // so a label 100 wide gives a band of 52 by 22.
    EXPECT_EQ(label->getPosition(), engine::Vec2(0, 11));
    EXPECT_EQ(item->getContentSize(), engine::Size(label->getContentSize().width * 0.5f + 2, 22));
    // The box is in the item's own coordinates, so its edges compare directly with 0 and 22. The
    // position alone would not prove this, because the anchor and the scale also move the edges.
    const engine::Rect box = label->getBoundingBox();
    EXPECT_GE(box.getMinY(), 0.0f);
    EXPECT_LE(box.getMaxY(), 22.0f);
}

TEST_F(ChatStrip, EmoticonLinesShowTheirTextAndPictureOnly) {
    auto* list = dynamic_cast<engine::ui::ListView*>(node("ChatListView"));
    ASSERT_TRUE(list);
    // Loaded through the shared cache so that the sprite's texture can be compared by pointer.
    // Without the assert, a failed load would turn the first case into one that expects no
    // picture, because a null picture means just that in the table.
    engine::Texture2D* three = engine::TextureCache::getInstance().addImage("res/chat/xiaolian/3.png");
    ASSERT_TRUE(three) << "the emoticon picture of the test";
    const struct {
        const char* name;
        std::string line;
        const char* label;
        engine::Texture2D* picture;
    } cases[] = {
        {"emoticon 3, the tail dropped", "hi[ex3]tail", "hi", three},
        {"a missing picture keeps the text", "hey[ex98765]", "hey", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel_->SendTextMax(c.line, "", 0, 255, 249, false, 0);
        // The cases add to the same list, so the line just sent is the last item.
        engine::ui::Widget* item = list->getItem(list->getItemCount() - 1);
        auto* label = ChildOf<engine::Label>(item);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), c.label);
        auto* face = ChildOf<engine::Sprite>(item);
        const float labelWidth = label->getContentSize().width * 0.5f;
        if (c.picture) {
            ASSERT_TRUE(face);
            EXPECT_EQ(face->getTexture(), c.picture);
            // The picture starts where the text ends, at half the label's content width, and 22 is
            // half of the 44-high item. With a label 60 wide and a picture 40 wide, the picture
            // stands at x 30 and the item is 70 wide.
            EXPECT_EQ(face->getPosition(), engine::Vec2(labelWidth, 22));
            EXPECT_FLOAT_EQ(item->getContentSize().width, labelWidth + face->getContentSize().width);
        } else {
            EXPECT_FALSE(face);
            EXPECT_FLOAT_EQ(item->getContentSize().width, labelWidth);
        }
        EXPECT_FLOAT_EQ(item->getContentSize().height, 44);
    }
}

TEST_F(ChatStrip, MarkupLinesAreRichTextsOnBandsOfTheirColour) {
    auto* list = dynamic_cast<engine::ui::ListView*>(node("ChatListView"));
    panel_->SendTextMax("", "", 0, 255, 249, false, 1);
    EXPECT_EQ(list->getItemCount(), 0u) << "an empty markup text adds nothing";
    // The literal holds two backslashes, and each ends a line. The text therefore splits into the
    // marked-up "a", an empty line and "b", and the empty one is dropped, which leaves two items.
    panel_->SendTextMax("<a/Fc>\\\\b", "", 0, 250, 70, true, 1);
    ASSERT_EQ(list->getItemCount(), 2u) << "empty lines are dropped";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* item = dynamic_cast<engine::ui::Layout*>(list->getItem(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getBackGroundColorType(), engine::ui::Layout::BackGroundColorType::SOLID);
        EXPECT_EQ(item->getBackGroundColor(), ColorToColor3B(70));
        auto* rich = ChildOf<RichTextEx>(item);
        ASSERT_TRUE(rich);
        EXPECT_EQ(rich->getPosition(), engine::Vec2(0, 2));
        EXPECT_EQ(item->getContentSize(), engine::Size(float(rich->GetContentWidth()), 22));
    }
}

TEST_F(ChatStrip, AnnouncementsCrossTheStripAtAFifthOfItsWidthEachSecond) {
    engine::Node* strip = node("PublicMessage");
    const float s = strip->getContentSize().width;
    // AddSenStr is called directly here, so the test shows the strip itself. Otherwise the check
    // for a hidden strip at the end would prove nothing.
    strip->setVisible(true);
    panel_->AddSenStr("notice");
    ASSERT_EQ(strip->getChildrenCount(), 1u);
    auto* rich = dynamic_cast<RichTextEx*>(strip->getChildren()[0].get());
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->getPosition(), engine::Vec2(650, 28));
    // The way to go is the strip's width plus the text's, in whole pixels, so that the text leaves
    // completely. With a strip of 500 and a text of 100, e is 600, the speed 100 a second and
    // travelMs 6000.
    const int e = int(s + float(rich->GetContentWidth()));
    const int64_t travelMs = int64_t(1000.0 * e / (s / 5));
    advance(travelMs / 2, 10);
    // The tolerance is the distance covered in 50 ms, 5 pixels for a strip of 500.
    EXPECT_NEAR(rich->getPositionX(), 650 - e / 2.0f, s / 5 * 0.05f) << "s/5 pixels a second";
    EXPECT_TRUE(strip->isVisible());
    // The extra 50 ms cover what is lost in rounding the time and in stepping by 10 ms.
    advance(travelMs / 2 + 50, 10);
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    EXPECT_FALSE(strip->isVisible());

    // A megabyte from the server crosses as its first few screens.
    panel_->AddSenStr(std::string(1 << 20, 'x'));
    ASSERT_EQ(strip->getChildrenCount(), 1u);
    auto* huge = dynamic_cast<RichTextEx*>(strip->getChildren()[0].get());
    ASSERT_TRUE(huge);
    EXPECT_LT(huge->GetContentWidth(), 50 * int(s) + 1);
}

TEST_F(ChatStrip, AnEmptyAnnouncementLeavesTheStripEmptyUntilTheNextCheck) {
    makeMe();
    engine::Node* strip = node("PublicMessage");
    // The empty entry is taken off the list and shows the strip, but adds no node to it. "next"
    // has to wait for the check a second later.
    g_GunPingList = {"", "next"};
    clock_.advance(1000);
    panel_->Updata();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    EXPECT_EQ(g_GunPingList.size(), 1u);
    panel_->Updata(); // within the second: nothing
    EXPECT_EQ(g_GunPingList.size(), 1u);
    clock_.advance(1000);
    panel_->Updata();
    EXPECT_EQ(strip->getChildrenCount(), 1u);
    EXPECT_TRUE(g_GunPingList.empty());
    // A strip's width takes five seconds, so twenty are enough for a text up to three strips wide.
    advance(20000, 50);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->getChildrenCount(), 0u);
    g_GunPingList.clear();
}

TEST_F(ChatStrip, FramesStandInPlaceAndTakeNoTouch) {
    MainUIChat* chat = hud_->GetChatFrame();
    MainUIMap* map = hud_->GetMapFrame();
    ASSERT_TRUE(chat && map);
    EXPECT_EQ(chat->getPosition(), engine::Vec2((1280 - chat->getContentSize().width) * 0.5f, 6));
    EXPECT_EQ(map->getPosition(), engine::Vec2(2000, 2000));
    EXPECT_FALSE(map->isVisible());
    auto touch = engine::make<engine::Touch>(0);
    // The point lies inside the chat frame, so its refusal cannot come from the touch missing the
    // frame.
    touch->begin(chat->convertToWorldSpace({10, 10}));
    EXPECT_FALSE(chat->TouchDown(touch.get()));
    EXPECT_FALSE(map->TouchDown(touch.get()));
    ASSERT_TRUE(map->findDescendantByName("mapImage"));
    EXPECT_EQ(map->findDescendantByName("mapImage")->getTag(), MainUIMap::kMapImageTag);
}

} // namespace
