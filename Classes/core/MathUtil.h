#pragma once

#include "engine/Types.h"

#include <array>
#include <cstdint>

// The game's one random stream and its clocks. The generator is the 48-bit linear congruential
// generator that srand48 / lrand48 define, implemented here so that every platform draws the same
// numbers from the same seed. Time is read from the engine's clock only, so a run is a function
// of its seed and its input.
class MathUtil {
public:
    static MathUtil* shareMathUtil();

    MathUtil(const MathUtil&) = delete;
    MathUtil& operator=(const MathUtil&) = delete;

    // Seeds the stream with millisecondNow().
    void initSeed();
    // srand48 semantics: the low 32 bits of `seed` become the high bits of the state.
    void srand48(long seed);
    // lrand48 semantics: the next 31-bit non-negative integer of the stream.
    long lrand48();
    // One draw r in [0, 1): the next 31-bit integer as a float times 2^-31.
    float random01();
    // The generator's 48-bit state, for the replay's state hash.
    uint64_t getState() const { return state_; }

    // Milliseconds of the engine clock, counted from a fixed moment in 2015 and wrapped to 32 bits;
    // only differences and seeds are meaningful.
    int millisecondNow() const;
    // Whole seconds of the engine clock since 1 January 1970.
    int secondNow() const;

    static float distance(eng::Vec2 a, eng::Vec2 b);

    // Every integer between a and b inclusive (in either order); the two end values come half as
    // often as the inner ones.
    int randomBetweenInt(int a, int b);
    // a + r * (b - a).
    float randomBetweenFloat(float a, float b);
    // Which of the four columns of a platform row get a cloud (1) or not (0); each column is tried
    // with chance p, and a row always has one to three clouds. p is kept strictly inside (0, 1).
    std::array<int, 4> randomCloudLine(float p);

    // The pure mappings from a generator value to a draw, and from a draw to a result.
    static float drawFromInteger(long value);
    static int betweenIntFor(float r, int a, int b);

private:
    MathUtil() = default;

    uint64_t state_ = 0x1234ABCD330Eull;
};
