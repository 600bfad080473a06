// The main road heard: the client plays through SDL's disk audio driver,
// which writes what the mixer outputs to a file in real time, and the test
// reads the written samples: the login music with the server list, the
// close sound of a window's close button, louder with the settings' volume
// and gone with the sound switched off.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "FrontendTestFixture.h"
#include "SettingsRoad.h"
#include "core/SoundManager.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ListView.h"
#include "support/TempDir.h"

namespace {

using testsupport::MainRoadSettings;
using testsupport::ScriptedServer;
using testsupport::TouchDriver;

constexpr int kRate = 44100, kChannels = 2;
constexpr int64_t kFrameBytes = kChannels * int64_t(sizeof(int16_t));

// The samples the disk driver has written so far, mixed down to mono.
class Recording {
public:
    explicit Recording(std::string path) : path_(std::move(path)) {}
    int64_t frames() const {
        const int64_t size = engine::FileUtils::getFileSize(path_);
        return size < 0 ? 0 : size / kFrameBytes;
    }
    std::vector<int> samples(int64_t from, int64_t to) const {
        std::vector<int> out;
        from = std::max<int64_t>(from, 0);
        if (to <= from) return out;
        FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f) return out;
        std::vector<int16_t> raw(size_t(to - from) * kChannels);
        std::fseek(f, long(from * kFrameBytes), SEEK_SET);
        const size_t got = std::fread(raw.data(), kFrameBytes, size_t(to - from), f);
        std::fclose(f);
        for (size_t i = 0; i < got; ++i) out.push_back((raw[2 * i] + raw[2 * i + 1]) / 2);
        return out;
    }

private:
    std::string path_;
};

int Peak(const std::vector<int>& s) {
    int p = 0;
    for (int x : s) p = std::max(p, std::abs(x));
    return p;
}

double Rms(const std::vector<int>& s) {
    double sum = 0;
    for (int x : s) sum += double(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// The strongest amplitude of a tone of `freq` Hz over the samples: a
// Hann-windowed Goertzel filter over 23 ms windows.
double ToneLevel(const std::vector<int>& s, double freq) {
    constexpr size_t kWindow = 1024, kHop = 256;
    const double w = 2 * M_PI * freq / kRate, coeff = 2 * std::cos(w);
    double best = 0;
    for (size_t start = 0; start + kWindow <= s.size(); start += kHop) {
        double s1 = 0, s2 = 0;
        for (size_t i = 0; i < kWindow; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / (kWindow - 1));
            const double s0 = s[start + i] * hann + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        best = std::max(best, std::sqrt(std::max(power, 0.0)) / (kWindow / 4.0));
    }
    return best;
}

// The frequency (10 Hz steps, 200 to 3000 Hz) that a decoded sound holds most.
double MainTone(const std::string& path) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return 0;
    const auto* raw = reinterpret_cast<const int16_t*>(chunk->abuf);
    std::vector<int> mono;
    for (size_t i = 0; i + 1 < chunk->alen / sizeof(int16_t); i += 2) mono.push_back((raw[i] + raw[i + 1]) / 2);
    Mix_FreeChunk(chunk);
    double best = 0, tone = 0;
    for (double f = 200; f <= 3000; f += 10)
        if (const double l = ToneLevel(mono, f); l > best) best = l, tone = f;
    return tone;
}

class MainRoadHeard : public MainRoadSettings {
protected:
    void SetUp() override {
        MainRoadSettings::SetUp();
        if (HasFatalFailure()) return;
        recordDir_ = testsupport::makeTempDir("halcyra-heard-");
        ASSERT_FALSE(recordDir_.empty());
        for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "HALCYRA_AUDIO"}) {
            const char* v = std::getenv(name);
            savedEnv_.push_back({name, v ? v : "", v != nullptr});
        }
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (recordDir_ + "heard.raw").c_str(), 1);
        unsetenv("HALCYRA_AUDIO");
        engine::AudioEngine::setDevice(nullptr); // the next sound opens the mixer on the disk driver
        heard_ = Recording(recordDir_ + "heard.raw");
    }
    void TearDown() override {
        MainRoadSettings::TearDown();
        engine::AudioEngine::setDevice(nullptr); // closes the recording
        for (const auto& e : savedEnv_) {
            if (e.set) setenv(e.name, e.value.c_str(), 1);
            else unsetenv(e.name);
        }
        g_boSound = true;
        g_nAutoshengyinTime = 0.3f;
        testsupport::removeTree(recordDir_);
    }

    // Runs frames until the driver has written `frames` sample frames; the
    // driver writes in real time, so the bound leaves a slow machine room.
    bool heardUpTo(int64_t frames) {
        return testsupport::waitFor([&] { return heard_.frames() >= frames; }, [this] { frame(); }, 30000);
    }
    // Runs frames until the last tenth of a second written is silent, and
    // a quarter of a second more than was written when asked has been: a
    // sound started just before (a tap's click) is still in the mixer's
    // buffers until then, and would be heard after the silence.
    bool quiet() {
        const int64_t asked = heard_.frames();
        return testsupport::waitFor(
            [&] {
                const int64_t end = heard_.frames();
                return end >= asked + kRate / 4 && end > kRate / 10 && Peak(heard_.samples(end - kRate / 10, end)) <= 2;
            },
            [this] { frame(); }, 30000);
    }
    // Taps the settings window's close button and returns what the next
    // half second holds, with the tenth of a second before the tap in `before`.
    std::vector<int> closeTheSettings(std::vector<int>* before = nullptr) {
        engine::Node* close = nullptr;
        for (engine::Node* n : settings()->GetTouchList())
            if (n->getTag() == SetUpUI::kCloseTag) close = n;
        EXPECT_TRUE(close);
        if (!close || !quiet()) return {};
        const int64_t at = heard_.frames();
        if (before) *before = heard_.samples(at - kRate / 10, at);
        EXPECT_TRUE(touch_.tap(close));
        EXPECT_TRUE(until([&] { return !TouchDriver::isShown(settings()); }));
        EXPECT_TRUE(heardUpTo(at + kRate / 2));
        return heard_.samples(at, at + kRate / 2);
    }

    struct SavedEnv {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<SavedEnv> savedEnv_;
    std::string recordDir_;
    Recording heard_{""};
};

