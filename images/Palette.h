#pragma once
// The game's constant 256-colour palette and the colour conversions. Every
// colour number in markup texts, prompts, item records and HUD messages is an
// index into the palette; only its lowest byte counts.
#include <cstdint>

#include "engine/core/Geometry.h"

// One palette entry: red, green, blue, then five zero bytes.
struct TPaletteEntry {
    uint8_t r, g, b, pad[5];
};
static_assert(sizeof(TPaletteEntry) == 8);

extern const TPaletteEntry g_MainPalette[256];

engine::Color3B ColorToColor3B(const unsigned& index);
// The 8-byte entry as a 64-bit value, red in the lowest byte.
uint64_t GetRGB(unsigned char index);
// Red = lowest byte, green = next, blue = third.
engine::Color3B ColorToColor3BW(const unsigned& value);
// The value's four lowest bytes in memory order: red lowest, alpha fourth.
engine::Color4B HexColorToColor4B(unsigned long value);
