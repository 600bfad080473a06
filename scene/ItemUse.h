#pragma once
// Using a bag item and picking up what lies under the player: each ends in
// one request; the item awaits the server's answer in g_EatingItem.
#include <cstdint>

// When the last use request went out (ms); uses are at least 300 ms apart.
extern int64_t g_dwEatTime;
constexpr int64_t kEatInterval = 300;
// Free bag slots a bundle needs to be opened.
constexpr int kBundleFreeSlots = 5;

// Uses the item in bag slot 0..45 (an empty slot re-sends the pending one);
// false when out of range or too soon after the last use.
bool EatItem(int slot);
// The answer of the skill-book prompt: 1 reads the book, anything else
// forgets it.
void useBookCallBack(int answer);
