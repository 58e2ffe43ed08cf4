#include "scenes/stage/StageScoring.h"
#include "data/TargetDto.h"

#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

TargetDto* target(TargetType type, float starScore, float countLine, float starLine, float bestLine,
                  float rate) {
    TargetDto* t = TargetDto::create();
    t->setType(type);
    t->setStarScore(starScore);
    t->setCountLine(countLine);
    t->setStarLine(starLine);
    t->setBestLine(bestLine);
    t->setScoreRate(rate);
    return t;
}

ItemDto* item(int placed, int eaten) {
    ItemDto* i = ItemDto::create();
    i->setTotalCount(placed);
    i->setEatCount(eaten);
    return i;
}

// The records are made here; the frame's release pool is drained after each test.
class StageScoringTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

struct Case {
    const char* name;
    TargetType type;
    float cl, sl, bl, sr;
    StageMeasures m;
    bool earned;
    float score; // added to the 30 every score starts at
};

StageMeasures jumps(int n) {
    StageMeasures m;
    m.jumps = n;
    return m;
}

StageMeasures timeUsed(float limit, int left) {
    StageMeasures m;
    m.timeLimit = limit;
    m.leftSecond = left;
    return m;
}

// Each target kind against what an attempt measured: whether its star is earned and what it adds
// (the star score is 20 throughout).
const Case kCases[] = {
    // The worked example: more jumps are better between 10 and 30, the star at 20.
    {"jumps past the star line", SCORE_TYPE_JUMP_COUNT, 10, 20, 30, 1, jumps(25), true, 20 + 15},
    {"jumps past the best line", SCORE_TYPE_JUMP_COUNT, 10, 20, 30, 1, jumps(40), true, 20 + 20},
    {"jumps short of the count line lower the score", SCORE_TYPE_JUMP_COUNT, 10, 20, 30, 1, jumps(5), false,
     -5},
    // Fewer is better when the count line is above the best line.
    {"few jumps", SCORE_TYPE_JUMP_COUNT, 48, 31, 24, 0.25f, jumps(30), true, 20 + 18 * 0.25f},
    {"too many jumps", SCORE_TYPE_JUMP_COUNT, 48, 31, 24, 0.25f, jumps(32), false, 16 * 0.25f},
    // Time always counts fewer seconds as better; seconds used are the limit less those left.
    {"a quick clear", SCORE_TYPE_TOTAL_TIME, 65, 35, 21, 0.5f, timeUsed(65, 40), true, 20 + 40 * 0.5f},
    {"a slow clear", SCORE_TYPE_TOTAL_TIME, 65, 35, 21, 0.5f, timeUsed(65, 20), false, 20 * 0.5f},
    // With the count line on the best line only the star line itself earns, with no bonus.
    {"time exactly on its line", SCORE_TYPE_TOTAL_TIME, 30, 25, 30, 1, timeUsed(60, 35), true, 20},
    {"time a second off its line", SCORE_TYPE_TOTAL_TIME, 30, 25, 30, 1, timeUsed(60, 34), false, 0},
    // Rival birds still in play: none is the star.
    {"every rival beaten", SCORE_TYPE_NPC_NUMBER, 3, 0, 0, 3, {}, true, 20 + 9},
};

TEST_F(StageScoringTest, CountedTargetsEarnTheirStarAndRateBonus) {
    for (const Case& c : kCases) {
        std::vector<eng::RefPtr<TargetDto>> targets{target(c.type, 20, c.cl, c.sl, c.bl, c.sr)};
        StageScoring::Result r = StageScoring::score(targets, c.m);
        EXPECT_EQ(targets[0]->getStar(), c.earned) << c.name;
        EXPECT_EQ(r.stars, c.earned ? 1 : 0) << c.name;
        EXPECT_FLOAT_EQ(r.score, StageScoring::kBaseScore + c.score) << c.name;
    }
}

TEST_F(StageScoringTest, FlagTargetsReadHowTheAttemptEnded) {
    struct FlagCase {
        TargetType type;
        bool slim, ultra, spring;
        int beSlim, maxFloor;
        bool earned;
    };
    const FlagCase cases[] = {
        {SCORE_TYPE_SLIM_CLEAR, true, false, false, 0, 0, true},
        {SCORE_TYPE_SLIM_CLEAR, false, false, false, 0, 0, false},
        {SCORE_TYPE_ONE_SLIM_CLEAR, true, false, false, 1, 0, true},
        {SCORE_TYPE_ONE_SLIM_CLEAR, true, false, false, 2, 0, false},
        {SCORE_TYPE_FAT_CLEAR, false, false, false, 0, 0, true},
        {SCORE_TYPE_FAT_CLEAR, true, false, false, 0, 0, false},
        {SCORE_TYPE_ULTRA_JUMP_CLEAR, false, true, false, 0, 0, true},
        {SCORE_TYPE_SPRING_JUMP_CLEAR, false, false, true, 0, 0, true},
        {SCORE_TYPE_SPRING_JUMP_CLEAR, false, true, false, 0, 0, false},
        {SCORE_TYPE_REACH_FLOOR, false, false, false, 0, 36, true},
        {SCORE_TYPE_REACH_FLOOR, false, false, false, 0, 35, false},
    };
    for (const FlagCase& c : cases) {
        StageMeasures m;
        m.clearSlim = c.slim;
        m.clearUltraJump = c.ultra;
        m.clearSpringJump = c.spring;
        m.beSlim = c.beSlim;
        m.maxBirdLevel = c.maxFloor;
        // Flags earn the star score alone, whatever the lines say.
        std::vector<eng::RefPtr<TargetDto>> targets{target(c.type, 25, 5, 36, 40, 10)};
        StageScoring::Result r = StageScoring::score(targets, m);
        EXPECT_EQ(targets[0]->getStar(), c.earned) << targetTypeName(c.type);
        EXPECT_FLOAT_EQ(r.score, StageScoring::kBaseScore + (c.earned ? 25 : 0)) << targetTypeName(c.type);
    }
}

