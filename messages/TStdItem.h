#pragma once
// The packed 145-byte item definition, little-endian, no padding. The same
// bytes are its wire form and its memory form.
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct TStdItem {
    uint8_t NameLen = 0;
    char Name[14] = {};
    uint8_t Kind = 0;
    uint8_t NameColor = 0;
    uint8_t Variant = 0;
    uint8_t Weight = 0;
    uint8_t Flag19 = 0;
    int8_t Flag20 = 0;
    uint8_t Flag21 = 0;
    uint8_t Reserved22 = 0;
    uint16_t IconIndex = 0;
    uint16_t BaseDurability = 0;
    uint16_t Reserved27 = 0;
    uint16_t DefenseLo = 0, DefenseHi = 0;
    uint16_t MagicDefenseLo = 0, MagicDefenseHi = 0;
    uint16_t AttackLo = 0, AttackHi = 0;
    uint16_t MagicLo = 0, MagicHi = 0;
    uint16_t TaoLo = 0, TaoHi = 0;
    uint32_t RequireKind = 0;
    int32_t RequireValue = 0;
    uint8_t Reserved57[6] = {};
    uint8_t ExtraStats[10] = {};
    uint8_t Reserved73[7] = {};
    uint8_t BonusStats[9] = {};
    uint8_t Reserved89[27] = {};
    uint16_t RuneEnergy = 0;
    uint8_t Reserved118[24] = {};
    uint8_t InscriptionId = 0;
    uint8_t Reserved143 = 0;
    uint8_t Reserved144 = 0;

    // The name (GBK): at most 14 bytes, as many as the length byte says.
    std::string GetName() const { return std::string(Name, NameLen > 14 ? 14 : NameLen); }
};
#pragma pack(pop)

static_assert(sizeof(TStdItem) == 145, "TStdItem is 145 bytes on the wire");

// One held item: its definition, three bytes the client carries along, the
// server's id of the item and its durability. 156 bytes on the wire.
#pragma pack(push, 1)
struct TClientItem {
    TStdItem s;
    uint8_t Reserved145[3] = {};
    int32_t ItemId = 0;
    uint16_t Durability = 0;
    uint16_t MaxDurability = 0;
};
#pragma pack(pop)

static_assert(sizeof(TClientItem) == 156, "TClientItem is 156 bytes on the wire");
