#pragma once
// One-shot effects that the server names by a code at a map cell.

// Plays the effect of `code` at cell (x, y); unknown codes do nothing.
void DrawEffectHum(int code, int x, int y);
