/*
 * Synthesises the game's sounds in memory and pairs sound numbers with file names. Each generator
 * fills a Maker with voices, and done() pads, levels and hands over the samples. BuildCatalogue
 * collects the results as files with a bit rate, and builds the number list beside them in a map
 * where the first entry for a number stays. Sounds with a file of their own must therefore be
 * entered before the monster and spell loops at the end, which fill in the remaining numbers with
 * shared files.
 */
#include "sounds/Catalogue.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace sounds {

namespace {

// ---- building blocks

Voice Tone(Wave w, float f0, float f1, float seconds, float at = 0, float gain = 1, float fall = 1) {
    // Times are in seconds and frequencies in hertz. Callers pass f1 as 0 for a note that keeps
    // its pitch. Vibrato, attack and cutoff stay at the defaults of Voice; a caller that wants
    // others sets them on the result before adding it to a Maker.
    Voice v;
    v.wave = w;
    v.f0 = f0;
    v.f1 = f1;
    v.seconds = seconds;
    v.at = at;
    v.gain = gain;
    v.fall = fall;
    return v;
}

Voice Hiss(float cutoff, float cutoffEnd, float seconds, float at = 0, float gain = 1, float fall = 1) {
    // Noise has no pitch to speak of, so both frequencies are given as 1 and the sound is shaped
    // by the cutoff moving from its start to its end value.
    Voice v = Tone(Wave::Noise, 1, 1, seconds, at, gain, fall);
    v.cutoff = cutoff;
    v.cutoffEnd = cutoffEnd;
    return v;
}

// Collects one sound. Adding a voice mixes it into the buffer at its own start time, so the order
// of the calls does not set the order heard. Use a new Maker for each sound, as done() empties it.
class Maker {
public:
    // The noise is seeded from the name, which ties a sound's hiss to its name rather than to the
    // sounds built before it. Renaming a sound can change how its noise comes out.
    explicit Maker(const std::string& name) : noise_(SeedOf(name)) {}
    Maker& operator<<(const Voice& v) {
        Add(out_, v, noise_);
        return *this;
    }
    Maker& chord(const std::vector<float>& f, float at, float seconds, float gain, Wave w = Wave::Sine) {
        AddChord(out_, f, at, seconds, gain, w, noise_);
        return *this;
    }
    // Call this last and once. The gains of the voices only balance them against each other; peak
    // decides how loud the finished sound is.
    Samples done(float peak = 0.45f) {
        // A short silence at the end lets the last frame close cleanly.
        out_.resize(out_.size() + kRate / 50, 0.0f);
        Normalise(out_, peak);
        // The move is written out because a member, unlike a local variable, would be copied on
        // return.
        return std::move(out_);
    }

private:
    Noise noise_;
    Samples out_;
};

// A chord of notes (semitones from A4).
std::vector<float> Notes(std::initializer_list<int> semis) {
    std::vector<float> f;
    for (int s : semis) f.push_back(Note(s));
    return f;
}

// ---- music: a chord per bar, its notes picked one after another over a soft pad

Samples Music(const std::string& name, const std::vector<std::vector<int>>& bars, float barSeconds, int stepsPerBar) {
    // Expects each bar to hold at least one note: the bass reads the first one, and the picking
    // divides by the number of notes.
    Maker m(name);
    for (size_t b = 0; b < bars.size(); ++b) {
        const float at = float(b) * barSeconds;
        std::vector<float> pad;
        for (int s : bars[b]) pad.push_back(Note(s - 12));
        // The pad lies an octave below the written notes and lasts 5 percent longer than the bar,
        // so a 2 second bar sounds for 2.1 seconds and runs into the next without a gap.
        m.chord(pad, at, barSeconds * 1.05f, 0.18f, Wave::Triangle);
        // The bass is the bar's first note two octaves down, held for the bar.
        m << Tone(Wave::Sine, Note(bars[b][0] - 24), 0, barSeconds, at, 0.35f, 0.8f);
        const float step = barSeconds / float(stepsPerBar);
        for (int i = 0; i < stepsPerBar; ++i) {
            // Once the chord's notes are used up, picking starts over an octave higher. The bar
            // {0, 3, 7} with 8 steps gives 0, 3, 7, 12, 15, 19, 24, 27. The cast of the size to
            // int keeps the sum signed, as notes below A4 are negative.
            const int semi = bars[b][size_t(i) % bars[b].size()] + (i / int(bars[b].size())) * 12;
            // Each note lasts 1.6 steps and so rings on under the next one.
            m << Tone(Wave::Sine, Note(semi), 0, step * 1.6f, at + float(i) * step, 0.3f, 2.0f);
        }
    }
    return m.done(0.4f);
}

// ---- interface sounds

Samples Blip(const std::string& name, Wave w, float f0, float f1, float seconds) {
    Maker m(name);
    m << Tone(w, f0, f1, seconds, 0, 1, 2.5f);
    return m.done(0.4f);
}

// ---- the world

// Footsteps: eight grounds (kind 1, 5, ... 29), each with a left and right
// walking step and a left and right running step.
Samples Footstep(int number) {
    // Numbers start at 1. The quotient is the ground and the remainder the step: 0 and 1 walk left
    // and right, 2 and 3 run left and right. Number 7 gives ground 1, step 2, a left running step
    // with a cutoff of 830.
    const int ground = (number - 1) / 4, step = (number - 1) % 4;
    const bool run = step >= 2, right = step % 2 == 1;
    Maker m("footstep" + std::to_string(number));
    const float cutoff = 450.0f + float(ground) * 380.0f;
    const float len = run ? 0.07f : 0.1f;
    // The right foot is 15 percent brighter here and 8 hertz higher in the thud below, so that a
    // pair of steps does not sound like one step repeated.
    m << Hiss(cutoff * (right ? 1.15f : 1.0f), cutoff * 0.5f, len, 0, run ? 1.0f : 0.8f, 2.0f);
    m << Tone(Wave::Sine, 95.0f + float(ground) * 14.0f + (right ? 8.0f : 0.0f), 60.0f, len * 1.3f, 0, 0.7f, 2.0f);
    if (ground % 2) m << Hiss(2600, 2000, 0.03f, len * 0.5f, 0.25f, 2.0f); // grit on the harder grounds
    return m.done(run ? 0.4f : 0.3f);
}

// A weapon cutting the air: noise whose colour rises, pitched by the weapon.
Samples Swing(int number, float weight) {
    Maker m("swing" + std::to_string(number));
    // weight multiplies the frequencies, so a larger value gives a higher, brighter swing. The
    // number sets the seed and, through number % 4, a length of 0.22 to 0.31 seconds.
    m << Hiss(500 * weight, 3200 * weight, 0.22f + 0.03f * float(number % 4), 0, 1, 1.5f);
    m << Tone(Wave::Sine, 300 * weight, 900 * weight, 0.18f, 0.02f, 0.2f, 2.0f);
    return m.done(0.4f);
}

// A blow landing: a burst and a thud; `ring` adds the ring of metal.
Samples Blow(int number, float cutoff, float thud, float ring) {
    // The number only names the sound for its noise seed; the other arguments shape it. A ring of
    // 0 leaves out the metal tone.
    Maker m("blow" + std::to_string(number));
    m << Hiss(cutoff, cutoff * 0.3f, 0.12f, 0, 1, 2.5f) << Tone(Wave::Sine, thud, thud * 0.6f, 0.16f, 0, 0.9f, 2.0f);
    if (ring > 0) m << Tone(Wave::Triangle, ring, ring * 0.98f, 0.3f, 0.005f, 0.35f, 3.0f);
    return m.done(0.45f);
}

// A voice: a buzzing tone that glides with a wobble (cries, deaths, shouts).
Samples Voiced(const std::string& name, float f0, float f1, float seconds, float wobble) {
    Maker m(name);
    Voice v = Tone(Wave::Saw, f0, f1, seconds, 0, 0.8f, 1.2f);
    v.vibrato = wobble;
    v.attack = 0.03f;
    // The cutoff follows the starting pitch, so low and high voices keep a similar tone colour.
    // The breath of noise covers only the first 40 percent of the cry.
    v.cutoff = f0 * 6;
    m << v << Hiss(f0 * 8, f0 * 3, seconds * 0.4f, 0, 0.15f, 2.0f);
    return m.done(0.4f);
}

// Chimes: bell-like notes one after another.
Samples Chimes(const std::string& name, std::initializer_list<int> semis, float gap, float ring) {
    Maker m(name);
    float at = 0;
    for (int s : semis) {
        m << Tone(Wave::Sine, Note(s), 0, ring, at, 0.6f, 2.5f)
          << Tone(Wave::Sine, Note(s) * 2.76f, 0, ring * 0.5f, at, 0.15f, 3);
        at += gap;
    }
    return m.done(0.4f);
}

// A magic effect: a shimmer of glides over a coloured rush of noise.
Samples Magic(const std::string& name, float f0, float f1, float seconds, float cutoff, float cutoffEnd) {
    Maker m(name);
    // The base pitch, its fifth and its octave glide together. Each higher one is softer (0.45,
    // 0.3, 0.225) and enters slightly later, at 10, 15 and 20 milliseconds.
    for (float k : {1.0f, 1.5f, 2.0f}) {
        Voice v = Tone(Wave::Sine, f0 * k, f1 * k, seconds, 0.01f * k, 0.45f / k, 1.3f);
        v.vibrato = 0.02f;
        v.attack = seconds / 5;
        m << v;
    }
    m << Hiss(cutoff, cutoffEnd, seconds, 0, 0.5f, 1.5f);
    return m.done(0.42f);
}

// Monster voices: twelve sets, each with its arrival, walk, attack, swing,
// cry, death and extra sound; appearance a uses set a mod 12.
constexpr int kMonsterSets = 12;
// The order is fixed by three users: the index is the case in MonsterSound, the last part of the
// file name, and the offset added to a monster's first sound number.
const char* const kMonsterRoles[7] = {"arrive", "walk", "attack", "swing", "cry", "death", "extra"};

Samples MonsterSound(int set, int role) {
    // The set moves the whole voice up or down, from 70 hertz for set 0 to 312 for set 11.
    const float f = 70.0f + 22.0f * float(set);
    const std::string name = "monster-" + std::to_string(set) + "-" + kMonsterRoles[role];
    Maker m(name);
    switch (role) {
    case 0: {
        Voice v = Tone(Wave::Saw, f, f * 1.3f, 0.5f, 0, 1, 1.2f);
        v.vibrato = 0.05f;
        v.cutoff = 1200;
        m << v;
        break;
    }
    case 1:
        m << Hiss(380 + 45.0f * float(set), 200, 0.12f, 0, 1, 2) << Tone(Wave::Sine, f, f * 0.8f, 0.1f, 0, 0.5f, 2);
        break;
    case 2: {
        Voice v = Tone(Wave::Saw, f * 1.5f, f * 0.9f, 0.35f, 0, 1, 1.5f);
        v.cutoff = 1800;
        m << v << Hiss(1500, 600, 0.2f, 0, 0.4f, 2);
        break;
    }
    case 3: m << Hiss(700 + 30.0f * float(set), 2600, 0.25f, 0, 1, 1.5f); break;
    // Cries and deaths return straight from Voiced, which makes its own Maker under the same name;
    // the one above stays empty for them.
    case 4: return Voiced(name, f * 2.2f, f * 1.3f, 0.4f, 0.08f);
    case 5: return Voiced(name, f * 1.7f, f * 0.5f, 0.9f, 0.1f);
    default:
        m << Hiss(3000, 1800, 0.3f, 0, 0.6f, 1.5f) << Tone(Wave::Triangle, f * 3, f * 2.5f, 0.3f, 0, 0.5f, 1.5f);
        break;
    }
    return m.done(0.42f);
}

// Spell sounds: ten sets, each with its start, fire and target sound; spell
// m uses set m mod 10.
constexpr int kSpellSets = 10;
const char* const kSpellRoles[3] = {"start", "fire", "target"};

Samples SpellSound(int set, int role) {
    // Sets lie a whole tone apart, from 9 semitones below A4 for set 0 to 9 above it for set 9.
    const float f = Note(-9 + 2 * set);
    const std::string name = "spell-" + std::to_string(set) + "-" + kSpellRoles[role];
    if (role == 0) return Magic(name, f, f * 1.5f, 0.5f, 800, 2400);
    if (role == 1) return Magic(name, f * 1.2f, f * 0.9f, 0.35f, 600 + 150.0f * float(set), 3200);
    Maker m(name);
    m << Hiss(2600, 400, 0.4f, 0, 1, 2) << Tone(Wave::Sine, f * 2, f * 1.9f, 0.45f, 0, 0.6f, 2.2f);
    return m.done(0.42f);
}

std::string Numbered(const char* kind, int number) {
    char buf[48];
    // snprintf cuts a name that does not fit in 47 characters instead of writing past the buffer;
    // the kinds used here are far shorter.
    std::snprintf(buf, sizeof buf, "%s-%d.mp3", kind, number);
    return buf;
}

} // namespace

