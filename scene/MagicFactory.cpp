// The magic and projectile factories of the play layer. Magic effects that
// differ only in their numbers come from the tables below, one row each;
// the effects that draw or run in their own way get their classes.
#include <algorithm>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"
#include "scene/SpellEffects.h"

namespace {

// Where an effect's pictures come from.
enum class Lib : uint8_t {
    Keep,          // as constructed (the magic library unless the type says otherwise)
    Table,         // the effect table's library, when it gave one
    Magic5IfTable, // g_WMagic5Images when the table gave a library
    DragonIfTable,
    Mon230IfTable,
    Wis,           // AltImages = the combo library
    WisIfSecond,   // AltImages = the combo library when the table gave a second library
    Wasse,
    Magic10,
    Mon200,
    Mon210,
    Mon250,
    Mon320,
};

// One magic effect that only differs in its numbers. -1 keeps the constructed value.
struct MagicRow {
    int effect;
    int type;       // the TMagicType it is constructed with
    bool target;    // homes on and bursts on the target
    int firstFrame; // -1: the effect table's frame
    int burstBase, burstFrames, frameMs, frameCount;
    Lib lib;
    bool effectNumber; // keeps its effect number (it draws differently)
};

constexpr int K = -1;

// Types 0, 1 and 3 (their type is kept).
const MagicRow kFlying[] = {
    {39, K, true, K, K, K, K, 4, Lib::Table, false},
    {100, K, true, 100, K, K, 120, 3, Lib::Magic5IfTable, false},
    {101, K, true, 280, K, K, 120, 3, Lib::Magic5IfTable, false},
    {104, K, true, 2600, 2770, 25, 50, 5, Lib::Wis, true},
    {105, K, true, 2410, 2580, 8, 100, 3, Lib::Wis, true},
    {106, K, true, 4220, 4240, 7, 100, 4, Lib::Wis, true},
    {109, K, true, 2080, 2251, 4, 100, 3, Lib::Wis, true},
    {111, K, true, 2810, 2980, 10, 100, 5, Lib::Wis, true},
    {141, K, false, 1400, K, K, K, 7, Lib::Wasse, false},
};

// Type 2.
const MagicRow kBursts[] = {
    {18, 2, true, K, 1570, K, 80, K, Lib::Keep, false},
    {21, 2, false, K, 1660, 20, 80, K, Lib::Keep, false},
    {26, 2, true, K, 3990, 10, 80, K, Lib::Keep, false},
    {27, 2, false, K, 1800, 10, 80, K, Lib::Keep, false},
    {30, 2, true, K, 3930, 16, 80, K, Lib::Keep, false},
    {31, 2, false, K, 3850, 20, 80, K, Lib::Keep, false},
    {202, 2, false, K, 3850, 20, 80, K, Lib::Keep, false},
    {205, 2, false, K, 3850, 20, 80, K, Lib::Keep, false},
    {34, 2, false, K, 140, 10, 80, K, Lib::Table, false},
    {40, 2, false, K, 620, 20, 80, K, Lib::Table, false},
    {45, 2, false, K, 920, 20, 80, K, Lib::Table, false},
    {47, 2, false, K, 1010, 20, 80, K, Lib::Table, false},
    {48, 2, false, K, 1060, 20, 50, K, Lib::Table, false},
    {49, 2, false, K, 1110, 10, 80, K, Lib::Table, false},
    {51, 2, false, K, 640, 30, 70, K, Lib::Table, false},
    {77, 2, false, K, 30, 21, 80, K, Lib::Magic10, false},
    {78, 2, true, K, 80, 17, 80, K, Lib::Magic10, true},
    {102, 2, false, 3730, 3730, 10, 200, K, Lib::Mon230IfTable, false},
    {107, 2, false, K, 3150, 8, 50, K, Lib::WisIfSecond, false},
    {200, 2, false, K, 3670, 10, 80, K, Lib::Mon250, false},
    {201, 2, false, K, 3750, 12, 80, K, Lib::Mon250, false},
    {203, 2, false, K, 3370, 20, 80, K, Lib::Mon320, false},
    {204, 2, false, K, 3350, 20, 80, K, Lib::Mon320, false},
};

// Type 7 bursts built as type 2.
const MagicRow kGroundBursts[] = {
    {61, 2, false, K, 495, 19, 80, K, Lib::Table, false},
    {62, 2, false, K, 390, 25, 80, K, Lib::Table, false},
    {64, 2, false, K, 230, 27, 80, K, Lib::Table, false},
    {65, 2, false, K, 561, 37, 80, K, Lib::Table, false},
};

// Types 4, 14 and 15 (their single rows).
const MagicRow kCasterGlow{35, 2, false, K, 165, 10, 60, K, Lib::Table, false};
const MagicRow kType14{0, 14, true, K, 140, 10, 120, K, Lib::Table, false};
const MagicRow kType15[] = {
    {32, 15, true, K, 3580, K, 20, K, Lib::Mon200, false},
    {37, 15, true, K, 3520, K, 20, K, Lib::Mon210, false},
};

template <size_t N>
const MagicRow* Find(const MagicRow (&rows)[N], int effect) {
    for (const MagicRow& r : rows)
        if (r.effect == effect) return &r;
    return nullptr;
}

TKXBaseImages* RowLibrary(Lib lib, TKXBaseImages* table) {
    switch (lib) {
    case Lib::Table: return table;
    case Lib::Magic5IfTable: return table ? g_WMagic5Images : nullptr;
    case Lib::DragonIfTable: return table ? g_WDragonImages : nullptr;
    case Lib::Mon230IfTable: return table ? GetMonImg(230) : nullptr;
    case Lib::Wasse: return g_WasseMagicImages;
    case Lib::Magic10: return g_WMagic10Images;
    case Lib::Mon200: return GetMonImg(200);
    case Lib::Mon210: return GetMonImg(210);
    case Lib::Mon250: return GetMonImg(250);
    case Lib::Mon320: return GetMonImg(320);
    default: return nullptr;
    }
}

// The table library and the frame of an effect number.
struct EffectBase {
    TKXBaseImages* images = nullptr;
    TKXBaseImages* second = nullptr;
    int frame = 0;
};

// Sets up an effect built from a row: its frames, timing, target and library.
void ApplyRow(TMagicEff& e, const MagicRow& row, const EffectBase& base, int targetId) {
    if (row.burstBase >= 0) e.BurstBase = row.burstBase;
    if (row.burstFrames >= 0) e.BurstFrames = row.burstFrames;
    if (row.frameMs >= 0) e.FrameMs = row.frameMs;
    if (row.frameCount >= 0) e.FrameCount = row.frameCount;
    e.TargetId = row.target ? targetId : 0;
    if (row.effectNumber) e.EffectNumber = row.effect;
    if (row.lib == Lib::Wis) {
        e.AltImages = g_WisEffectImg;
    } else if (row.lib == Lib::WisIfSecond) {
        if (base.second) e.AltImages = g_WisEffectImg;
    } else if (row.lib != Lib::Keep) {
        if (TKXBaseImages* lib = RowLibrary(row.lib, base.images)) e.Images = lib;
    }
}

} // namespace

