// A player character drawn as a stack of layers: stealth aura, wings,
// weapon, body, hair, weapon glow and stall sign, plus the shield, weapon
// skill, spell and soul-guard effect layers. Each layer is drawn only when
// its frame is ready.
#include "actors/ActionTables.h"
#include "actors/ActorOptions.h"
#include "actors/FeatureWord.h"
#include "actors/HumActor.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/GameScene.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

constexpr int kHumanLayer = 0;

// A surface can exist before its picture does, so all three conditions must hold before a layer is
// drawn.
bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

// A missing library or a negative index gives null and leaves x and y as they were.
TDXTextureSurface* Image(TKXBaseImages* lib, int index, int* x, int* y) {
    return lib && index >= 0 ? lib->GetCachedImage(index, x, y) : nullptr;
}

} // namespace

TDXTextureSurface* GetWHumImg(int d, int f, bool ball, int /*sex*/, int job, int* x, int* y) {
    // Jobs from 3 up have 888 frames per dress, the others 600. Dress 52 at frame 10 is image 1786
    // for the former and 1210 for the latter, since each library starts again from zero at its
    // first dress.
    bool assassin = job >= 3;
    if (d >= 0 && d <= 49)
        return assassin ? Image(g_WAsseHumImgImages, f + d * 888, x, y) : Image(g_WHumImgImages, f + d * 600, x, y);
    if (d >= 50 && d <= 99)
        return assassin ? Image(g_WAsseHum2ImgImages, f + d * 888 - 44400, x, y)
                        : Image(g_WHum2ImgImages, f + d * 600 - 30000, x, y);
    if (d >= 100 && d <= 149) {
        // The ball library holds only dresses 100 to 107, with 64 frames each; dress 101 starts at
        // image 64.
        if (d <= 107 && ball) return Image(g_WHum3BallImgImages, f + d * 64 - 6400, x, y);
        return Image(g_WHum3ImgImages, f + d * 600 - 60000, x, y);
    }
    if (d >= 150 && d <= 199) return Image(g_WHum4ImgImages, f + d * 600 - 90000, x, y);
    // LoadSurface answers a null body by trying dress 0.
    return nullptr;
}

TDXTextureSurface* GetWHairImg(int index, int job, int hair, int* x, int* y) {
    TKXBaseImages* lib = job >= 3 ? g_WAsseHairImgImages : hair > 9 ? g_WHair2ImgImages : g_WHairImgImages;
    return Image(lib, index, x, y);
}

void GetWWeaponImg(int w, int job, int /*sex*/, int f, TDXTextureSurface*& surface, TDXTextureSurface*& surface2,
                   int* x, int* y, int* x2, int* y2) {
    // Both are cleared first, so a code outside the ranges, or a weapon without a second hand,
    // leaves no old picture.
    surface = nullptr;
    surface2 = nullptr;
    bool assassin = job >= 3;
    if (w >= 0 && w <= 99) {
        if (assassin) {
            // Both hands use the same index in two parallel libraries, each with its own offsets.
            surface = Image(g_WasseLeaponImages, f + w * 888, x, y);
            surface2 = Image(g_WasseReaponImages, f + w * 888, x2, y2);
        } else {
            surface = Image(g_WWeaponImages, f + w * 600, x, y);
        }
    } else if (w >= 100 && w <= 149) {
        if (assassin) {
            surface = Image(g_WasseLeapon2Images, f + w * 888 - 88800, x, y);
            surface2 = Image(g_WasseReapon2Images, f + w * 888 - 88800, x2, y2);
        } else {
            surface = Image(g_WWeapon2Images, f + w * 600 - 60000, x, y);
        }
    } else if (w >= 150 && w <= 199) {
        // From 150 up the job no longer matters and no second surface is filled.
        surface = Image(g_WWeapon3Images, f + w * 600 - 90000, x, y);
    }
}

bool THumActor::ComboFrame() const {
    return (CurAction >= 70 && CurAction <= 73) || (CurAction == 17 && SpellEffect >= 104 && SpellEffect <= 111);
}

