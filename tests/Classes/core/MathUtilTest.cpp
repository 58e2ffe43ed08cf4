/*
 * Checks the random draws, the clocks and the distance of the shared MathUtil. The mapping from a
 * draw to a number is tested through static functions with chosen inputs, and the seeded generator
 * is then sampled to see the same rules in its streams. The generator and the director are shared
 * by all the tests, so a test that draws seeds first, and the fixture resets the director on both
 * sides of each test.
 */
#include "core/MathUtil.h"

#include "engine/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>

namespace {

class MathUtilTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::getInstance()->reset(); }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    MathUtil* math = MathUtil::shareMathUtil();
};

TEST_F(MathUtilTest, GeneratorReproducesTheCLibraryStream) {
    for (long seed : {0L, 1L, 12345L, -1L, 2147483647L, 0x1234567890L, -987654321L}) {
        ::srand48(seed);
        // Both generators get the same seed and must agree draw by draw. The C library uses the
        // low 32 bits of a seed, so the list includes negative seeds and one wider than 32 bits.
        math->srand48(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(math->lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST_F(MathUtilTest, DrawStaysBelowOneEvenWhenTheFloatRoundsUp) {
    EXPECT_EQ(MathUtil::drawFromInteger(0), 0.0f);
    EXPECT_EQ(MathUtil::drawFromInteger(1L << 30), 0.5f);
    // 2^31 - 1 and its neighbours become 2^31 as a float.
    for (long v : {2147483647L, 2147483600L, 2147483584L}) {
        // Floats just below 2^31 are 128 apart, so 2147483584, which is 64 short of it, is a tie
        // that rounds up to 2^31. Dividing that by 2^31 would give exactly 1, and a pick among
        // four would then yield index 4.
        float r = MathUtil::drawFromInteger(v);
        EXPECT_LT(r, 1.0f) << v;
        EXPECT_LT(int(r * 4.0f), 4) << v;
    }
}

TEST_F(MathUtilTest, BetweenIntRoundsHalfAwayFromZero) {
    const float sixth = 1.0f / 6.0f;
    struct Case {
        float r;
        int a, b, expected;
    } cases[] = {
        {0.0f, 0, 3, 3},          {std::nextafter(sixth, 0.0f), 0, 3, 3},
        {sixth, 0, 3, 2},         {std::nextafter(0.5f, 0.0f), 0, 3, 2},
        {0.5f, 0, 3, 1},          {std::nextafter(5.0f / 6.0f, 0.0f), 0, 3, 1},
        {5.0f / 6.0f, 0, 3, 0},   {0.99999994f, 0, 3, 0},
        {0.0f, 5, 5, 5},          {0.7f, 5, 5, 5},
        {0.25f, 3, 0, 1},         {0.5f, -2, 2, 0},
        {0.99999994f, -2, 2, -2},
    };
    // The results fit b plus r * (a - b), with that product rounded half away from zero before b
    // is added. For 0 to 3 and r = 0.5 the product is -1.5, which rounds to -2 and gives 1;
    // rounding the sum 1.5 instead would give 2. A draw of 0 therefore gives b, not a.
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::betweenIntFor(c.r, c.a, c.b), c.expected)
            << "r=" << c.r << " a=" << c.a << " b=" << c.b;
    }
}

TEST_F(MathUtilTest, BetweenIntGivesEndValuesHalfTheWeight) {
    math->srand48(2024);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        counts[math->randomBetweenInt(0, 3)]++;
    }
    // This comes before the shares are read, because indexing a map adds an entry for a missing
    // key.
    ASSERT_EQ(counts.size(), 4u);
    // Rounding leaves 0 and 3 a sixth of the draws each, about 10000 of 60000, and 1 and 2 a third
    // each. The margin of 0.01 is 600 draws.
    EXPECT_NEAR(counts[0] / double(draws), 1.0 / 6.0, 0.01);
    EXPECT_NEAR(counts[1] / double(draws), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 1.0 / 3.0, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 1.0 / 6.0, 0.01);
}

TEST_F(MathUtilTest, BetweenFloatStaysInItsRange) {
    math->srand48(7);
    for (int i = 0; i < 5000; ++i) {
        float v = math->randomBetweenFloat(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST_F(MathUtilTest, CloudLineAlwaysHasOneToThreeClouds) {
    math->srand48(99);
    int perColumn[4] = {};
    for (int row = 0; row < 3000; ++row) {
        auto line = math->randomCloudLine(0.5f);
        int clouds = 0;
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(line[size_t(k)] == 0 || line[size_t(k)] == 1);
            clouds += line[size_t(k)];
            perColumn[k] += line[size_t(k)];
        }
        ASSERT_GE(clouds, 1);
        ASSERT_LE(clouds, 3);
    }
    for (int count : perColumn) {
        // At a chance of one half, 14 of the 16 possible rows have one to three clouds, and 7 of
        // those fill a given column. That makes about 1500 of 3000 rows, so 1000 leaves ample
        // room.
        EXPECT_GT(count, 1000);
    }
}

TEST_F(MathUtilTest, CloudLineReturnsForChancesOutsideTheOpenRange) {
    math->srand48(5);
    struct Case {
        float p;
        int expectedClouds; // 0: only the 1..3 bound is checked
    } cases[] = {
        {0.0f, 1}, {-3.0f, 1}, {1.0f, 3}, {7.5f, 3}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // A chance of 0 gives no cloud and a chance of 1 leaves no gap, so merely redrawing until a
    // row has one to three clouds would never end. Each call has to return all the same.
    for (const Case& c : cases) {
        for (int row = 0; row < 20; ++row) {
            auto line = math->randomCloudLine(c.p);
            int clouds = line[0] + line[1] + line[2] + line[3];
            ASSERT_GE(clouds, 1) << c.p;
            ASSERT_LE(clouds, 3) << c.p;
            if (c.expectedClouds != 0) {
                // Near the edges nearly every accepted row is the extreme one.
                EXPECT_EQ(clouds, c.expectedClouds) << c.p;
            }
        }
    }
}

TEST_F(MathUtilTest, ClocksFollowTheEngineClock) {
    eng::Director* director = eng::Director::getInstance();
    // Keeps the low 32 bits as a signed number. The last case needs it: 336000000 seconds past the
    // offset are 3.36e11 milliseconds, far more than an int holds.
    auto wrap = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
    struct Case {
        double epochMs;
        int expectedMs;
        int expectedSeconds;
    } cases[] = {
        {0, 0, 0},
        {1234.9, 1234, 1},
        // Past the 2015 offset the seconds are counted from it.
        {1429980001234.0, 1234, 1429980001},
        // At the offset itself nothing is taken off, and the 32-bit result wraps.
        {1429980000500.0, wrap(int64_t(1429980000) * 1000 + 500), 1429980000},
        {1766000000000.0, wrap(int64_t(1766000000 - 1429980000) * 1000), 1766000000},
    };
    for (const Case& c : cases) {
        director->reset();
        director->setClockEpochMs(c.epochMs);
        EXPECT_EQ(math->millisecondNow(), c.expectedMs) << c.epochMs;
        EXPECT_EQ(math->secondNow(), c.expectedSeconds) << c.epochMs;
    }

    director->reset();
    director->setClockEpochMs(1429980010000.0);
    director->runWithScene(eng::Scene::create());
    int before = math->millisecondNow();
    // Sixty steps make one second of engine time. The start lies 10 seconds past the offset, so
    // neither reading wraps.
    for (int i = 0; i < 60; ++i) {
        director->step();
    }
    EXPECT_EQ(math->millisecondNow() - before, 1000);
}

TEST_F(MathUtilTest, InitSeedSeedsFromTheMillisecondClock) {
    eng::Director::getInstance()->setClockEpochMs(1429980004321.0);
    math->initSeed();
    long first = math->lrand48();
    // The clock above stands 4321 milliseconds past the offset, so seeding with 4321 must repeat
    // the first draw.
    math->srand48(4321);
    EXPECT_EQ(first, math->lrand48());
}

TEST_F(MathUtilTest, DistanceIsEuclidean) {
    EXPECT_FLOAT_EQ(MathUtil::distance({1, 2}, {4, 6}), 5.0f);
    EXPECT_FLOAT_EQ(MathUtil::distance({-3, 0}, {-3, 0}), 0.0f);
}

} // namespace
