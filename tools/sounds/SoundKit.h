#pragma once
// A small synthesiser for the game's sounds: tones, sweeps, filtered noise
// and chords mixed into mono samples, and an MP3 writer on libmp3lame.
// Everything is deterministic: the same recipe gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

constexpr int kRate = 16000; // samples per second of every file

using Samples = std::vector<float>; // mono, -1..1

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One voice: a wave from `f0` to `f1` Hz (exponential glide) over `seconds`,
// starting `at` seconds into the sound, rising over `attack` seconds and
// then falling to nothing with the power `fall` (1 linear, higher sharper).
// Noise is coloured by a low-pass at `cutoff` Hz (0: none), which also
// glides to `cutoffEnd` when that is set. `vibrato` is the depth (fraction
// of the pitch) of a 6 Hz wobble.
struct Voice {
    Wave wave = Wave::Sine;
    float f0 = 440, f1 = 0; // 0: f1 = f0
    float seconds = 0.2f;
    float at = 0;
    float attack = 0.005f;
    float fall = 1.0f;
    float gain = 1.0f;
    float cutoff = 0, cutoffEnd = 0;
    float vibrato = 0;
};

// Deterministic noise, seeded per sound.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next(); // -1..1
private:
    uint32_t state_;
};

uint32_t SeedOf(const std::string& name);

// Adds `v` into `out`, growing it as needed.
void Add(Samples& out, const Voice& v, Noise& noise);
// A chord: one soft voice per frequency, all starting at `at`.
void AddChord(Samples& out, const std::vector<float>& freqs, float at, float seconds, float gain, Wave wave, Noise& noise);
// Scales the samples so that the loudest is `peak`.
void Normalise(Samples& s, float peak);
// The frequency of a note `semitones` away from A4 (440 Hz).
float Note(int semitones);

// Encodes mono samples as MPEG layer III at `kbps` (constant rate), with
// neither tags nor a VBR header. Empty on failure.
std::vector<uint8_t> EncodeMp3(const Samples& s, int kbps);

} // namespace sounds
