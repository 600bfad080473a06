/*
 * Builds a sound by mixing voices into one float buffer, then scales it and compresses it to MP3.
 * Voices are summed without a limit, so scaling belongs after the last voice and before encoding,
 * which clips whatever lies beyond -1..1. Noise voices advance the generator passed in, so
 * reordering them changes the samples.
 */
#include "sounds/SoundKit.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Noise::next() {
    // Xorshift never leaves a state of zero, which is why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
}

uint32_t SeedOf(const std::string& name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitones) { return 440.0f * std::pow(2.0f, float(semitones) / 12.0f); }

void Add(Samples& out, const Voice& v, Noise& noise) {
    const int start = int(v.at * kRate), count = int(v.seconds * kRate);
    if (count <= 0) return;
    if (out.size() < size_t(start + count)) out.resize(size_t(start + count), 0.0f);
    const float f1 = v.f1 > 0 ? v.f1 : v.f0;
    const float c1 = v.cutoffEnd > 0 ? v.cutoffEnd : v.cutoff;
    float phase = 0, low = 0;
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / float(count); // 0..1 through the voice
        const float secs = float(i) / kRate;
        // Equal times give equal ratios: a glide from 400 to 100 Hz is at 200 Hz halfway.
        float f = v.f0 * std::pow(f1 / v.f0, t);
        if (v.vibrato > 0) f *= 1.0f + v.vibrato * std::sin(2 * kPi * 6.0f * secs);
        // Summing the phase step by step keeps the wave continuous while the pitch moves; the wrap
        // to 0..1 is what the wave formulas below expect.
        phase += f / kRate;
        phase -= std::floor(phase);
        float x = 0;
        switch (v.wave) {
        case Wave::Sine: x = std::sin(2 * kPi * phase); break;
        case Wave::Square: x = phase < 0.5f ? 0.6f : -0.6f; break;
        case Wave::Saw: x = 2 * phase - 1; break;
        case Wave::Triangle: x = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Noise: x = noise.next(); break;
        }
        if (v.cutoff > 0) {
            const float fc = v.cutoff * std::pow(c1 / v.cutoff, t);
            // One-pole low-pass, applied to whichever wave has a cutoff; `low` carries the
            // filter's state between samples.
            const float a = 1.0f - std::exp(-2 * kPi * fc / kRate);
            low += a * (x - low);
            x = low;
        }
        float env = 1.0f - t;
        env = std::pow(std::max(env, 0.0f), v.fall);
        // The attack multiplies a decay that already runs from the first sample, so a long attack
        // peaks below `gain`.
        if (secs < v.attack) env *= secs / v.attack;
        out[size_t(start + i)] += x * env * v.gain;
    }
}

void AddChord(Samples& out, const std::vector<float>& freqs, float at, float seconds, float gain, Wave wave,
              Noise& noise) {
    for (float f : freqs) {
        Voice v;
        v.wave = wave;
        v.f0 = f;
        v.at = at;
        v.seconds = seconds;
        // Short chords get a shorter rise: 0.2 s gives 0.05 s, while 0.32 s and longer give 0.08
        // s.
        v.attack = std::min(0.08f, seconds / 4);
        v.fall = 1.5f;
        v.gain = gain;
        Add(out, v, noise);
    }
}

void Normalise(Samples& s, float peak) {
    float top = 0;
    for (float x : s) top = std::max(top, std::fabs(x));
    // Silence or an empty buffer stays as it is, avoiding a division by zero.
    if (top <= 0) return;
    for (float& x : s) x *= peak / top;
}

std::vector<uint8_t> EncodeMp3(const Samples& s, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) return {};
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 0);
    std::vector<uint8_t> out;
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    std::vector<short> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = short(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f);
    // The worst case the library documents: 1.25 x samples + 7200 bytes.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), buf.data(), int(buf.size()));
    if (n >= 0) {
        out.assign(buf.begin(), buf.begin() + n);
        // The flush writes over `buf`, so the first bytes must already be copied to `out`.
        n = lame_encode_flush(gf, buf.data(), int(buf.size()));
        if (n >= 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    }
    // A failure in either call discards everything, so no truncated stream is returned.
    if (n < 0) out.clear();
    lame_close(gf);
    return out;
}

} // namespace sounds
