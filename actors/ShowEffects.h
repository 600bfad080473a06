#pragma once
// Short-lived decorations on an actor: show codes (an overlay animation, a
// small flying effect or a sound), the overlay itself, and floating HP/MP
// numbers.
class TActor;
class TKXBaseImages;

void MyShow(TActor* actor, int start, int count, int interval, TKXBaseImages* library);
void ShowMyShow(TActor* actor, int code, int x, int y);
void ShowAddBlHPMP(TActor* actor, int flag, int kind, int amount, int style);
