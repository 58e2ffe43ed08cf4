/*
 * Plays one fixed script of touches, damage, daze and freeze for 900 frames and condenses the run
 * into a single comparable result. Replaying it from different clock epochs shows that the bird
 * depends only on elapsed time, even when the millisecond clock overflows to negative values. Each
 * run rebuilds the director, clock, scene and layer before it makes its bird, so that nothing
 * carries over.
 */
#include "BirdTestSupport.h"

#include "core/MathUtil.h"
#include "play/BirdMotion.h"

#include <climits>
#include <tuple>

namespace {

// What a scripted run leaves behind: where the bird is, its clocks and counters, and the frames at
// which its timed states ended.
struct Outcome {
    float x, y;
    long flyTime, runTime;
    int jumps, secondJumps, heavyDropFrame, damageEndFrame, unfreezeFrame, dazeEndFrame;

    // Positions are compared exactly, without tolerance, since equal input must give equal bits. A
    // field left out here would drop out of the comparison.
    auto tie() const {
        return std::tie(x, y, flyTime, runTime, jumps, secondJumps, heavyDropFrame, damageEndFrame,
                        unfreezeFrame, dazeEndFrame);
    }
    bool operator==(const Outcome& o) const { return tie() == o.tie(); }
};

class BirdReplayTest : public BirdTest {
protected:
    static constexpr float kFloor = 300;

    // The scene's part of a frame: the bird's motion, then a flat floor.
    static void integrate(Bird* bird) {
        BirdMotion().step(bird);
        // Only a falling bird lands. Without the direction check, a jump starting at floor height
        // would be stopped in its first frame.
        if (bird->getFlying() && bird->getDirectionY() < 0 && bird->getPositionY() <= kFloor) {
            bird->setPositionY(kFloor);
            land(bird);
        }
    }

    Outcome play(double epochMs) {
        eng::Director::getInstance()->reset();
        // Set before the bird exists, so no time it records comes from another epoch.
        eng::Director::getInstance()->setClockEpochMs(epochMs);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        layer = eng::Layer::create();
        scene->addChild(layer);

        Bird* bird = makeBird();
        bird->setCanDoubleJump(true);
        Outcome out{};
        // Frame 0 is a valid frame, so -1 marks an event that has not happened.
        out.heavyDropFrame = out.damageEndFrame = out.unfreezeFrame = out.dazeEndFrame = -1;
        for (int frame = 0; frame < 900; ++frame) {
            switch (frame) {
            case 10:
            case 25:
                bird->touchBegan();
                break;
            case 45:
                bird->touchEnd();
                break;
            case 200:
                bird->goFat();
                bird->touchBegan();
                break;
            case 260:
                bird->touchEnd();
                break;
            case 300:
                bird->damaged();
                bird->birdDazzled();
                break;
            case 500:
                bird->freezee();
                break;
            default:
                break;
            }
            // Read after the scripted input and before the update, so a state that ends in this
            // frame shows up as a change.
            bool wasDamaged = bird->getDamaging(), wasDazed = bird->getDazzled();
            // A frozen bird gets its own tick and the countdown in place of normal motion, so it
            // neither moves nor lands.
            if (bird->getPaused()) {
                bird->tickInFreeze();
                bird->unfreezee(false);
                if (!bird->getPaused()) {
                    out.unfreezeFrame = frame;
                }
            } else {
                bird->tick();
                integrate(bird);
            }
            if (out.heavyDropFrame < 0 && bird->getHeavyDropSequnce() == 2) {
                out.heavyDropFrame = frame;
            }
            if (wasDamaged && !bird->getDamaging()) {
                out.damageEndFrame = frame;
            }
            if (wasDazed && !bird->getDazzled()) {
                out.dazeEndFrame = frame;
            }
            step();
        }
        // Has to come before the two times are read, or it could not affect them.
        bird->finalCountTime();
        out.x = bird->getPositionX();
        out.y = bird->getPositionY();
        out.flyTime = bird->getFlyTime();
        out.runTime = bird->getRunTime();
        out.jumps = bird->getJumpCount();
        out.secondJumps = bird->getSecJumpCount();
        return out;
    }
};

TEST_F(BirdReplayTest, SameInputGivesTheSameBirdEvenWhenTheClockWraps) {
    Outcome first = play(0);
    EXPECT_EQ(first, play(0));

    // An epoch whose millisecond clock passes INT_MAX a few frames into the run.
    const double wrapSeconds = 1429980000.0 + 2147483.0;
    // The millisecond reading starts at 2147483600, 47 below INT_MAX, so it wraps at about the
    // third frame of 16.7 ms.
    const double wrapEpoch = wrapSeconds * 1000.0 + 600.0;
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->setClockEpochMs(wrapEpoch);
    // Checked before play, which moves the clock on. Without a start this close to the limit, the
    // comparison would prove nothing about wrapping.
    ASSERT_GT(MathUtil::shareMathUtil()->millisecondNow(), INT_MAX - 100);
    Outcome wrapped = play(wrapEpoch);
    EXPECT_LT(MathUtil::shareMathUtil()->millisecondNow(), 0) << "the clock did wrap";
    EXPECT_EQ(wrapped, first);

    // Equal runs could also be runs in which nothing happened, so these checks make sure that the
    // scripted events took place. Eighteen frames are 300 ms, hence 218.
    EXPECT_EQ(first.heavyDropFrame, 218) << "300 ms after the press at frame 200";
    EXPECT_GT(first.damageEndFrame, 300);
    EXPECT_GT(first.dazeEndFrame, 300);
    EXPECT_GT(first.unfreezeFrame, 500 + 5 * 60);
    EXPECT_GE(first.jumps, 2);
    EXPECT_GT(first.flyTime, 0);
    EXPECT_GT(first.runTime, 0);
}

} // namespace
