#pragma once

// Repeatable randomness for the tests that play or mutate at random: the same seed gives the same
// numbers on every machine, so a failing seed replays.
#include <cstdint>
#include <cstdlib>

struct SeededRandom {
    uint64_t state;
    // A number from 0 to bound − 1.
    uint32_t next(uint32_t bound) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33) % bound;
    }
};

// A whole number from the environment, or `fallback` when it is not set.
inline int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}
