// The sounds of actors: footsteps by the ground under the own player, swings
// by weapon, blows by the attacker's weapon, cries, monster noises near the
// player, spell sounds by magic, and named files for special skills.
#include <cstdlib>

#include "actors/ActionTables.h"
#include "actors/Actor.h"
#include "core/SceneManager.h"
#include "core/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "scene/GameScene.h"
#include "scene/SceneGlobals.h"

namespace {

GameScene* Scene() { return SceneManager::GetInstance()->getGameLayer(); }

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Takes Weapon / 2, not the raw field: SetSound passes 1 for weapons 2 and 3, which gives 51.
int HumanSwingSound(int w) {
    switch (w) {
    case 1: return 51;
    case 3: case 7: case 11: return 54;
    case 4: case 10: case 15: case 16: case 17: case 23: return 53;
    case 6: case 20: return 50;
    case 8: case 12: case 18: case 21: return 56;
    case 19: return 57;
    case 24: return 55;
    case 2: case 5: case 9: case 13: case 14: case 22: return 52;
    default: return 57; // bare hands and unknown weapons
    }
}

// The blow of a human attacker's weapon (-1 none).
int StruckHitSoundOf(int w) {
    switch (w) {
    case 1: case 8: case 12: case 18: case 21: return 61;
    case 3: case 7: case 11: return 64;
    case 4: case 10: case 15: case 16: case 17: case 23: return 63;
    case 6: case 20: return 60;
    case 24: return 65;
    case 2: case 5: case 9: case 13: case 14: case 22: return 62;
    default: return -1;
    }
}

struct SpellSounds {
    int start, fire, target; // kLeave keeps the actor's value
};
// Differs from 0, which is a value to store: magic 48 sets the target sound to 0, while magic 41
// leaves the old one in place.
constexpr int kLeave = -2;

SpellSounds SpellSoundsOf(int m) {
    switch (m) {
    case 41: return {10430, kLeave, kLeave};
    case 44: return {10390, 10040, 10392};
    case 45: return {10350, kLeave, 10037};
    case 48: return {10370, kLeave, 0};
    case 50: return {10360, kLeave, 0};
    case 59: return {10480, kLeave, 10482};
    case 62: return {10520, kLeave, 10522};
    case 63: return {10530, kLeave, 10532};
    case 64: return {10540, kLeave, 10542};
    case 65: return {10550, kLeave, 10552};
    case 66: return {10310, 10311, 10312};
    case 72: return {10410, kLeave, kLeave};
    case 104: return {s_cboFs1_start, kLeave, s_cboFs1_target};
    case 105: return {s_cboFs2_start, kLeave, s_cboFs2_target};
    case 106: return {s_cboFs3_start, kLeave, s_cboFs3_target};
    case 107: return {s_cboFs4_start, kLeave, s_cboFs4_target};
    case 108: return {s_cboDs1_start, kLeave, s_cboDs1_target};
    case 109: return {s_cboDs2_start, kLeave, s_cboDs2_target};
    case 110: return {s_cboDs3_start, kLeave, s_cboDs3_target};
    case 111: return {s_cboDs4_start, kLeave, s_cboDs4_target};
    default:
        // A magic number from the server beyond any sound number has no sound.
        if (m < 0 || m > 1000000) return {0, 0, 0};
        // Magic 11 gives 10110, 10111 and 10112. The limit tested before this keeps the product
        // well within an int.
        return {10000 + 10 * m, 10001 + 10 * m, 10002 + 10 * m};
    }
}

void Set(int32_t& field, int v) {
    if (v != kLeave) field = v;
}

} // namespace

