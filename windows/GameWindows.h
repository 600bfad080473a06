#pragma once
// Hands the window manager the maker of every game window that exists.
// The HUD calls it before UIManagerEx::Init; an id that already has a maker
// keeps it.
void RegisterGameWindows();
