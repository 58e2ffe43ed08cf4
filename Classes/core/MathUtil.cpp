#include "core/MathUtil.h"

#include "engine/Director.h"

#include <cmath>

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask48 = (uint64_t(1) << 48) - 1;
// The clock's seconds are counted from this moment (late April 2015) once they pass it.
constexpr int64_t kSecondsOffset = 1429980000;
// The largest float below 1.
constexpr float kBelowOne = 0.99999994f;

} // namespace

MathUtil* MathUtil::shareMathUtil() {
    static MathUtil* instance = new MathUtil();
    return instance;
}

void MathUtil::initSeed() {
    srand48(millisecondNow());
}

void MathUtil::srand48(long seed) {
    state_ = ((uint64_t(uint32_t(seed)) << 16) | 0x330E) & kMask48;
}

long MathUtil::lrand48() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask48;
    return long(state_ >> 17);
}

float MathUtil::random01() {
    return drawFromInteger(lrand48());
}

float MathUtil::drawFromInteger(long value) {
    float r = float(value) * 0x1p-31f;
    // A 31-bit integer near 2^31 rounds up to 2^31 as a float; r must stay below 1 or an index
    // drawn from it would fall past the end of its range.
    return r < 1.0f ? r : kBelowOne;
}

int MathUtil::millisecondNow() const {
    double ms = eng::Director::getInstance()->nowMs();
    double wholeSeconds = std::floor(ms / 1000.0);
    auto s = int64_t(wholeSeconds);
    auto millis = int64_t(std::floor(ms - wholeSeconds * 1000.0));
    if (s > kSecondsOffset) {
        s -= kSecondsOffset;
    }
    // 32-bit two's-complement arithmetic: the value wraps.
    uint32_t value = uint32_t(uint64_t(s) * 1000u + uint64_t(millis));
    return int32_t(value);
}

int MathUtil::secondNow() const {
    return int(int64_t(std::floor(eng::Director::getInstance()->nowMs() / 1000.0)));
}

float MathUtil::distance(eng::Vec2 a, eng::Vec2 b) {
    return a.distance(b);
}

int MathUtil::betweenIntFor(float r, int a, int b) {
    float span = float(int64_t(a) - int64_t(b));
    return int(int64_t(b) + int64_t(std::round(r * span)));
}

int MathUtil::randomBetweenInt(int a, int b) {
    return betweenIntFor(random01(), a, b);
}

float MathUtil::randomBetweenFloat(float a, float b) {
    return a + random01() * (b - a);
}

std::array<int, 4> MathUtil::randomCloudLine(float p) {
    // With p at 0 or 1 (or not a number) no row could ever be accepted; such a p is taken as
    // a chance just inside the range, which still ends after a few hundred tries.
    constexpr float kEdge = 0.001f;
    if (!(p > 0.0f)) {
        p = kEdge;
    } else if (!(p < 1.0f)) {
        p = 1.0f - kEdge;
    }
    for (;;) {
        std::array<int, 4> columns{0, 0, 0, 0};
        int placed = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            int k = int(random01() * 4.0f);
            while (columns[size_t(k)] == 1) {
                k = int(random01() * 4.0f);
            }
            if (random01() <= p) {
                columns[size_t(k)] = 1;
                ++placed;
            }
        }
        if (placed != 0 && placed != 4) {
            return columns;
        }
    }
}