// The rules run from weakest to strongest, and each may overwrite k: first the ground number g,
// then m, then b. The result is a base sound number, to which SetSound adds 2 for action 13.
int FootstepKind(int g, int m, int b) {
    int k = 1;
    bool rule3 = true;
    if (InValidRanges(g - 1)) {
        k = 9;
    } else if (InValidRangew(g - 1)) {
        k = 13;
    } else if (InRange(g, 4676, 4679) || InRange(g, 606, 610) || InRange(g, 651, 655) || InRange(g, 661, 665) ||
               InRange(g, 2001, 2050) || InRange(g, 2401, 2425) || InRange(g, 3026, 3050) ||
               InRange(g, 4626, 4650)) {
        k = 5;
    } else if (InRange(g, 1826, 1925) || InRange(g, 2151, 2175) || InRange(g, 3076, 3100) ||
               InRange(g, 3326, 3350) || InRange(g, 3376, 3400)) {
        k = 21;
    } else if (g == 3231 || g == 3232 || g == 3247 || g == 3278 || InRange(g, 3781, 3800)) {
        k = 17;
        rule3 = false;
    } else if (InRange(g, 3826, 4435)) {
        // Every 25th number from 3826 on gets 17: 3826 and 3851 do, while 3827 gets 1.
        k = (g - 3826) % 25 == 0 ? 17 : 1;
        rule3 = false;
    } else if (InRange(g, 2076, 2100) || InRange(g, 2126, 2150)) {
        k = 25;
    } else if (InRange(g, 1801, 1825)) {
        k = 29;
        rule3 = false;
    }
    if (rule3) {
        // Blocks of 25 numbers alternate: 826 to 850 give 5, 851 to 875 keep the earlier k, 876 to
        // 900 give 5 again.
        if (InRange(g, 826, 1350) && ((g - 826) / 25) % 2 == 0) k = 5;
        else if (InRange(g, 1376, 1800) && ((g - 1376) / 25) % 2 == 0) k = 21;
    }
    // These four lie in the block 1376 to 1400, which has just been given 21, so this test has to
    // come after the blocks.
    if (g == 1386 || g == 1387 || g == 1392 || g == 1393) k = 17;
    // A value outside both ranges, such as 0 or 118, leaves the choice made from the ground.
    if (InRange(m, 1, 116)) k = 1;
    else if (InRange(m, 121, 125)) k = 9;
    // Tested last, so b overrides g and m. The first matching range wins: 3320 gives 17 although
    // it also lies in 3317 to 3590, while 3318 gives 25.
    if (InRange(b, 222, 290) || InRange(b, 584, 659) || InRange(b, 1184, 1207) || InRange(b, 7164, 7296) ||
        InRange(b, 7405, 7415))
        k = 5;
    else if (InRange(b, 3126, 3268) || InRange(b, 3320, 3346) || InRange(b, 3377, 3434) || InRange(b, 3758, 3949) ||
             InRange(b, 6031, 7000))
        k = 17;
    else if (InRange(b, 3317, 3590))
        k = 25;
    return k;
}

