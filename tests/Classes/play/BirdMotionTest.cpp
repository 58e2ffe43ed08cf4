/*
 * Runs a bird through BirdMotion frame by frame and compares its place, speed and direction with
 * numbers worked out by hand. A frame ticks the bird's clocks, moves it once and steps the engine;
 * the move also names the kind of arc it made. Jumps start from touches, while the spring, wrap
 * and bubble cases set the bird's fields directly. The last test calls the hold rule on its own.
 */
#include "../actors/BirdTestSupport.h"

#include "actors/Stair.h"
#include "play/BirdMotion.h"

#include <functional>

namespace {

// What a jump from the ground looks like, frame by frame, through the one motion step.
struct JumpCase {
    const char* name;
    int fatLevel;
    bool held;
    float flyVX;     // units per frame in the air
    float fallAfter; // how far the bird has fallen ten frames after the top
};

class BirdMotionTest : public BirdTest {
protected:
    // A root bird (the one that changes its weight) standing at (100, 300) at a fat level.
    Bird* birdAt(int fatLevel) {
        Bird* bird = makeBird(1);
        bird->setPosition(100, 300);
        // The limit is set first, so that the two goFat calls level 3 takes have room to count.
        bird->setFatLevelMax(3);
        for (int level = 1; level < fatLevel; ++level) {
            bird->goFat();
        }
        EXPECT_EQ(bird->getFatLevel(), fatLevel);
        return bird;
    }

    // One frame as a play scene runs it: the bird's own clocks, then its motion.
    BirdMotion::Arc frame(Bird* bird) {
        bird->tick();
        BirdMotion::Arc arc = motion.step(bird);
        step();
        return arc;
    }

    // Made anew for each test, so the wrap limits one test sets do not reach the others.
    BirdMotion motion;
};

TEST_F(BirdMotionTest, AJumpRisesNinetyFiveInTwentyFramesAndFallsByWeightAndTouch) {
    // The rise is 9.5 in the first frame, 9 in the next, down to 0 in the twentieth, 95 in sum, so
    // 300 becomes 395. The tapped fall gains 0.5 a frame, from 0.5 to 5, and makes 27.5 in ten
    // frames; a held one covers 10, one unit a frame on average.
    const JumpCase cases[] = {
        {"normal, tapped", 1, false, 3, 27.5f},         {"fat, tapped", 2, false, 2, 27.5f},
        {"heaviest, tapped", 3, false, 1, 27.5f},       {"normal, held: glides", 1, true, 3, 10},
        {"heaviest, held: glides too", 3, true, 1, 10},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bird* bird = birdAt(c.fatLevel);
        ASSERT_TRUE(bird->touchBegan());
        if (!c.held) {
            bird->touchEnd();
        }
        int frames = 0;
        float top = 0;
        while (bird->getDirectionY() == 1 && frames < 100) {
            EXPECT_EQ(frame(bird), BirdMotion::Arc::Normal);
            ++frames;
            top = std::max(top, bird->getPositionY());
        }
        EXPECT_EQ(frames, 20) << "10 units per frame, slowed by 0.5";
        EXPECT_FLOAT_EQ(top, 395);
        EXPECT_FLOAT_EQ(bird->getPositionX(), 100 + 20 * c.flyVX);
        for (int i = 0; i < 10; ++i) {
            frame(bird);
        }
        EXPECT_FLOAT_EQ(bird->getPositionY(), 395 - c.fallAfter);
    }
}

TEST_F(BirdMotionTest, AFatBirdHoldingInTheAirDropsStraightDownAfterThreeHundredMilliseconds) {
    Bird* bird = birdAt(2);
    ASSERT_TRUE(bird->touchBegan());
    int frames = 0;
    // Level 2 matters: the heaviest bird held in the jump test rises its twenty frames and glides,
    // while this one is cut short at nineteen.
    while (bird->getHeavyDropSequnce() < 2 && frames < 100) {
        frame(bird);
        ++frames;
    }
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(bird->getDirectionY(), -1);
    const float x = bird->getPositionX();
    const float y = bird->getPositionY();
    frame(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), x) << "no sideways speed in the heavy drop";
    EXPECT_FLOAT_EQ(bird->getPositionY(), y - 18.5f) << "17.5, and gravity on two frames since";
}