// "FLT_MAX" asks for every item placed (none placed and none eaten is all of them) and every boss.
TEST_F(StageScoringTest, AllOfThemMeansEveryItemPlacedAndEveryBoss) {
    struct AllCase {
        int placed, eaten;
        bool earned;
    };
    for (const AllCase c : {AllCase{12, 12, true}, AllCase{12, 11, false}, AllCase{0, 0, true}}) {
        TargetDto* t = target(SCORE_TYPE_ITEM_EAT_COUNT, 30, 0, FLT_MAX, FLT_MAX, 0);
        t->addItem(item(c.placed, c.eaten));
        std::vector<eng::RefPtr<TargetDto>> targets{t};
        StageScoring::Result r = StageScoring::score(targets, {});
        EXPECT_EQ(t->getStar(), c.earned) << c.placed << " placed, " << c.eaten << " eaten";
        EXPECT_FLOAT_EQ(r.score, StageScoring::kBaseScore + (c.earned ? 30 : 0));
        EXPECT_FLOAT_EQ(StageScoring::barPercent(*t, {}),
                        c.placed ? 100.0f * float(c.eaten) / float(c.placed) : 100);
    }
    TargetDto* bosses = target(SCORE_TYPE_BOSS_DEFEAT, 30, 0, FLT_MAX, FLT_MAX, 0);
    BossDto* first = BossDto::create();
    BossDto* second = BossDto::create();
    bosses->addBoss(first);
    bosses->addBoss(second);
    first->setIsKilled(true);
    std::vector<eng::RefPtr<TargetDto>> targets{bosses};
    EXPECT_EQ(StageScoring::score(targets, {}).stars, 0);
    second->setIsKilled(true);
    EXPECT_EQ(StageScoring::score(targets, {}).stars, 1);
}

// Stars are only ever given: a target that earned its star in this attempt keeps it whatever a later
// scoring measures.
TEST_F(StageScoringTest, AStarOnceEarnedStays) {
    std::vector<eng::RefPtr<TargetDto>> targets{target(SCORE_TYPE_JUMP_COUNT, 20, 0, 10, 20, 1),
                                                target(SCORE_TYPE_SEC_JUMP_COUNT, 20, 9, 3, 0, 1),
                                                target(SCORE_TYPE_SPRING_JUMP_COUNT, 20, 0, 2, 5, 1)};
    StageMeasures m;
    m.jumps = 12;
    m.secJumps = 5;
    m.springJumps = 2;
    EXPECT_EQ(StageScoring::score(targets, m).stars, 2);
    m.springJumps = 0;
    StageScoring::score(targets, m);
    EXPECT_TRUE(targets[2]->getStar());
}

TEST_F(StageScoringTest, BarsFillTowardsTheStar) {
    StageMeasures m = timeUsed(60, 45);
    m.jumps = 5;
    m.maxBirdLevel = 40;
    m.fatLevel = 2;
    EXPECT_FLOAT_EQ(StageScoring::barPercent(*target(SCORE_TYPE_TOTAL_TIME, 20, 60, 30, 10, 1), m), 75);
    EXPECT_FLOAT_EQ(StageScoring::barPercent(*target(SCORE_TYPE_JUMP_COUNT, 20, 0, 20, 40, 1), m), 25);
    EXPECT_FLOAT_EQ(StageScoring::barPercent(*target(SCORE_TYPE_REACH_FLOOR, 20, 0, 36, 0, 0), m), 100);
    EXPECT_FLOAT_EQ(StageScoring::barPercent(*target(SCORE_TYPE_FAT_CLEAR, 20, 0, 0, 0, 0), m), 100);
    EXPECT_FLOAT_EQ(StageScoring::barPercent(*target(SCORE_TYPE_SLIM_CLEAR, 20, 0, 0, 0, 0), m), 0);
    // An attempt given up (-1 seconds left) empties the clock's bar.
    EXPECT_FLOAT_EQ(
        StageScoring::barPercent(*target(SCORE_TYPE_TOTAL_TIME, 20, 60, 30, 10, 1), timeUsed(60, -1)), 0);
}

} // namespace