void THumActor::LoadWings() {
    if (!WingEffect) {
        WingSurface = nullptr;
        return;
    }
    int64_t now = g_RunTime;
    // Wing effect 50 runs its own loop of 20 images at about 150 ms each, the same for every
    // direction, and is not shown on the dead.
    if (WingEffect == 50) {
        if (Dead) {
            WingSurface = nullptr;
            return;
        }
        if (CurFrame <= 536) {
            if (now - WingTick > 150) {
                WingTick = now;
                WingFrame = (WingFrame + 1) % 20;
            }
            WingSurface = Image(g_WEffectImages, WingFrame + WingOffset, &WingX, &WingY);
        }
        return;
    }
    // The combo test comes first, because those body frames are numbered for a separate set of
    // libraries whatever the wing code is.
    TKXBaseImages* lib = ComboFrame()       ? g_WisHumWingImages
                         : WingEffect <= 20 ? g_WHumWingImages
                         : WingEffect <= 28 ? g_WHum2WingImages
                                            : g_WHum3WingImages;
    // Later frames use the wing image with the body's own number. Up to 63 the wings beat in a
    // loop of eight per direction instead: Dir 3 with WingFrame 5 adds 24 + 5 = 29 to the offset.
    if (CurFrame > 63) {
        WingSurface = Image(lib, CurFrame + WingOffset, &WingX, &WingY);
    } else {
        if (now - WingTick > 150) {
            WingTick = now;
            WingFrame = (WingFrame + 1) % 8;
        }
        WingSurface = Image(lib, WingOffset + WingFrame + Dir * 8, &WingX, &WingY);
    }
}

void THumActor::LoadShopSign() {
    if (!ShopState || Dir > 7) {
        ShopSignSurface = nullptr;
        return;
    }
    // Directions share a sign in pairs: 0 and 1 use image 47, 6 and 7 use image 50.
    ShopSignSurface = Image(g_WUCPrguseImages, 47 + Dir / 2, &ShopSignX, &ShopSignY);
}

void THumActor::LoadWeaponEffect() {
    if (WeaponEffect == 0) {
        WeaponEffectSurface = nullptr;
    } else if (WeaponEffect <= 7) {
        WeaponEffectSurface = Image(g_WHum2WingImages, WeaponEffectOffset + CurFrame, &WeaponEffectX, &WeaponEffectY);
    } else if (WeaponEffect <= 13) {
        WeaponEffectSurface = Image(g_WHum3WingImages, WeaponEffectOffset + CurFrame, &WeaponEffectX, &WeaponEffectY);
    }
}