Catalogue BuildCatalogue() {
    Catalogue c;
    std::map<int, std::string> list;
    // Adds a file without a number, to be found by its name. The pieces of music pass 16 as the
    // bit rate, the other sounds keep 24.
    auto add = [&](const std::string& file, Samples s, int kbps = 24) {
        c.sounds.push_back({file, std::move(s), kbps});
    };
    // A numbered sound of its own file; the first number given keeps it.
    auto number = [&](int n, const std::string& file, Samples s) {
        add(file, std::move(s));
        // emplace does nothing when the number is already there, which is what lets the first
        // entry win. The file itself is added in either case.
        list.emplace(n, file);
    };

    // Music: the login layer's, the door's and the character layer's.
    add("gameover2.mp3", Music("gameover2", {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}, 2.0f, 8), 16);
    add(
        "100.mp3",
        [] {
            Maker m("door");
            m << Hiss(220, 500, 1.4f, 0, 1, 0.8f) << Tone(Wave::Sine, 55, 70, 1.4f, 0, 0.8f, 0.8f);
            // The chord enters at 0.5 seconds over the rush and ends at 1.5, just after the rush
            // stops at 1.4.
            return m.chord(Notes({-12, -5, 0, 4}), 0.5f, 1.0f, 0.3f, Wave::Triangle).done(0.4f);
        }(),
        16);
    add("main_theme.mp3", Music("main_theme", {{5, 9, 12}, {2, 5, 9}, {-2, 2, 5}, {0, 4, 7}}, 2.0f, 6), 16);
    add("dare-win.mp3", Chimes("dare-win", {0, 4, 7, 12, 7, 12}, 0.12f, 0.5f));

    // Window and button sounds.
    add("104.mp3", [] {
        Maker m("close");
        // Two steady notes, the lower one held: a shut latch.
        m << Tone(Wave::Square, 1320, 0, 0.045f, 0, 0.7f, 1.5f) << Tone(Wave::Square, 620, 0, 0.09f, 0.045f, 1, 1.5f);
        return m.done(0.4f);
    }());
    add("dianji.mp3", Blip("dianji", Wave::Sine, 1000, 980, 0.035f));
    add("dianji1.mp3", Blip("dianji1", Wave::Triangle, 1500, 1400, 0.03f));
    add("liebiao.mp3", [] {
        Maker m("liebiao");
        m << Tone(Wave::Sine, 700, 760, 0.04f, 0, 1, 2) << Tone(Wave::Sine, 1050, 1100, 0.05f, 0.045f, 1, 2);
        return m.done(0.4f);
    }());
    add("itmclick.mp3", Blip("itmclick", Wave::Square, 1800, 1650, 0.025f));
    // Putting on a weapon, clothes or armour, and jewellery.
    add("111.mp3", Blow(111, 2400, 220, 1870));
    // Files such as 111.mp3 and 112.mp3 look numbered but go through add, so they get no entry in
    // the number list.
    add("112.mp3", Blow(112, 1400, 150, 0));
    add("115.mp3", Chimes("jewel", {19, 26}, 0.05f, 0.25f));

    // The fixed sounds of the sound list's loader.
    add("newysound1.mp3", Magic("newysound1", 1800, 500, 0.7f, 3000, 800));
    add("newysound2.mp3", Magic("newysound2", 2200, 700, 0.8f, 2500, 600));
    add("newysound-mix.mp3", [] {
        Maker m("newysound-mix");
        m << Tone(Wave::Sine, 2000, 600, 0.5f, 0, 0.6f, 1.2f) << Hiss(4000, 700, 0.6f, 0.45f, 1, 2);
        m << Hiss(3500, 600, 0.4f, 0.7f, 0.6f, 2);
        return m.done(0.42f);
    }());
    add("herologin.mp3", Chimes("herologin", {0, 4, 7, 12}, 0.09f, 0.4f));
    add("herologout.mp3", Chimes("herologout", {12, 7, 4, 0}, 0.09f, 0.4f));
    add("s1-1.mp3", Magic("s1-1", 330, 440, 0.4f, 900, 1500));
    add("s1-2.mp3", Magic("s1-2", 392, 587, 0.5f, 1100, 2000));
    add("s1-3.mp3", Magic("s1-3", 440, 880, 0.6f, 1300, 2800));
    add("openbox.mp3", [] {
        Maker m("openbox");
        Voice creak = Tone(Wave::Saw, 180, 260, 0.3f, 0, 0.5f, 1);
        creak.vibrato = 0.15f;
        creak.cutoff = 900;
        // The bright note starts at 0.3 seconds, the moment the creak ends.
        m << creak << Tone(Wave::Sine, Note(15), 0, 0.5f, 0.3f, 0.6f, 2.5f);
        return m.done(0.4f);
    }());
    add("selectboxflash.mp3", Chimes("selectboxflash", {24, 28, 31}, 0.04f, 0.2f));
    add("flashbox.mp3", Magic("flashbox", 900, 2200, 0.45f, 2000, 4000));
    add("hero-shield.mp3", Magic("hero-shield", 110, 220, 0.8f, 500, 1500));
    add("powerup.mp3", [] {
        Maker m("powerup");
        Voice v = Tone(Wave::Saw, 150, 900, 0.7f, 0, 0.6f, 0.8f);
        v.cutoff = 2500;
        m << v << Tone(Wave::Sine, 300, 1800, 0.7f, 0, 0.4f, 0.8f);
        return m.done(0.42f);
    }());
    add("m56-0.mp3", Voiced("m56-0", 140, 110, 0.35f, 0.04f));
    add("m56-3.mp3", Voiced("m56-3", 260, 210, 0.35f, 0.04f));
    // The combo skills: the warrior's start sounds (a man's and a woman's
    // for the first and third), the mage's and the priest's start and target.
    add("cbozs1_start_m.mp3", Voiced("cbozs1_start_m", 130, 170, 0.4f, 0.05f));
    add("cbozs1_start_w.mp3", Voiced("cbozs1_start_w", 250, 320, 0.4f, 0.05f));
    add("cbozs2_start.mp3", Swing(2, 1.4f));
    add("cbozs3_start_m.mp3", Voiced("cbozs3_start_m", 120, 90, 0.5f, 0.08f));
    add("cbozs3_start_w.mp3", Voiced("cbozs3_start_w", 240, 180, 0.5f, 0.08f));
    add("cbozs4_start.mp3", Swing(4, 0.7f));
    for (int k = 1; k <= 4; ++k) {
        // The four skills climb by three semitones each: -2, 1, 4 and 7 from A4. For the cbofs
        // files the start sound glides up an octave and the target sound comes back down it.
        const float f = Note(-5 + 3 * k);
        add("cbofs" + std::to_string(k) + "_start.mp3",
            Magic("cbofs_start" + std::to_string(k), f, f * 2, 0.55f, 1000, 3500));
        add("cbofs" + std::to_string(k) + "_target.mp3",
            Magic("cbofs_target" + std::to_string(k), f * 2, f, 0.5f, 3500, 500));
        add("cbods" + std::to_string(k) + "_start.mp3",
            Chimes("cbods_start" + std::to_string(k), {k, k + 5, k + 9}, 0.08f, 0.4f));
        add("cbods" + std::to_string(k) + "_target.mp3",
            Magic("cbods_target" + std::to_string(k), f * 1.5f, f * 1.5f, 0.6f, 600, 1800));
    }

    // Named sounds of ground events, effects and skills.
    add("spring.mp3", [] {
        Maker m("spring");
        Voice v = Tone(Wave::Sine, 200, 700, 0.45f, 0, 1, 1.2f);
        v.vibrato = 0.25f;
        m << v;
        return m.done(0.4f);
    }());
    add("box2exchange.mp3", Chimes("box2exchange", {7, 2, 14}, 0.1f, 0.35f));
    add("rushmove.mp3", Swing(900, 0.6f));
    add("m58-0.mp3", Magic("m58-0", 150, 90, 0.6f, 1800, 300));
    add("m58-3.mp3", Magic("m58-3", 95, 60, 0.9f, 1200, 200));
    add("qianxing_run.mp3", [] {
        Maker m("qianxing_run");
        m << Hiss(600, 300, 0.08f, 0, 0.6f, 2) << Hiss(650, 300, 0.08f, 0.15f, 0.5f, 2);
        // The peak of 0.2 is about half that of the other sounds, so these steps stay faint.
        return m.done(0.2f);
    }());
    add("qianxing_shifang.mp3", Magic("qianxing_shifang", 900, 200, 0.5f, 4000, 300));
    add("yanlongbo.mp3", [] {
        Maker m("yanlongbo");
        m << Hiss(300, 1600, 0.9f, 0, 1, 1) << Tone(Wave::Saw, 60, 45, 0.9f, 0, 0.5f, 1);
        return m.done(0.45f);
    }());
    add("huoliankuangwu.mp3", [] {
        Maker m("huoliankuangwu");
        m << Hiss(900, 1400, 1.0f, 0, 0.6f, 0.8f);
        // Nine short crackles over the rush. The i % 3 term makes their spacing uneven, with gaps
        // of 0.103, 0.103 and 0.064 seconds in turn; the last starts at 0.746, before the rush
        // ends.
        for (int i = 0; i < 9; ++i) m << Hiss(4000, 2500, 0.025f, 0.09f * float(i) + 0.013f * float(i % 3), 0.8f, 2);
        return m.done(0.42f);
    }());
    // 901 and 902 are only names for the noise seed and never reach the number list.
    add("rushhit.mp3", Blow(901, 900, 70, 0));
    add("longsword-hit.mp3", Blow(902, 3000, 180, 1320));
    add("shuangyue.mp3", [] {
        Maker m("shuangyue");
        m << Hiss(600, 3400, 0.2f, 0, 1, 1.5f) << Hiss(700, 3800, 0.22f, 0.18f, 1, 1.5f);
        return m.done(0.4f);
    }());

    // ---- the numbered sounds

    // Footsteps 1-32; swings 50-57 by weapon; blows 60-65; struck 70-73 on
    // armour and 80-83 on cloth.
    for (int n = 1; n <= 32; ++n) number(n, Numbered("footstep", n), Footstep(n));
    // The weight runs from 0.7 for number 50 to 1.4 for number 57, so the later swings are higher.
    for (int n = 50; n <= 57; ++n) number(n, Numbered("swing", n), Swing(n, 0.7f + 0.1f * float(n - 50)));
    // Cutoff and thud rise together, from 900 and 80 for number 60 to 2200 and 155 for number 65.
    for (int n = 60; n <= 65; ++n)
        number(n, Numbered("blow", n), Blow(n, 900 + 260.0f * float(n - 60), 80 + 15.0f * float(n - 60), 0));
    for (int n = 70; n <= 73; ++n)
        number(n, Numbered("struck", n), Blow(n, 1800 + 300.0f * float(n - 70), 120, 1100 + 230.0f * float(n - 70)));
    for (int n = 80; n <= 83; ++n)
        number(n, Numbered("struck", n), Blow(n, 1100 + 200.0f * float(n - 80), 100 + 10.0f * float(n - 80), 0));
    // Digging, dialogue choices, messages, items used, the rush.
    number(91, "dig-91.mp3", Blow(91, 700, 90, 0));
    number(92, "dig-92.mp3", Blow(92, 1200, 110, 0));
    number(105, "dialogue-105.mp3", Blip("dialogue105", Wave::Triangle, 880, 990, 0.05f));
    number(106, "notice-106.mp3", Chimes("notice106", {5, 12}, 0.07f, 0.25f));
    number(107, "use-107.mp3", [] {
        // Four rising glides, each starting 90 hertz above the last. They begin every 0.07 seconds
        // and last 0.06, so a short gap separates the bubbles.
        Maker m("use107"); // a potion drunk: bubbles
        for (int i = 0; i < 4; ++i)
            m << Tone(Wave::Sine, 300.0f + 90.0f * float(i), 600.0f + 90.0f * float(i), 0.06f, 0.07f * float(i), 0.8f,
                      1.5f);
        return m.done(0.4f);
    }());
    number(108, "use-108.mp3", Blow(108, 1600, 260, 0));
    number(109, "rush-109.mp3", Swing(109, 0.5f));
    number(110, "rush-110.mp3", Blow(110, 800, 65, 0));
    // Skill shouts and hits, cries and deaths of men and women.
    number(130, "shout-130.mp3", Voiced("shout130", 150, 190, 0.3f, 0.03f));
    number(131, "shout-131.mp3", Voiced("shout131", 280, 340, 0.3f, 0.03f));
    number(132, "skill-132.mp3", Magic("skill132", 200, 400, 0.4f, 1500, 2500));
    number(133, "skill-133.mp3", Magic("skill133", 260, 130, 0.4f, 2200, 700));
    number(137, "skill-137.mp3", Blow(137, 2000, 140, 1500));
    number(138, "cry-138.mp3", Voiced("cry138", 160, 120, 0.3f, 0.06f));
    number(139, "cry-139.mp3", Voiced("cry139", 300, 230, 0.3f, 0.06f));
    number(142, "skill-142.mp3", Magic("skill142", 180, 540, 0.45f, 900, 3000));
    number(144, "death-144.mp3", Voiced("death144", 150, 70, 0.8f, 0.1f));
    number(145, "death-145.mp3", Voiced("death145", 290, 140, 0.8f, 0.1f));
    // Two notes four semitones apart, moving up a semitone with each number: 0 and 4 for 146, 6
    // and 10 for 152.
    for (int n = 146; n <= 152; ++n)
        number(n, Numbered("effect", n), Chimes("effect" + std::to_string(n), {n - 146, n - 142}, 0.1f, 0.35f));
    // Sounds of particular monsters and effects.
    const int kOwnMonsterSounds[] = {1925, 2577, 2579, 8201, 8202, 8206, 8208, 8222, 8301};
    for (size_t i = 0; i < std::size(kOwnMonsterSounds); ++i) {
        const int n = kOwnMonsterSounds[i];
        // Pitch and kind come from the place in the table, not from the number: even places get
        // Magic, odd ones Voiced. Adding a number in the middle would change the sounds of those
        // after it, so add new ones at the end.
        const float f = 60.0f + 25.0f * float(i);
        number(n, Numbered("monster", n),
               i % 2 ? Voiced("monster" + std::to_string(n), f * 2, f, 0.5f, 0.07f)
                     : Magic("monster" + std::to_string(n), f, f * 3, 0.5f, 700, 2200));
    }
    for (int n : {10037, 10485, 10566}) {
        // The last three digits of the number serve as the pitch in hertz: 37, 485 and 566.
        const float f = float(n % 1000);
        number(n, Numbered("spell", n), Magic("spell" + std::to_string(n), f, f * 1.25f, 0.45f, 1500, 600));
    }
    // Monster voices by appearance (appearance x 10 + 200 ... + 206) and
    // spell sounds by magic (10000 + 10 x magic + 0, 1, 2): a set of files
    // each, shared round the appearances and the magics.
    for (int s = 0; s < kMonsterSets; ++s)
        for (int r = 0; r < 7; ++r)
            add("monster-" + std::to_string(s) + "-" + kMonsterRoles[r] + ".mp3", MonsterSound(s, r));
    for (int s = 0; s < kSpellSets; ++s)
        for (int r = 0; r < 3; ++r) add("spell-" + std::to_string(s) + "-" + kSpellRoles[r] + ".mp3", SpellSound(s, r));
    // Covers the numbers 200 to 2696, with seven used out of every ten. Appearance 172 uses set
    // 172 % 12 = 4, so its numbers 1920 to 1926 point to the monster-4 files, except 1925, which
    // was entered above and keeps its own.
    for (int a = 0; a < 250; ++a)
        for (int r = 0; r < 7; ++r)
            list.emplace(a * 10 + 200 + r,
                         "monster-" + std::to_string(a % kMonsterSets) + "-" + kMonsterRoles[r] + ".mp3");
    // Magic 13 uses set 3, so 10130, 10131 and 10132 give its start, fire and target files.
    // Offsets 3 to 9 stay unused by this loop, which is why 10037, 10485 and 10566 above do not
    // clash with it.
    for (int magic = 1; magic < 128; ++magic)
        for (int r = 0; r < 3; ++r)
            list.emplace(10000 + 10 * magic + r,
                         "spell-" + std::to_string(magic % kSpellSets) + "-" + kSpellRoles[r] + ".mp3");

    // The map hands over its entries sorted by number, each number once.
    c.list.assign(list.begin(), list.end());
    return c;
}

} // namespace sounds
