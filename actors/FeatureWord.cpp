/*
 * Packs race, weapon, hair, dress or appearance into one 32-bit word, reads them back by shifting,
 * and turns job, sex and effect numbers into layer offsets. The getters do not mask, so bits of
 * the higher fields stay in the result until the caller narrows it. The functions share no state
 * and can be called in any order.
 */
#include "actors/FeatureWord.h"

namespace {
// Guarded logical shifts: 0 for a negative word, or for a word of 0 or less.
int ShiftNonNeg(int word, int bits) { return word < 0 ? 0 : int(uint32_t(word) >> bits); }
int ShiftPos(int word, int bits) { return word <= 0 ? 0 : int(uint32_t(word) >> bits); }
} // namespace

// The lowest byte needs no shift. For 0x05030201 this returns the whole word, which narrows to
// race 1, while WEAPONfeature gives 0x050302, which narrows to weapon 2.
int RACEfeature(int w) { return ShiftNonNeg(w, 0); }
int WEAPONfeature(int w) { return ShiftPos(w, 8); }
int HAIRfeature(int w) { return ShiftPos(w, 16); }
int DRESSfeature(int w) { return ShiftPos(w, 24); }
int APPRfeature(int w) { return ShiftPos(w, 16); }
int GendeRfeature(int w) { return ShiftPos(w, 16); }
int Horsefeature(int w) { return ShiftNonNeg(w, 0); }
int Effectfeature(int w) { return ShiftPos(w, 8); }
int WEAPONeffe(int w) { return ShiftNonNeg(w, 0); }
int HUMJob(int w) { return ShiftNonNeg(w, 0); }
int fushenfeature(int w) { return ShiftNonNeg(w, 8); }
int Hidefeature(int w) { return ShiftPos(w, 24); }
int HumToMonfeature(int w) { return ShiftNonNeg(w, 0); }
int FHmdoefeature(int w) { return ShiftNonNeg(w, 0); }
int myshopSture(int w) { return ShiftNonNeg(w, 0); }
int Flightfeature(int w) { return ShiftNonNeg(w, 0); }

// The arguments are not in byte order: race 1, dress 5, weapon 2, hair 3 pack to 0x05030201. A
// dress of 128 or more sets the sign bit, and the getters return 0 for a negative word.
int MakeHumanFeature(uint8_t race, uint8_t dress, uint8_t weapon, uint8_t hair) {
    return int(uint32_t(race) | uint32_t(weapon) << 8 | uint32_t(hair) << 16 | uint32_t(dress) << 24);
}

int MakeMonsterFeature(uint8_t race, uint8_t weapon, uint16_t appearance) {
    return int(uint32_t(race) | uint32_t(weapon) << 8 | uint32_t(appearance) << 16);
}

bool ChackDress(int job, int sex, int kind, int shape) {
    // Up to job 2, sex 0 fits kind 10 and sex 1 fits kind 11, whatever the shape. Higher jobs fit
    // kind 77 or 88 in any shape, but kind 10 or 11 only in shape 1 or 2.
    if (job <= 2) return (sex == 0 && kind != 10) || (sex == 1 && kind != 11);
    bool shaped = shape == 1 || shape == 2;
    if (sex == 0) return kind == 77 ? false : !(kind == 10 && shaped);
    if (sex == 1) return kind == 88 ? false : !(kind == 11 && shaped);
    return false;
}

bool ChackWeapon(int job, int kind) {
    if (job >= 3) return kind != 99;
    return kind != 5 && kind != 6;
}

HumanLayerOffsets HairOffsetsOf(int job, int sex, int hair, bool fullHairTable) {
    HumanLayerOffsets o{0, 0, 0};
    bool female = sex != 0;
    if (job >= 3) {
        if (female) o.HairOffset = hair == 3 ? 4440 : hair == 2 ? 888 : 2664;
        else o.HairOffset = hair == 2 ? 3552 : 1776;
        // For job 3 and above the ball and combo offsets stay 0.
        return o;
    }
    o.HairBallOffset = female ? 200 : 136;
    o.HairComboOffset = female ? 6000 : 4000;
    if (hair == 2) {
        if (female) {
            o.HairOffset = 1800;
            o.HairBallOffset = 64;
            o.HairComboOffset = 2000;
        } else {
            o.HairOffset = 1200;
            o.HairComboOffset = 4000;
        }
        return o;
    }
    int last = fullHairTable ? 17 : 16;
    if (hair >= 10 && hair <= last) {
        // Each hair number takes 1200 frames, the female half 600 after the male. Female hair 12
        // gives k = 2, so 4200 + 2400 = 6600, with combo 14000 + 8000 = 22000.
        int k = hair - 10;
        o.HairOffset = (female ? 4200 : 3600) + 1200 * k;
        o.HairComboOffset = (female ? 14000 : 12000) + 4000 * k;
        return o;
    }
    o.HairOffset = female ? 3000 : 2400;
    o.HairComboOffset = female ? 6000 : 4000;
    return o;
}

int WeaponEffectOffsetOf(int sex, int e, bool& keep) {
    keep = false;
    bool female = sex != 0;
    switch (e) {
    // The caller must test keep before using the 0. An unlisted number also returns 0, but with
    // keep false, and so really means offset 0.
    case 0: keep = true; return 0;
    case 1: return female ? 600 : 0;
    case 2: return female ? 1800 : 1200;
    case 3: case 10: return female ? 6600 : 6000;
    case 4: case 11: return female ? 9000 : 8400;
    case 5: case 12: return female ? 10200 : 9600;
    case 6: case 13: return female ? 11400 : 10800;
    case 7: return female ? 13800 : 13200;
    case 8: return female ? 4200 : 3600;
    case 9: return female ? 5400 : 4800;
    default: return 0;
    }
}

int WingOffsetOf(int w, bool& keep) {
    keep = false;
    switch (w) {
    case 0: keep = true; return 0;
    case 21: case 33: return 2400;
    case 22: case 34: return 3000;
    case 23: return 3600;
    case 24: return 4200;
    case 25: return 4800;
    case 26: return 5400;
    case 27: case 35: return 7200;
    case 28: case 36: return 7800;
    case 29: return 0;
    case 30: return 600;
    case 31: return 1200;
    case 32: return 1800;
    case 37: return 12000;
    case 38: return 12600;
    case 50: return 352;
    // Numbers without a case of their own lie 600 apart from 1 on: 1 gives 0 and 5 gives 2400.
    default: return 600 * (w - 1);
    }
}
