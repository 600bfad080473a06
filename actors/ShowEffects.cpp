#include "actors/ShowEffects.h"

#include "actors/Actor.h"

void MyShow(TActor*, int, int, int, TKXBaseImages*) {}
void ShowMyShow(TActor*, int, int, int) {}
void ShowAddBlHPMP(TActor*, int, int, int, int) {}