// Fills in the sound fields for the current action; the file for a hidden run is the one thing
// played here. RunSound calls it before playing, and RunActSound later uses SwingSound, WalkSound
// and MonsterExtraSound as stored.
void TActor::SetSound() {
    GameScene* scene = Scene();
    bool own = IsMyself();
    TActor* attacker = (CurAction == 31 && StruckValue < 1 && scene) ? scene->FindActor(StruckBy) : nullptr;

    if (IsHuman()) {
        if (own && (CurAction == 6 || CurAction == 7 || CurAction == 9 || CurAction == 11 || CurAction == 13 ||
                    CurAction == 60)) {
            if (Hidden) {
                PlayFile("qianxing_run.mp3");
            } else {
                int g = 0, m = 0, b = 0, lib = 0;
                // The even cell of the 2 x 2 block the actor stands in.
                if (scene && scene->GetCellTiles(CellX & ~1, CellY & ~1, g, m, b, lib)) {
                    // The library number and the low 15 bits of g form one ground number: lib 1
                    // with g 0x8005 gives 10005. The top bit is masked off in all three values.
                    int k = FootstepKind(lib * 10000 + (g & 0x7FFF), m & 0x7FFF, b & 0x7FFF);
                    FootstepSound = CurAction == 13 ? k + 2 : k;
                } else {
                    // Without tile data the result is that of kind 1: 1, or 3 for action 13.
                    FootstepSound = CurAction == 13 ? 3 : 1;
                }
            }
        }
        StruckCrySound = 138 + (Sex == 1 ? 1 : 0);
        DeathSound = 144 + (Sex == 1 ? 1 : 0);
        switch (CurAction) {
        case 4: case 8: case 14: case 15: case 16: case 18: case 19: case 24: case 25: case 26: case 57: case 58:
        case 59: case 20064: case 20096: case 65069:
            SwingSound = HumanSwingSound(Weapon / 2);
            break;
        case 70: SwingSound = Sex == 1 ? s_cboZs1_start_w : s_cboZs1_start_m; break;
        case 71: SwingSound = s_cboZs2_start; break;
        case 72: SwingSound = Sex == 1 ? s_cboZs3_start_w : s_cboZs3_start_m; break;
        case 73: SwingSound = s_cboZs4_start; break;
        default: break;
        }
        if (Spelling && SpellMagicId >= 1) {
            SpellSounds s = SpellSoundsOf(SpellMagicId);
            Set(SpellStartSound, s.start);
            Set(SpellFireSound, s.fire);
            Set(SpellTargetSound, s.target);
        }
    } else {
        int64_t now = engine::nowMs();
        // The numbers are refreshed only within 3 columns and 2 rows of the player, and more than
        // 300 ms after the last refresh; otherwise the fields keep what they had.
        if (Race != 50 && !own && g_MySelf && now - SoundTick > 300 && std::abs(CellX - g_MySelf->CellX) <= 3 &&
            std::abs(CellY - g_MySelf->CellY) <= 2) {
            SoundTick = now;
            // Ten numbers per appearance: 20 gives 400 for the arrival up to 406 for the extra
            // sound.
            int o = Appearance * 10;
            ArrivalSound = o + 200;
            WalkSound = o + 201;
            AttackSound = o + 202;
            SwingSound = o + 203;
            StruckCrySound = o + 204;
            DeathSound = Race == 108 ? 1925 : o + 205;
            MonsterExtraSound = o + 206;
        }
    }
    // Stands outside both branches, since humans and monsters alike can be struck, and is not
    // bound by the distance test above.
    if (CurAction == 31) ChooseStruckSounds(attacker);
}

void TActor::ChooseStruckSounds(const TActor* attacker) {
    // A StruckValue of 1 or more turns off both sounds of the blow: the weapon sound here, the hit
    // sound by the reset further down.
    if (StruckValue >= 1) {
        StruckWeaponSound = -1;
    } else if (attacker && IsHuman()) {
        if (attacker->IsHuman()) {
            int w = attacker->Weapon / 2;
            // False for dress 6 and 7, whose sounds lie ten higher: attacker weapon 6 gives w 3
            // and so 71, or 81 against such a dress.
            bool a = Dress / 2 != 3;
            if (w == 3 || w == 7 || w == 11) StruckWeaponSound = a ? 71 : 81;
            else if (w == 8 || w == 12 || w == 18) StruckWeaponSound = a ? 72 : 82;
            else if (w == 0 || w > 18) StruckWeaponSound = a ? 73 : 83;
            else StruckWeaponSound = a ? 70 : 80;
        }
    } else if (attacker) {
        int w = attacker->Weapon / 2;
        if (w == 3 || w == 11) StruckWeaponSound = 71;
        else if (w == 7) StruckWeaponSound = 73;
        else if (w == 8 || w == 12 || w == 18) StruckWeaponSound = 72;
        else if (w == 0 || w > 18) StruckWeaponSound = 73;
        else StruckWeaponSound = 70;
    }
    // Reset first, so that a number from an earlier blow can't remain when this attacker is
    // missing or not human.
    StruckHitSound = -1;
    if (attacker && StruckValue < 1 && attacker->IsHuman()) StruckHitSound = StruckHitSoundOf(attacker->Weapon / 2);
}

