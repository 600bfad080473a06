#pragma once
// Sound effects. The engine plays a file once (or looping) with a volume and
// returns an audio id; it reports how many sounds are playing, stops one or
// all, pauses and resumes all, drops decoded files from its cache and shuts
// down. Behind it sits a device: SDL2_mixer by default, or the null device,
// which plays nothing and records every call (tests). The null device is
// chosen by setDevice(), or for the whole process by HALCYRA_AUDIO=null;
// when the mixer cannot open an output the engine falls back to it. The
// device is opened by the first play: stopping, pausing or counting sounds
// before then opens nothing.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int play(const std::string& file, bool loop, float volume) = 0; // id or -1
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void uncache(const std::string& file) = 0;
    virtual void uncacheAll() = 0;
    virtual int playingCount() = 0;
    virtual bool isPlaying(int id) = 0;
    virtual void shutdown() = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    enum class Op { Play, Stop, StopAll, PauseAll, ResumeAll, Uncache, UncacheAll, End };
    struct Call {
        Op op;
        std::string file;
        float volume = 0;
        bool loop = false;
        int id = -1;
    };

    int play(const std::string& file, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void uncache(const std::string& file) override;
    void uncacheAll() override;
    int playingCount() override { return int(playing_.size()); }
    bool isPlaying(int id) override;
    void shutdown() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Plays fail (return -1) while unavailable.
    void setAvailable(bool v) { available_ = v; }
    bool isPaused() const { return paused_; }
    // Simulates a sound reaching its end.
    void finish(int id);
    std::vector<int> playingIds() const { return playing_; }

private:
    std::vector<Call> calls_;
    std::vector<int> playing_;
    int nextId_ = 0;
    bool available_ = true, paused_ = false;
};

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;

    // Plays `file` (through the search path) with volume 0..1. Returns the
    // audio id, or INVALID_AUDIO_ID when the file cannot be played.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int audioId);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    static void uncache(const std::string& file);
    static void uncacheAll();
    // Stops everything and closes the device; the next play opens it again.
    static void end();
    static int getPlayingAudioCount();
    static bool isPlaying(int audioId);

    // Replaces the device (null: back to the default choice on next use).
    static void setDevice(std::unique_ptr<AudioDevice> device);
    // Installs a fresh null device and returns it.
    static NullAudioDevice* useNullDevice();
    static AudioDevice* getDevice();
};

} // namespace engine
