// Texts drawn from a strip of glyph cells: each character shows its own
// cell, whatever the strip draws in it, and characters the strip lacks
// show nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using namespace engine;
using engine::ui::TextAtlas;

// A strip of 3 x 2 cells of 4 x 4 texels for "0" to "5"; cell k is filled
// with red = 40 * (k + 1), so the colour tells which cell was drawn.
constexpr int kCell = 4;
const char* const kStrip = "test/atlas_strip.png";

class TextAtlasTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        std::vector<uint8_t> px(3 * kCell * 2 * kCell * 4, 255);
        for (int y = 0; y < 2 * kCell; ++y)
            for (int x = 0; x < 3 * kCell; ++x) {
                const int cell = (y / kCell) * 3 + x / kCell;
                uint8_t* p = &px[(size_t(y) * 3 * kCell + x) * 4];
                p[0] = uint8_t(40 * (cell + 1));
                p[1] = p[2] = 0;
            }
        auto texture = Texture2D::create();
        ASSERT_TRUE(texture->initWithData(px.data(), 3 * kCell, 2 * kCell));
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture.get()).get(), kStrip);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrameByName(kStrip);
        UiFixture::TearDown();
    }
    // The red of each glyph's cell, in order.
    static std::vector<int> cells(const TextAtlas& t) {
        std::vector<int> out;
        for (const auto& g : t.getGlyphs()) {
            const Rect r = g->getTextureRect();
            out.push_back(int(r.origin.y) / kCell * 3 + int(r.origin.x) / kCell);
        }
        return out;
    }
};

TEST_F(TextAtlasTest, EachCharacterShowsItsCellAndUnknownOnesShowNothing) {
    struct Case {
        const char* text;
        std::vector<int> cells;
        float width;
    } const cases[] = {
        {"012", {0, 1, 2}, 12},
        {"345", {3, 4, 5}, 12}, // the second row
        {"5/9", {5}, 4},        // before the first and past the last cell
        {"", {}, 0},
    };
    auto t = TextAtlas::create("", kStrip, kCell, kCell, '0');
    for (const Case& c : cases) {
        t->setString(c.text);
        EXPECT_EQ(cells(*t), c.cells) << c.text;
        EXPECT_EQ(t->getContentSize().width, c.width) << c.text;
        EXPECT_EQ(t->getString(), c.text) << "the text stays what was set";
    }
    // A missing strip: the text is kept, nothing is drawn, one log line.
    auto missing = TextAtlas::create("12", "test/no_such_strip.png", kCell, kCell, '0');
    EXPECT_EQ(missing->getString(), "12");
    EXPECT_TRUE(missing->getGlyphs().empty());
}

TEST_F(TextAtlasTest, TheSoftwareRendererDrawsTheCellsSideBySide) {
    director().getOpenGLView().setFrameSize(64, 32);
    director().getOpenGLView().setDesignResolutionSize(64, 32, ResolutionPolicy::FIXED_HEIGHT);
    auto soft = SoftwareRenderer::create(64, 32);
    ASSERT_NE(soft, nullptr);
    director().setRenderer(soft.get());
    director().setClearColor({0, 0, 0, 255});
    // Through the layout loader, as the HUD gets it.
    const std::string xml = std::string("<UILayout><Node name=\"root\"><TextAtlas name=\"n\" x=\"20\" y=\"10\" ax=\"0\" "
                                        "ay=\"0\" text=\"40\" charMap=\"") +
                            kStrip + "\" itemWidth=\"4\" itemHeight=\"4\" startChar=\"0\"/></Node></UILayout>";
    RefPtr<Node> root = engine::ui::LayoutLoader::createNodeFromString(xml, "atlas test");
    ASSERT_NE(root, nullptr);
    auto* t = dynamic_cast<TextAtlas*>(root->getChildByName("n"));
    ASSERT_NE(t, nullptr);
    EXPECT_NE(dynamic_cast<engine::ui::Text*>(root->getChildByName("n")), nullptr) << "read and set like any text";
    scene()->addChild(root);
    frame();
    auto red = [&](int x, int y) { return int(soft->getPixel(x, 32 - 1 - y).r); };
    EXPECT_EQ(red(22, 12), 200); // "4": cell 4
    EXPECT_EQ(red(26, 12), 40);  // "0": cell 0
    EXPECT_EQ(red(30, 12), 0);   // nothing past the text
    EXPECT_EQ(red(18, 12), 0);
    director().setRenderer(nullptr);
}

} // namespace
