/*
 * Turns sound numbers and file names into playback of files in the writable "wav/" folder.
 * LoadSoundList fills the number table from the list and appends the fixed sounds, setting their
 * global ids; PlaySound then looks numbers up in it, while MyPlaySound goes straight to a file.
 * Both end in Start, which shares one volume and remembers the last audio id. LayOwnSounds has to
 * run before LoadSoundList for its files to count, since list entries without a file are left out.
 */
#include "core/SoundManager.h"

#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"

bool g_boSound = true;
float g_nAutoshengyinTime = 0.3f;
// Checked by PlaySound only; sounds started by file name are not held to it.
const int32_t MAX_ALLOWED_AUDIO_INSTANCES = 5;

// PlaySound ignores negative ids, so using one of these before the list is read is silent.
int32_t s_FireFlower_1 = -1, s_FireFlower_2 = -1, s_FireFlower_3 = -1, s_HeroLogIn = -1, s_HeroLogOut = -1,
        s_Openbox = -1, s_SelectBoxFlash = -1, s_Flashbox = -1, s_hero_shield = -1, s_powerup = -1,
        s_hit_ZRJF_M = -1, s_hit_ZRJF_w = -1, s_cboZs1_start_m = -1, s_cboZs1_start_w = -1, s_cboZs2_start = -1,
        s_cboZs3_start_m = -1, s_cboZs3_start_w = -1, s_cboZs4_start = -1, s_cboFs1_start = -1,
        s_cboFs1_target = -1, s_cboFs2_start = -1, s_cboFs2_target = -1, s_cboFs3_start = -1,
        s_cboFs3_target = -1, s_cboFs4_start = -1, s_cboFs4_target = -1, s_cboDs1_start = -1,
        s_cboDs1_target = -1, s_cboDs2_start = -1, s_cboDs2_target = -1, s_cboDs3_start = -1,
        s_cboDs3_target = -1, s_cboDs4_start = -1, s_cboDs4_target = -1;

namespace {

// A sound numbered by its place in the table below; a null `global` means that no variable
// receives its id.
struct FixedSound {
    const char* file;
    int32_t* global;
};

// The order fixes the ids: entry k gets base + k. The length 37 is repeated in LoadSoundList, in
// the loop and in SoundCount, and has to change with the table.
const FixedSound kFixedSounds[37] = {
    {"newysound1.mp3", &s_FireFlower_1},      {"newysound2.mp3", &s_FireFlower_2},
    {"newysound-mix.mp3", &s_FireFlower_3},   {"HeroLogin.mp3", &s_HeroLogIn},
    {"HeroLogout.mp3", &s_HeroLogOut},        {"S1-1.mp3", nullptr},
    {"S1-2.mp3", nullptr},                    {"S1-3.mp3", nullptr},
    {"Openbox.mp3", &s_Openbox},              {"SelectBoxFlash.mp3", &s_SelectBoxFlash},
    {"Flashbox.mp3", &s_Flashbox},            {"hero-shield.mp3", &s_hero_shield},
    {"powerup.mp3", &s_powerup},              {"M56-0.mp3", &s_hit_ZRJF_M},
    {"M56-3.mp3", &s_hit_ZRJF_w},             {"cboZs1_start_m.mp3", &s_cboZs1_start_m},
    {"cboZs1_start_w.mp3", &s_cboZs1_start_w}, {"cboZs2_start.mp3", &s_cboZs2_start},
    {"cboZs3_start_m.mp3", &s_cboZs3_start_m}, {"cboZs3_start_w.mp3", &s_cboZs3_start_w},
    {"cboZs4_start.mp3", &s_cboZs4_start},    {"cboFs1_start.mp3", &s_cboFs1_start},
    {"cboFs1_target.mp3", &s_cboFs1_target},  {"cboFs2_start.mp3", &s_cboFs2_start},
    {"cboFs2_target.mp3", &s_cboFs2_target},  {"cboFs3_start.mp3", &s_cboFs3_start},
    {"cboFs3_target.mp3", &s_cboFs3_target},  {"cboFs4_start.mp3", &s_cboFs4_start},
    {"cboFs4_target.mp3", &s_cboFs4_target},  {"cboDs1_start.mp3", &s_cboDs1_start},
    {"cboDs1_target.mp3", &s_cboDs1_target},  {"cboDs2_start.mp3", &s_cboDs2_start},
    {"cboDs2_target.mp3", &s_cboDs2_target},  {"cboDs3_start.mp3", &s_cboDs3_start},
    {"cboDs3_target.mp3", &s_cboDs3_target},  {"cboDs4_start.mp3", &s_cboDs4_start},
    {"cboDs4_target.mp3", &s_cboDs4_target},
};

// A sound name is a bare file name inside "wav/".
bool isSafeSoundName(const std::string& name) {
    // The slash test is separate because a safe relative path may still lead into a subfolder.
    return name.find('/') == std::string::npos && engine::FileUtils::isSafeRelativePath(name);
}

} // namespace

