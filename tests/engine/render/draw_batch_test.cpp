// Draws gathered into earlier SDL calls of their own state: each frame of
// the table looks to the pixel as the same frame drawn in order, in fewer
// calls where the pictures lie apart and in as many where they overlap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "support/SoftwareFixture.h"

using namespace engine;

namespace {

constexpr int kOut = 256;
constexpr int kAtlas = Texture2D::MAX_SIDE; // room for pictures on both sides of a tile line
constexpr int kStep = SdlRenderer::TILE_STEP;

// A picture whose texels differ from their neighbours, some of them see-through.
std::vector<uint8_t> pattern(int w, int h, int seed, bool premultiplied = false) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
            const uint8_t a = (x + y + seed) % 7 == 0 ? 0 : (x * 3 + y) % 5 == 0 ? 128 : 255;
            const uint8_t c[3] = {uint8_t(x * 37 + y * 11 + seed * 50), uint8_t(y * 53 + x * 5 + seed * 20),
                                  uint8_t((x ^ y) * 29 + seed)};
            for (int i = 0; i < 3; ++i) p[i] = premultiplied ? uint8_t(c[i] * a / 255) : c[i];
            p[3] = a;
        }
    return px;
}

RefPtr<Texture2D> picture(int seed, bool premultiplied = false) {
    const auto px = pattern(32, 32, seed, premultiplied);
    auto t = Texture2D::create();
    t->initWithData(px.data(), 32, 32);
    t->setPremultipliedAlpha(premultiplied);
    return t;
}

// Its children drawn under a clip rectangle (world space).
class ClipNode : public Node {
public:
    explicit ClipNode(Rect r) : rect_(r) {}
    void visit(Renderer& renderer, const Affine& parentTransform) override {
        renderer.pushClip(rect_, this);
        Node::visit(renderer, parentTransform);
        renderer.popClip();
    }

private:
    Rect rect_;
};

// The pictures a frame of the table is made of.
struct Kit {
    RefPtr<Texture2D> a, b, c, pm, smooth, atlas;
    std::vector<RefPtr<Texture2D>> many;
    // Atlas pictures: in the tile at the grid's origin, in the next tile to
    // the right, and one across a corner of four tiles.
    Rect tile0{100, 100, 32, 32}, tile1{kStep + 100, 100, 32, 32}, across{kStep - 40, kStep - 40, 112, 112};
    RefPtr<GLProgramState> grey;
    Node* parent = nullptr;

    Sprite* put(Texture2D* t, float x, float y, Node* under = nullptr) {
        auto s = Sprite::createWithTexture(t);
        return place(s, x, y, under);
    }
    Sprite* putFrom(Texture2D* t, const Rect& r, float x, float y, Node* under = nullptr) {
        return place(Sprite::createWithTexture(t, r), x, y, under);
    }
    // A node drawing its children under `clip`, drawn next.
    Node* clipped(const Rect& clip) {
        auto n = make<ClipNode>(clip);
        parent->addChild(n.get());
        return n.get();
    }
    Sprite* place(const RefPtr<Sprite>& s, float x, float y, Node* under) {
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        (under ? under : parent)->addChild(s.get());
        return s.get();
    }
};

struct Case {
    const char* name;
    std::function<void(Kit&)> build;
    size_t inOrder, gathered; // SDL calls of the frame
};

