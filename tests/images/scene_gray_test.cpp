// The grey switch changes the program of every sprite that shares the
// default state, and only when it is not already in use.
#include <gtest/gtest.h>

#include "engine/render/GLProgram.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "images/SceneGray.h"
#include "support/EngineFixture.h"

namespace {

using engine::GLProgram;

// Draws one sprite through a NullRenderer and reads back the program it was drawn with after the
// global grey switch is set. Each check goes through drawnWith(), which runs a frame first, so a
// switch made between two checks shows in the second. The switch outlives a test, so TearDown
// turns it off again.
class SceneGrayTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        director().setRenderer(&renderer_);
        texture_ = engine::Texture2D::create();
        texture_->initWithData(nullptr, 16, 16);
        sprite_ = engine::Sprite::createWithTexture(texture_.get(), {0, 0, 16, 16});
        scene()->addChild(sprite_.get());
    }
    void TearDown() override {
        SetGlobalSceneGray(false);
        // The renderer is a member of the fixture, so the director has to let go of it before the
        // fixture is destroyed.
        director().setRenderer(nullptr);
        EngineFixture::TearDown();
    }
    static GLProgram* program(const char* name) { return engine::GLProgramCache::getInstance().getGLProgram(name); }
    GLProgram* drawnWith() {
        frame();
        const auto* r = renderer_.find(sprite_.get());
        return r ? const_cast<GLProgram*>(r->program) : nullptr;
    }

    engine::NullRenderer renderer_;
    engine::RefPtr<engine::Texture2D> texture_;
    engine::RefPtr<engine::Sprite> sprite_;
};

TEST_F(SceneGrayTest, GreyOnAndOffGivesBackTheNormalProgram) {
    GLProgram* normal = program(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    GLProgram* grey = program(GLProgram::SHADER_GRAYSCALE);
    ASSERT_EQ(drawnWith(), normal);

    SetGlobalSceneGray(true);
    EXPECT_EQ(drawnWith(), grey);
    // Repeated calls do not add up: after two requests for grey, a single call with false brings
    // the normal program back.
    SetGlobalSceneGray(true);
    EXPECT_EQ(drawnWith(), grey);

    SetGlobalSceneGray(false);
    EXPECT_EQ(drawnWith(), normal);
    SetGlobalSceneGray(false);
    EXPECT_EQ(drawnWith(), normal);
}

TEST_F(SceneGrayTest, SpritesWithTheirOwnStateKeepTheirProgram) {
    GLProgram* normal = program(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    sprite_->setGLProgramState(engine::GLProgramState::create(normal).get());
    SetGlobalSceneGray(true);
    EXPECT_EQ(drawnWith(), normal);
}

} // namespace
