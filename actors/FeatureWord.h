#pragma once
// The packed appearance words of actors. Human Feature: race, weapon, hair,
// dress bytes from the lowest; monster and NPC Feature: race and weapon bytes
// and a 16-bit appearance. Shifts are logical; the callers store the result
// into a narrower field, which keeps its low bits.
#include <cstdint>

using FeatureWord = int32_t;

int RACEfeature(int word);
int WEAPONfeature(int word);
int HAIRfeature(int word);
int DRESSfeature(int word);
int APPRfeature(int word);
int GendeRfeature(int word);
int Horsefeature(int word);
int Effectfeature(int word);
int WEAPONeffe(int word);
int HUMJob(int word);
int fushenfeature(int word);
int Hidefeature(int word);
int HumToMonfeature(int word);
int FHmdoefeature(int word);
int myshopSture(int word);
int Flightfeature(int word);

int MakeHumanFeature(uint8_t race, uint8_t dress, uint8_t weapon, uint8_t hair);
int MakeMonsterFeature(uint8_t race, uint8_t weapon, uint16_t appearance);

// True when a dress item of this kind and shape does not fit.
bool ChackDress(int job, int sex, int kind, int shape);
// True when a weapon of this kind does not fit.
bool ChackWeapon(int job, int kind);

// The layer offsets of a human's hair, weapon glow and wings. `fullHairTable`
// is false in the frame choice of an action, whose hair table stops at 16.
struct HumanLayerOffsets {
    int HairOffset, HairBallOffset, HairComboOffset;
};
HumanLayerOffsets HairOffsetsOf(int job, int sex, int hair, bool fullHairTable);
// Weapon glow offset; `keep` is set when the value leaves the offset unchanged.
int WeaponEffectOffsetOf(int sex, int weaponEffect, bool& keep);
int WingOffsetOf(int wingEffect, bool& keep);
