/*
 * Shares one Mersenne Twister engine, seeded from the random device on first use, among all draws;
 * seedRandom makes their sequence repeatable.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(uint32_t seed) { randomEngine().seed(seed); }

int randomInt(int min, int max) {
    // Both bounds can be drawn; an empty or reversed range gives min and leaves the engine's state
    // alone.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(randomEngine());
}

float random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(randomEngine()); }

} // namespace engine
