// The software backend: a frame drawn into memory, checked pixel by pixel
// and written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FontDefinition.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SoftwareTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director().getOpenGLView().setFrameSize(200, 100);
        director().getOpenGLView().setDesignResolutionSize(200, 100, ResolutionPolicy::FIXED_HEIGHT);
        renderer_ = SoftwareRenderer::create(200, 100);
        ASSERT_NE(renderer_, nullptr);
        director().setRenderer(renderer_.get());
        director().setClearColor({0, 0, 0, 255});
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        director().reset();
        renderer_.reset();
        EngineFixture::TearDown();
    }
    RefPtr<Texture2D> solid(Color4B c, bool premultiplied = false) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
        }
        auto t = Texture2D::create();
        t->initWithData(px.data(), 16, 16);
        t->setPremultipliedAlpha(premultiplied);
        return t;
    }
    RefPtr<Sprite> put(Texture2D* t, float x, float y) {
        auto s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        scene()->addChild(s.get());
        return s;
    }
    // Pixel at design point (x, y).
    Color4B at(int x, int y) { return renderer_->getPixel(x, 100 - y); }

    std::unique_ptr<SoftwareRenderer> renderer_;
};

void expectNear(Color4B got, Color4B want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
}

} // namespace

TEST_F(SoftwareTest, TintBlendGreyAndLabelInkShowInThePixels) {
    auto white = solid({255, 255, 255, 255});
    auto tinted = put(white.get(), 20, 50);
    tinted->setColor({255, 0, 128});

    auto red = DrawNode::create();
    red->drawSolidRect({50, 30}, {150, 70}, Color4B(255, 0, 0, 255));
    scene()->addChild(red.get());
    auto additive = put(white.get(), 70, 50);
    additive->setColor({0, 255, 0});
    additive->setOpacity(128);
    additive->setBlendFunc(BlendFunc::ADDITIVE);
    auto lighten = put(white.get(), 100, 50);
    lighten->setColor({0, 255, 0});
    lighten->setOpacity(128);
    lighten->setBlendFunc(BlendFunc::SCREEN);

    auto pm = solid({128, 0, 0, 128}, true);
    put(pm.get(), 20, 15);

    auto greyState = GLProgramState::create(GLProgramCache::getInstance().getGLProgram(GLProgram::SHADER_GRAYSCALE));
    auto greySprite = put(solid({255, 0, 0, 255}).get(), 20, 85);
    greySprite->setGLProgramState(greyState.get());

    auto label = Label::createWithTTF("H", "msyh.ttf", 40);
    ASSERT_TRUE(label->usesRealMetrics() || !FileUtils::exists(Label::resolveFontPath("msyh.ttf")));
    label->setPosition(175, 50);
    scene()->addChild(label.get());
    frame();

    expectNear(at(20, 50), {255, 0, 128, 255}, "tinted sprite");
    expectNear(at(70, 50), {255, 128, 0, 255}, "additive sprite over red");
    expectNear(at(100, 50), {255, 128, 0, 255}, "lighten sprite over red (additive stand-in)");
    expectNear(at(60, 35), {255, 0, 0, 255}, "red rectangle");
    expectNear(at(20, 15), {128, 0, 0, 255}, "premultiplied texture");
    expectNear(at(20, 85), {77, 77, 77, 255}, "grey program");
    expectNear(at(5, 5), {0, 0, 0, 255}, "clear colour");

    if (label->usesRealMetrics()) {
        int bright = 0;
        for (int y = 30; y < 70; ++y)
            for (int x = 155; x < 195; ++x) bright += at(x, y).r > 200 ? 1 : 0;
        EXPECT_GT(bright, 40) << "label ink";
    }

    std::string png = dataDir_ + "frame.png";
    ASSERT_TRUE(renderer_->savePNG(png));
    if (const char* keep = std::getenv("HALCYRA_KEEP_FRAME")) renderer_->savePNG(keep);
    auto img = Image::create();
    ASSERT_TRUE(img->initWithImageFile(png));
    EXPECT_EQ(img->getWidth(), 200);
    const uint8_t* p = img->getData() + (size_t(50) * 200 + 20) * 4;
    EXPECT_NEAR(p[0], 255, 2);
    EXPECT_NEAR(p[2], 128, 2);
}

TEST_F(SoftwareTest, AtlasUpdatesReachTheNextFrame) {
    auto atlas = Texture2D::create();
    ASSERT_TRUE(atlas->initWithData(nullptr, 1024, 1024));
    auto s = Sprite::createWithTexture(atlas.get(), {512, 512, 16, 16});
    s->setPosition(50, 50);
    scene()->addChild(s.get());
    for (int i = 0; i < 3; ++i) {
        auto more = Sprite::createWithTexture(atlas.get(), {0, 0, 8, 8});
        more->setPosition(150, float(20 + 20 * i));
        scene()->addChild(more.get());
    }
    frame();
    expectNear(at(50, 50), {0, 0, 0, 255}, "empty atlas");
    EXPECT_EQ(renderer_->getLastDrawCount(), 1u); // four sprites of one atlas, one call

    std::vector<uint8_t> blue(16 * 16 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) { blue[i + 2] = 255; blue[i + 3] = 255; }
    atlas->updateSubRect(512, 512, 16, 16, blue.data());
    frame();
    expectNear(at(50, 50), {0, 0, 255, 255}, "updated atlas");
    atlas->clear();
    frame();
    expectNear(at(50, 50), {0, 0, 0, 255}, "cleared atlas");
}

TEST_F(SoftwareTest, TextRenderedIntoATextureHasInkAndOutline) {
    if (Label::resolveFontPath("msyh.ttf").empty()) GTEST_SKIP() << "no CJK font";
    FontDefinition f;
    f.fontName = "msyh.ttf";
    f.fontSize = 30;
    f.fontFillColor = {255, 255, 0};
    f.stroke.strokeEnabled = true;
    f.stroke.strokeSize = 2;
    auto t = Texture2D::create();
    ASSERT_TRUE(t->initWithString("中", f));
    int ink = 0, edge = 0;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            Color4B c = t->getPixel(x, y);
            if (c.a > 200 && c.r > 200 && c.g > 200 && c.b < 60) ++ink;
            if (c.a > 200 && c.r < 40 && c.g < 40) ++edge;
        }
    EXPECT_GT(ink, 30);
    EXPECT_GT(edge, 30);
    EXPECT_GE(t->getPixelsWide(), 30);
}

TEST_F(SoftwareTest, WideLinesCoverTheirWidth) {
    auto dn = DrawNode::create();
    dn->setLineWidth(6);
    dn->drawLine({20, 50}, {180, 50}, Color4B(0, 255, 0, 255));
    scene()->addChild(dn.get());
    frame();
    expectNear(at(100, 52), {0, 255, 0, 255}, "inside the width");
    expectNear(at(100, 56), {0, 0, 0, 255}, "outside the width");
}
