/*
 * Plays sounds through one process-wide device, either SDL_mixer output or a null device that only
 * records the calls made to it. The device is chosen on the first play or getDevice(); stop,
 * pause, cache and query calls do nothing when none exists yet. The mixer device decodes a file
 * once, keeps the chunk by resolved path, and plays it on a free channel. Callers hold ids rather
 * than channel numbers, because channels are reused while ids keep counting up.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// ---- null device

int NullAudioDevice::play(const std::string& file, bool loop, float volume) {
    // A refused play uses up no id but is still recorded, with id -1.
    int id = available_ && !file.empty() ? nextId_++ : -1;
    calls_.push_back({Op::Play, file, volume, loop, id});
    if (id >= 0) playing_.push_back(id);
    return id;
}

void NullAudioDevice::stop(int id) {
    calls_.push_back({Op::Stop, "", 0, false, id});
    playing_.erase(std::remove(playing_.begin(), playing_.end(), id), playing_.end());
}

void NullAudioDevice::stopAll() {
    calls_.push_back({Op::StopAll, "", 0, false, -1});
    playing_.clear();
}

void NullAudioDevice::pauseAll() {
    calls_.push_back({Op::PauseAll, "", 0, false, -1});
    paused_ = true;
}

void NullAudioDevice::resumeAll() {
    calls_.push_back({Op::ResumeAll, "", 0, false, -1});
    paused_ = false;
}

void NullAudioDevice::uncache(const std::string& file) { calls_.push_back({Op::Uncache, file, 0, false, -1}); }
void NullAudioDevice::uncacheAll() { calls_.push_back({Op::UncacheAll, "", 0, false, -1}); }

bool NullAudioDevice::isPlaying(int id) {
    return std::find(playing_.begin(), playing_.end(), id) != playing_.end();
}

void NullAudioDevice::shutdown() {
    calls_.push_back({Op::End, "", 0, false, -1});
    playing_.clear();
    paused_ = false;
}

// Ends a sound as if it had run out: unlike stop(), nothing is added to the recorded calls.
void NullAudioDevice::finish(int id) {
    playing_.erase(std::remove(playing_.begin(), playing_.end(), id), playing_.end());
}

// ---- SDL2_mixer device

namespace {

class MixerDevice : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: %s", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("audio: cannot open output: %s", Mix_GetError());
            // Undoes the subsystem start above, since shutdown() does nothing while open_ is
            // false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(CHANNELS);
        open_ = true;
        return true;
    }

    ~MixerDevice() override { shutdown(); }

    int play(const std::string& file, bool loop, float volume) override {
        if (!open_) return -1;
        Mix_Chunk* chunk = load(file);
        if (!chunk) return -1;
        // The volume is set on a free channel before the sound starts there,
        // so no samples are mixed at the channel's previous volume.
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0 || channel >= CHANNELS) return -1;
        // Adding 0.5 rounds to the nearest step: with a maximum of 128, volume 0.7 gives 89.6,
        // then 90.1, and is set as 90. Values outside 0 to 1 are clamped first.
        Mix_Volume(channel, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return -1;
        int id = nextId_++;
        // The id stays here after the sound ends by itself, until the channel is reused or
        // stopped. That is why the playing queries also ask Mix_Playing.
        channelId_[channel] = id;
        channelChunk_[channel] = chunk;
        return id;
    }

    void stop(int id) override {
        int ch = channelOf(id);
        if (ch >= 0) {
            Mix_HaltChannel(ch);
            channelId_[ch] = -1;
        }
    }

    void stopAll() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        std::fill(std::begin(channelId_), std::end(channelId_), -1);
    }

    void pauseAll() override {
        if (open_) Mix_Pause(-1);
    }
    void resumeAll() override {
        if (open_) Mix_Resume(-1);
    }

    void uncache(const std::string& file) override {
        std::string key = keyOf(file);
        auto it = chunks_.find(key);
        if (it == chunks_.end()) return;
        // Channels that last played this chunk are halted and cleared before it is freed, so that
        // the mixer does not read released samples and no stale pointer remains.
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (channelChunk_[ch] == it->second) {
                Mix_HaltChannel(ch);
                channelId_[ch] = -1;
                channelChunk_[ch] = nullptr;
            }
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

    void uncacheAll() override {
        stopAll();
        for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
        chunks_.clear();
        std::fill(std::begin(channelChunk_), std::end(channelChunk_), nullptr);
    }

    // Paused sounds count as well, because Mix_Playing does not look at the pause state.
    int playingCount() override {
        int n = 0;
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (channelId_[ch] >= 0 && Mix_Playing(ch)) ++n;
        return n;
    }

    bool isPlaying(int id) override {
        int ch = channelOf(id);
        return ch >= 0 && Mix_Playing(ch);
    }

    // Chunks are freed while the mixer is still open, then the output and the subsystem are closed
    // in the reverse order of open(). A second call, such as the destructor's, returns at once.
    void shutdown() override {
        if (!open_) return;
        uncacheAll();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    // Names that resolve to the same path share one chunk; a name that does not resolve serves as
    // its own key.
    std::string keyOf(const std::string& file) const {
        std::string full = FileUtils::getInstance().fullPathForFilename(file);
        return full.empty() ? file : full;
    }

    // Returns the cached chunk or decodes the file and caches it. Failures are not cached, so the
    // next play of that file tries again.
    Mix_Chunk* load(const std::string& file) {
        std::string key = keyOf(file);
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        auto bytes = FileUtils::getInstance().readFile(key, size_t(64) << 20);
        if (!bytes || bytes->empty()) {
            log("audio: cannot read %s", file.c_str());
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr; // decodes fully; the bytes may go
        if (!chunk) {
            log("audio: cannot decode %s: %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks_[key] = chunk;
        return chunk;
    }

    int channelOf(int id) const {
        // Idle channels hold -1, so a negative id would otherwise match one of them.
        if (id < 0) return -1;
        for (int ch = 0; ch < CHANNELS; ++ch)
            if (channelId_[ch] == id) return ch;
        return -1;
    }

    bool open_ = false;
    int nextId_ = 0;
    // Needs one -1 per channel: if CHANNELS grew without more entries here, the rest would be 0,
    // which is the first id handed out.
    int channelId_[CHANNELS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    Mix_Chunk* channelChunk_[CHANNELS] = {};
    // Owns the decoded chunks; channelChunk_ only points at them.
    std::map<std::string, Mix_Chunk*> chunks_;
};

std::unique_ptr<AudioDevice>& device() {
    static auto* d = new std::unique_ptr<AudioDevice>(); // process lifetime
    return *d;
}

// Opens the device on first use. When the mixer is turned off by the environment or fails to open,
// the null device takes its place and stays, so later plays do not try the output again.
AudioDevice& current() {
    auto& d = device();
    if (!d) {
        const char* env = std::getenv("HALCYRA_AUDIO");
        if (!(env && std::strcmp(env, "null") == 0)) {
            auto mixer = std::make_unique<MixerDevice>();
            if (mixer->open()) d = std::move(mixer);
        }
        if (!d) d = std::make_unique<NullAudioDevice>();
    }
    return *d;
}

// The device when one is open: stopping, pausing or counting sounds opens
// none, so that a layer stopping its music as the application ends does
// not open the output again.
AudioDevice* existing() { return device().get(); }

} // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) return INVALID_AUDIO_ID;
    int id = current().play(file, loop, volume);
    return id < 0 ? INVALID_AUDIO_ID : id;
}

void AudioEngine::stop(int id) {
    if (AudioDevice* d = existing()) d->stop(id);
}
void AudioEngine::stopAll() {
    if (AudioDevice* d = existing()) d->stopAll();
}
void AudioEngine::pauseAll() {
    if (AudioDevice* d = existing()) d->pauseAll();
}
void AudioEngine::resumeAll() {
    if (AudioDevice* d = existing()) d->resumeAll();
}
void AudioEngine::uncache(const std::string& file) {
    if (AudioDevice* d = existing()) d->uncache(file);
}
void AudioEngine::uncacheAll() {
    if (AudioDevice* d = existing()) d->uncacheAll();
}
int AudioEngine::getPlayingAudioCount() {
    AudioDevice* d = existing();
    return d ? d->playingCount() : 0;
}
bool AudioEngine::isPlaying(int id) {
    AudioDevice* d = existing();
    return d && d->isPlaying(id);
}

void AudioEngine::end() {
    auto& d = device();
    if (!d) return;
    d->shutdown();
    // A null device stays (tests read its calls); the mixer is opened again on next use.
    if (!dynamic_cast<NullAudioDevice*>(d.get())) d.reset();
}

// The old device is shut down before the new one takes over. Passing null leaves none, and the
// next play then chooses one as on first use.
void AudioEngine::setDevice(std::unique_ptr<AudioDevice> dev) {
    auto& d = device();
    if (d) d->shutdown();
    d = std::move(dev);
}

// The engine owns the device; the returned pointer is valid until another device is set.
NullAudioDevice* AudioEngine::useNullDevice() {
    auto dev = std::make_unique<NullAudioDevice>();
    NullAudioDevice* raw = dev.get();
    setDevice(std::move(dev));
    return raw;
}

// Unlike the stop and query calls, this opens a device when there is none.
AudioDevice* AudioEngine::getDevice() { return &current(); }

} // namespace engine
