#include "scene/MagicEffects.h"

#include <algorithm>
#include <cstdlib>

#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/CellGeometry.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

void MagicEffectList::push_back(Ptr effect) {
    if (!effect) return;
    if (cap_.full(list_.size())) list_.erase(list_.begin());
    list_.push_back(std::move(effect));
}

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

TActor* Lookup(int id) {
    if (id == 0) return nullptr;
    GameScene* scene = Scene();
    return scene ? scene->FindActor(id) : nullptr;
}

// The frame window of a magic type: in place, frames in flight, frames of the burst.
void FrameWindow(TMagicEff& e, TMagicType type) {
    switch (type) {
    case 0: e.InPlace = 1; e.FrameCount = -1; e.BurstFrames = 20; break;
    case 1: case 8: case 9: e.FrameCount = 6; e.BurstFrames = 10; break;
    case 2: case 6: case 7: case 19: case 20: e.InPlace = 1; e.FrameCount = -1; e.BurstFrames = 10; break;
    case 3: case 30: e.FrameCount = 3; e.BurstFrames = 3; break;
    case 11: case 18: case 28: e.FrameCount = 1; e.BurstFrames = 1; break;
    case 12: case 13: case 15: e.InPlace = 1; e.FrameCount = 20; e.BurstFrames = 20; break;
    case 14: e.FrameCount = 6; e.BurstFrames = 1; break;
    case 16: e.InPlace = 1; e.FrameCount = -1; e.BurstFrames = 0; break;
    case 17: e.FrameCount = 6; e.BurstFrames = 2; break;
    case 21: e.FrameCount = 3; e.BurstFrames = 10; break;
    case 22: e.FrameCount = -1; e.BurstFrames = 10; break;
    case 23: e.FrameCount = -1; e.BurstFrames = 20; break;
    case 24: e.FrameCount = 10; e.BurstFrames = 12; break;
    case 25: e.FrameCount = 3; e.BurstFrames = -1; break;
    case 26: e.FrameCount = 6; e.BurstFrames = -1; break;
    case 27: e.FrameCount = 8; e.BurstFrames = -1; break;
    case 29: e.FrameCount = 10; e.BurstFrames = -1; break;
    default: e.FrameCount = 0; e.BurstFrames = 0; break; // 4, 5, 10 and above 30
    }
    if (e.InPlace) e.Looping = 0;
}

int Heading16(int sx, int sy, int tx, int ty) { return GetFlyDirection16(sx, sy, tx, ty) & 15; }

} // namespace

TMagicEff::TMagicEff(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
                     bool looping, int)
    : MagicId(magicId), FlightBase(flightBase), AimX(aimX), AimY(aimY), Looping(looping ? 1 : 0),
      OriginX(originX), OriginY(originY), Type(type) {
    Images = g_WMagicImages;
    FrameWindow(*this, type);
    bool burstBaseSet = false;
    switch (type) {
    case 12: case 13: Images = GetMonImg(320); break;
    case 15: Images = GetMonImagesByIndex(20); break;
    case 16:
        Images = g_WMagic2Images;
        if (!Images) return; // without its library the effect never comes alive
        break;
    case 2: case 6: case 7: case 19: case 20:
        switch (magicId) {
        case 70: case 80: BurstFrames = 5; break;
        case 71: case 73: BurstFrames = 20; break;
        case 72: BurstFrames = 10; break;
        case 74: BurstFrames = 35; break;
        case 90: BurstFrames = 30; break;
        default: break;
        }
        burstBaseSet = (magicId >= 70 && magicId <= 74) || magicId == 80;
        break;
    case 1: case 8: case 9:
        if (magicId < 84) { // the dragon's breath
            Looping = 1;
            FrameCount = 10;
            BurstFrames = 10;
            BurstBase = 190;
            burstBaseSet = true;
            if (magicId == 81) { originX -= 84; originY += 10; }
            if (magicId == 83) { originX -= 60; originY -= 70; }
            SoundManager::GetInstance()->PlaySound(8208);
        }
        break;
    default: break;
    }
    OriginX = originX;
    OriginY = originY;
    PosX = originX;
    PosY = originY;
    ExactX = originX;
    ExactY = originY;
    OwnPixel(BornViewX, BornViewY);
    if (!burstBaseSet) BurstBase = FlightBase + 170;
    int dx = aimX - originX, dy = aimY - originY;
    int div = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    if (div == 0) div = 1;
    VelX = RoundHalfAway(500.0 * dx / div);
    VelY = RoundHalfAway(500.0 * dy / div);
    FrameMs = 50;
    MoveTick = BornTick = FrameTick = engine::nowMs();
    Heading = PrevHeading = uint8_t(Heading16(originX, originY, aimX, aimY));
    Alive = 1;
}

