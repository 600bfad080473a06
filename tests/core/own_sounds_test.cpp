// The application's own sounds: every sound the client plays, by number or
// by name, is a file under res/wav/ that the mixer decodes to something
// audible and unlike every other; they are laid into the writable folder
// where the player has none.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "core/SoundManager.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"
#include "support/TempDir.h"

namespace {

std::string ResourceDir() {
    const char* env = std::getenv("HALCYRA_RES_DIR");
    std::string res = env && *env ? env : "res";
    return res.back() == '/' ? res : res + "/";
}

class OwnSounds : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioEngine::useNullDevice(); // the mixer is ours to open here
        g_boSound = true;
    }
    void TearDown() override {
        if (open_) Mix_CloseAudio();
        if (driverSet_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            if (savedDriver_.empty()) unsetenv("SDL_AUDIODRIVER");
            else setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        }
        engine::AudioEngine::setDevice(nullptr);
        EngineFixture::TearDown();
    }
    void OpenMixer() {
        // SDL's dummy driver: the mixer decodes without a sound card.
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        driverSet_ = true;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        open_ = true;
    }
    SoundManager& sm() { return *SoundManager::GetInstance(); }
    bool open_ = false, driverSet_ = false;
    std::string savedDriver_;
};

// What a decoded file holds: its length, its loudest sample and its samples.
struct Decoded {
    double seconds = 0;
    int peak = 0;
    std::string samples;
};

Decoded Decode(const std::string& path) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return d;
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t n = chunk->alen / sizeof(int16_t);
    for (size_t i = 0; i < n; ++i) d.peak = std::max(d.peak, std::abs(int(s[i])));
    d.seconds = double(n) / 44100.0;
    d.samples.assign(reinterpret_cast<const char*>(chunk->abuf), chunk->alen);
    Mix_FreeChunk(chunk);
    return d;
}

TEST_F(OwnSounds, EverySoundTheClientPlaysIsOurOwnAudibleAndUnlikeTheOthers) {
    ASSERT_NO_FATAL_FAILURE(OpenMixer());
    ASSERT_GT(LayOwnSounds(ResourceDir()), 0);
    ASSERT_TRUE(sm().LoadSoundList("wav/sound.lst"));
    const std::string wav = dataDir_ + "wav/";
    // The numbers the actors, windows and messages play, and the fixed sounds.
    std::map<std::string, std::string> files; // file -> what plays it
    for (int n : {1, 16, 32, 50, 57, 60, 65, 70, 83, 91, 92, 105, 106, 107, 108, 109, 110, 130, 133, 137, 138, 139,
                  142, 144, 145, 146, 152, 552, 555, 1925, 2577, 8208, 8301, 10037, 10300, 10302, 11010, 11012}) {
        ASSERT_TRUE(sm().SoundMap.count(n)) << "no sound numbered " << n;
        files.emplace(ToLowerString(sm().SoundMap.at(n)), "sound " + std::to_string(n));
    }
    EXPECT_EQ(sm().SoundMap.at(s_FireFlower_1), "newysound1.mp3");
    for (int id = s_FireFlower_1; id < sm().SoundCount; ++id)
        files.emplace(ToLowerString(sm().SoundMap.at(id)), "fixed sound " + sm().SoundMap.at(id));
    // The files played by name.
    for (const char* name : {"Gameover2.mp3", "100.mp3", "main_theme.mp3", "104.mp3", "dianji.mp3", "dianji1.mp3",
                             "liebiao.mp3", "itmclick.mp3", "111.mp3", "112.mp3", "115.mp3", "spring.mp3",
                             "box2exchange.mp3", "rushmove.mp3", "dare-win.mp3", "M58-0.mp3", "M58-3.mp3",
                             "qianxing_run.mp3", "qianxing_shifang.mp3", "yanlongbo.mp3", "huoliankuangwu.mp3",
                             "rushhit.mp3", "longsword-hit.mp3", "shuangyue.mp3", "gameover2.mp3"})
        files.emplace(ToLowerString(name), name);

    std::map<std::string, std::string> bySamples;
    for (const auto& [file, who] : files) {
        SCOPED_TRACE(file + " (" + who + ")");
        ASSERT_TRUE(engine::FileUtils::exists(wav + file));
        const Decoded d = Decode(wav + file);
        EXPECT_GT(d.seconds, 0.02) << Mix_GetError();
        EXPECT_GT(d.peak, 4000) << "too quiet to hear";
        EXPECT_LT(d.peak, 24000) << "leaves no room to mix";
        if (auto [it, fresh] = bySamples.emplace(d.samples, file); !fresh) ADD_FAILURE() << "sounds as " << it->second;
    }
    // Music lasts; a click does not.
    EXPECT_GT(Decode(wav + "gameover2.mp3").seconds, 5.0);
    EXPECT_GT(Decode(wav + "main_theme.mp3").seconds, 5.0);
    EXPECT_LT(Decode(wav + "dianji.mp3").seconds, 0.3);
}

TEST_F(OwnSounds, MissingFilesAreLaidAndAFileAlreadyThereIsKept) {
    const std::string res = testsupport::makeTempDir("halcyra-res-");
    ASSERT_TRUE(testsupport::writeFileUnder(res, "wav/ours.mp3", "our sound"));
    ASSERT_TRUE(testsupport::writeFileUnder(res, "wav/kept.mp3", "our other sound"));
    ASSERT_TRUE(testsupport::writeFileUnder(res, "wav/sound.lst", "1:ours.mp3\r\n2:kept.mp3\r\n"));
    ASSERT_TRUE(testsupport::writeFileUnder(res, "wav/folder/inner.mp3", "not a sound of the folder"));
    ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "wav/kept.mp3", "the server's sound"));
    auto& fu = engine::FileUtils::getInstance();

    EXPECT_EQ(LayOwnSounds(res), 2);
    EXPECT_EQ(fu.getStringFromFile(dataDir_ + "wav/ours.mp3"), "our sound");
    EXPECT_EQ(fu.getStringFromFile(dataDir_ + "wav/sound.lst"), "1:ours.mp3\r\n2:kept.mp3\r\n");
    EXPECT_EQ(fu.getStringFromFile(dataDir_ + "wav/kept.mp3"), "the server's sound");
    EXPECT_FALSE(engine::FileUtils::exists(dataDir_ + "wav/folder/inner.mp3"));

    // The next start finds them all and keeps the player's changes.
    ASSERT_TRUE(engine::FileUtils::writeStringToFile("the player's list", dataDir_ + "wav/sound.lst"));
    EXPECT_EQ(LayOwnSounds(res), 0);
    EXPECT_EQ(fu.getStringFromFile(dataDir_ + "wav/sound.lst"), "the player's list");
    // A missing resource folder lays nothing and harms nothing.
    EXPECT_EQ(LayOwnSounds(res + "nowhere/"), 0);
    testsupport::removeTree(res);
}

} // namespace
