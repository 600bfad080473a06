// What the null renderer records for small node trees: order by z, tint,
// opacity, blend, program, flips, labels and draw nodes.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Label.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Gives the director a NullRenderer, so that frame() leaves a list of draw records instead of a
// picture. The tests build a small tree, draw a frame and read the records back.
class DrawListTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director().setRenderer(&renderer_);
        atlas_ = Texture2D::create();
        // No pixels are given: the tests look at the texture's identity and at coordinates worked
        // out from its size of 256.
        atlas_->initWithData(nullptr, 256, 256);
    }
    void TearDown() override {
        // The default state is shared by sprites of other tests as well. Resetting it here also
        // covers a test that stops at a failed assertion while the state is grey.
        GLProgramState::getDefaultSpriteState()->setGLProgram(
            GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP));
        // The renderer is a member of this fixture, so the director must let go of it before it is
        // destroyed.
        director().setRenderer(nullptr);
        EngineFixture::TearDown();
    }
    RefPtr<Sprite> sprite(const Rect& r) { return Sprite::createWithTexture(atlas_.get(), r); }

    NullRenderer renderer_;
    RefPtr<Texture2D> atlas_;
};

} // namespace

TEST_F(DrawListTest, TreeIsDrawnByLocalZWithCascadedTintAndOpacity) {
    auto layer = Layer::create();
    layer->setCascadeOpacityEnabled(true);
    layer->setCascadeColorEnabled(true);
    scene()->addChild(layer.get());

    auto back = sprite({0, 0, 32, 32});
    auto front = sprite({32, 0, 16, 16});
    auto middle = sprite({0, 32, 8, 8});
    auto under = sprite({8, 32, 4, 4}); // negative z: drawn before its parent
    // Added out of z order, so insertion order alone would not pass the checks below.
    layer->addChild(front.get(), 5);
    layer->addChild(back.get(), -1);
    layer->addChild(middle.get(), 0);
    middle->addChild(under.get(), -3);

    front->setColor(Color3B(255, 0, 128));
    front->setBlendFunc(BlendFunc::SCREEN);
    layer->setOpacity(128);
    middle->setOpacity(128);
    layer->setColor(Color3B(255, 255, 0));
    back->setPosition(100, 50);
    frame();

    auto& r = renderer_.records();
    ASSERT_EQ(r.size(), 4u);
    // Local z counts within one parent: under has -3, the lowest value here, but it is drawn with
    // middle's subtree and so after back at -1.
    EXPECT_EQ(r[0].node, back.get());
    EXPECT_EQ(r[1].node, under.get());
    EXPECT_EQ(r[2].node, middle.get());
    EXPECT_EQ(r[3].node, front.get());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[size_t(i)].order, i);

    EXPECT_EQ(r[3].color, Color3B(255, 0, 0)); // own tint times the layer's yellow
    EXPECT_EQ(r[3].blend, BlendFunc::SCREEN);
    EXPECT_EQ(r[3].opacity, 128);
    EXPECT_EQ(r[3].sourceRect, Rect(32, 0, 16, 16));
    // 128 * 128 / 255 is 64.
    EXPECT_EQ(r[2].opacity, 64);              // 128 of the layer's 128
    EXPECT_EQ(r[1].opacity, 255);             // middle does not cascade
    EXPECT_EQ(r[0].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED); // straight-alpha texture
    EXPECT_EQ(r[0].texture.get(), atlas_.get());
    // Anchor in the middle: a 32x32 sprite at (100, 50) spans 84..116 x 34..66.
    EXPECT_EQ(renderer_.frame().boundsOf(r[0]), Rect(84, 34, 32, 32));
}

TEST_F(DrawListTest, GlobalZOrderComesBeforeTreeOrderAndHiddenNodesDrawNothing) {
    auto a = sprite({0, 0, 4, 4});
    auto b = sprite({0, 0, 4, 4});
    auto c = sprite({0, 0, 4, 4});
    scene()->addChild(a.get(), 3);
    scene()->addChild(b.get(), 2);
    scene()->addChild(c.get(), 1);
    // By local z this sprite would come last, at 3; its global z of -1 puts it first. The other
    // two share global z 0 and fall back to local order, 1 before 2.
    a->setGlobalZOrder(-1);
    auto hidden = sprite({0, 0, 4, 4});
    hidden->setVisible(false);
    scene()->addChild(hidden.get());
    frame();
    auto& r = renderer_.records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].node, a.get());
    EXPECT_EQ(r[1].node, c.get());
    EXPECT_EQ(r[2].node, b.get());
}

