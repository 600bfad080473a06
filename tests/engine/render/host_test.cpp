// The desktop host's options and its headless run, and the text-input hook.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/TextInput.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DesktopHost.h"
#include "engine/render/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

bool parseArgs(std::vector<std::string> args, HostOptions& o) {
    std::vector<char*> argv;
    static std::string prog = "halcyra";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    return o.parse(int(argv.size()), argv.data());
}

class CountingApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ++launched;
        Director::getInstance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launched = 0;
};

struct Typist : TextInputTarget {
    std::string text;
    int submits = 0;
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        if (!text.empty()) text.pop_back();
    }
    void submit() override { ++submits; }
};

using HostTest = testsupport::EngineFixture;

} // namespace

TEST(HostOptionsTest, ArgumentsAreReadOrRefused) {
    HostOptions o;
    ASSERT_TRUE(parseArgs({"--headless", "--frames", "120", "--size", "1296x720", "--screenshot", "/tmp/x.png"}, o));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120u);
    EXPECT_EQ(o.width, 1296);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.screenshot, "/tmp/x.png");
    std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "12x"}, {"--size", "0x10"}, {"--size", "big"}, {"--bogus"}, {"--res"},
    };
    for (auto& args : bad) {
        HostOptions b;
        EXPECT_FALSE(parseArgs(args, b)) << args[0];
    }
}

TEST(HostOptionsTest, EnvironmentForcesHeadless) {
    const char* keepDisplay = std::getenv("DISPLAY");
    std::string saved = keepDisplay ? keepDisplay : "";
    setenv("DISPLAY", ":99", 1);
    unsetenv("HALCYRA_HEADLESS");
    HostOptions o;
    o.applyEnvironment();
    EXPECT_FALSE(o.headless);
    setenv("HALCYRA_HEADLESS", "0", 1);
    o.applyEnvironment();
    EXPECT_FALSE(o.headless);
    setenv("HALCYRA_HEADLESS", "1", 1);
    o.applyEnvironment();
    EXPECT_TRUE(o.headless);
    unsetenv("HALCYRA_HEADLESS");
    unsetenv("DISPLAY");
    HostOptions n;
    n.applyEnvironment();
    EXPECT_TRUE(n.headless);
    setenv("HALCYRA_HEADLESS", "1", 1);
    if (keepDisplay) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(HostTest, HeadlessRunStartsTheAppRunsTheFramesAndWritesAScreenshot) {
    CountingApp app;
    director().setAnimationInterval(0); // no pacing between frames
    HostOptions o;
    o.headless = true;
    o.frames = 3;
    o.width = 64;
    o.height = 32;
    o.screenshot = dataDir_ + "shot.png";
    EXPECT_EQ(runApplication(app, o), 0);
    EXPECT_EQ(app.launched, 1);
    auto img = Image::create();
    ASSERT_TRUE(img->initWithImageFile(o.screenshot));
    EXPECT_EQ(img->getWidth(), 64);
    EXPECT_EQ(img->getHeight(), 32);
}

TEST(TextInputHook, TypingReachesOnlyTheFocusedTarget) {
    Typist a, b;
    deliverTextInput("lost");
    setTextInputFocus(&a);
    deliverTextInput("ab");
    deliverTextInput("中");
    deliverDeleteBackward();
    deliverSubmit();
    releaseTextInputFocus(&b); // not the focus: no effect
    deliverTextInput("c");
    releaseTextInputFocus(&a);
    deliverTextInput("d");
    EXPECT_EQ(a.text, std::string("ab\xE4\xB8") + "c"); // this typist drops one byte per backspace
    EXPECT_EQ(a.submits, 1);
    EXPECT_EQ(b.text, "");
    EXPECT_EQ(getTextInputFocus(), nullptr);
}
