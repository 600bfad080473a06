/*
 * Checks what widgets show, either by reading the sprites inside them or by drawing one frame into
 * a recording renderer and looking at its draw records. Small one-coloured pictures are written to
 * the data directory before each test, and the widgets load them by name. Records come in drawing
 * order, so their positions tell what lies under what, and their number tells what was skipped.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "support/Pictures.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetVisualsTest : public uitest::UiFixture {
protected:
    // The pictures must exist before a test creates its widgets. The two button pictures differ
    // only in blue, 200 against 100, which is how a test tells the normal look from the pressed
    // one.
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(testsupport::writePng(dataDir_ + "frame.png", 30, 30, {200, 0, 0, 255}));
        ASSERT_TRUE(testsupport::writePng(dataDir_ + "bar.png", 200, 20, {0, 200, 0, 255}));
        ASSERT_TRUE(testsupport::writePng(dataDir_ + "btn_n.png", 64, 32, {0, 0, 200, 255}));
        ASSERT_TRUE(testsupport::writePng(dataDir_ + "btn_p.png", 64, 32, {0, 0, 100, 255}));
    }
    // The renderer is set for one frame only, so the director keeps no pointer to a member that
    // dies with the test. The records stay readable until the next draw replaces them.
    void draw() {
        director().setRenderer(&renderer_);
        frame();
        director().setRenderer(nullptr);
    }
    NullRenderer renderer_;
};

// The inset cuts the 30 x 30 picture into nine parts of 10 x 10. At 100 x 50 the corners stay 10 x
// 10 and the middle gets 100 - 20 = 80 by 50 - 20 = 30.
TEST_F(WidgetVisualsTest, NineSliceKeepsCornersAndStretchesTheRest) {
    auto s = Scale9Sprite::create("frame.png", Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    s->setContentSize({100, 50});
    // Slices: row by row from the top.
    struct Expect {
        int slice;
        // Texel rectangles count y from the top of the picture but positions count it from the
        // bottom of the sprite, so the top left slice has texel y 0 and position y 40.
        Rect texels;
        Vec2 position;
        Size shown;
    } table[] = {
        {0, {0, 0, 10, 10}, {0, 40}, {10, 10}},    {1, {10, 0, 10, 10}, {10, 40}, {80, 10}},
        {4, {10, 10, 10, 10}, {10, 10}, {80, 30}}, {6, {0, 20, 10, 10}, {0, 0}, {10, 10}},
        {8, {20, 20, 10, 10}, {90, 0}, {10, 10}},
    };
    for (auto& e : table) {
        Sprite* sl = s->getSlice(e.slice);
        EXPECT_EQ(sl->getTextureRect(), e.texels) << e.slice;
        EXPECT_EQ(sl->getPosition(), e.position) << e.slice;
        // Slices are stretched by scaling, so the size on screen is the content size times the
        // scale.
        EXPECT_FLOAT_EQ(sl->getContentSize().width * sl->getScaleX(), e.shown.width) << e.slice;
        EXPECT_FLOAT_EQ(sl->getContentSize().height * sl->getScaleY(), e.shown.height) << e.slice;
    }
    s->setContentSize({10, 10}); // smaller than two corners: they shrink, the middle goes
    // Two corners of 10 share a width of 10, so each gets 5, a scale of 0.5, and no room is left
    // for the middle.
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleX(), 0.5f);
    EXPECT_FALSE(s->getSlice(4)->isVisible());
    // A picture that can't be found gives null, not an empty sprite.
    EXPECT_EQ(Scale9Sprite::create("nowhere.png"), nullptr);
}

// The bar cuts the texture rectangle instead of scaling: 25 percent of 200 is 50 texels, taken
// from x 0, or from 200 - 50 = 150 when the direction is RIGHT. Zero hides the sprite and 250 is
// clamped to 100.
TEST_F(WidgetVisualsTest, LoadingBarShowsItsPercentOfThePicture) {
    auto bar = LoadingBar::create("bar.png", 25);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    auto* sprite = dynamic_cast<Sprite*>(bar->getVirtualRenderer());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(sprite->getTextureRect(), Rect(150, 0, 50, 20));
    bar->setPercent(0);
    EXPECT_FALSE(sprite->isVisible());
    bar->setPercent(250);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 200, 20));
}

TEST_F(WidgetVisualsTest, ButtonTakesItsPictureSizeAndShowsThePressedPicture) {
    auto b = Button::create("btn_n.png", "btn_p.png");
    EXPECT_EQ(b->getContentSize(), Size(64, 32));
    b->setTitleText("OK");
    b->setPosition(200, 200);
    scene()->addChild(b);
    draw();
    // An assertion that stops the test, since the records are read by index below.
    ASSERT_EQ(renderer_.records().size(), 2u); // the normal picture and the title
    EXPECT_EQ(renderer_.records()[0].color, Color3B(255, 255, 255));
    b->setHighlighted(true);
    draw();
    // Points into the renderer's records, so it must be taken after the draw and not kept past the
    // next one.
    const DrawRecord* first = &renderer_.records()[0];
    EXPECT_EQ(first->texture->getPixels()[2], 100); // the pressed picture's blue
}

// The row's corner is at (5, 5) and the 30 x 30 picture is centred on (60, 11) inside it, so its
// left edge is 5 + 60 - 15 = 50 and its bottom 5 + 11 - 15 = 1. It sticks out of the 22 high row
// and is not clipped.
TEST_F(WidgetVisualsTest, LayoutDrawsItsBackgroundUnderItsChildren) {
    const char* xml = R"(<UILayout><Layout name="row" w="120" h="22" bgColor="10,20,30" bgOpacity="128" x="5" y="5">
        <ImageView name="pic" picture="frame.png" x="60" y="11"/></Layout></UILayout>)";
    RefPtr<Node> row = LayoutLoader::createNodeFromString(xml, "inline");
    scene()->addChild(row);
    draw();
    ASSERT_EQ(renderer_.records().size(), 2u);
    const DrawRecord& bg = renderer_.records()[0];
    EXPECT_EQ(bg.kind, DrawRecord::Kind::Triangles);
    EXPECT_EQ(bg.color, Color3B(10, 20, 30));
    EXPECT_EQ(bg.opacity, 128);
    EXPECT_EQ(renderer_.frame().boundsOf(bg), Rect(5, 5, 120, 22));
    const DrawRecord& pic = renderer_.records()[1];
    EXPECT_EQ(pic.kind, DrawRecord::Kind::Quads);
    EXPECT_EQ(renderer_.frame().boundsOf(pic), Rect(50, 1, 30, 30));
}

// The children here are a plain sprite, a label and a nine-slice sprite, each named so that its
// copy can be found in the clone and compared with it.
TEST_F(WidgetVisualsTest, ClonedRowsKeepTheirPicturesAndTexts) {
    auto row = ImageView::create("btn_n.png");
    auto icon = Sprite::create("frame.png");
    icon->setName("icon");
    icon->setFlippedX(true);
    row->addChild(icon, 2, 11);
    auto label = Label::createWithTTF("名字", "msyh.ttf", 20);
    label->setName("name");
    label->setTextColor({1, 2, 3, 255});
    row->addChild(label);
    auto frame9 = Scale9Sprite::create("frame.png", Rect(10, 10, 10, 10));
    frame9->setContentSize({60, 40});
    frame9->setName("frame");
    row->addChild(frame9);

    RefPtr<Widget> copy = row->clone();
    auto* cIcon = dynamic_cast<Sprite*>(copy->getChildByName("icon"));
    ASSERT_NE(cIcon, nullptr);
    // The same texture pointer: the copy shares the picture and does not load a second one.
    EXPECT_EQ(cIcon->getTexture(), icon->getTexture());
    EXPECT_EQ(cIcon->getContentSize(), Size(30, 30));
    EXPECT_TRUE(cIcon->isFlippedX());
    EXPECT_EQ(cIcon->getTag(), 11);
    auto* cLabel = dynamic_cast<Label*>(copy->getChildByName("name"));
    ASSERT_NE(cLabel, nullptr);
    EXPECT_EQ(cLabel->getString(), "名字");
    EXPECT_EQ(cLabel->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(cLabel->getContentSize(), label->getContentSize());
    auto* cFrame = dynamic_cast<Scale9Sprite*>(copy->getChildByName("frame"));
    ASSERT_NE(cFrame, nullptr);
    // Exactly nine: the slices must not be copied on top of those the new sprite makes for itself.
    EXPECT_EQ(cFrame->getChildrenCount(), 9u);
    EXPECT_EQ(cFrame->getContentSize(), Size(60, 40));
    EXPECT_EQ(copy->getChildrenCount(), row->getChildrenCount());
}

// Six rows of 32 make 192 in a window of 70. At the top, rows 0 and 1 take 64 and row 2 shows 6;
// at the bottom the window runs from 122 to 192 and shows the last 6 of row 3, then rows 4 and 5.
TEST_F(WidgetVisualsTest, RowsScrolledOutOfAListAreNotDrawn) {
    auto list = ListView::create();
    list->setContentSize({64, 70});
    for (int i = 0; i < 6; ++i) list->pushBackItem(ImageView::create("btn_n.png")); // 32 high each
    scene()->addChild(list);
    list->jumpToTop();
    draw();
    EXPECT_EQ(renderer_.records().size(), 3u); // rows 0 and 1 whole, row 2 in part
    list->jumpToBottom();
    draw();
    EXPECT_EQ(renderer_.records().size(), 3u);
    // Rows out of view are skipped while drawing, without touching their visible flag, which stays
    // the caller's to set.
    for (Widget* w : list->getItems()) EXPECT_TRUE(w->isVisible());
}

} // namespace
