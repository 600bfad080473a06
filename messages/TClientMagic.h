#pragma once
// The 84-byte known-magic record, little-endian, no padding; the same bytes
// are its wire form and its memory form. The castable skills are kept in
// g_MagicList.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct TClientMagic {
    uint8_t Key = 0;    // shortcut key character bound to the skill, 0 for none
    uint8_t Level = 0;
    uint8_t Reserved2[2] = {};
    int32_t Train = 0;
    uint16_t MagicId = 0;
    uint8_t MagicNameLen = 0;
    char MagicName[12] = {};
    uint8_t EffectKind = 0;
    uint8_t MagicEffectNumber = 0;
    uint8_t Reserved25 = 0;
    uint16_t SpellCost = 0;
    uint8_t Reserved28[24] = {};
    uint8_t MaxLevel = 0;
    uint8_t Reserved53[3] = {};
    uint32_t DelayTime = 0;
    uint8_t ExtraCost = 0;
    uint8_t Reserved61[23] = {};

    std::string GetName() const { return std::string(MagicName, MagicNameLen > 12 ? 12 : MagicNameLen); }
    // The training points needed to leave the current level: one int32 a
    // level from byte 36 of the record; 0 where that passes the record's end.
    int32_t MaxTrain() const {
        constexpr size_t kMaxTrainAt = 36;
        const size_t at = kMaxTrainAt + sizeof(int32_t) * Level;
        int32_t value = 0;
        if (at + sizeof value > sizeof *this) return 0;
        std::memcpy(&value, reinterpret_cast<const uint8_t*>(this) + at, sizeof value);
        return value;
    }
};
#pragma pack(pop)

static_assert(sizeof(TClientMagic) == 84, "TClientMagic is 84 bytes on the wire");

// The skills the player can cast, in arrival order; the list owns its records.
extern std::vector<TClientMagic*> g_MagicList;
// The combo magics (numbers 100 to 111), kept apart and shown nowhere.
extern std::vector<TClientMagic*> g_SerieMagicList;
// Records either list holds at most (a character knows some tens of skills):
// a server adding skills past it gets the added ones refused.
constexpr size_t kMagicListLimit = 1024;