TActor* TMagicEff::CasterActor() const { return Lookup(CasterId); }
TActor* TMagicEff::TargetActor() const { return Lookup(TargetId); }

bool TMagicEff::FrameDue() {
    int64_t now = engine::nowMs();
    if (now - FrameTick <= FrameMs) return false;
    FrameTick = now;
    return true;
}

void TMagicEff::OwnPixel(int& x, int& y) {
    x = g_MySelf ? g_MySelf->DrawCellX * 48 + g_MySelf->ShiftX : 0;
    y = g_MySelf ? g_MySelf->DrawCellY * 32 + g_MySelf->ShiftY : 0;
}

void TMagicEff::ViewMoved(int& dx, int& dy) const {
    OwnPixel(dx, dy);
    dx -= BornViewX;
    dy -= BornViewY;
}

void TMagicEff::CellOfPoint(int px, int py, int& cx, int& cy) {
    GameScene* scene = Scene();
    if (!scene || !g_MySelf) {
        cx = cy = 0;
        return;
    }
    int ox = 0, oy = 0;
    scene->ScreenXYfromMCXY(g_MySelf->DrawCellX, g_MySelf->DrawCellY, ox, oy);
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    cx = g_MySelf->DrawCellX + floorDiv(px - ox, 48);
    cy = g_MySelf->DrawCellY + floorDiv(py - oy, 32);
}

void TMagicEff::StartBurst() {
    CellOfPoint(PosX, PosY, MapX, MapY);
    FrameCount = BurstFrames;
    FirstFrame = Frame = 0;
    Looping = 0;
    InPlace = 1;
    if (TActor* caster = CasterActor(); caster && g_boSound && caster->SpellTargetSound >= 0)
        SoundManager::GetInstance()->PlaySound(caster->SpellTargetSound);
}

bool TMagicEff::Shift() {
    int64_t now = engine::nowMs();
    bool going = true;
    if (Looping) {
        if (FrameDue() && FrameCount > 0 && ++Frame > FirstFrame + FrameCount - 1) Frame = FirstFrame;
    } else if (FrameCount >= 1 && FrameDue()) {
        const int old = Frame++;
        if (QuakeAt >= 0 && old >= FirstFrame + FrameCount - 30) {
            QuakeAt = -1;
            G_Earthquake = true;
            OffEartTime = 2;
            AllEartTime = now;
        }
        if (Frame >= FirstFrame + FrameCount) {
            Frame = FirstFrame + FrameCount - 1;
            going = false;
        }
    }
    GameScene* scene = Scene();
    TActor* target = TargetActor();
    if (!InPlace) {
        const int64_t elapsed = now - MoveTick;
        // A homing flight whose target has left (or whose map was left)
        // flies on to the target's last place and bursts there.
        if ((target || TargetId != 0) && scene) {
            MoveTick = now;
            if (target) {
                int mx = 0, my = 0;
                ViewMoved(mx, my);
                scene->ScreenXYfromMCXY(target->DrawCellX, target->DrawCellY, AimX, AimY);
                AimX += mx;
                AimY += my;
            }
            int dx = AimX - PosX, dy = AimY - PosY;
            int div = std::max(std::abs(dx), std::abs(dy));
            if (div == 0) div = 1;
            const int wantX = RoundHalfAway(500.0 * dx / div), wantY = RoundHalfAway(500.0 * dy / div);
            auto steer = [](int32_t& v, int want) {
                if (v < want) v += std::max(1, (want - v) / 10);
                else if (v > want) v -= std::max(1, (v - want) / 10);
            };
            steer(VelX, wantX);
            steer(VelY, wantY);
            ExactX += VelX / 700.0 * double(elapsed);
            ExactY += VelY / 700.0 * double(elapsed);
            PosX = RoundHalfAway(ExactX);
            PosY = RoundHalfAway(ExactY);
            const int h = Heading16(PosX, PosY, AimX, AimY);
            const int distX = std::abs(AimX - PosX), distY = std::abs(AimY - PosY);
            const bool arrived = distX <= 15 && distY <= 15;
            const bool approaching = distX < BestDX || distY < BestDY;
            int turn = std::abs(h - PrevHeading);
            if (turn > 8) turn = 16 - turn;
            Heading = uint8_t(h);
            if (!arrived && approaching && turn < 2) {
                BestDX = distX;
                BestDY = distY;
                PrevHeading = uint8_t(h);
                CellOfPoint(PosX, PosY, MapX, MapY);
            } else {
                PrevHeading = uint8_t(h);
                StartBurst();
            }
        } else {
            PosX = OriginX + RoundHalfAway(VelX / 900.0 * double(elapsed));
            PosY = OriginY + RoundHalfAway(VelY / 900.0 * double(elapsed));
            CellOfPoint(PosX, PosY, MapX, MapY);
        }
    }
    if (InPlace) {
        if (FrameCount == -1) FrameCount = BurstFrames;
        if (target && scene) {
            MapX = target->DrawCellX;
            MapY = target->DrawCellY;
            scene->ScreenXYfromMCXY(MapX, MapY, PosX, PosY);
            PosX += target->ShiftX;
            PosY += target->ShiftY;
        } else {
            int mx = 0, my = 0;
            ViewMoved(mx, my);
            PosX = AimX - mx;
            PosY = AimY - my;
            CellOfPoint(PosX, PosY, MapX, MapY);
        }
    }
    return going;
}

