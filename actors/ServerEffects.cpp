/*
 * Turns a numeric code and a map cell into a one-shot effect by looking the code up in a constant
 * table. Three small constexpr makers fill the rows, so that each row states just the values its
 * kind needs. DrawEffectHum then either appends a drawn effect to the scene's MagicEffList or asks
 * the scene for one or two magics, and finally plays the row's sound. No state is kept here
 * between calls.
 */
#include "actors/ServerEffects.h"

#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

enum class Kind { Draw, Magic };

// One code: a frame run on the cell, or up to two cell magics; and a sound (-1 none).
struct ServerEffect {
    int code;
    Kind kind;
    TKXBaseImages** library; // draw effects (a library global, read when the effect is made)
    int monLib;              // draw effects from monster library entry monLib (-1: `library`)
    // Magic rows leave these three at 0 and never read them.
    int first, frames, frameMs;
    bool additive;
    // A magic2 of 0 means that there is no second magic.
    int magic, magic2, type;
    int sound;
};

// The row stores the address of the library global, so the table can be constant even though the
// library pointer itself is set at run time.
constexpr ServerEffect Draw(int code, TKXBaseImages** lib, int first, int frames, int ms, bool additive,
                            int sound = -1) {
    return {code, Kind::Draw, lib, -1, first, frames, ms, additive, 0, 0, 0, sound};
}
// The null library is never dereferenced, because a monLib of 0 or more is chosen first.
constexpr ServerEffect MonDraw(int code, int monLib, int first, int frames, int ms) {
    return {code, Kind::Draw, nullptr, monLib, first, frames, ms, false, 0, 0, 0, -1};
}
// The argument order differs from the field order: Magic(5, 71, 7, 8302, 72) starts magics 71 and
// 72, both of type 7, with sound 8302.
constexpr ServerEffect Magic(int code, int magic, int type, int sound, int magic2 = 0) {
    return {code, Kind::Magic, nullptr, -1, 0, 0, 0, false, magic, magic2, type, sound};
}

// Several looks are listed under two codes, such as 1 and 201. Codes must stay unique, since a
// later row with the same code would hide the earlier one.
const ServerEffect kEffects[] = {
    MonDraw(1, 13, 410, 6, 120),
    MonDraw(201, 13, 410, 6, 120),
    Draw(2, &g_WMagic2Images, 670, 10, 150, false),
    Draw(3, &g_WMagic2Images, 690, 10, 150, false, 48),
    Magic(4, 70, 7, 8301),
    Magic(202, 70, 7, 8301),
    Magic(5, 71, 7, 8302, 72),
    Magic(203, 71, 7, 8302, 72),
    Magic(6, 73, 7, 8207),
    Magic(204, 73, 7, 8207),
    Magic(7, 74, 7, 8226),
    Magic(205, 74, 7, 8226),
    Magic(10, 80, 19, 8301),
    Magic(206, 80, 19, 8301),
    Magic(11, 91, 20, 8302),
    Magic(210, 91, 20, 8302),
    Magic(12, 92, 20, -1),
    Magic(211, 92, 20, -1),
    Magic(20, 78, 2, -1),
    Magic(207, 78, 2, -1),
    Draw(208, &g_WMain2Images, 70, 8, 120, true),
    Draw(209, &g_WMain2Images, 80, 6, 120, true),
    Draw(212, &g_WMain2Images, 640, 10, 120, true),
    Draw(213, &g_WMain2Images, 650, 15, 110, true),
    Draw(214, &g_WMain2Images, 670, 18, 110, true),
    Draw(215, &g_WMain2Images, 550, 12, 120, true),
    Draw(225, &g_WEffectImages, 830, 41, 80, true),
    Draw(226, &g_WNpcImgImages, 4490, 10, 120, true),
    Draw(227, &g_WNpcImgImages, 4500, 10, 120, true),
    Draw(228, &g_WNpcImgImages, 4510, 10, 120, true),
    Draw(229, &g_WNpcImgImages, 4520, 10, 120, true),
    Draw(230, &g_WNpcImgImages, 4530, 10, 120, true),
};

} // namespace

void DrawEffectHum(int code, int x, int y) {
    const ServerEffect* e = nullptr;
    for (const auto& row : kEffects)
        if (row.code == code) e = &row;
    GameScene* scene = SceneManager::GetInstance()->getGameLayer();
    // Returning here also skips the sound.
    if (!e || !scene) return;
    if (e->kind == Kind::Draw) {
        TKXBaseImages* lib = e->monLib >= 0 ? g_WMonImagesArr[e->monLib] : *e->library;
        auto* effect = new TNormalDrawEffect(x, y, lib, e->first, e->frames, e->frameMs, e->additive);
        // The own player is entered as the caster whoever caused the effect, or 0 while there is
        // no own player.
        effect->CasterId = g_MySelf ? g_MySelf->ObjectId : 0;
        scene->MagicEffList.emplace_back(effect);
    } else {
        bool flying = false;
        // Start and target are the same cell and no caster is passed; the value left in flying is
        // not used afterwards.
        scene->NewMagic(nullptr, e->magic, e->magic, x, y, x, y, 0, e->type, false, 30, flying);
        if (e->magic2) scene->NewMagic(nullptr, e->magic2, e->magic2, x, y, x, y, 0, e->type, false, 30, flying);
    }
    if (e->sound >= 0 && g_boSound) SoundManager::GetInstance()->PlaySound(e->sound);
}
