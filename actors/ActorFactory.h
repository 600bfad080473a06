#pragma once
// The actor class of a race: the play scene builds every new actor here.
#include <cstdint>

class TActor;

// A new actor of the class the race byte chooses (never null; the caller owns it).
TActor* NewActorOfRace(uint8_t race);