bool TMagicEff::Run() {
    if (!Shift()) return false;
    return engine::nowMs() - BornTick <= 10000;
}

void TMagicEff::DrawFrameAt(engine::Node* node, int index, int x, int y, int blend) {
    DrawFrom(AltImages ? AltImages : Images, node, index, x, y, blend);
}

void TMagicEff::DrawFrom(TKXBaseImages* lib, engine::Node* node, int index, int x, int y, int blend,
                         bool withOffsets) {
    if (!lib || !node || index < 0) return;
    TDXTextureSurface* s = lib->GetCachedImage(index, &FrameDX, &FrameDY);
    if (!s || !s->isLoaded()) return;
    if (withOffsets) {
        x += FrameDX;
        y += FrameDY;
    }
    DrawBlend(node, x, y, s, blend, nullptr, 0);
}

void TMagicEff::DrawEff(engine::Node* node) {
    if (!Alive) return;
    if (!InPlace && std::abs(PosX - OriginX) <= 15 && std::abs(PosY - OriginY) <= 15) return;
    int shiftX = 0, shiftY = 0;
    OwnShift(shiftX, shiftY);
    int index;
    if (InPlace) {
        index = BurstBase + Frame;
        if (EffectNumber == 107 || EffectNumber == 109 || EffectNumber == 111) index += 10 * Heading;
    } else {
        index = EffectNumber == 106 ? FlightBase + 10 + 2 * Frame : FlightBase + 10 + 10 * Heading + Frame;
    }
    DrawFrameAt(node, index, PosX + shiftX + 72, PosY + shiftY - 48, 2);
    if (EffectNumber == 78 && InPlace)
        for (int i = 0; i < 4; ++i) DrawFrameAt(node, index, EchoX[i] + shiftX + 72, EchoY[i] + shiftY - 48, 2);
}

void TMagicEff::OwnShift(int& x, int& y) {
    x = g_MySelf ? g_MySelf->ShiftX : 0;
    y = g_MySelf ? g_MySelf->ShiftY : 0;
}

bool TMagicEff::Hidden(int within) const {
    return std::abs(PosX - OriginX) <= within && std::abs(PosY - OriginY) <= within;
}

TMapEffect::TMapEffect(int firstFrame, int frameCount, int x, int y)
    : TMagicEff(111, firstFrame, x, y, x, y, 2, false, 0) {
    MapX = x;
    MapY = y;
    FirstFrame = Frame = 0;
    FrameCount = frameCount;
    BurstBase = firstFrame;
    FrameMs = 30;
}

bool TMapEffect::Run() {
    if (!FrameDue()) return true;
    if (++Frame >= FirstFrame + FrameCount) {
        if (RepeatsLeft > 0) {
            --RepeatsLeft;
            Frame = FirstFrame;
        } else {
            return false;
        }
    }
    return true;
}

void TMapEffect::DrawEff(engine::Node* node) {
    GameScene* scene = Scene();
    if (!scene || !Alive) return;
    scene->ScreenXYfromMCXY(MapX, MapY, PosX, PosY);
    int shiftX = 0, shiftY = 0;
    OwnShift(shiftX, shiftY);
    DrawFrameAt(node, BurstBase + Frame, PosX + shiftX + 72, PosY + shiftY - 48, 2);
}

TScrollHideEffect::TScrollHideEffect(int firstFrame, int frameCount, int x, int y, TActor* actor)
    : TMapEffect(firstFrame, frameCount, x, y) {
    TargetId = actor ? actor->ObjectId : 0;
}