const Case kCases[] = {
    {"two pictures alternating along a row, edges touching",
     [](Kit& k) {
         for (int i = 0; i < 6; ++i) k.put(i % 2 ? k.b.get() : k.a.get(), float(i * 32), 100);
     },
     6, 2},
    {"pictures stacked over each other keep their calls",
     [](Kit& k) {
         k.put(k.a.get(), 40, 40);
         k.put(k.b.get(), 50, 50);
         k.put(k.a.get(), 60, 60);
         k.put(k.b.get(), 70, 70);
     },
     4, 4},
    {"an overlap on the way stops a picture; one apart joins the newest call of its state",
     [](Kit& k) {
         k.put(k.a.get(), 0, 0);
         k.put(k.b.get(), 100, 0);
         k.put(k.a.get(), 110, 10); // over the second
         k.put(k.a.get(), 200, 200);
         k.put(k.b.get(), 0, 200);
     },
     4, 3},
    {"atlas tiles alternating, pictures apart",
     [](Kit& k) {
         for (int i = 0; i < 8; ++i)
             k.putFrom(k.atlas.get(), i % 2 ? k.tile1 : k.tile0, float(i % 4 * 60), float(i / 4 * 60));
     },
     8, 2},
    {"atlas picture across tile edges, scaled, among pictures of its tiles",
     [](Kit& k) {
         k.putFrom(k.atlas.get(), k.tile0, 0, 0);
         k.putFrom(k.atlas.get(), k.tile1, 40, 0);
         k.putFrom(k.atlas.get(), k.across, 60, 60)->setScale(1.5f); // cut into four, one per tile
         k.putFrom(k.atlas.get(), k.tile0, 0, 200);
         k.putFrom(k.atlas.get(), k.tile1, 100, 100); // over the picture across the edges
         k.putFrom(k.atlas.get(), k.tile0, 0, 100);
         k.putFrom(k.atlas.get(), k.tile1, 200, 0);
     },
     10, 5},
    {"blends over a backdrop: alpha, premultiplied, additive, lighten, replace",
     [](Kit& k) {
         k.put(k.c.get(), 0, 0)->setScale(8.0f);
         const BlendFunc blends[] = {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ADDITIVE, BlendFunc::SCREEN,
                                     BlendFunc::DISABLE};
         for (int i = 0; i < 4; ++i) {
             k.put(k.a.get(), float(i * 60), 20)->setBlendFunc(blends[i]);
             k.put(k.pm.get(), float(i * 60), 60);
             k.put(k.b.get(), float(i * 60), 100)->setBlendFunc(blends[i]);
             k.put(k.a.get(), float(i * 60 + 16), 116)->setBlendFunc(blends[(i + 1) % 4]); // over the last
         }
     },
     14, 10},
    {"grey and colour of one texture",
     [](Kit& k) {
         for (int i = 0; i < 6; ++i) {
             Sprite* s = k.put(k.a.get(), float(i * 40), 30);
             if (i % 2) s->setGLProgramState(k.grey.get());
         }
         k.put(k.a.get(), 48, 38); // over the first grey one
     },
     7, 3},
    {"clipped pictures: a clip is a state of its own, and what it cuts away overlaps nothing",
     [](Kit& k) {
         const Rect clip(0, 0, 50, 256);
         k.put(k.a.get(), 0, 0, k.clipped(clip));
         k.put(k.b.get(), 50, 0);                   // right of the clip
         k.put(k.a.get(), 30, 0, k.clipped(clip));  // its box meets the last, what the clip leaves does not
         k.put(k.a.get(), 100, 100);                // unclipped
         k.put(k.b.get(), 40, 120);
         k.put(k.a.get(), 10, 130, k.clipped(clip)); // over the last
     },
     6, 4},
    {"shapes are drawn where they stand",
     [](Kit& k) {
         k.put(k.a.get(), 0, 0);
         auto shape = DrawNode::create();
         shape->drawSolidRect({200, 200}, {220, 220}, Color4B(255, 0, 0, 255));
         k.parent->addChild(shape.get());
         k.put(k.a.get(), 100, 100);
         k.put(k.b.get(), 0, 100);
         k.put(k.a.get(), 100, 0);
     },
     5, 4},
    {"smooth pictures are copies of their own",
     [](Kit& k) {
         for (int i = 0; i < 5; ++i) k.put(i % 2 ? k.smooth.get() : k.a.get(), float(i * 40), 30);
         k.put(k.smooth.get(), 20, 40); // over two of them
         k.put(k.a.get(), 200, 200);
     },
     7, 4},
    {"turned and fractional pictures whose boxes meet",
     [](Kit& k) {
         k.put(k.a.get(), 20.5f, 20.25f)->setRotation(30);
         k.put(k.b.get(), 52.5f, 20.25f)->setRotation(30);
         k.put(k.a.get(), 84.5f, 20.25f)->setRotation(30);
         k.put(k.c.get(), 0.5f, 100.5f);
         k.put(k.pm.get(), 32.5f, 100.5f); // each shares a column of pixels with the one before
         k.put(k.c.get(), 64.5f, 100.5f);
     },
     6, 6},
    {"many small pictures of two textures",
     [](Kit& k) {
         for (int i = 0; i < 256; ++i)
             k.put(i % 3 ? k.b.get() : k.a.get(), float(i % 16 * 16), float(i / 16 * 16))->setScale(0.5f);
     },
     171, 2},
    {"a call further back than the draws look is not joined",
     [](Kit& k) {
         const int n = int(k.many.size());
         for (int i = 0; i < 2 * n; ++i) {
             Texture2D* t = k.many[size_t(i < n ? i : 2 * n - 1 - i)].get(); // then back the other way
             k.put(t, float(i % 32 * 8), float(i / 32 * 8))->setScale(0.25f);
         }
     },
     119, 120 - SdlRenderer::REORDER_BATCHES},
};

