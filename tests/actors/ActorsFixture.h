#pragma once
// A play layer, fresh image-library objects, a recording audio device with
// a numbered sound list, and no own actor, for every actor test.
#include <memory>
#include <string>
#include <vector>

#include "actors/Actor.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/NullRenderer.h"
#include "scene/GameScene.h"
#include "support/ActorLibraries.h"
#include "support/EngineFixture.h"

// A queued action with the fields most tests set.
inline TChrMsg Msg(int code, int x = 0, int y = 0, int dir = 0, int state = 0, uint64_t feature = 0) {
    TChrMsg m;
    m.MsgCode = code;
    m.X = x;
    m.Y = y;
    m.Dir = dir;
    m.State = state;
    m.Feature = feature;
    return m;
}

class ActorsFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A traced library under "data/<short>.psk", written before the library opens.
    void Library(const std::string& shortName, int frames, int16_t tag);
    // Numbers of the sounds played since the last call (list ids; named files as -1).
    std::vector<int> Sounds();
    std::vector<std::string> SoundFiles();
    // An actor of the race's class standing on (10, 10).
    std::unique_ptr<TActor> MakeRace(int race, int appearance = 0);
    // Makes `a` the own actor for this test.
    void SetMyself(TActor* a);

    GameScene* game_ = nullptr;
    engine::NullAudioDevice* audio_ = nullptr;
    engine::NullRenderer renderer_;
};
