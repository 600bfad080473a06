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
const char* const kPacked = "test/atlas_packed.png";
constexpr int kPackX = 8, kPackY = 12;

class TextAtlasTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The strip alone in its texture, and the same strip packed into a
        // larger texture at (kPackX, kPackY), with more texels right of it
        // and below it than a cell takes.
        auto alone = StripTexture(3 * kCell, 2 * kCell, 0, 0);
        ASSERT_NE(alone, nullptr);
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(alone.get()).get(), kStrip);
        auto packed = StripTexture(3 * kCell + kPackX + 2 * kCell, 2 * kCell + kPackY + 2 * kCell, kPackX, kPackY);
        ASSERT_NE(packed, nullptr);
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::createWithTexture(packed.get(), Rect(kPackX, kPackY, 3 * kCell, 2 * kCell)).get(), kPacked);
    }
    // A texture of w x h texels, white but for the strip's cells at (x0, y0).
    static RefPtr<Texture2D> StripTexture(int w, int h, int x0, int y0) {
        std::vector<uint8_t> px(size_t(w) * h * 4, 255);
        for (int y = 0; y < 2 * kCell; ++y)
            for (int x = 0; x < 3 * kCell; ++x) {
                const int cell = (y / kCell) * 3 + x / kCell;
                uint8_t* p = &px[(size_t(y + y0) * w + x + x0) * 4];
                p[0] = uint8_t(40 * (cell + 1));
                p[1] = p[2] = 0;
            }
        auto texture = Texture2D::create();
        return texture->initWithData(px.data(), w, h) ? texture : nullptr;
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrameByName(kStrip);
        SpriteFrameCache::getInstance().removeSpriteFrameByName(kPacked);
        UiFixture::TearDown();
    }
    // The cell of each glyph, in order, from its rectangle in a strip whose
    // first cell is at (x0, y0) of its texture; -1 for a rectangle that is
    // not exactly one of the strip's cells.
    static std::vector<int> cells(const TextAtlas& t, int x0 = 0, int y0 = 0) {
        std::vector<int> out;
        for (const auto& g : t.getGlyphs()) {
            const Rect r = g->getTextureRect();
            const int x = int(r.origin.x) - x0, y = int(r.origin.y) - y0;
            const bool cell = x >= 0 && y >= 0 && x % kCell == 0 && y % kCell == 0 && x < 3 * kCell &&
                              y < 2 * kCell && r.size.width == kCell && r.size.height == kCell;
            out.push_back(cell ? y / kCell * 3 + x / kCell : -1);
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
        {"56", {5}, 4},         // the first character past the last cell
        {"", {}, 0},
    };
    // The same cells whether the strip has its texture to itself or is
    // packed into a larger one.
    auto t = TextAtlas::create("", kStrip, kCell, kCell, '0');
    auto packed = TextAtlas::create("", kPacked, kCell, kCell, '0');
    for (const Case& c : cases) {
        t->setString(c.text);
        packed->setString(c.text);
        EXPECT_EQ(cells(*t), c.cells) << c.text;
        EXPECT_EQ(cells(*packed, kPackX, kPackY), c.cells) << c.text << " (packed)";
        EXPECT_EQ(t->getContentSize().width, c.width) << c.text;
        EXPECT_EQ(packed->getContentSize().width, c.width) << c.text << " (packed)";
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