void TActor::RunSound() {
    if (!g_boSound) return;
    // Arms RunActSound for a sound at a later frame. With sound switched off the return above
    // comes first, so neither this flag nor the sound fields change.
    SoundPending = 1;
    // Has to come before the switch, which plays the fields filled in here.
    SetSound();
    switch (CurAction) {
    case 4: case 14: case 21: case 22: case 23: case 65069:
        Play(AttackSound);
        break;
    case 17:
        Play(SpellStartSound);
        switch (SpellEffect) {
        case 91: PlayFile("hero-shield.mp3"); break;
        case 51: PlayFile("M58-0.mp3"); break;
        case 134: PlayFile("qianxing_shifang.mp3"); break;
        case 135: PlayFile("yanlongbo.mp3"); break;
        case 138: PlayFile("huoliankuangwu.mp3"); break;
        case 141: PlayFile("rushhit.mp3"); break;
        default: break;
        }
        break;
    case 20:
    case 27:
        Play(ArrivalSound);
        break;
    case 31:
        Play(StruckHitSound);
        Play(StruckWeaponSound);
        Play(StruckCrySound);
        break;
    case 34:
        Play(DeathSound);
        if (IsMyself()) PlayFile("gameover2.mp3");
        break;
    default:
        break;
    }
}

// Plays the sound that belongs to a frame inside the action, where RunSound handles its start.
// SoundPending is cleared once a sound has been played, so repeated calls for the same frame don't
// repeat it.
void TActor::RunActSound(int frame) {
    if (!g_boSound || !SoundPending) return;
    if (IsHuman()) {
        if (frame != 2) return;
        switch (CurAction) {
        case 4: case 14: case 15: case 16: case 65069:
            Play(SwingSound);
            break;
        case 8: case 25: case 70: case 71: case 72: case 73:
            Play(SwingSound);
            Play(137);
            break;
        case 18:
            Play(SwingSound);
            Play(Sex == 1 ? 131 : 130);
            break;
        case 19: Play(SwingSound); Play(132); break;
        case 24: Play(SwingSound); Play(133); break;
        case 57: Play(SwingSound); Play(142); break;
        case 26:
        case 59:
            PlayFile("longsword-hit.mp3");
            break;
        case 85:
        case 91:
            PlayFile("shuangyue.mp3");
            break;
        case 20064: PlayFile(Sex == 1 ? "M56-3.mp3" : "M56-0.mp3"); break;
        default: break;
        }
        // Cleared on frame 2 even for an action with no case, so a human gets one try per
        // RunSound.
        SoundPending = 0;
        return;
    }
    if (Race == 50 || IsMyself() || !g_MySelf) return;
    // Tighter than in SetSound: at most 2 cells on either axis, against 3 columns there.
    if (std::abs(CellX - g_MySelf->CellX) > 2 || std::abs(CellY - g_MySelf->CellY) > 2) return;
    if ((CurAction == 10 || CurAction == 11) && frame == 1) {
        // A missed draw leaves SoundPending set, so a later call at frame 1 draws again.
        if (engine::randomInt(0, 8) == 1) {
            Play(WalkSound);
            SoundPending = 0;
        }
    } else if (CurAction == 14) {
        int draw = engine::randomInt(0, 3);
        if (frame == 3 && draw == 1 && AttackSound >= 0) {
            Play(SwingSound);
            SoundPending = 0;
        }
    } else if (Appearance == 80 && CurAction == 34 && frame == 2) {
        if (engine::randomInt(0, 3) == 1) {
            Play(MonsterExtraSound);
            SoundPending = 0;
        }
    }
}