TEST_F(BirdMotionTest, TheArcOfAFrameTellsACoolJumpAndASpringLaunchFromOrdinaryMotion) {
    Bird* bird = birdAt(1);
    EXPECT_EQ(frame(bird), BirdMotion::Arc::Normal) << "running";
    EXPECT_FLOAT_EQ(bird->getPositionX(), 105);
    bird->birdCoolJump(false);
    EXPECT_EQ(frame(bird), BirdMotion::Arc::CoolJump);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 106) << "a cool jump drifts one unit a frame";

    Bird* sprung = birdAt(1);
    sprung->setSpring(true);
    sprung->setFlying(true);
    sprung->setDirectionY(1);
    // Gravity takes 0.5 off before the move, so 12 lifts the bird 11.5, from 300 to 311.5.
    sprung->setFlyVY(12);
    EXPECT_EQ(frame(sprung), BirdMotion::Arc::Spring);
    EXPECT_FLOAT_EQ(sprung->getPositionY(), 311.5f);
}

TEST_F(BirdMotionTest, TheSideWallsTurnABirdBackAndTheWrapBringsItInAtTheOtherEnd) {
    motion.rules().wrapBottom = 40;
    motion.rules().wrapTop = 1160;
    Bird* bird = birdAt(1);
    const float half = bird->getWidth() / 2;
    // A run of 5 from two units short would end 3 past the wall, so the bird is set back against
    // it.
    bird->setPosition(640 - half - 2, 300);
    frame(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 640 - half);
    EXPECT_EQ(bird->getDirectionX(), -1);
    EXPECT_TRUE(bird->isFacingLeft());

    bird->setFlying(true);
    bird->setDirectionY(-1);
    bird->setFlyVY(5);
    // The bird goes to the exact opposite limit: what it overshoots 40 or 1160 by is not carried
    // over.
    bird->setPositionY(42);
    frame(bird);
    EXPECT_FLOAT_EQ(bird->getPositionY(), 1160);
    bird->setDirectionY(1);
    bird->setFlyVY(5);
    bird->setPositionY(1158);
    frame(bird);
    EXPECT_FLOAT_EQ(bird->getPositionY(), 40);
}

TEST_F(BirdMotionTest, ABirdFrozenInABubbleDriftsAndBouncesOffTheSides) {
    Bird* bird = birdAt(1);
    bird->setFlyVX(4);
    bird->setFlyVY(1);
    bird->setFanX(1);
    bird->setFanY(1);
    const float half = bird->getWidth() / 2;
    bird->setPosition(640 - half - 1, 300);
    // The speed is 4 but one unit is left, so the bird stops at the side and its fanX turns; the
    // next drift goes the full 4 back.
    motion.drift(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 640 - half);
    EXPECT_FLOAT_EQ(bird->getPositionY(), 301);
    EXPECT_EQ(bird->getFanX(), -1);
    motion.drift(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 640 - half - 4);
}

// Gravity in an assault is off for a heavy bird only, in every mode.
TEST_F(BirdMotionTest, AnAssaultFloatsOnlyAHeavyBird) {
    struct Case {
        const char* name;
        int fatLevel;
        bool held;
        float directionY;
        float ay;
    };
    const Case cases[] = {
        {"heavy, let go", 2, false, 1, 0},
        {"heavy, holding while rising", 2, true, 1, 0},
        {"normal weight, let go", 1, false, 1, 0.5f},
        {"normal weight, holding while rising", 1, true, 1, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bird* bird = birdAt(c.fatLevel);
        bird->setFlying(true);
        bird->setIsAssault(true);
        bird->setHold(c.held);
        bird->setDirectionY(c.directionY);
        // Differs from the 0 and 0.5 that the cases expect, so applyHold has to write those
        // itself.
        bird->setAY(0.25f);
        BirdMotion::applyHold(bird);
        EXPECT_FLOAT_EQ(bird->getAY(), c.ay);
    }
}

} // namespace