void THumActor::LoadSurface() {
    // Keeps the picture from before the cast for as long as the cast lasts.
    if (Spelling && SpellKeepImage) return;
    if (CurFrame < 0) return;
    if (HumToMon != 0 && HumToMonImages) {
        BodySurface = Image(HumToMonImages, HumToMonOffset + CurFrame, &BodyX, &BodyY);
        // The stall sign follows the stall, not the body's frame (the idle refresh keeps it).
        HairSurface = WeaponSurface = Weapon2Surface = WingSurface = WeaponEffectSurface = nullptr;
        return;
    }
    auto clearLayers = [this] {
        HairSurface = WeaponSurface = Weapon2Surface = WingSurface = ShopSignSurface = WeaponEffectSurface = nullptr;
    };
    // A zero SavedFeature also means that no replacement look is worn, so the swap happens once
    // and not on each load.
    if (g_boAuto_1 && SavedFeature == 0) {
        SavedFeature = Feature;
        SavedFeatureEx = FeatureEx;
        SavedWeaponEffect = WeaponEffect;
        SavedWingEffect = WingEffect;
        WeaponEffect = 0;
        WingEffect = 0;
        clearLayers();
        // A job outside 0 to 2 keeps its own feature word; only its weapon and wing effects are
        // taken away.
        if (Job == 0) Feature = 0x03011800;
        else if (Job == 1) Feature = 0x04011C00;
        else if (Job == 2) Feature = 0x05011900;
        FeatureChanged();
        // Cleared a second time, so nothing FeatureChanged may set in these fields outlasts the
        // swap.
        WeaponEffect = 0;
        WingEffect = 0;
    } else if (!g_boAuto_1 && SavedFeature != 0) {
        Feature = SavedFeature;
        FeatureEx = SavedFeatureEx;
        WeaponEffect = uint16_t(SavedWeaponEffect);
        WingEffect = uint8_t(SavedWingEffect);
        // Zeroing the saved values marks the look as restored and lets the option take effect
        // again later.
        SavedFeature = SavedFeatureEx = SavedWeaponEffect = SavedWingEffect = 0;
        clearLayers();
        FeatureChanged();
    }
    bool combo = ComboFrame();
    if (combo) {
        // Combo libraries hold 2000 frames per dress: dress 3 at frame 25 is image 6025. Weapons
        // below follow the same layout.
        BodySurface = Image(g_WISHumImgImages, CurFrame + Dress * 2000, &BodyX, &BodyY);
    } else {
        BodySurface = GetWHumImg(Dress, CurFrame, BallPosture, Sex, Job, &BodyX, &BodyY);
        // A dress without an image falls back to dress 0, so that the character does not lose its
        // body.
        if (!BodySurface) BodySurface = GetWHumImg(0, CurFrame, BallPosture, Sex, Job, &BodyX, &BodyY);
    }
    if (HairOffset >= 0) {
        // The ball posture is tested before the combo, and each has its own hair library and
        // offset.
        if (BallPosture) HairSurface = Image(g_WHairBallImgImages, CurFrame + HairBallOffset, &HairX, &HairY);
        else if (combo) HairSurface = Image(g_WISHairImgImages, CurFrame + HairComboOffset, &HairX, &HairY);
        else HairSurface = GetWHairImg(HairOffset + CurFrame, Job, Hair, &HairX, &HairY);
    } else {
        HairSurface = nullptr;
    }
    LoadWings();
    if (combo) {
        WeaponSurface = Image(g_WISoWeaponImages, CurFrame + Weapon * 2000, &WeaponX, &WeaponY);
        Weapon2Surface = nullptr;
    } else if (Weapon != 0) {
        GetWWeaponImg(Weapon, Job, Sex, CurFrame, WeaponSurface, Weapon2Surface, &WeaponX, &WeaponY, &Weapon2X,
                      &Weapon2Y);
    } else {
        WeaponSurface = Weapon2Surface = nullptr;
    }
    LoadWeaponEffect();
}

void THumActor::DrawChr(engine::Node* node, int x, int y, bool shade, bool second) {
    if (Dir > 7) return;
    bool own = IsMyself();
    if (g_boAuto_4 && !own && Race == 0) return;
    // Loads the layers again once a minute, even if the frame has not changed.
    if (g_RunTime - ImageLoadTime > 60000) {
        ImageLoadTime = g_RunTime;
        LoadSurface();
    }
    // Tests the shape alone, unlike IsTransformed, so wings stay hidden even when the shape has no
    // frame table.
    bool transformed = HumToMon != 0;
    if (IsHuman()) {
        int tint = GetDrawEffectValue();
        bool ghost = (StateWord & 0x00800000) != 0;
        // Beyond the 600 frames of one dress, the last answer is kept.
        if (CurFrame >= 0 && CurFrame < 600) WeaponInFront = WeaponInFrontOf(Sex, CurFrame);
        // Each image brings its own offset, and the movement shift is added to every layer so that
        // they travel together.
        auto layer = [&](TDXTextureSurface* s, int ox, int oy, bool half, int t) {
            if (Ready(s)) DrawBire(node, x + ox + ShiftX, y + oy + ShiftY, s, kHumanLayer, half, t);
        };
        auto blend = [&](TDXTextureSurface* s, int ox, int oy, int type) {
            if (Ready(s)) TActorDrawBlend(node, x + ox + ShiftX, y + oy + ShiftY, s, type);
        };
        // Facing 3, 4 or 5, the wings are drawn before the body and so lie behind it; in other
        // directions they come after it. Effect 50 is also drawn after the body whatever the
        // direction.
        bool backDir = Dir == 3 || Dir == 4 || Dir == 5;
        if (own && !Dead && Hidden && g_WasseMagicImages) {
            int ox = 0, oy = 0;
            TDXTextureSurface* aura = g_WasseMagicImages->GetCachedImage(1550 + HideFrame, &ox, &oy);
            blend(aura, ox, oy, 1);
        }
        if (WingEffect && !transformed && g_boAuto_2 && second && backDir)
            blend(WingSurface, WingX, WingY, 5);
        // Draw order decides what covers what, so a weapon behind the body has to be drawn here.
        // It is left out of the shade pass, while a weapon in front is drawn there half
        // transparent.
        if (!shade && !FlyShotOn && WeaponInFront == 0 && Weapon > 1) {
            layer(WeaponSurface, WeaponX, WeaponY, ghost, 0);
            if (g_boAuto_2 && WeaponEffect) blend(WeaponEffectSurface, WeaponEffectX, WeaponEffectY, 5);
        }
        layer(BodySurface, BodyX, BodyY, shade || ghost, tint);
        layer(HairSurface, HairX, HairY, shade || ghost, tint);
        if (!FlyShotOn && WeaponInFront == 1 && Weapon > 1) {
            layer(WeaponSurface, WeaponX, WeaponY, ghost || shade, 0);
            if (g_boAuto_2 && WeaponEffect) blend(WeaponEffectSurface, WeaponEffectX, WeaponEffectY, 5);
        }
        if (g_boAuto_2 && WingEffect && !transformed) {
            if (WingEffect == 50) {
                if (!Dead) blend(WingSurface, WingX, WingY, 5);
            } else if (!backDir) {
                blend(WingSurface, WingX, WingY, 5);
            }
        }
    }
    // The casting frame of a spell is drawn by the scene with the actor effects.
}