TNormalDrawEffect::TNormalDrawEffect(int x, int y, TKXBaseImages* library, int firstFrame, int frameCount,
                                     int frameTime, bool additive)
    : TMagicEff(111, firstFrame, x, y, x, y, 2, false, 0) {
    MapX = x;
    MapY = y;
    Images = library;
    BurstBase = firstFrame;
    FirstFrame = Frame = 0;
    FrameCount = frameCount;
    FrameMs = frameTime;
    Blend = additive ? 2 : 1;
}

bool TNormalDrawEffect::Run() {
    if (!Alive || !FrameDue()) return true;
    if (++Frame >= FirstFrame + FrameCount) {
        Frame = FirstFrame;
        return false;
    }
    return true;
}

void TNormalDrawEffect::DrawEff(engine::Node* node) {
    GameScene* scene = Scene();
    if (!scene || !Alive) return;
    int sx = 0, sy = 0;
    scene->ScreenXYfromMCXY(MapX, MapY, sx, sy);
    if (Blend != 2 || FrameMs == 78) {
        DrawFrameAt(node, BurstBase + Frame, sx + 72, sy - 63, Blend);
        return;
    }
    // Additive runs of other timings stand on the cell without the frame's offsets.
    int shiftX = 0, shiftY = 0;
    OwnShift(shiftX, shiftY);
    DrawFrom(AltImages ? AltImages : Images, node, BurstBase + Frame, sx + shiftX + 72, sy + shiftY - 48, Blend,
             false);
}

TObjectEffects::TObjectEffects(TActor* actor, TKXBaseImages* library, int firstFrame, int frameCount,
                               int frameTime, bool additive)
    : TMagicEff(111, firstFrame, 0, 0, 0, 0, 2, false, 0) {
    OwnerId = actor ? actor->ObjectId : 0;
    Images = library;
    BurstBase = firstFrame;
    FirstFrame = Frame = 0;
    FrameCount = frameCount;
    FrameMs = frameTime;
    Blend = additive ? 2 : 1;
}

bool TObjectEffects::Run() {
    if (!Alive || !FrameDue()) return true;
    if (++Frame >= FirstFrame + FrameCount) {
        Frame = FirstFrame;
        return false;
    }
    return true;
}

void TObjectEffects::DrawEff(engine::Node* node) {
    TActor* owner = Lookup(OwnerId);
    if (!owner || !Alive) return;
    GameScene* scene = Scene();
    if (!scene) return;
    int x = 0, y = 0;
    scene->ScreenXYfromMCXY(owner->DrawCellX, owner->DrawCellY, x, y);
    x += owner->ShiftX;
    y += owner->ShiftY;
    if (Blend == 2)
        DrawFrameAt(node, BurstBase + Frame, x + 72, y - 64, 2);
    else
        DrawFrameAt(node, BurstBase + Frame, x - 24, y - 16, 1);
}

TCharEffect::TCharEffect(int firstFrame, int frameCount, TActor* actor)
    : TMagicEff(111, firstFrame, 0, 0, 0, 0, 2, false, 0) {
    BurstBase = firstFrame;
    FirstFrame = Frame = 0;
    FrameCount = frameCount;
    TargetId = actor ? actor->ObjectId : 0;
    FrameMs = 30;
}

bool TCharEffect::Run() {
    if (!FrameDue()) return true;
    return ++Frame < FirstFrame + FrameCount;
}

void TCharEffect::DrawEff(engine::Node* node) {
    TActor* target = TargetActor();
    GameScene* scene = Scene();
    if (!target || !Alive || !scene) return;
    MapX = target->DrawCellX;
    MapY = target->DrawCellY;
    scene->ScreenXYfromMCXY(MapX, MapY, PosX, PosY);
    PosX += target->ShiftX;
    PosY += target->ShiftY;
    int shiftX = 0, shiftY = 0;
    OwnShift(shiftX, shiftY);
    DrawFrameAt(node, BurstBase + Frame, PosX + shiftX + 72, PosY + shiftY - 48, 2);
}

TFlyingAxe::TFlyingAxe(int magicId, int flightBase, int originX, int originY, int aimX, int aimY, TMagicType type,
                       bool looping, int extra)
    : TMagicEff(magicId, flightBase, originX, originY, aimX, aimY, type, looping, extra) {}

void TFlyingAxe::DrawEff(engine::Node* node) {
    if (!Alive || InPlace) return;
    if (std::abs(PosX - OriginX) <= ReadyDistance && std::abs(PosY - OriginY) <= ReadyDistance) return;
    DrawFrameAt(node, ProjectileBase + 10 * Heading + Frame, PosX + 72, PosY - 91, 1);
}

