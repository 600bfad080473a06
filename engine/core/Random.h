#pragma once
// The engine's random-number engine. Tests seed it for repeatable runs.
#include <cstdint>
#include <random>

namespace engine {

std::mt19937& randomEngine();
void seedRandom(uint32_t seed);
// Uniform integer in [min, max] (inclusive); min when max < min.
int randomInt(int min, int max);
// Uniform float in [0, 1).
float random01();

} // namespace engine
