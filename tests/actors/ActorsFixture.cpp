/*
 * Puts the program's global play state into a known condition before each actor test and clears it
 * afterwards. Scene, event lists, option flags and sound table are globals shared by the whole
 * process, so a value left by one test would reach the next. Tests then write libraries, create
 * actors and trigger sounds, and read the sounds back from the recording audio device.
 */
#include "ActorsFixture.h"

#include "actors/ActorFactory.h"
#include "actors/ActorOptions.h"
#include "actors/ClEvent.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/platform/FileUtils.h"
#include "images/AsyncLoader.h"
#include "images/ImageLibs.h"
#include "images/PskFrameDownloader.h"
#include "scene/PlayerAction.h"
#include "scene/SceneGlobals.h"
#include "support/WaitFor.h"
#include "support/HeadlessPlay.h"

void ActorsFixture::SetUp() {
    EngineFixture::SetUp();
    PskFrameDownloader::GetInstance()->Reset();
    engine::FileUtils::createDirectory(dataDir_ + "data");
    LoadKXImagesLib();
    game_ = testsupport::ScenesForPlay();
    game_->GameInitialize();
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    EventMan.ClearEvents();
    EventMan.EffectList.clear();
    g_MySelf = nullptr;
    ActionLock = false;
    g_boSound = true;
    g_AutoPut1 = false;
    g_AutoPut9 = g_boAuto_0 = g_boAuto_1 = g_boAuto_2 = g_boAuto_4 = false;
    g_boShowHPMPItem = true;
    audio_ = engine::AudioEngine::useNullDevice();
    // Sound ids 0..20000 name "s<id>.wav".
    SoundManager* sm = SoundManager::GetInstance();
    sm->SoundMap.clear();
    sm->SoundPath = "";
    sm->SoundCount = 20000;
    // The number in the name lets Sounds() recover the id: entry 54 is "s54.wav", which reads back
    // as 54.
    for (int i = 0; i < 20000; ++i) sm->SoundMap[i] = std::string("s").append(std::to_string(i)) + ".wav";
    engine::FileUtils::createDirectory(dataDir_ + "wav");
    director().setRenderer(&renderer_);
}

void ActorsFixture::TearDown() {
    // The renderer is a member of this fixture, so the director must let go of it before the
    // fixture is destroyed.
    director().setRenderer(nullptr);
    // Tests often pass the address of a local actor, which is already gone by now.
    g_MySelf = nullptr;
    game_->MagicEffList.clear();
    game_->FlyObjectList.clear();
    EventMan.ClearEvents();
    EventMan.EffectList.clear();
    g_AutoPut1 = true;
    ASSERT_TRUE(AsyncLoader::GetInstance()->WaitIdle(testsupport::kRealTimeBoundMs));
    PskFrameDownloader::GetInstance()->Reset();
    EngineFixture::TearDown();
}

void ActorsFixture::Library(const std::string& shortName, int frames, int16_t tag) {
    ASSERT_TRUE(testsupport::WriteTracedLibrary(dataDir_, "data/" + shortName + ".psk", frames, tag));
}

std::vector<int> ActorsFixture::Sounds() {
    std::vector<int> ids;
    for (const auto& c : audio_->calls()) {
        if (c.op != engine::NullAudioDevice::Op::Play) continue;
        size_t slash = c.file.find_last_of('/');
        std::string base = slash == std::string::npos ? c.file : c.file.substr(slash + 1);
        // The shortest numbered name, "s1.wav", has six characters; stoi stops at the dot.
        if (base.size() > 5 && base[0] == 's' && base.find(".wav") != std::string::npos)
            ids.push_back(std::stoi(base.substr(1)));
        else
            ids.push_back(-1);
    }
    // Running sounds are ended and the log emptied, so the next call reports only newer plays.
    for (int id : audio_->playingIds()) audio_->finish(id);
    audio_->clearCalls();
    return ids;
}

// Shares its log with Sounds(): whichever is called first takes the entries.
std::vector<std::string> ActorsFixture::SoundFiles() {
    std::vector<std::string> files;
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    for (const auto& c : audio_->calls())
        if (c.op == engine::NullAudioDevice::Op::Play) files.push_back(c.file.substr(c.file.find_last_of('/') + 1));
    for (int id : audio_->playingIds()) audio_->finish(id);
    audio_->clearCalls();
    return files;
}

// Stores the bare pointer without taking ownership.
void ActorsFixture::SetMyself(TActor* a) { g_MySelf = a; }

std::unique_ptr<TActor> ActorsFixture::MakeRace(int race, int appearance) {
    std::unique_ptr<TActor> a(NewActorOfRace(uint8_t(race)));
    a->Race = uint8_t(race);
    a->Appearance = uint16_t(appearance);
    a->CellX = a->CellY = 10;
    return a;
}
