// Start-up: design resolution and fit policy, search paths, the layers the
// start builds, and the background / foreground cycle.
#include <gtest/gtest.h>

#include "core/AppDelegate.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineFixture.h"

namespace {

using engine::ResolutionPolicy;

// Starts a real AppDelegate on an empty temporary resource folder. The tests differ in the frame
// size they start with and in the files they put in place afterwards.
class StartupTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        resDir_ = testsupport::makeTempDir("halcyra-res-");
        // A recognisable default path, so that a test can tell which paths the start puts before
        // it and which after it.
        engine::FileUtils::getInstance().setSearchPaths({"/nonexistent-default/"});
    }
    void TearDown() override {
        // The application goes first, while the audio device, the search paths and its resource
        // folder are still in place.
        app_.reset();
        engine::AudioEngine::setDevice(nullptr);
        engine::FileUtils::getInstance().setSearchPaths({});
        testsupport::removeTree(resDir_);
        EngineFixture::TearDown();
    }
    // The frame size must be set before launching, because the design size is worked out from it
    // during the launch. A failed ASSERT here ends this helper, not the test that called it.
    void start(float w, float h) {
        director().getOpenGLView().setFrameSize(w, h);
        app_ = std::make_unique<AppDelegate>(resDir_);
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    // Creates the parent folder first, taking everything before the last "/". The path must
    // contain a "/": without one, the whole path would be created as a folder.
    static void put(const std::string& path, const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::createDirectory(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(engine::FileUtils::writeStringToFile(text, path));
    }
    std::string resDir_;
    std::unique_ptr<AppDelegate> app_;
};

// A frame size in, and the design size and policy expected from it.
struct DesignCase {
    float w, h;
    int designW, designH;
    ResolutionPolicy policy;
};

TEST_F(StartupTest, DesignResolutionAndPolicyFollowTheAspectRatio) {
    // Landscape keeps a height of 720 and scales the width: 2340 / 1080 * 720 = 1560. Above a
    // ratio of 1.8 the height is the fixed side, otherwise the width. Portrait keeps a width of
    // 1280 and scales the height: 1280 * 1920 / 1080 = 2275.6, cut to 2275.
    const DesignCase cases[] = {
        {2340, 1080, 1560, 720, ResolutionPolicy::FIXED_HEIGHT},
        {1920, 1080, 1280, 720, ResolutionPolicy::FIXED_WIDTH},
        {1024, 768, 960, 720, ResolutionPolicy::FIXED_WIDTH},
        {1080, 1920, 1280, 2275, ResolutionPolicy::FIXED_WIDTH},
        // 1296 / 720 is 1.7999999 as a float: not above 1.8.
        {1296, 720, 1296, 720, ResolutionPolicy::FIXED_WIDTH},
        // A square screen keeps the landscape design size.
        {1280, 1280, 1280, 720, ResolutionPolicy::FIXED_WIDTH},
        {2400, 1080, 1600, 720, ResolutionPolicy::FIXED_HEIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // Every case launches again in the same process. The new AppDelegate is constructed before
        // the assignment destroys the old one, so the two overlap briefly.
        start(c.w, c.h);
        EXPECT_EQ(WIDTHASYS, c.designW);
        EXPECT_EQ(HIGHTASYS, c.designH);
        const auto& view = director().getOpenGLView();
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        // The fixed side of the view's design area is the chosen one.
        if (c.policy == ResolutionPolicy::FIXED_HEIGHT)
            EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, float(c.designH));
        else
            EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, float(c.designW));
    }
}

TEST_F(StartupTest, StartSetsTheFrameLoopAndShowsTheLoadingLayer) {
    start(2340, 1080);
    EXPECT_TRUE(director().isProjection2D());
    EXPECT_FALSE(director().isDepthTest());
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);

    SceneManager* sm = SceneManager::GetInstance();
    // The play layer is null until initScene has run, so this shows that the launch built the
    // layers. It is an ASSERT because the checks below rely on them.
    ASSERT_NE(sm->getGameLayer(), nullptr);
    EXPECT_EQ(scene(), sm->getScene());
    EXPECT_EQ(sm->getSceneType(), SCENE_LOADING);
    ASSERT_EQ(scene()->getChildren().size(), 1u);
    EXPECT_EQ(scene()->getChildren()[0]->getName(), "LoadingScene");
}

