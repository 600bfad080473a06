// Every race's actor takes any message the server may send — unknown codes,
// directions and frames out of range, dead and revived — and keeps stepping
// and drawing without reading outside its tables.
#include <gtest/gtest.h>

#include <random>

#include "ActorsFixture.h"
#include "actors/ActorOptions.h"
#include "engine/core/Scene.h"

namespace {

class Robustness : public ActorsFixture {};

// The body asserts nothing, so a crash or a report from a memory checker is what fails it. It
// drives 256 races x 60 messages x 4 steps = 61440 steps.
TEST_F(Robustness, AnyMessageToAnyRace) {
    // The fixed seed makes a failure repeatable with the same build. Adding or removing a single
    // rng() call shifts every value drawn after it.
    std::mt19937 rng(20240);
    const int kCodes[] = {4,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19, 20,  21,    22,    23,    24,
                          25, 26, 27, 31, 32, 33, 34, 57, 60, 70, 71, 72, 73, 85, 91,  94,    95,    96,    97,
                          638, 639, 800, 801, 806, 807, 812, 813, 3010, 3011, 3014, 3017, 20018, 20064, 20096,
                          20110, 65069};
    auto layer = engine::Layer::create();
    scene()->addChild(layer.get());
    g_AutoPut1 = false;
    g_boAuto_2 = true;
    for (int race = 0; race < 256; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        auto a = MakeRace(race, int(rng() % 1200));
        a->ObjectId = 1 + race;
        a->IconEffects.On = 1;
        a->IconEffects.Entries[0] = {5, 0, 0, 0, 1};
        for (int i = 0; i < 60; ++i) {
            uint32_t pick = rng();
            // One pick in five is any 16-bit code; the rest come from the list, since purely
            // random codes would seldom hit a handled action.
            int code = pick % 5 == 0 ? int(rng() % 65536) : kCodes[rng() % std::size(kCodes)];
            TChrMsg m = Msg(code, int(rng() % 40), int(rng() % 40), int(rng() % 256), int(rng()),
                            uint64_t(rng()) << 32 | rng());
            if (code == 17 || code == 3017) m.Spell = TSpellInfo{0, int(rng() % 200), 0, int(rng() % 30),
                                                                 int(rng() % 200), 0, 0, 0, 0};
            a->SendMsg(std::move(m));
            // Set directly on the actor, so a direction above 7 can turn up in the middle of an
            // action that began with another one.
            if (rng() % 4 == 0) a->Dir = uint8_t(rng());
            // Four steps of 30 ms give each message 120 ms, so the next one often arrives while a
            // longer action is still playing.
            for (int step = 0; step < 4; ++step) {
                clock_.advance(30);
                a->MoveEnded = 0;
                a->ProcMsg();
                if (!a->Move(0)) a->Run();
                a->ProcHurryMsg();
                a->LoadSurface();
                a->DrawChr(layer.get(), 100, 100, step % 2 == 0, true);
                a->DrawChrEff(layer.get(), 100, 100, false, step % 2 ? 1000 : 0, false);
                a->DrawEff(layer.get(), 100, 100);
                a->DrawMyShow(layer.get(), 100, 100);
                a->DrawAddBlood(layer.get(), 100, 100);
                a->DrawChrshop(layer.get(), 100, 100);
                (void)a->GetDefaultFrame(step % 2 == 0);
                (void)a->Light();
            }
        }
        // The layer and both lists outlive the actor, so they are emptied before the next race.
        layer->removeAllChildren();
        game_->MagicEffList.clear();
        game_->FlyObjectList.clear();
    }
}

} // namespace