class DrawBatchTest : public testsupport::SoftwareFixture {
protected:
    void SetUp() override {
        SoftwareFixture::SetUp();
        StartSoftware(kOut, kOut, {20, 40, 60, 255});
        kit_.a = picture(1);
        kit_.b = picture(2);
        kit_.c = picture(3);
        kit_.pm = picture(4, true);
        kit_.smooth = picture(5);
        kit_.smooth->setSampling(Texture2D::Sampling::Linear);
        for (int i = 0; i < 60; ++i) kit_.many.push_back(picture(10 + i));
        kit_.atlas = Texture2D::create();
        ASSERT_TRUE(kit_.atlas->initWithData(nullptr, kAtlas, kAtlas));
        const Rect pictures[] = {kit_.tile0, kit_.tile1, kit_.across};
        for (int i = 0; i < 3; ++i) {
            const Rect& r = pictures[i];
            const auto px = pattern(int(r.size.width), int(r.size.height), 6 + i);
            ASSERT_TRUE(kit_.atlas->updateSubRect(int(r.origin.x), int(r.origin.y), int(r.size.width),
                                                  int(r.size.height), px.data()));
        }
        kit_.grey =
            GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE));
        kit_.parent = scene();
    }

    struct Shot {
        std::vector<Color4B> pixels;
        size_t calls = 0;
    };
    Shot shoot(bool reorder) {
        renderer_->setReorderDraws(reorder);
        frame();
        Shot s;
        for (int y = 0; y < kOut; ++y)
            for (int x = 0; x < kOut; ++x) s.pixels.push_back(renderer_->getPixel(x, y));
        s.calls = renderer_->getLastDrawCount();
        return s;
    }
    static int differing(const Shot& a, const Shot& b) {
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] == b.pixels[i] ? 0 : 1;
        return n;
    }

    Kit kit_;
};

} // namespace

TEST_F(DrawBatchTest, GatheredFramesLookAsDrawnInOrder) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        c.build(kit_);
        const Shot inOrder = shoot(false), gathered = shoot(true);
        EXPECT_EQ(differing(gathered, inOrder), 0);
        EXPECT_EQ(inOrder.calls, c.inOrder);
        EXPECT_EQ(gathered.calls, c.gathered);
        scene()->removeAllChildren();
    }
}

// A tile made again, larger, for a picture reaching past what it holds, in
// the middle of a frame: what was gathered from its old copy is drawn first,
// and the frame looks as drawn in order.
TEST_F(DrawBatchTest, ATileGrowingInTheFrameDrawsWhatWasGatheredFromItFirst) {
    const Rect near(2100, 3000, 32, 32), far(2450, 2600, 40, 40);
    const auto nearPx = pattern(32, 32, 7), farPx = pattern(40, 40, 8);
    auto shotOf = [&](bool reorder) {
        auto atlas = Texture2D::create();
        EXPECT_TRUE(atlas->initWithData(nullptr, kAtlas, kAtlas));
        EXPECT_TRUE(atlas->updateSubRect(int(near.origin.x), int(near.origin.y), 32, 32, nearPx.data()));
        kit_.putFrom(atlas.get(), near, 0, 0);
        frame(); // the tile holds the near picture only
        EXPECT_TRUE(atlas->updateSubRect(int(far.origin.x), int(far.origin.y), 40, 40, farPx.data()));
        kit_.put(kit_.b.get(), 40, 0);
        kit_.putFrom(atlas.get(), far, 100, 100)->setScale(1.5f);
        kit_.put(kit_.b.get(), 200, 200);
        kit_.putFrom(atlas.get(), near, 20, 20); // over the first
        const Shot s = shoot(reorder);
        scene()->removeAllChildren();
        return s;
    };
    const Shot inOrder = shotOf(false), gathered = shotOf(true);
    EXPECT_EQ(differing(gathered, inOrder), 0);
    EXPECT_EQ(inOrder.calls, 5u);
    EXPECT_EQ(gathered.calls, 4u) << "the second picture of the other texture joins the first";
}