std::string ToLowerString(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

SoundManager* SoundManager::GetInstance() {
    static SoundManager* instance = new SoundManager();
    return instance;
}

SoundManager::SoundManager() : SoundPath(engine::FileUtils::getInstance().getWritablePath() + "wav/") {}

// Can be called again: the table is rebuilt and the fixed ids move with the new highest number.
bool SoundManager::LoadSoundList(const std::string& /*name*/) {
    auto& fu = engine::FileUtils::getInstance();
    SoundPath = fu.getWritablePath() + "wav/";
    std::string listPath = SoundPath + "sound.lst";
    // Without a list the function leaves before clearing, so an earlier table and its ids stay in
    // force; on a first call SoundCount stays 0 and PlaySound plays nothing.
    if (!engine::FileUtils::exists(listPath)) return true;
    SoundMap.clear();
    for (const std::string& line : SplitLines(fu.getStringFromFile(listPath))) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // A line such as "12: Hit.wav" gives number 12 and name "Hit.wav". Text without leading
        // digits before the colon gives number 0.
        int number = LeadingInt(line.substr(0, colon));
        size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start == std::string::npos) continue;
        std::string name = line.substr(start);
        std::string lower = ToLowerString(name);
        if (!isSafeSoundName(lower)) {
            engine::log("sound.lst: refused sound name for %d", number);
            continue;
        }
        // The file is looked for in lower case but the name is stored as written; PlaySound lowers
        // it again. For a repeated number the first line whose file exists wins.
        if (engine::FileUtils::exists(SoundPath + lower)) SoundMap.emplace(number, name);
    }
    // With 200 as the highest number kept, the fixed sounds take 201 to 237 and SoundCount becomes
    // 238; with no entry kept they start at 0.
    int32_t base = SoundMap.empty() ? 0 : SoundMap.rbegin()->first + 1;
    for (int32_t k = 0; k < 37; ++k) {
        SoundMap[base + k] = kFixedSounds[k].file;
        if (kFixedSounds[k].global) *kFixedSounds[k].global = base + k;
    }
    // An upper bound for ids, not the number of entries: the list may leave gaps.
    SoundCount = base + 37;
    return true;
}

void SoundManager::Start(const std::string& path) {
    LastAudioId = engine::AudioEngine::play2d(path, false, g_nAutoshengyinTime);
}

// An id inside the range may still fall in a gap of the list, hence the lookup after the range
// test. At the instance limit the new sound is dropped, not queued.
void SoundManager::PlaySound(int id) {
    if (!g_boSound || id < 0 || id >= SoundCount) return;
    if (engine::AudioEngine::getPlayingAudioCount() >= MAX_ALLOWED_AUDIO_INSTANCES) return;
    auto it = SoundMap.find(id);
    if (it == SoundMap.end() || it->second.empty()) return;
    Start(SoundPath + ToLowerString(it->second));
}

// Needs no loaded list, as the path is built from the name alone. A missing file is passed over
// silently.
void SoundManager::MyPlaySound(const std::string& name, bool /*flag*/) {
    if (!g_boSound) return;
    std::string lower = ToLowerString(name);
    if (!isSafeSoundName(lower)) return;
    std::string path = engine::FileUtils::getInstance().getWritablePath() + "wav/" + lower;
    if (engine::FileUtils::exists(path)) Start(path);
}

// The name has no effect: whatever is playing through the audio engine stops.
void SoundManager::MyStopSound(const std::string& /*name*/) {
    engine::AudioEngine::stop(LastAudioId);
    engine::AudioEngine::stopAll();
}

void SoundManager::ReleaseSound() { engine::AudioEngine::uncacheAll(); }

void SoundManager::PlayMapMusic(bool /*flag*/) {}

int LayOwnSounds(const std::string& resourceDir) {
    if (resourceDir.empty()) return 0;
    const std::string from = resourceDir + (resourceDir.back() == '/' ? "" : "/") + "wav/";
    auto& fu = engine::FileUtils::getInstance();
    const std::string to = fu.getWritablePath() + "wav/";
    int laid = 0;
    for (const std::string& name : engine::FileUtils::listFiles(from)) {
        // Existing files are skipped before any reading, so a repeated run copies only what is
        // still missing.
        if (!isSafeSoundName(name) || engine::FileUtils::exists(to + name)) continue;
        // The folder is made only when a first file needs it. The test repeats until one file has
        // been written, because `laid` counts successful writes only.
        if (laid == 0 && !engine::FileUtils::createDirectory(to)) {
            engine::log("sound: cannot make %s", to.c_str());
            return 0;
        }
        // Our sounds are a few kilobytes; anything far larger is not one of them.
        auto bytes = fu.readFile(from + name, size_t(4) << 20);
        if (!bytes) continue;
        if (engine::FileUtils::writeDataToFile(bytes->data(), bytes->size(), to + name)) ++laid;
    }
    if (laid) engine::log("sound: laid %d of the application's sounds into %s", laid, to.c_str());
    return laid;
}

// The variant matters for kind 0 alone, where 3 selects sound 107 and others 108. Kinds other than
// 0, 1 and 2 are silent.
void ItemUseSound(int kind, int variant) {
    if (kind == 1 || kind == 2)
        SoundManager::GetInstance()->PlaySound(107);
    else if (kind == 0)
        SoundManager::GetInstance()->PlaySound(variant == 3 ? 107 : 108);
}
