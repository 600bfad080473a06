// The desktop host's options and its headless run, and the text-input hook.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/TextInput.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/core/Scene.h"
#include "engine/render/DesktopHost.h"
#include "engine/render/HostEvents.h"
#include "engine/render/Image.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The pointers in argv refer to the strings of `args`, a copy taken by value, so they are writable
// as a real argv is and end with this call. No null pointer closes the list: the count passed to
// parse is its only bound.
bool parseArgs(std::vector<std::string> args, HostOptions& o) {
    std::vector<char*> argv;
    static std::string prog = "halcyra";
    argv.push_back(prog.data());
    for (auto& a : args) argv.push_back(a.data());
    return o.parse(int(argv.size()), argv.data());
}

// Gives the host a scene to run and counts its launches, so that a test can tell one start from
// none or from several.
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

// Stores a value while it runs, then ends itself as the player's exit does.
class StoringApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance().runWithScene(Scene::create());
        UserDefault::getInstance().setFloatForKey("MagicKeypadMode", 2);
        // Asked for inside the launch callback, before the test that uses this app has set any
        // frame count: the request to end is what this run is meant to stop on.
        Director::getInstance().end();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

struct Typist : TextInputTarget {
    std::string text;
    int submits = 0;
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        // pop_back on an empty string is undefined, hence the check. It takes a byte, not a
        // character: only ASCII text is deleted whole.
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
    // In turn: a flag without its value, digits with a tail, a negative count, an empty value, a
    // size whose width is 0, a size that is no pair of numbers, an unknown flag, and another flag
    // without its value.
    std::vector<std::vector<std::string>> bad = {
        {"--frames"}, {"--frames", "12x"}, {"--frames", "-5"}, {"--frames", ""}, {"--size", "0x10"}, {"--size", "big"}, {"--bogus"}, {"--res"},
    };
    for (auto& args : bad) {
        // Fresh options for each list, so that nothing read from one refused list reaches the
        // next.
        HostOptions b;
        EXPECT_FALSE(parseArgs(args, b)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(HostOptionsTest, HelpStopsTheReadingAndTheUsageNamesEveryFlag) {
    for (const char* flag : {"--help", "-h"}) {
        HostOptions o;
        // `--bogus` is refused when it is read, as the test above shows, so success here means
        // that nothing after the help flag was looked at.
        ASSERT_TRUE(parseArgs({"--headless", flag, "--bogus"}, o)) << flag;
        EXPECT_TRUE(o.help) << flag;
    }
    HostOptions o;
    ASSERT_TRUE(parseArgs({"--headless"}, o));
    EXPECT_FALSE(o.help);
    const std::string usage = HostOptions::usage();
    for (const char* name : {"--headless", "--frames", "--size", "--res", "--data", "--screenshot", "--help",
                             "HALCYRA_HEADLESS", "HALCYRA_AUDIO", "HALCYRA_RES_DIR", "HALCYRA_DATA_DIR"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

TEST(HostOptionsTest, EnvironmentForcesHeadless) {
    const char* keepDisplay = std::getenv("DISPLAY");
    // Copied, because the changes to the environment below may invalidate the pointer getenv
    // returned.
    std::string saved = keepDisplay ? keepDisplay : "";
    // A missing DISPLAY turns headless on by itself, as the end of this test checks, so one has to
    // be set while HALCYRA_HEADLESS is tried alone.
    setenv("DISPLAY", ":99", 1);
    unsetenv("HALCYRA_HEADLESS");
    HostOptions o;
    o.applyEnvironment();
    EXPECT_FALSE(o.headless);
    setenv("HALCYRA_HEADLESS", "0", 1);
    // The same options are used for unset, "0" and "1" in this order: a true left by an earlier
    // step would fail the next check, so "1" comes last.
    o.applyEnvironment();
    EXPECT_FALSE(o.headless);
    setenv("HALCYRA_HEADLESS", "1", 1);
    o.applyEnvironment();
    EXPECT_TRUE(o.headless);
    unsetenv("HALCYRA_HEADLESS");
    unsetenv("DISPLAY");
    // New options, since `o` is already headless and would hide whether the missing display has
    // any effect.
    HostOptions n;
    n.applyEnvironment();
    EXPECT_TRUE(n.headless);
    // Later tests in this process run with headless forced, whatever the variable held before.
    // DISPLAY is set again only if it existed; otherwise it stays unset.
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
    // Reading the file back proves that a whole picture was written, and the sizes below that it
    // is the 64x32 asked for.
    ASSERT_TRUE(img->initWithImageFile(o.screenshot));
    EXPECT_EQ(img->getWidth(), 64);
    EXPECT_EQ(img->getHeight(), 32);
}

// SDL makes text of the key presses waiting in the window's queue when a
// frame first polls it, and only while text input is on. Text input is on
// from the first frame, before any field has the focus, so that the keys
// typed right after the click that focuses a field (both read in one slow
// frame) become text for that field.
TEST_F(HostTest, TheWindowTakesTextFromItsFirstFrameWithNoFieldFocused) {
    // Samples SDL's text-input state from a scheduled callback, which runs inside the host's loop
    // while the window exists; after runDesktop returns the state would say nothing about the
    // frames.
    class WatchingApp : public Application {
    public:
        bool applicationDidFinishLaunching() override {
            Director::getInstance().runWithScene(Scene::create());
            Director::getInstance().getScheduler().schedule(
                [this](float) { active.push_back(SDL_IsTextInputActive() == SDL_TRUE); }, this, 0, false, "watch");
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        std::vector<bool> active;
    } app;
    ASSERT_EQ(getTextInputFocus(), nullptr);
    director().setAnimationInterval(0);
    HostOptions o;
    o.frames = 3;
    o.width = 64;
    o.height = 32;
    const int rc = runDesktop(app, o);
    if (rc == -1) GTEST_SKIP() << "no window can be made here";
    // The callback holds a pointer to `app`, a local of this test, so it must leave the scheduler
    // before `app` is destroyed. Key and target are those it was scheduled with.
    director().getScheduler().unschedule("watch", &app);
    // Without this, a run in which the callback was never called would pass the loop below
    // unchecked.
    ASSERT_FALSE(app.active.empty());
    for (size_t i = 0; i < app.active.size(); ++i) EXPECT_TRUE(app.active[i]) << "frame " << i;
}

TEST_F(HostTest, WhatTheApplicationStoredIsReadBackAfterItsOrderlyEnd) {
    const std::string path = dataDir_ + "settings.txt";
    UserDefault& store = UserDefault::getInstance();
    // Set before the run, because the application writes through this same single instance and its
    // value has to land in this test's file.
    store.setStorePath(path);
    StoringApp app;
    director().setAnimationInterval(0);
    HostOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 32;
    EXPECT_EQ(runApplication(app, o), 0);
    // The next start over the same directory.
    store.setStorePath(path);
    EXPECT_EQ(store.getFloatForKey("MagicKeypadMode"), 2.0f);
    store.setStorePath("");
}

TEST(TextInputHook, TypingReachesOnlyTheFocusedTarget) {
    Typist a, b;
    // Nothing has the focus yet: the text is dropped, not kept for the target focused next.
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
    // "ab" and the three bytes E4 B8 AD, less the last byte, then "c". The literal is split
    // because "c" is a hex digit and would otherwise be read as part of the \xB8 escape.
    EXPECT_EQ(a.text, std::string("ab\xE4\xB8") + "c"); // this typist drops one byte per backspace
    EXPECT_EQ(a.submits, 1);
    EXPECT_EQ(b.text, "");
    EXPECT_EQ(getTextInputFocus(), nullptr);
}

namespace {

// Appends a letter per callback, so that a single comparison checks both how often and in which
// order they came.
class LifecycleApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls += "B"; }
    void applicationWillEnterForeground() override { calls += "F"; }
    std::string calls;
};

class TouchLog : public Layer {
public:
    TouchLog() { setTouchEnabled(true); }
    bool onTouchBegan(Touch* t) override { return log("began", t); }
    void onTouchMoved(Touch* t) override { log("moved", t); }
    void onTouchEnded(Touch* t) override { log("ended", t); }
    // Writes a touch as "began 0 100,20", its coordinates cut to whole numbers. The true returned
    // is also onTouchBegan's answer, by which the layer takes the touch.
    bool log(const char* what, Touch* t) {
        Vec2 p = t->getLocation();
        lines.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " + std::to_string(int(p.x)) + "," +
                        std::to_string(int(p.y)));
        return true;
    }
    std::vector<std::string> lines;
};

// SDL_Event is a union, so only the member that belongs to `type` is filled; `button` has no
// effect on a motion.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    // Zeroed, so a motion's button state reads as none held, even between a press and its release.
    // Whether a motion is a drag has to come from the presses handled before it.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

} // namespace

TEST_F(HostTest, LeftMouseIsTouchZeroInFramePixels) {
    LifecycleApp app;
    HostEvents events(app);
    events.setScale(2, 2); // a window half the frame's size
    auto layer = make<TouchLog>();
    scene()->addChild(layer.get());
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 50, 350));
    events.handle(mouse(SDL_MOUSEMOTION, 60, 340));
    events.handle(mouse(SDL_MOUSEBUTTONDOWN, 61, 340, SDL_BUTTON_RIGHT)); // other buttons are not touches
    events.handle(mouse(SDL_MOUSEBUTTONUP, 70, 330));
    events.handle(mouse(SDL_MOUSEMOTION, 80, 320)); // no button held: nothing
    // Window y runs down and touch y runs up, in a frame 720 high: (50, 350) doubles to (100,
    // 700), and 720 - 700 gives 20. The right button pressed in between adds no line and does not
    // end the touch.
    EXPECT_EQ(layer->lines, (std::vector<std::string>{"began 0 100,20", "moved 0 120,40", "ended 0 140,60"}));
}

TEST_F(HostTest, WindowEventsDriveBackgroundForegroundAndEnd) {
    LifecycleApp app;
    HostEvents events(app);
    events.handle(window(SDL_WINDOWEVENT_RESTORED)); // not minimised: nothing
    events.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    events.handle(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(events.isMinimised());
    events.handle(window(SDL_WINDOWEVENT_RESTORED));
    // One "B" for two minimise events, and no "F" for the restore that came first: the callbacks
    // follow changes of state, not events.
    EXPECT_EQ(app.calls, "BF");
    EXPECT_FALSE(director().isEndRequested());
    events.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(director().isEndRequested());
}

TEST_F(HostTest, KeyboardGoesToTheFocusedField) {
    LifecycleApp app;
    HostEvents events(app);
    Typist field;
    setTextInputFocus(&field);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Four bytes and the closing zero, well within the fixed array SDL keeps in the event.
    std::strcpy(text.text.text, "好a");
    events.handle(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    events.handle(key);
    key.key.keysym.sym = SDLK_RETURN;
    events.handle(key);
    // The focus outlives this test while `field` does not, so it is given up before `field` goes
    // out of scope.
    releaseTextInputFocus(&field);
    // The backspace took the one-byte "a", so the three-byte character before it is still whole.
    EXPECT_EQ(field.text, "好");
    EXPECT_EQ(field.submits, 1);
}