void GetEffectBase(int n, int kind, TKXBaseImages** images, TKXBaseImages** second, int& firstFrame) {
    TKXBaseImages* lib = nullptr;
    TKXBaseImages* lib2 = nullptr;
    firstFrame = -1;
    if (kind == 0) {
        static const int kFirst[142] = {
            0,    200,  400,  600,  0,    900,  920,  940,  20,   940,  940,  940,  0,    1380, 1500,
            1520, 940,  1560, 1590, 1620, 1650, 1680, 0,    0,    0,    3960, 1790, 0,    3880, 3920,
            3840, 0,    40,   130,  160,  190,  0,    210,  400,  600,  1260, 0,    710,  740,  910,
            940,  990,  1040, 1110, 0,    630,  710,  0,    0,    0,    0,    0,    0,    0,    10,
            440,  270,  610,  210,  540,  690,  0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    60,   200,  0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            790,  0,    0,    0,    0,    0,    0,    0,    0,    120,  80,   0,    0,    1040, 640,
            4210, 800,  1200, 1440, 1600, 1760, 0,    0,    0,    0,    0,    0,    0,    0,    110,
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    200,  0,    440,  1430,
            1530, 0,    1580, 0,    1110, 1390, 1330,
        };
        int table = (n >= 0 && n <= 141) ? kFirst[n] : -1;
        auto mon = [](int k) { return GetMonImagesByIndex(k); };
        if (n == 8 || n == 27 || (n >= 33 && n <= 35) || (n >= 37 && n <= 39) || (n >= 42 && n <= 48)) {
            lib = g_WMagic2Images; firstFrame = table;
        } else if (n == 31) { lib = mon(20); firstFrame = 0; }
        else if (n == 36) { lib = mon(21); firstFrame = 0; }
        else if (n == 40) { lib = mon(17); firstFrame = 1260; }
        else if (n == 41) { lib = g_WMagic5Images; firstFrame = 0; }
        else if (n == 50 || n == 51) { lib = g_WMagic6Images; firstFrame = table; }
        else if (n == 59) { lib = g_WMagic4Images; firstFrame = -1; }
        else if (n >= 60 && n <= 64) { lib = g_WMagic4Images; firstFrame = table; }
        else if (n == 65) { lib = g_WMain2Images; firstFrame = 690; }
        else if ((n >= 76 && n <= 78) || n == 119) { lib = g_WMagic10Images; firstFrame = table; }
        else if (n == 80 || n == 81 || n == 82 || n == 89) {
            if (g_WDragonImages) {
                lib = g_WDragonImages;
                int cx = g_MySelf ? g_MySelf->CellX : 0, cy = g_MySelf ? g_MySelf->CellY : 0;
                firstFrame = n == 80 ? (cx < 84 ? 140 : 130) : n == 81 ? ((cx >= 78 && cy >= 48) ? 150 : 160)
                             : n == 82 ? 180 : 350;
            }
        }
        else if (n == 90) { lib = g_WMagic5Images; firstFrame = 790; }
        else if (n == 99) { lib = g_WMagic6Images; firstFrame = 120; }
        else if (n == 100) { lib = g_WMagic6Images; firstFrame = 80; }
        else if (n >= 103 && n <= 110) { lib2 = g_WisEffectImg; firstFrame = table; }
        else if (n == 131 || (n >= 133 && n <= 135) || n == 137 || (n >= 139 && n <= 141)) {
            lib = g_WasseMagicImages; firstFrame = table;
        } else if (n == 28 && g_boNewMofadun) { lib = g_WMagicImages; firstFrame = 3880; }
        else { lib = g_WMagicImages; firstFrame = table; }
    } else if (kind == 1) {
        static const int kSkill[21] = {800, 1410, 1700, 3480, 3390, 40,  470, 740,  0,   630, 510,
                                       310, 160,  80,   1920, 560,  0,   0,   0,    850, 930};
        if (n >= 12 && n <= 15) {
            lib2 = g_WisEffectImg;
            firstFrame = kSkill[n];
        } else {
            lib = g_WMagicImages;
            firstFrame = (n >= 0 && n <= 20) ? kSkill[n] : -1;
            if (n == 5 || n == 7) lib = g_WMagic2Images;
            else if (n == 6 || n == 9) lib = g_WMagic5Images;
            else if (n == 8 || n == 10) lib = g_WMagic6Images;
            else if (n == 11) lib = g_WMagic4Images;
            else if (n == 19 || n == 20) lib = g_WasseMagicImages;
        }
    }
    if (images) *images = lib;
    if (second) *second = lib2;
}
