/*
 * Starts short-lived decorations by storing data; nothing here draws or advances them. An overlay
 * is written into the actor's MyShow fields, a flying effect goes into the scene's MagicEffList,
 * and HP/MP numbers are queued in the actor's HPChangeList. ShowMyShow maps a code to an overlay,
 * a flight, a sound or a mix of them. An actor has one overlay slot, so a new overlay replaces a
 * running one, while flying effects add up.
 */
#include "actors/ShowEffects.h"

#include <string>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

// A small effect flying from the own player's cell to the cell (x, y).
void FlyToCell(int x, int y, TKXBaseImages* library, int firstFrame, int frames, int frameMs, int count) {
    GameScene* scene = SceneManager::GetInstance()->getGameLayer();
    // The flight starts at the own player's cell, so without an own player there is nothing to
    // launch.
    if (!scene || !g_MySelf) return;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    // Both cells are converted to screen coordinates once, when the effect is made.
    scene->ScreenXYfromMCXY(g_MySelf->CellX, g_MySelf->CellY, sx, sy);
    scene->ScreenXYfromMCXY(x, y, tx, ty);
    auto* e = new TMagicEff(111, 0, sx, sy, tx, ty, 2, true, 0);
    e->TargetId = 0;
    e->Images = library;
    e->BurstBase = firstFrame;
    e->BurstFrames = frames;
    e->FrameMs = frameMs;
    e->RepeatCount = count;
    scene->MagicEffList.emplace_back(e);
}

} // namespace

void MyShow(TActor* actor, int start, int count, int interval, TKXBaseImages* library) {
    if (!actor) return;
    actor->MyShowStart = start;
    actor->MyShowCount = count;
    actor->MyShowInterval = interval;
    actor->MyShowImages = library;
    // Starting again at frame 0 with a fresh tick makes a call during a running overlay restart
    // it.
    actor->MyShowFrame = 0;
    actor->MyShowTick = engine::nowMs();
    actor->MyShowOn = 1;
}

void ShowMyShow(TActor* actor, int code, int x, int y) {
    // With g_AutoPut1 set, the sounds are dropped as well as the pictures.
    if (g_AutoPut1 || !actor) return;
    SoundManager* sound = SoundManager::GetInstance();
    auto file = [&](const char* name) {
        if (g_boSound) sound->MyPlaySound(name, false);
    };
    auto id = [&](int n) {
        if (g_boSound) sound->PlaySound(n);
    };
    switch (code) {
    case 1:
        // Each direction has a block of 20 images: direction 3 starts at 746 + 60 = 806.
        MyShow(actor, 746 + 20 * actor->Dir, 9, 50, g_WMagic2Images);
        actor->WarMode = 1;
        break;
    // The image row follows the direction of the given actor, although the flight starts at the
    // own player. Direction 2 gives first image 575.
    case 2: FlyToCell(x, y, g_WMagic5Images, 555 + 10 * actor->Dir, 5, 120, 1); break;
    case 3: FlyToCell(x, y, g_WMagic5Images, 715 + 10 * actor->Dir, 5, 120, 1); break;
    case 4: MyShow(actor, 170, 4, 150, g_WMagic4Images); break;
    case 5: MyShow(actor, 460, 10, 80, g_WMagic4Images); break;
    case 6: MyShow(actor, 420, 16, 120, g_WMagic4Images); break;
    case 7: MyShow(actor, 630, 5, 80, g_WMain2Images); break;
    case 8: MyShow(actor, 640, 9, 80, g_WMain2Images); break;
    case 9: MyShow(actor, 650, 14, 80, g_WMain2Images); break;
    case 10: MyShow(actor, 670, 17, 80, g_WMain2Images); id(108); break;
    case 11: MyShow(actor, 1090, 9, 50, g_WMagic2Images); id(10485); break;
    case 50: MyShow(actor, 1350, 7, 50, g_WasseMagicImages); break;
    // These two codes have a sound and no picture.
    case 9900:
    case 20041:
        file("powerup.mp3");
        break;
    case 20022: MyShow(actor, 790, 10, 140, g_WMagic5Images); file("hero-shield.mp3"); break;
    case 20023: MyShow(actor, 470, 5, 140, g_WMagic6Images); file("hero-shield.mp3"); break;
    case 20038: MyShow(actor, 110, 14, 80, g_WMain2Images); file("powerup.mp3"); break;
    case 20053: MyShow(actor, 30, 24, 140, g_WMain2Images); file("dare-win.mp3"); break;
    case 20054: MyShow(actor, 710, 18, 80, g_WMain2Images); break;
    case 22222: FlyToCell(x, y, g_WUCPrguseImages, 43, 4, 80, 3); break;
    default: break;
    }
}

void ShowAddBlHPMP(TActor* actor, int /*flag*/, int kind, int amount, int style) {
    if (!actor) return;
    if (!g_boShowHPMPItem) {
        // Numbers still queued from before the option was turned off are dropped too.
        actor->HPChangeList.clear();
        return;
    }
    // Zero and negative amounts show nothing, and neither does any change on the own player.
    if (amount < 1 || actor == g_MySelf) return;
    // The list holds at most three records: a fourth amount empties it first and then stands
    // alone.
    if (actor->HPChangeList.size() >= 3) actor->HPChangeList.clear();
    HPChangeRecord r;
    r.Kind = uint8_t(kind);
    r.Digits = std::to_string(amount);
    r.Style = style;
    actor->HPChangeList.push_back(std::move(r));
}