void GameScene::NewMagic(TActor* caster, int magicId, int effectNumber, int x, int y, int targetX, int targetY,
                         int targetId, TMagicType type, bool looping, int extra, bool& flying) {
    if (g_AutoPut1 && caster != g_MySelf) return;
    flying = false;
    if (magicId != 111)
        for (const auto& e : MagicEffList)
            if (e && e->Alive && e->MagicId == magicId) return; // a dead effect blocks nothing
    EffectBase base;
    base.frame = -effectNumber;
    if (effectNumber >= 1) GetEffectBase(effectNumber - 1, 0, &base.images, &base.second, base.frame);
    const int target = FindActor(targetId) ? targetId : 0;
    if (type < 0 || type > 20) {
        engine::log("magic %d: effect type %d has no effect", magicId, type);
        return;
    }
    int ox = 0, oy = 0, ax = 0, ay = 0;
    ScreenXYfromMCXY(x, y, ox, oy);
    ScreenXYfromMCXY(targetX, targetY, ax, ay);
    TActor* targetActor = target ? FindActor(target) : nullptr;

    std::unique_ptr<TMagicEff> e;
    // A plain effect from a row (its own first frame, else the table's).
    auto fromRow = [&](const MagicRow& row, TMagicType as) {
        e = std::make_unique<TMagicEff>(magicId, row.firstFrame >= 0 ? row.firstFrame : base.frame, ox, oy, ax, ay,
                                        as, looping, extra);
        ApplyRow(*e, row, base, target);
    };
    auto plain = [&](TMagicType as, bool withTarget) {
        e = std::make_unique<TMagicEff>(magicId, base.frame, ox, oy, ax, ay, as, looping, extra);
        e->TargetId = withTarget ? target : 0;
    };

    switch (type) {
    case 0: case 1: case 3:
        flying = true;
        if (const MagicRow* row = Find(kFlying, effectNumber)) {
            fromRow(*row, type);
        } else if (effectNumber == 42) {
            e = std::make_unique<TfenshenThunder>(10, ox, oy, ax, ay, caster);
            if (base.images) e->Images = base.images;
        } else if (effectNumber == 60) {
            e = std::make_unique<TPHHitEffect>(0, ox, oy, ax, ay, caster);
        } else if (effectNumber == 63) {
            e = std::make_unique<TFireFixedEffect>(magicId, base.frame, ox, oy, ax, ay, type, looping, extra);
            e->BurstFrames = 36;
            if (base.images) e->Images = base.images;
        } else if (effectNumber == 102) {
            e = std::make_unique<TFireDragonEffect>(magicId, 130, ox, oy, ax, ay, type, looping, extra);
            e->TargetId = target;
            e->BurstBase = 200;
            e->BurstFrames = 20;
            e->FrameMs = 120;
            if (base.images) e->Images = g_WDragonImages;
        } else {
            plain(type, true);
        }
        break;
    case 2:
        if (effectNumber == 19) break;
        if (const MagicRow* row = Find(kBursts, effectNumber)) {
            fromRow(*row, 2);
            if (effectNumber == 51) SoundManager::GetInstance()->MyPlaySound("M58-3.mp3", false);
            if (effectNumber == 200 && caster) e->BurstBase += 10 * caster->Dir;
            if (effectNumber == 78) {
                static const int kCorner[4][2] = {{-96, -64}, {96, -64}, {96, 64}, {-96, 64}};
                for (int i = 0; i < 4; ++i) {
                    e->EchoX[i] = ax + kCorner[i][0];
                    e->EchoY[i] = ay + kCorner[i][1];
                }
            }
        } else {
            plain(2, true);
            e->FrameMs = 80;
        }
        break;
    case 4:
        if (effectNumber == 35) {
            fromRow(kCasterGlow, 2);
            e->TargetId = caster ? caster->ObjectId : 0;
        }
        break;
    case 5: e = std::make_unique<TFireGunEffect>(930, ox, oy, ax, ay); break;
    case 6:
        if (effectNumber == 8 || effectNumber == 135)
            e = std::make_unique<TLightingThunder>(effectNumber == 8 ? 970 : 1430, ox, oy, ax, ay, targetActor);
        break;
    case 7:
        if (effectNumber == 9 || (effectNumber >= 70 && effectNumber <= 74) || effectNumber == 80) {
            e = std::make_unique<TThuderEffect>(10, ax, ay, nullptr);
            e->BurstFrames = 6;
            e->Images = g_WMagic2Images;
        } else if (const MagicRow* row = Find(kGroundBursts, effectNumber)) {
            fromRow(*row, 2);
            if (effectNumber == 65) e->QuakeAt = 0;
        }
        break;
    case 8:
        flying = true;
        if (effectNumber == 10 || effectNumber == 17) {
            e = std::make_unique<TExploBujaukEffect>(1160, ox, oy, ax, ay, targetActor);
            e->BurstBase = effectNumber == 10 ? 1360 : 1540;
            if (effectNumber == 10) e->FrameMs = 80;
        } else if (effectNumber == 100) {
            e = std::make_unique<TExploBujaukEffect>(140, ox, oy, ax, ay, targetActor);
            e->BurstBase = 300;
            e->BurstFrames = 4;
            e->FrameMs = 80;
            if (base.images) e->Images = base.images;
        } else if (effectNumber == 108) {
            e = std::make_unique<TExploHuXiaoJueZhouEffect>(3740, ox, oy, ax, ay, targetActor);
            e->BurstBase = 3901;
            e->BurstFrames = 5;
            e->AltImages = g_WisEffectImg;
        } else if (effectNumber == 110) {
            e = std::make_unique<TExploSanYanZhouEffect>(3240, ox, oy, ax, ay, targetActor);
            e->BurstBase = 3560;
            e->BurstFrames = 6;
            e->AltImages = g_WisEffectImg;
        }
        break;
    case 9: {
        flying = true;
        e = std::make_unique<TBujaukGroundEffect>(1160, effectNumber, ox, oy, ax, ay);
        const int frames = effectNumber == 11 || effectNumber == 12 ? 16 : effectNumber == 17 ? 10
                           : effectNumber == 46                      ? 24
                                                                     : -2;
        if (frames != -2) e->BurstFrames = frames;
        break;
    }
    case 12:
        e = std::make_unique<TFoxAnnoyEffect>(3390, ax, ay, nullptr);
        e->BurstFrames = 20;
        break;
    case 13:
        e = std::make_unique<TFoxThunderEffect>(3350, ax, ay, nullptr);
        e->BurstFrames = 20;
        break;
    case 14: fromRow(kType14, 14); break;
    case 15:
        if (const MagicRow* row = Find(kType15, effectNumber))
            fromRow(*row, 15);
        else
            plain(15, false);
        break;
    case 16:
        if (effectNumber == 34 || effectNumber == 101) {
            e = std::make_unique<TThuderEffect>(effectNumber == 34 ? 140 : 100, ax, ay, nullptr);
            e->BurstFrames = effectNumber == 34 ? 10 : 15;
            e->Images = effectNumber == 34 ? g_WMagic2Images : g_WMagic6Images;
        }
        break;
    case 17:
        flying = true;
        e = std::make_unique<TFlyingBug>(magicId, base.frame, ox, oy, ax, ay, type, looping, extra);
        e->TargetId = target;
        break;
    case 19:
        e = std::make_unique<TRedThunderEffect>(230, ax, ay, nullptr);
        e->BurstFrames = 6;
        break;
    case 20:
        if (effectNumber == 91 || effectNumber == 92)
            e = std::make_unique<TLavaEffect>(effectNumber == 91 ? 470 : 350, ax, ay, nullptr,
                                              effectNumber == 91 ? 10 : 34);
        break;
    default: break; // 10, 11 and 18 make nothing
    }
    if (!e) return;
    e->MapX = targetX; // culled on the aim cell until its first step
    e->MapY = targetY;
    e->CasterId = caster ? caster->ObjectId : 0;
    MagicEffList.push_back(std::move(e));
}

TMagicEff* GameScene::NewFlyObject(TActor* caster, int x, int y, int tx, int ty, int targetId, TMagicType type) {
    int ox = 0, oy = 0, ax = 0, ay = 0;
    ScreenXYfromMCXY(x, y, ox, oy);
    ScreenXYfromMCXY(tx, ty, ax, ay);
    std::unique_ptr<TMagicEff> e;
    if (type == 17)
        e = std::make_unique<TFlyingBug>(1, 1, ox, oy, ax, ay, type, true, 0);
    else
        e = std::make_unique<TFlyingProjectile>(ProjectileStyleOf(type), ox, oy, ax, ay, type);
    e->MapX = tx;
    e->MapY = ty;
    e->CasterId = caster ? caster->ObjectId : 0;
    e->TargetId = FindActor(targetId) ? targetId : 0;
    TMagicEff* shot = e.get();
    FlyObjectList.push_back(std::move(e));
    return shot;
}