TEST_F(DrawListTest, GreySwitchOfTheSharedStateReachesEverySpriteButNotOwnStates) {
    auto shared = sprite({0, 0, 4, 4});
    auto own = sprite({0, 0, 4, 4});
    auto* cache = &GLProgramCache::getInstance();
    GLProgram* normal = cache->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    GLProgram* grey = cache->getGLProgram(GLProgram::SHADER_GRAYSCALE);
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(grey, nullptr);
    // This sprite gets a state object of its own, while the other one keeps using the default
    // state.
    own->setGLProgramState(GLProgramState::create(normal).get());
    scene()->addChild(shared.get());
    scene()->addChild(own.get());

    // Neither sprite is touched: the program is changed in the shared state and takes effect in
    // the next frame.
    GLProgramState::getDefaultSpriteState()->setGLProgram(grey);
    frame();
    EXPECT_EQ(renderer_.find(shared.get())->program, grey);
    EXPECT_EQ(renderer_.find(own.get())->program, normal);

    GLProgramState::getDefaultSpriteState()->setGLProgram(normal);
    frame();
    EXPECT_EQ(renderer_.find(shared.get())->program, normal);
}

TEST_F(DrawListTest, FlipsSwapTextureCoordinates) {
    auto s = sprite({64, 128, 64, 32});
    // With the anchor in the corner, the quad's bottom left lies at (0, 0), which the last check
    // relies on.
    s->setAnchorPoint({0, 0});
    scene()->addChild(s.get());
    frame();
    const Quad& q = renderer_.quadsOf(*renderer_.find(s.get()))[0];
    // The rectangle divided by the atlas side of 256: x runs from 64 to 128, or 0.25 to 0.5, and y
    // from 128 to 160, or 0.5 to 0.625. Texture y grows downwards, so the top corners have the
    // smaller value.
    EXPECT_FLOAT_EQ(q.bl.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(q.br.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(q.tl.uv.y, 0.5f);
    EXPECT_FLOAT_EQ(q.bl.uv.y, 0.625f);
    s->setFlippedX(true);
    s->setFlippedY(true);
    frame();
    const Quad& f = renderer_.quadsOf(*renderer_.find(s.get()))[0];
    // The bottom left corner now has the coordinates the top right had before: 0.5 instead of 0.25
    // across and 0.5 instead of 0.625 down.
    EXPECT_FLOAT_EQ(f.bl.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(f.bl.uv.y, 0.5f);
    EXPECT_EQ(f.bl.pos, Vec2(0, 0)); // the quad itself stays in place
}

TEST_F(DrawListTest, SpritesWithoutTextureDrawNothingAndFramesSwapRectangles) {
    auto empty = Sprite::create();
    scene()->addChild(empty.get());
    auto s = sprite({0, 0, 8, 8});
    scene()->addChild(s.get());
    auto frameB = SpriteFrame::createWithTexture(atlas_.get(), {8, 8, 20, 10});
    // Replaces the 8x8 rectangle the sprite was made with; the content size follows the frame.
    s->setSpriteFrame(frameB.get());
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_TRUE(s->isFrameDisplayed(frameB.get()));
    frame();
    // The sprite without a texture is in the tree and visible but leaves no record.
    ASSERT_EQ(renderer_.records().size(), 1u);
    EXPECT_EQ(renderer_.records()[0].sourceRect, Rect(8, 8, 20, 10));
}

TEST_F(DrawListTest, LabelIsOneCommandOfGlyphQuadsWithOutlineFirst) {
    auto label = Label::createWithTTF("ab c", "msyh.ttf", 20);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableOutline(Color4B(0, 0, 255, 255), 1);
    scene()->addChild(label.get());
    frame();
    auto recs = renderer_.recordsOf(label.get());
    // One record for the outline and one for the text, in that order, so that the text covers the
    // outline where they overlap.
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0]->color, Color3B(0, 0, 255));
    EXPECT_EQ(recs[0]->count, 3u); // the blank has no quad
    EXPECT_EQ(recs[1]->color, Color3B(255, 0, 0));
    EXPECT_EQ(recs[1]->count, 3u);
    EXPECT_EQ(recs[1]->kind, DrawRecord::Kind::Quads);
}

TEST_F(DrawListTest, DrawNodeSubmitsTrianglesLinesAndPoints) {
    auto dn = DrawNode::create();
    dn->drawSolidRect({0, 0}, {10, 10}, Color4B(255, 0, 0, 255));
    dn->drawLine({0, 0}, {5, 5}, Color4B(0, 255, 0, 255));
    dn->drawRect({1, 1}, {3, 3}, Color4B(0, 255, 0, 255));
    dn->drawPoint({2, 2}, 3, Color4B(0, 0, 255, 255));
    dn->drawDot({20, 20}, 4, Color4B(0, 0, 255, 128));
    dn->setPosition(100, 0);
    scene()->addChild(dn.get());
    frame();
    auto recs = renderer_.recordsOf(dn.get());
    // Five calls end up in three records, grouped by kind and not by call order: the dot, drawn
    // last, joins the solid rectangle in the first record.
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0]->kind, DrawRecord::Kind::Triangles);
    // Vertices, not shapes: two triangles for the rectangle and 16 for the dot make 6 + 48 = 54.
    EXPECT_EQ(recs[0]->count, 6u + 16 * 3);
    EXPECT_EQ(renderer_.frame().positionOf(*recs[0]), Vec2(100, 0));
    EXPECT_EQ(recs[1]->kind, DrawRecord::Kind::Lines);
    // Two ends for the line and two for each of the rectangle's four sides.
    EXPECT_EQ(recs[1]->count, 2u + 8);
    EXPECT_EQ(recs[2]->kind, DrawRecord::Kind::Points);
    EXPECT_EQ(recs[2]->size, 3);
    dn->clear();
    frame();
    // A cleared node leaves no record at all, not one with a count of zero.
    EXPECT_TRUE(renderer_.recordsOf(dn.get()).empty());
}

