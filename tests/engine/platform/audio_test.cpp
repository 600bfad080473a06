// The audio engine's null device and its bookkeeping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

namespace {
class AudioTest : public ::testing::Test {
protected:
    // Plays go to a recording device instead of a sound card. The test does not delete dev_, and
    // the pointer is of use only until TearDown() replaces the device.
    void SetUp() override { dev_ = AudioEngine::useNullDevice(); }
    // The engine's device is static state shared by the whole process, so it is dropped here to
    // keep recorded calls out of the next test.
    void TearDown() override { AudioEngine::setDevice(nullptr); }
    NullAudioDevice* dev_ = nullptr;
};
using Op = NullAudioDevice::Op;
} // namespace

TEST_F(AudioTest, PlaysGetIdsAndStopsAreRecorded) {
    int a = AudioEngine::play2d("wav/a.wav", false, 0.5f);
    int b = AudioEngine::play2d("wav/b.wav");
    EXPECT_NE(a, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
    AudioEngine::stop(a);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    EXPECT_FALSE(AudioEngine::isPlaying(a));
    // Acts as the sound reaching its end by itself: the playing count falls, but no call is
    // recorded, so the list below holds two plays and one stop.
    dev_->finish(b);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    ASSERT_EQ(dev_->calls().size(), 3u);
    EXPECT_EQ(dev_->calls()[0].op, Op::Play);
    EXPECT_EQ(dev_->calls()[0].file, "wav/a.wav");
    EXPECT_FLOAT_EQ(dev_->calls()[0].volume, 0.5f);
    EXPECT_EQ(dev_->calls()[0].id, a);
    EXPECT_EQ(dev_->calls()[2].op, Op::Stop);
    EXPECT_EQ(dev_->calls()[2].id, a);
}

TEST_F(AudioTest, GlobalOperationsAndFailedPlays) {
    AudioEngine::play2d("x.wav");
    AudioEngine::pauseAll();
    // Pausing is seen on the device, while stopAll() is what empties the playing count.
    EXPECT_TRUE(dev_->isPaused());
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    AudioEngine::uncache("x.wav");
    AudioEngine::uncacheAll();
    // Both plays after this return the invalid id, yet the expected list has a single Play between
    // UncacheAll and End: one of the two is turned down before the device records it.
    dev_->setAvailable(false);
    EXPECT_EQ(AudioEngine::play2d("y.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::end();
    std::vector<Op> ops;
    for (auto& c : dev_->calls()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::Play, Op::PauseAll, Op::ResumeAll, Op::StopAll, Op::Uncache, Op::UncacheAll,
                                    Op::Play, Op::End}));
}

namespace {
// A mono 16-bit WAV of `seconds` of silence.
std::string silentWav(int seconds) {
    // Two bytes per sample: 3 seconds give 22050 * 2 * 3 = 132300 bytes of data.
    const uint32_t rate = 22050, bytes = rate * 2 * uint32_t(seconds);
    std::string w;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 132336 (0x000204F0) is written as F0 04 02 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(char(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { w.push_back(char(v)); w.push_back(char(v >> 8)); };
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data. The format fields
    // follow in fixed order: block length 16, PCM, one channel, rate, bytes per second, bytes per
    // frame, bits per sample.
    w += "RIFF"; u32(36 + bytes); w += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    w += "data"; u32(bytes);
    w.append(bytes, '\0');
    return w;
}
} // namespace

TEST(AudioMixer, DummyDriverPlaysStopsAndRefusesMissingFiles) {
    // SDL's dummy audio driver: the real mixer path without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Comes after setenv(), since SDL reads the driver name when its audio starts. With the device
    // cleared, getDevice() has to supply one itself, and the next line makes sure that it is not
    // the null device.
    AudioEngine::setDevice(nullptr);
    ASSERT_EQ(dynamic_cast<NullAudioDevice*>(AudioEngine::getDevice()), nullptr);
    // The process id keeps test runs going on at the same time from sharing the file.
    std::string path = "/tmp/halcyra-audio-test-" + std::to_string(getpid()) + ".wav";
    ASSERT_TRUE(FileUtils::writeStringToFile(silentWav(3), path));
    EXPECT_EQ(AudioEngine::play2d("/nonexistent/none.wav"), AudioEngine::INVALID_AUDIO_ID);
    // Three seconds of sound outlast the calls below, so the count of 1 is not upset by the sound
    // ending by itself.
    int id = AudioEngine::play2d(path, false, 0.3f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    AudioEngine::uncache(path);
    AudioEngine::end();
    FileUtils::removeFile(path);
}

namespace {
// SDL's disk driver, which writes every mixed sample to a file: whether the
// output was opened shows in whether the file exists.
class DiskDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = "/tmp/halcyra-audio-disk-" + std::to_string(getpid()) + "/";
        ASSERT_TRUE(FileUtils::createDirectory(dir_));
        ASSERT_TRUE(FileUtils::writeStringToFile(silentWav(3), dir_ + "a.wav"));
        // Both variables must be in place before a device opens the output, so the old device is
        // dropped after they are set.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", heard().c_str(), 1);
        AudioEngine::setDevice(nullptr);
    }
    void TearDown() override {
        // Drops the device first, so that nothing still writes to the output file when it is
        // removed.
        AudioEngine::setDevice(nullptr);
        // Cleared here rather than in the test that sets it, so that a failed assertion there
        // cannot leave later tests silent.
        unsetenv("HALCYRA_AUDIO");
        unsetenv("SDL_DISKAUDIOFILE");
        // Goes back to the dummy driver, so later tests in this process do not open a real output.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Both files go before the directory, because rmdir() removes only an empty one.
        FileUtils::removeFile(dir_ + "a.wav");
        FileUtils::removeFile(heard());
        ::rmdir(dir_.c_str());
    }
    std::string heard() const { return dir_ + "heard.raw"; }
    std::string dir_;
};
} // namespace

TEST_F(DiskDriver, HalcyraAudioNullStaysSilentOverARealDriver) {
    setenv("HALCYRA_AUDIO", "null", 1);
    // The play still gets a valid id, so callers notice no difference; the device type and the
    // absent output file show that nothing was opened.
    EXPECT_NE(AudioEngine::play2d(dir_ + "a.wav", false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(AudioEngine::getDevice()), nullptr);
    AudioEngine::end();
    EXPECT_FALSE(FileUtils::exists(heard()));
}

TEST_F(DiskDriver, OnlyAPlayOpensTheOutputAndNothingOpensItAgainAfterTheEnd) {
    // A layer stopping its music before anything played, or as the
    // application ends after the engine, opens no output.
    AudioEngine::stop(3);
    AudioEngine::stopAll();
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_FALSE(AudioEngine::isPlaying(0));
    // Stops, pauses and queries with nothing playing must not create the output file; the play
    // below is the first call that does.
    EXPECT_FALSE(FileUtils::exists(heard()));

    const int id = AudioEngine::play2d(dir_ + "a.wav", false, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(FileUtils::exists(heard()));
    EXPECT_EQ(dynamic_cast<NullAudioDevice*>(AudioEngine::getDevice()), nullptr);
    AudioEngine::end();
    // Removed so that the file can serve as a signal again: if a stop after end() reopened the
    // output, it would reappear.
    ASSERT_TRUE(FileUtils::removeFile(heard()));
    AudioEngine::stopAll();
    AudioEngine::stop(id);
    EXPECT_FALSE(FileUtils::exists(heard()));
}