TEST_F(MainRoadHeard, MusicWithTheServerListAndTheCloseSoundAtTheSettingsVolumeOrNotAtAll) {
    StartOnTheRoadToPlay();
    // Nothing of ours was in the writable folder: the start laid our sounds there.
    ASSERT_TRUE(engine::FileUtils::exists(dataDir_ + "wav/gameover2.mp3"));
    ASSERT_TRUE(engine::FileUtils::exists(dataDir_ + "wav/104.mp3"));

    testsupport::Road road = TheRoadToPlay(false);
    road.insert(road.begin() + 1, {"login music", [&] {
                    auto* rows = dynamic_cast<engine::ui::ListView*>(loginNode("ServerList_BG/serverlist"));
                    ASSERT_TRUE(rows && until([&] { return rows->getItemCount() == 1 && TouchDriver::isShown(rows); }));
                    int rate = 0, channels = 0;
                    Uint16 format = 0;
                    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels)) << "no mixer open";
                    ASSERT_EQ(rate, kRate);
                    ASSERT_EQ(format, AUDIO_S16LSB);
                    ASSERT_EQ(channels, kChannels);
                    const int64_t shown = heard_.frames();
                    ASSERT_TRUE(heardUpTo(shown + kRate / 2));
                    EXPECT_GT(Rms(heard_.samples(shown, shown + kRate / 2)), 300) << "the login music";
                }});
    if (!Walk(road)) return;

    const double closeTone = MainTone(dataDir_ + "wav/104.mp3");
    ASSERT_GT(closeTone, 0);
    // The close button at the volume the player has.
    ASSERT_TRUE(OpenTheSettings());
    const float volume = g_nAutoshengyinTime;
    std::vector<int> before;
    const std::vector<int> atFirst = closeTheSettings(&before);
    const double first = ToneLevel(atFirst, closeTone);
    EXPECT_LT(ToneLevel(before, closeTone), 20);
    EXPECT_GT(first, 200) << "the close sound at " << closeTone << " Hz";

    // The volume dragged to 90 %: the same close sound three times as loud.
    ASSERT_TRUE(OpenTheSettings());
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("Xitong")));
    engine::ui::Slider* slider = Volume();
    ASSERT_TRUE(slider && TouchDriver::isShown(slider));
    touch_.drag(Along(slider, slider->getPercent()), Along(slider, 90), 6);
    ASSERT_NEAR(g_nAutoshengyinTime, 0.9f, 0.03f);
    const double louder = ToneLevel(closeTheSettings(), closeTone);
    EXPECT_NEAR(louder / first, g_nAutoshengyinTime / volume, 0.2 * g_nAutoshengyinTime / volume);

    // The sound switched off: the close button is silent.
    ASSERT_TRUE(OpenTheSettings());
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("Xitong")));
    ASSERT_TRUE(g_boSound);
    ASSERT_TRUE(touch_.tap(settings()->GetWidget("EnableSound")));
    EXPECT_FALSE(g_boSound);
    const std::vector<int> off = closeTheSettings();
    ASSERT_FALSE(off.empty());
    EXPECT_LE(Peak(off), 2) << "heard with the sound off";
}

} // namespace