TEST_F(StartupTest, WritableFilesShadowTheApplicationResources) {
    start(1280, 720);
    auto& files = engine::FileUtils::getInstance();
    const auto& paths = files.getSearchPaths();
    // The first path that has the file wins. The writable folders therefore stand before the
    // default path, and the application's own resources come last as the fallback.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], dataDir_ + "res/");
    EXPECT_EQ(paths[1], dataDir_);
    EXPECT_EQ(paths[2], "/nonexistent-default/");
    EXPECT_EQ(paths[3], resDir_);

    // a.txt exists in both places and must come from the writable folder; b.txt exists only among
    // the resources and must still be found.
    put(resDir_ + "config/a.txt", "shipped");
    put(resDir_ + "config/b.txt", "shipped");
    put(dataDir_ + "res/config/a.txt", "downloaded");
    EXPECT_EQ(files.getStringFromFile("config/a.txt"), "downloaded");
    EXPECT_EQ(files.getStringFromFile("config/b.txt"), "shipped");
}

TEST_F(StartupTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    // Installed before the launch and kept, so that the sounds started below and the pause calls
    // are recorded on this device.
    engine::NullAudioDevice* audio = engine::AudioEngine::useNullDevice();
    start(1280, 720);
    int a = engine::AudioEngine::play2d("wav/a.wav");
    int b = engine::AudioEngine::play2d("wav/b.wav");
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, 0, "tick");
    frame();
    EXPECT_EQ(ticks, 1);

    // Drops the records of the two plays, so that the list below holds exactly one PauseAll and
    // one ResumeAll.
    audio->clearCalls();
    app_->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_TRUE(audio->isPaused());
    // Time passes while the loop is stopped, and the scheduled callback must not run.
    advance(1000);
    EXPECT_EQ(ticks, 1);

    app_->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_FALSE(audio->isPaused());
    // The same ids in the same order: the sounds were held and resumed, not started anew.
    EXPECT_EQ(audio->playingIds(), (std::vector<int>{a, b}));
    using Op = engine::NullAudioDevice::Op;
    ASSERT_EQ(audio->calls().size(), 2u);
    EXPECT_EQ(audio->calls()[0].op, Op::PauseAll);
    EXPECT_EQ(audio->calls()[1].op, Op::ResumeAll);
    frame();
    EXPECT_EQ(ticks, 2);
    // The pause does not arrive as one long frame.
    EXPECT_LT(director().getDeltaTime(), 0.1f);
}

TEST_F(StartupTest, CopyDataCopiesAResourceIntoTheWritableDirectory) {
    // The launch adds the resource folder to the search paths, and copyData finds its source
    // there.
    start(1280, 720);
    put(resDir_ + "default.xml", "<Config/>");
    // The file already exists among the resources, yet the answer is false: isFileExist looks in
    // the writable folder alone.
    EXPECT_FALSE(app_->isFileExist("default.xml"));
    app_->copyData("default.xml");
    EXPECT_TRUE(app_->isFileExist("default.xml"));
    EXPECT_EQ(engine::FileUtils::getInstance().getStringFromFile(dataDir_ + "default.xml"), "<Config/>");

    // Nothing is written for a missing resource or a name leaving the directory.
    app_->copyData("missing.xml");
    EXPECT_FALSE(app_->isFileExist("missing.xml"));
    app_->copyData("../escape.xml");
    EXPECT_FALSE(app_->isFileExist("../escape.xml"));
    // A null name is accepted and counts as not existing.
    EXPECT_FALSE(app_->isFileExist(nullptr));
}

} // namespace
