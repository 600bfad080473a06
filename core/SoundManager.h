#pragma once
// Sound effects through the engine's audio engine. Sounds are files in the
// writable "wav/" folder; most of the client names them by number through
// the list "wav/sound.lst", the rest by file name.
#include <cstdint>
#include <map>
#include <string>

extern bool g_boSound;               // sound on
extern float g_nAutoshengyinTime;    // volume of every sound, 0 to 1
extern const int32_t MAX_ALLOWED_AUDIO_INSTANCES;

// Ids of the fixed sounds, given after the highest id of the list; -1 until the list is read.
extern int32_t s_FireFlower_1, s_FireFlower_2, s_FireFlower_3, s_HeroLogIn, s_HeroLogOut, s_Openbox,
    s_SelectBoxFlash, s_Flashbox, s_hero_shield, s_powerup, s_hit_ZRJF_M, s_hit_ZRJF_w, s_cboZs1_start_m,
    s_cboZs1_start_w, s_cboZs2_start, s_cboZs3_start_m, s_cboZs3_start_w, s_cboZs4_start, s_cboFs1_start,
    s_cboFs1_target, s_cboFs2_start, s_cboFs2_target, s_cboFs3_start, s_cboFs3_target, s_cboFs4_start,
    s_cboFs4_target, s_cboDs1_start, s_cboDs1_target, s_cboDs2_start, s_cboDs2_target, s_cboDs3_start,
    s_cboDs3_target, s_cboDs4_start, s_cboDs4_target;

class SoundManager {
public:
    static SoundManager* GetInstance();

    std::map<int32_t, std::string> SoundMap;
    int32_t SoundCount = 0;
    int32_t LastAudioId = -1;
    std::string SoundPath;

    // Builds the list from writable "wav/sound.lst" (the argument is not used); always true.
    bool LoadSoundList(const std::string& name);
    void PlaySound(int id);
    void MyPlaySound(const std::string& name, bool flag = false);
    // Stops the last started sound, then every sound.
    void MyStopSound(const std::string& name = "");
    void ReleaseSound();
    void PlayMapMusic(bool flag);

private:
    SoundManager();
    void Start(const std::string& path);
};

// Lays the application's own sounds (the files of `resourceDir` + "wav/")
// into the writable "wav/" folder where a file of that name is missing; a
// file already there, a server's or the player's, is kept. Returns the
// number of files laid.
int LayOwnSounds(const std::string& resourceDir);

// Plays the sound of a used item by its kind and variant.
void ItemUseSound(int kind, int variant);

// A to Z turned into a to z, every other byte unchanged.
std::string ToLowerString(const std::string& text);
