#pragma once
// The fields of an actor's 70-byte ability record that the play layer and
// the actor messages read and write, by their offsets in the record.
#include <cstdint>
#include <cstring>

#include "actors/Actor.h"

enum AbilityOffset : int {
    kAbilityLevel = 0,
    kAbilityHP = 24,
    kAbilityMP = 28,
    kAbilityMaxHP = 32,
    kAbilityMaxMP = 36,
};

inline int32_t AbilityInt(const TAbilityRecord& a, int offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&a) + offset, sizeof v);
    return v;
}

inline void SetAbilityInt(TAbilityRecord& a, int offset, int32_t v) {
    std::memcpy(reinterpret_cast<unsigned char*>(&a) + offset, &v, sizeof v);
}
