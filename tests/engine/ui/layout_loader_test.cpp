/*
 * Loads layouts through LayoutLoader and checks the node trees and timelines that come back.
 * Names, grid cells, containers, touch flags and animation are read from the sample layout
 * WidgetSample.csb, so the numbers expected here must change together with that file. Inline XML
 * supplies the missing pictures and malformed input, where the result must still be a usable node.
 * The fixture collects log lines in logs_, which lets those tests count what a failed load
 * reports. Animation moves only as advance() feeds milliseconds to the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "support/LayoutChecker.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutLoaderTest : public uitest::UiFixture {};

TEST_F(LayoutLoaderTest, EditorNameFindsOurFileAndAnswersNamesPathsAndTags) {
    // The directory and the extension are both replaced: ui/BackPack.csb keeps just BackPack, so
    // two editor files with the same base name map to one layout.
    EXPECT_EQ(LayoutLoader::fileNameFor("Prompt.csb"), "layout/Prompt.xml");
    EXPECT_EQ(LayoutLoader::fileNameFor("ui/BackPack.csb"), "layout/BackPack.xml");
    EXPECT_TRUE(testsupport::checkLayout(
        "WidgetSample.csb",
        {"Panel", "Panel/btnClose:Button#100", "ListView_1:ListView#109", "Panel/ListView_1/row1:Button",
         "Panel/Grid/item_0/icon", "Panel/Grid/item_13/set", "Panel/ScrollView/emo_1", "#181", "Title:Text",
         "Input:TextField", "Bar:LoadingBar", "Volume:Slider", "chk:CheckBox", "animation:Node"}));
}

TEST_F(LayoutLoaderTest, CheckerReportsEveryMissingEntry) {
    RefPtr<Node> root = LayoutLoader::createNode("WidgetSample.csb");
    // Only the first entry should be found. Title exists but is a Text, and btnClose exists but
    // carries tag 100, so the checker has to compare kind and tag as well as the name.
    auto r = testsupport::checkTree(root, {"Panel/btnClose", "Panel/nope", "Title:Button", "btnClose#7", "#4242"});
    ASSERT_FALSE(r);
    std::string m = r.message();
    for (const char* e : {"Panel/nope", "Title:Button", "btnClose#7", "#4242"})
        EXPECT_NE(m.find(e), std::string::npos) << e;
    EXPECT_EQ(m.find("missing: Panel/btnClose\n"), std::string::npos);
    EXPECT_FALSE(testsupport::checkLayout("NoSuchWindow.csb", {"x"}));
}

TEST_F(LayoutLoaderTest, RepeatBuildsAGridOfIndependentCells) {
    RefPtr<Node> root = LayoutLoader::createNode("WidgetSample.csb");
    Node* grid = root->getChildByPath("Panel/Grid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->getChildrenCount(), 14u);
    for (int i = 0; i < 14; ++i) {
        Node* cell = grid->getChildByName("item_" + std::to_string(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getTag(), i);
        // Cells fill six columns from the top left, 60 points apart, and i / 6 is a whole-number
        // row. Item 13 is in column 1 of row 2, so it sits at x 30 + 60 = 90 and y 270 - 120 =
        // 150.
        EXPECT_EQ(cell->getPosition(), Vec2(30.0f + float(i % 6) * 60, 270.0f - float(i / 6) * 60)) << i;
        EXPECT_EQ(cell->getContentSize(), Size(56, 56));
        ASSERT_NE(cell->getChildByName("icon"), nullptr);
        EXPECT_FALSE(cell->getChildByName("set")->isVisible());
    }
    // Different pointers show that each repetition built its own children, so changing one cell's
    // icon leaves the others alone.
    EXPECT_NE(grid->getChildByName("item_0")->getChildByName("icon"),
              grid->getChildByName("item_1")->getChildByName("icon"));
}

TEST_F(LayoutLoaderTest, MissingPictureLogsOneLineAndKeepsTheDeclaredSize) {
    // Items a and b name the same missing picture on purpose: the single line expected for it
    // shows that a second failure of one path is not logged again. The button and the sprite cover
    // the other kinds of node.
    const char* xml = R"(<UILayout><Layout name="r" w="100" h="100">
        <ImageView name="a" w="30" h="20" picture="res/missing/only_here_1.png"/>
        <ImageView name="b" w="30" h="20" picture="res/missing/only_here_1.png"/>
        <Button name="c" w="64" h="32" picture="res/missing/only_here_2.png"/>
        <Sprite name="d" w="10" h="12" picture="res/missing/only_here_3.png"/>
      </Layout></UILayout>)";
    RefPtr<Node> root = LayoutLoader::createNodeFromString(xml, "inline");
    auto* a = root->getChildByNameAs<ImageView>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->hasPicture());
    EXPECT_EQ(a->getContentSize(), Size(30, 20));
    EXPECT_EQ(root->getChildByName("c")->getContentSize(), Size(64, 32));
    EXPECT_EQ(root->getChildByName("d")->getContentSize(), Size(10, 12));
    EXPECT_EQ(logsContaining("only_here_1.png"), 1u);
    EXPECT_EQ(logsContaining("only_here_2.png"), 1u);
    EXPECT_EQ(logsContaining("only_here_3.png"), 1u);
}

TEST_F(LayoutLoaderTest, MissingOrBrokenLayoutsGiveAnEmptyNodeAndOneLine) {
    RefPtr<Node> missing = LayoutLoader::createNode("NoSuchWindow.csb");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    EXPECT_EQ(logsContaining("NoSuchWindow.csb"), 1u);

    // Opening and closing tags balance, so this is well-formed XML and only its depth of 200 puts
    // the loader to the test.
    std::string deep = "<UILayout>";
    for (int i = 0; i < 200; ++i) deep += "<Node name=\"n\">";
    for (int i = 0; i < 200; ++i) deep += "</Node>";
    deep += "</UILayout>";
    struct Case {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not xml", "<UILayout><Node"},
        {"other root", "<Config><Node name=\"x\"/></Config>"},
        {"no node", "<UILayout/>"},
        {"deep nesting", deep},
        {"huge repeat", "<UILayout><Node><Repeat count=\"2000000000\" columns=\"0\"><Node/></Repeat></Node></UILayout>"},
        {"bad numbers", "<UILayout><Button w=\"nan\" h=\"-5\" x=\"1e999\" tag=\"99999999999\" color=\"1,2\"/></UILayout>"},
    };
    for (auto& c : cases) {
        // Cleared for each case, so that the limit of one line applies to a single load and not to
        // the sum of them.
        logs_.clear();
        RefPtr<Node> n = LayoutLoader::createNodeFromString(c.xml, c.what);
        ASSERT_NE(n, nullptr) << c.what;
        EXPECT_LE(logs_.size(), 1u) << c.what;
    }
    // The index picks the "bad numbers" row by position, so a case inserted before it must shift
    // this number. Values that are not finite, negative sizes and a tag too large for 32 bits must
    // all fall back to the defaults checked below.
    RefPtr<Node> bad = LayoutLoader::createNodeFromString(cases[5].xml, "bad");
    EXPECT_EQ(bad->getPosition(), Vec2(0, 0));
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    EXPECT_EQ(bad->getTag(), Node::INVALID_TAG);
}

TEST_F(LayoutLoaderTest, ScrollAndListViewChildrenGoInsideTheirContainers) {
    RefPtr<Node> root = LayoutLoader::createNode("WidgetSample.csb");
    auto* sv = dynamic_cast<ScrollView*>(root->getChildByPath("Panel/ScrollView"));
    ASSERT_NE(sv, nullptr);
    // The child is looked up in the inner container itself, because that is the node that moves
    // when the view scrolls.
    EXPECT_NE(sv->getInnerContainer()->getChildByName("emo_1"), nullptr);
    EXPECT_EQ(sv->getInnerContainerSize(), Size(180, 300));

    auto* list = dynamic_cast<ListView*>(root->getChildByPath("Panel/ListView_1"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isScrollBarEnabled());
    auto items = list->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getName(), "row0");
    // Positions are row centres measured up from the bottom of the inner container. The first lies
    // 20 below the top at 300, the second another 44 lower, which gives 280 and 236.
    EXPECT_EQ(items[0]->getPositionY(), 300 - 20);
    EXPECT_EQ(items[1]->getPositionY(), 300 - 44 - 20);
    auto* field = dynamic_cast<TextField*>(root->findDescendantByName("Input"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getMaxLength(), 10);
    EXPECT_EQ(dynamic_cast<Text*>(root->findDescendantByName("Title"))->getString(), "背包");
}

TEST_F(LayoutLoaderTest, OnlyFieldsSlidersAndListenedWidgetsTakeTouchesThemselves) {
    RefPtr<Node> root = LayoutLoader::createNode("WidgetSample.csb");
    auto widget = [&](const char* name) { return dynamic_cast<Widget*>(root->findDescendantByName(name)); };
    EXPECT_TRUE(widget("Input")->isTouchEnabled());
    EXPECT_TRUE(widget("Volume")->isTouchEnabled());
    EXPECT_TRUE(widget("item_3")->isTouchEnabled()); // touch="1" in the file
    for (const char* n : {"btnClose", "chk", "ListView_1", "Panel"}) EXPECT_FALSE(widget(n)->isTouchEnabled()) << n;
    // Adding a listener is enough to switch touch on: the same button was checked as off just
    // above, and nothing else changes in between.
    widget("btnClose")->addClickEventListener([](Ref*) {});
    EXPECT_TRUE(widget("btnClose")->isTouchEnabled());
}

TEST_F(LayoutLoaderTest, TimelinePlaysNamedRangesOnceOrInALoop) {
    RefPtr<Node> root = LayoutLoader::createNode("WidgetSample.csb");
    RefPtr<Timeline> tl = LayoutLoader::createTimeline("WidgetSample.csb");
    ASSERT_TRUE(tl->hasAnimation("idle"));
    EXPECT_EQ(tl->getDuration(), 60);
    scene()->addChild(root);
    // The timeline is created apart from the nodes and drives them only once it runs as an action
    // on their root.
    root->runAction(tl);
    Node* anim = root->getChildByName("animation");

    ASSERT_TRUE(tl->play("idle", false));
    advance(250); // frame 15
    // The node moves one point per frame from x 100, so 250 ms at 60 frames a second gives 115.
    // The tolerance allows for a step of about one frame.
    EXPECT_NEAR(anim->getPositionX(), 115, 1.5);
    EXPECT_TRUE(anim->isVisible());
    advance(500); // past the range's end: stays on frame 30
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_EQ(tl->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(anim->getPositionX(), 130);
    EXPECT_FALSE(anim->isVisible());

    int ends = 0;
    tl->setLastFrameCallFunc([&] { ++ends; });
    // This loops over all 60 frames and not over idle, which ends at 30. That is why 126 frames
    // count two ends; laps of 30 would give four. Frame 0 takes effect inside the call, so the
    // node is visible again before time advances.
    tl->gotoFrameAndPlay(0, true);
    EXPECT_TRUE(anim->isVisible());
    advance(2100); // 126 frames: two laps, then frame 6 of the third
    EXPECT_TRUE(tl->isPlaying());
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(tl->getCurrentFrame(), 6, 1);

    root->stopAllActions();
    advance(100);
    EXPECT_FALSE(tl->play("nope", true));
}

} // namespace