namespace {
// A node drawing a quad batch, as a batched label does.
class BatchNode : public Node {
public:
    // Must be set before the first frame, since draw uses it unchecked.
    RefPtr<QuadBatch> batch;
    void draw(Renderer& r, const Affine& world) override {
        // Passing this node lets recordsOf find the batch's record by its node, and the node's
        // global z decides where the record is sorted in.
        batch->draw(r, world, batch->getDefaultBlendFunc(), getGlobalZOrder(), this);
    }
};
} // namespace

TEST_F(DrawListTest, QuadBatchIsOneCommandAtItsGlobalZ) {
    auto node = make<BatchNode>();
    // Room for two quads, while three are appended below, so the batch has to grow.
    node->batch = QuadBatch::create(atlas_.get(), 2);
    Quad q;
    q.bl = {{0, 0}, {0, 0.5f}, {255, 255, 255, 255}};
    q.br = {{8, 0}, {0.25f, 0.5f}, {255, 255, 255, 255}};
    q.tl = {{0, 8}, {0, 0.25f}, {255, 255, 255, 255}};
    q.tr = {{8, 8}, {0.25f, 0.25f}, {255, 255, 255, 255}};
    for (int i = 0; i < 3; ++i) node->batch->appendQuad(q);
    EXPECT_GE(node->batch->getCapacity(), 3u);
    node->setPosition(10, 20);
    // The node is added before the sprite, so tree order would draw it first; the global z moves
    // it behind.
    node->setGlobalZOrder(5);
    auto other = sprite({0, 0, 4, 4});
    scene()->addChild(node.get());
    scene()->addChild(other.get());
    frame();
    auto& r = renderer_.records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].node, node.get()); // global z 5 after the sprite's 0
    EXPECT_EQ(r[1].count, 3u);
    EXPECT_EQ(renderer_.frame().positionOf(r[1]), Vec2(10, 20));
    // Worked out from the texture coordinates: 0 to 0.25 across and 0.25 to 0.5 down, times 256,
    // is 64x64 texels from (0, 64), although the quad is drawn 8x8.
    EXPECT_EQ(r[1].sourceRect, Rect(0, 64, 64, 64));
    node->batch->removeAllQuads();
    frame();
    EXPECT_TRUE(renderer_.recordsOf(node.get()).empty());
}
