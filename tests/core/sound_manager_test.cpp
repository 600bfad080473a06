// Sound list and playing through the null audio device.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "engine/platform/AudioEngine.h"
#include "support/EngineFixture.h"
#include "support/ResourcePaths.h"

namespace {

using engine::NullAudioDevice;
using Op = NullAudioDevice::Op;

// SoundManager is a shared instance, so the map and the count are emptied before each test;
// otherwise one test's list would still be playable in the next. The null device records calls in
// place of making sound, and the tests read those records.
class Sounds : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        device_ = engine::AudioEngine::useNullDevice();
        g_boSound = true;
        g_nAutoshengyinTime = 0.3f;
        sm().SoundMap.clear();
        sm().SoundCount = 0;
    }
    void TearDown() override {
        engine::AudioEngine::setDevice(nullptr);
        EngineFixture::TearDown();
    }
    SoundManager& sm() { return *SoundManager::GetInstance(); }
    // The content is no real sound; the file just has to exist for the manager to accept it. A
    // failed ASSERT here leaves this helper but not the calling test.
    void wav(const std::string& name) { ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "wav/" + name, "RIFF")); }
    void list(const std::string& text) { ASSERT_TRUE(testsupport::writeFileUnder(dataDir_, "wav/sound.lst", text)); }
    // Keeps the Play calls in order and cuts the data folder off the front, so a full path ending
    // in wav/a.wav compares as "wav/a.wav".
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (auto& c : device_->calls())
            if (c.op == Op::Play) out.push_back(c.file.substr(dataDir_.size()));
        return out;
    }
    NullAudioDevice* device_ = nullptr;
};

TEST_F(Sounds, ListGivesIdsAndTheFixedSoundsFollowTheHighest) {
    for (const char* f : {"a.wav", "b.wav", "c.wav", "dup.wav"}) wav(f);
    list("1:a.wav\r\n"
         "2:\t B.WAV\r\n"       // blanks dropped, capitals kept, lower-case file played
         "10:c.wav\n"
         "12:missing.wav\n"     // no file: not entered, does not count for the base
         "2:dup.wav\n"          // first entry of a number wins
         "no colon here\n"
         "4:   \n"
         "5:../c.wav\n");       // would leave the wav folder
    EXPECT_TRUE(sm().LoadSoundList("wav/sound.lst"));
    EXPECT_EQ(sm().SoundMap.at(2), "B.WAV");
    EXPECT_EQ(sm().SoundMap.at(12), "newysound2.mp3"); // id 12 went to a fixed sound
    EXPECT_EQ(sm().SoundMap.count(5), 0u);
    // The highest number with a file is 10, so the fixed sounds start at 11. The last one is 47,
    // which makes SoundCount 48, one past the end.
    EXPECT_EQ(s_FireFlower_1, 11);
    EXPECT_EQ(s_HeroLogOut, 15);
    EXPECT_EQ(s_cboDs4_target, 47);
    EXPECT_EQ(sm().SoundCount, 48);
    EXPECT_EQ(sm().SoundMap.at(16), "S1-1.mp3");

    // Three numbers that must stay silent: a refused entry, one below the range, and 48, the first
    // number past the last sound.
    sm().PlaySound(5);
    sm().PlaySound(-1);
    sm().PlaySound(48);
    EXPECT_TRUE(played().empty());
    sm().PlaySound(2);
    ASSERT_EQ(played(), (std::vector<std::string>{"wav/b.wav"}));
    EXPECT_FLOAT_EQ(device_->calls().back().volume, 0.3f);
    EXPECT_FALSE(device_->calls().back().loop);
    EXPECT_EQ(sm().LastAudioId, device_->playingIds().back());
}

TEST_F(Sounds, NumberedSoundsStopAtTheInstanceLimitNamedOnesDoNot) {
    wav("a.wav");
    wav("door.mp3");
    list("1:a.wav\n");
    sm().LoadSoundList("");
    g_nAutoshengyinTime = 0.5f; // a volume change applies to the next sound
    // Seven requests, of which the limit lets five through.
    for (int i = 0; i < 7; ++i) sm().PlaySound(1);
    EXPECT_EQ(device_->playingCount(), MAX_ALLOWED_AUDIO_INSTANCES);
    // Started while the numbered sounds are at their limit, and still played. The capitals are
    // lowered to find door.mp3.
    sm().MyPlaySound("DOOR.mp3", true);
    EXPECT_EQ(device_->playingCount(), MAX_ALLOWED_AUDIO_INSTANCES + 1);
    EXPECT_EQ(played().back(), "wav/door.mp3");
    EXPECT_FLOAT_EQ(device_->calls().back().volume, 0.5f);

    sm().MyPlaySound("absent.mp3");
    sm().MyPlaySound("../wav/door.mp3");
    // Five numbered sounds and the door. The path with ".." is refused although it leads to a file
    // that exists.
    EXPECT_EQ(played().size(), 6u);

    sm().MyStopSound("");
    EXPECT_EQ(device_->playingCount(), 0);
    EXPECT_EQ(device_->calls().back().op, Op::StopAll);
}

TEST_F(Sounds, SoundOffPlaysNothing) {
    wav("a.wav");
    list("1:a.wav\n");
    sm().LoadSoundList("");
    // Switched off after loading, so the silence comes from this flag and not from an empty list.
    g_boSound = false;
    sm().PlaySound(1);
    sm().MyPlaySound("a.wav");
    EXPECT_TRUE(played().empty());
}

TEST_F(Sounds, WithoutAListNothingPlaysByNumber) {
    wav("a.wav");
    // A missing list still returns true. The fixed sounds are not entered either, so the count
    // stays 0 and even number 0 is out of range.
    EXPECT_TRUE(sm().LoadSoundList("wav/sound.lst"));
    EXPECT_EQ(sm().SoundCount, 0);
    sm().PlaySound(0);
    EXPECT_TRUE(played().empty());
}

TEST_F(Sounds, UsedItemsPlayTheirSound) {
    wav("drink.wav");
    wav("eat.wav");
    list("107:drink.wav\n108:eat.wav\n");
    sm().LoadSoundList("");
    // Variant 3 drinks under kind 0 but is silent under kind 5, so the variant alone does not
    // decide.
    const struct {
        int kind, variant;
        const char* sound;
    } rows[] = {{1, 0, "wav/drink.wav"}, {2, 9, "wav/drink.wav"}, {0, 3, "wav/drink.wav"},
                {0, 1, "wav/eat.wav"},   {5, 3, nullptr}};
    for (auto& r : rows) {
        device_->clearCalls();
        // Ends the previous row's sound, so that earlier rows cannot use up the instance limit.
        engine::AudioEngine::stopAll();
        device_->clearCalls();
        ItemUseSound(r.kind, r.variant);
        if (r.sound)
            EXPECT_EQ(played(), (std::vector<std::string>{r.sound})) << r.kind << "/" << r.variant;
        else
            EXPECT_TRUE(played().empty());
    }
    // Only the ASCII letters change; the two high bytes between them must come through as they
    // are.
    EXPECT_EQ(ToLowerString("AbC\xD6\xD0Z"), "abc\xD6\xD0z");
}

} // namespace