void THumActor::DrawChrEff(engine::Node* node, int x, int y, bool, int pass, bool) {
    if (Dir > 7) return;
    // Using the own player's counter keeps the shields and glows of all characters in step.
    int counter = g_MySelf ? g_MySelf->AnimCounter : AnimCounter;
    auto blendAt = [&](TKXBaseImages* lib, int image) {
        int ox = 0, oy = 0;
        TDXTextureSurface* s = Image(lib, image, &ox, &oy);
        if (Ready(s)) TActorDrawBlend(node, x + ox + ShiftX, y + oy + ShiftY, s, 2);
    };
    // This pass draws the shield alone and returns, so the effects below are not drawn twice.
    if (pass == 1000) {
        if ((StateWord & 0x00100000) && g_boNewMofadun) {
            // Just after a hit, the images 3900 to 3902 follow ShieldFrame; otherwise 3890 to 3892
            // repeat.
            int image = (CurAction == 31 && ShieldFrame <= 2) ? 3900 + ShieldFrame : 3890 + counter % 3;
            blendAt(g_WMagicImages, image);
        }
        return;
    }
    if (StateWord & 0x10000000) blendAt(GetMonImagesByIndex(23), 3740 + counter % 10);
    if (HitEffectOn && HitEffectKind >= 1) {
        TKXBaseImages* lib = nullptr;
        TKXBaseImages* lib2 = nullptr;
        // Stays negative if the lookup supplies no base, and then nothing is drawn.
        int first = -1;
        GetEffectBase(HitEffectKind - 1, 1, &lib, &lib2, first);
        if (first >= 0) {
            // Kinds 8 and 13 have 20 images per direction. With Dir 2 and the body three frames
            // in, kind 13 adds 43 to the base, while a kind with ten images adds 23.
            int step = (HitEffectKind == 8 || HitEffectKind == 13) ? 20 : 10;
            blendAt(lib2 ? lib2 : lib, first + (CurFrame - StartFrame) + Dir * step);
        }
        // Kind 15 gets this second layer on top of the first: Dir 2 at three frames in shows image
        // 2024.
        if (HitEffectKind == 15) blendAt(g_WisEffectImg, (CurFrame - StartFrame) + Dir * 10 + 2001);
    }
    // FushenFrame runs from 0 to 18, so this uses 1560 to 1578, right after the ten stealth aura
    // images.
    if (Fushen) blendAt(g_WasseMagicImages, 1560 + FushenFrame);
}

void THumActor::DrawChrshop(engine::Node* node, int x, int y) {
    if (!Ready(ShopSignSurface) || Dir > 7) return;
    // Places the sign by direction in screen units, without the image's own offset or the movement
    // shift. With x 100, y 200 and Dir 2 it lands at 81, 192.
    static const int kPlace[8][2] = {{-26, -45}, {-10, -32}, {-19, -8}, {-22, -6},
                                     {-50, -4},  {-60, 0},   {-68, -27}, {-70, -32}};
    TActorDrawBlend(node, x + kPlace[Dir][0], y + kPlace[Dir][1], ShopSignSurface, 1);
}
