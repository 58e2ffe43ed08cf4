/*
 * Drives single birds through their moves and checks the speeds, counters, stair links and display
 * states that result. A case builds a bird in a chosen situation, sends it input or a direct call,
 * then lets time pass with step, tickFrames or BirdMotion before it checks again. Timed states are
 * read from a clock at 60 frames per second, so frame counts sit just below and just above a
 * limit. Animation ends are called by hand, which lets a case choose what the bird does next
 * without playing a figure.
 */
#include "BirdTestSupport.h"

#include "actors/Stair.h"
#include "play/BirdMotion.h"

#include <functional>

namespace {

using State = BirdDisplayState;

// A refused touch must leave no trace at all: no jump counted, no speed change, no hold and no new
// figure.
TEST_F(BirdTest, TouchIsRefusedWhileTheBirdCannotAct) {
    struct Case {
        const char* name;
        std::function<void(Bird*)> arrange;
    };
    const Case cases[] = {
        {"paused in a bubble", [](Bird* b) { b->setPaused(true); }},
        {"cool jumping", [](Bird* b) { b->birdCoolJump(false); }},
        {"frozen", [](Bird* b) { b->setFreeze(true); }},
        {"sliding", [](Bird* b) { b->slide(); }},
        {"dazed", [](Bird* b) { b->setDazzled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bird* bird = makeBird();
        c.arrange(bird);
        // Taken after arrange, because arranging can change these values itself:
        // birdCoolJump(false), for example, already sets a rising speed. Only what touchBegan adds
        // is measured.
        int jumps = bird->getJumpCount();
        float vy = bird->getFlyVY();
        State shown = bird->getDisplayState();

        EXPECT_FALSE(bird->touchBegan());
        EXPECT_EQ(bird->getJumpCount(), jumps);
        EXPECT_EQ(bird->getFlyVY(), vy);
        EXPECT_FALSE(bird->getHold());
        EXPECT_EQ(bird->getDisplayState(), shown);
    }
}

// Taking off clears the spring flag and counts one jump. A refused press keeps the flag, so the
// bird is still on the spring afterwards. Being fat or being inside the compression is each enough
// to refuse.
TEST_F(BirdTest, OnlyANormalWeightBirdOutsideTheCompressionMayLeaveASpring) {
    struct Case {
        bool fat;
        bool compressing;
        bool accepted;
    };
    for (Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false},
                   Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "fat " << c.fat << " compressing " << c.compressing);
        Bird* bird = makeBird();
        if (c.fat) {
            bird->goFat();
        }
        bird->setSpring(true);
        bird->setSpringDangerZone(c.compressing);

        EXPECT_EQ(bird->touchBegan(), c.accepted);
        EXPECT_EQ(bird->getSpring(), !c.accepted);
        EXPECT_EQ(bird->getJumpCount(), c.accepted ? 1 : 0);
    }
}

TEST_F(BirdTest, TripleJumpGivesThreeJumpsAndLandingRearmsThem) {
    Bird* bird = makeBird();
    bird->setCanDoubleJump(true);
    bird->setCanTribleJump(true);

    // A press counts as accepted even when it starts no jump: the fourth tap below passes this
    // check while speed and counters stay put. The return value alone therefore does not prove a
    // jump.
    auto tap = [&] {
        EXPECT_TRUE(bird->touchBegan());
        bird->touchEnd();
    };
    tap();
    EXPECT_EQ(bird->getJumpCount(), 1);
    EXPECT_TRUE(bird->getFlying());
    // Moves the speed away from 10, so that reading 10 after the next tap proves a new launch and
    // not a leftover value.
    bird->setFlyVY(2); // part-way up

    tap();
    EXPECT_TRUE(bird->getSecJump());
    EXPECT_EQ(bird->getFlyVY(), 10);
    EXPECT_EQ(bird->getDisplayState(), State::JUMP2);
    bird->setFlyVY(2);

    tap();
    EXPECT_TRUE(bird->getTriJump());
    EXPECT_EQ(bird->getSecJumpCount(), 2);
    EXPECT_EQ(bird->getFlyVY(), 10);
    bird->setFlyVY(2);

    // Both air jumps are spent, so the speed stays at the 2 set above instead of going back to 10.
    tap();
    EXPECT_EQ(bird->getSecJumpCount(), 2);
    EXPECT_EQ(bird->getFlyVY(), 2);

    // Landing gives the jumps back but does not clear the counters, which are running totals:
    // ground jumps go from 1 to 2 and air jumps from 2 to 3.
    land(bird);
    tap();
    tap();
    EXPECT_EQ(bird->getJumpCount(), 2);
    EXPECT_EQ(bird->getSecJumpCount(), 3);
}

TEST_F(BirdTest, JumpPowerScalesEveryJump) {
    Bird* bird = makeBird();
    bird->setCanDoubleJump(true);
    // The power is a share added to the normal launch speed of 10: 10 * (1 + 0.2) = 12, for the
    // first and the second jump alike.
    bird->setJumpPower(0.2f);
    bird->birdJump();
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 12);
    bird->setFlyVY(1);
    bird->birdSecJump();
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 12);
}

// A heavy bird leaves the spring faster but with its second jump already marked as used, which is
// why the later touch is refused for it. An earlier cut drop raises the heavy launch from 14.5 to
// 19, and the launch uses that flag up.
TEST_F(BirdTest, SpringLaunchKeepsTheDoubleJumpOnlyForTheNormalWeight) {
    struct Case {
        const char* name;
        bool fat;
        bool preHeavyDrop;
        float speed;
        bool secJumpUsed;
    };
    const Case cases[] = {
        {"normal", false, false, 12.5f, false},
        {"heavy", true, false, 14.5f, true},
        {"heavy after a cut drop", true, true, 19.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bird* bird = makeBird();
        bird->setCanDoubleJump(true);
        Stair* stair = Stair::create();
        layer->addChild(stair, 2);
        bird->setCurrentStair(stair);
        if (c.fat) {
            bird->goFat();
        }
        bird->setPreHeavyDrop(c.preHeavyDrop);

        bird->birdSpringDown();
        EXPECT_TRUE(bird->getSpringDangerZone());
        EXPECT_FALSE(bird->touchBegan()) << "refused while the spring compresses";
        // Twelve frames are exactly 200 ms, so the thirteenth puts the clock clearly past the end
        // of the compression and the launch has happened.
        step(13); // the 0.2 s compression
        EXPECT_EQ(bird->getPositionY(), 250);
        EXPECT_FALSE(bird->getSpringDangerZone());
        EXPECT_EQ(bird->getSpringJumpCount(), 1);
        EXPECT_FLOAT_EQ(bird->getFlyVY(), c.speed);
        EXPECT_EQ(bird->getSecJump(), c.secJumpUsed);
        EXPECT_FALSE(bird->getPreHeavyDrop());
        // The launch moves the stair from the current link to the last link and puts it at z order
        // 0, down from the 2 it was added with.
        EXPECT_EQ(bird->getCurrentStair(), nullptr);
        EXPECT_EQ(bird->getLastStair(), stair);
        EXPECT_EQ(stair->getZOrder(), 0);
        EXPECT_EQ(bird->getDisplayState(), State::JUMP1);

        // In the air, a normal bird may still jump again.
        bird->setFlyVY(1);
        bool accepted = bird->touchBegan();
        EXPECT_EQ(accepted, !c.fat);
        EXPECT_EQ(bird->getSecJumpCount(), c.fat ? 0 : 1);
    }
}

// Both birds go through the same 13 frames, so they differ only in run speed and facing. The
// runner ends 15 points further on, at 335, while the one with no run speed stays at 320 although
// it faces left.
TEST_F(BirdTest, SpringCompressionMovesForwardOnlyWhenRunning) {
    Bird* runner = makeBird();
    runner->birdSpringDown();
    Bird* stopped = makeBird();
    stopped->setRunVX(0);
    stopped->setDirectionX(-1);
    stopped->birdSpringDown();
    step(13);
    EXPECT_EQ(runner->getPosition(), eng::Vec2(335, 250));
    EXPECT_EQ(stopped->getPosition(), eng::Vec2(320, 250));
}

TEST_F(BirdTest, CoolJumpBouncesOffTheStairAndRepeatsItsFigure) {
    Bird* bird = makeBird();
    bird->run();
    Stair* stair = Stair::create();
    layer->addChild(stair, 2);
    bird->setCurrentStair(stair);

    // With true the bounce starts at 40, with false at 20. The bounce lets go of the stair in the
    // same way as a spring launch: it becomes the last stair and goes to z order 0.
    bird->birdCoolJump(true);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 40);
    EXPECT_EQ(bird->getLongJumpCount(), 1);
    EXPECT_EQ(bird->getLastStair(), stair);
    EXPECT_EQ(stair->getZOrder(), 0);
    EXPECT_TRUE(bird->isCoolJumping());
    // The end of the figure does not end the cool jump. The previous state must still be RUN, so
    // repeating the figure may not record the cool jump as its own predecessor.
    bird->coolJumpAnimationEnd();
    EXPECT_TRUE(bird->isCoolJumping());
    EXPECT_EQ(bird->getPreviousDisplayState(), State::RUN);

    // A cool jump can start while another is under way: the speed is set afresh to 20 and the long
    // jump counter goes on to 2.
    bird->birdCoolJump(false);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 20);
    EXPECT_EQ(bird->getLongJumpCount(), 2);
}

// The hold flag is read when the jump figure ends: still held gives FLY, released gives DROP.
// Letting go during the figure does not cut it short, but letting go in a glide drops the bird at
// once.
TEST_F(BirdTest, JumpEndsInFlightWhileHeldAndInADropWhenReleased) {
    Bird* held = makeBird();
    held->touchBegan();
    EXPECT_EQ(held->getDisplayState(), State::JUMP1);
    held->jump1AnimationEnd();
    EXPECT_EQ(held->getDisplayState(), State::FLY);

    Bird* released = makeBird();
    released->touchBegan();
    released->touchEnd();
    EXPECT_EQ(released->getDisplayState(), State::JUMP1) << "the jump plays out";
    released->jump1AnimationEnd();
    EXPECT_EQ(released->getDisplayState(), State::DROP);

    Bird* gliding = makeBird(1, true);
    gliding->setHold(true);
    gliding->fly(true);
    gliding->touchEnd();
    EXPECT_EQ(gliding->getDisplayState(), State::DROP);
}

// A press that finds the hold flag already set is accepted, yet it turns the glide into a drop and
// leaves the flag set.
TEST_F(BirdTest, PressWhileStillHoldingDropsInsteadOfFlying) {
    Bird* bird = makeBird(1, true);
    bird->setHold(true);
    bird->fly(true);
    EXPECT_TRUE(bird->touchBegan());
    EXPECT_EQ(bird->getDisplayState(), State::DROP);
    EXPECT_TRUE(bird->getHold());

    Bird* light = makeBird(1, true);
    light->setCanFly(false);
    EXPECT_TRUE(light->touchBegan());
    EXPECT_FALSE(light->getHold()) << "a bird that cannot fly does not hold";
    EXPECT_EQ(light->getJumpCount(), 0) << "and without a double jump does nothing in the air";
}

// The end of a hit brings back the state shown before the hit figure, with two exceptions: a
// standing bird comes back running, and a cool jump is not resumed but turns into a drop.
TEST_F(BirdTest, HitAnimationReturnsToWhatCameBefore) {
    struct Case {
        std::function<void(Bird*)> before;
        State after;
    };
    const Case cases[] = {
        {[](Bird* b) { b->fly(false); }, State::FLY},  {[](Bird* b) { b->jump1(); }, State::JUMP1},
        {[](Bird* b) { b->jump2(); }, State::JUMP2},   {[](Bird* b) { b->run(); }, State::RUN},
        {[](Bird* b) { b->stand(); }, State::RUN},     {[](Bird* b) { b->drop(false); }, State::DROP},
        {[](Bird* b) { b->coolJump(); }, State::DROP},
    };
    for (const Case& c : cases) {
        Bird* bird = makeBird();
        c.before(bird);
        bird->drop(false); // stands in for the hit figure that the scene shows over it
        bird->hitAnimationEnd();
        EXPECT_EQ(bird->getDisplayState(), c.after) << int(c.after);
    }
}

// The drop phase goes from 0 to 2 once the press has lasted 300 ms. Releasing brings the phase
// back to 0 on the next frame, and the bird glides on at speed 2.
TEST_F(BirdTest, HeldHeavyBirdDropsAfter300MsAndGlidesWhenReleased) {
    Bird* bird = makeBird();
    bird->goFat();
    ASSERT_EQ(bird->getFatLevel(), 2);
    EXPECT_TRUE(bird->touchBegan());
    EXPECT_TRUE(bird->getHold());
    EXPECT_EQ(bird->getDisplayState(), State::JUMP1) << "a heavy bird does not fly on a hold";

    // Eighteen frames are 300 ms exactly, so the checks stand on either side of that edge, at 17
    // frames and at 19.
    tickFrames(bird, 17); // 283 ms
    EXPECT_EQ(bird->getHeavyDropSequnce(), 0);
    tickFrames(bird, 2);
    EXPECT_EQ(bird->getHeavyDropSequnce(), 2);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 17.5f);
    EXPECT_EQ(bird->getDirectionY(), -1);
    EXPECT_EQ(bird->getDisplayState(), State::DROP);

    bird->touchEnd();
    bird->setFlyVY(20);
    tickFrames(bird, 1);
    EXPECT_EQ(bird->getHeavyDropSequnce(), 0);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 2);
    EXPECT_EQ(bird->getDisplayState(), State::FLY);
    tickFrames(bird, 10);
    EXPECT_EQ(bird->getDisplayState(), State::FLY) << "no drop once the phase is back to 0";
}

TEST_F(BirdTest, ASpringCutsTheHeavyDropAndArmsTheStrongerLaunch) {
    Bird* bird = makeBird();
    bird->goFat();
    bird->touchBegan();
    tickFrames(bird, 18);
    // Phase 1 is set by hand, since it is only a short step between 0 and 2. Meeting a spring in
    // that phase cancels the drop and the hold, and sets the flag that gives the 19.0 launch in
    // the spring launch cases.
    bird->setHeavyDropSequnce(1);
    bird->setSpring(true);
    tickFrames(bird, 1);
    EXPECT_TRUE(bird->getPreHeavyDrop());
    EXPECT_EQ(bird->getHeavyDropSequnce(), 0);
    EXPECT_FALSE(bird->getHold());
}

TEST_F(BirdTest, HoldFromBeforeTheBirdWasFatDoesNotArmAHeavyDrop) {
    Bird* bird = makeBird();
    bird->touchBegan(); // a light bird's hold: no hold time is taken
    bird->goFat();
    // Thirty frames are 500 ms, well past the 300 ms that would start a drop for a press made
    // while fat.
    tickFrames(bird, 30);
    EXPECT_EQ(bird->getHeavyDropSequnce(), 0);
}

// The dash starts on release when it was prepared beforehand, and its end depends on distance, not
// on time.
TEST_F(BirdTest, AssaultRunsFor450PointsThenDrops) {
    Bird* bird = makeBird(1, true);
    bird->goFat();
    bird->setHold(true);
    bird->setPreAssault(true);
    bird->touchEnd();
    EXPECT_TRUE(bird->getIsAssault());
    EXPECT_FALSE(bird->getPreAssault());
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 3);
    EXPECT_EQ(bird->getDisplayState(), State::FLY) << "the dash does not end in a drop";

    // The bird is moved by hand because the dash is measured from its position: 37 * 12 = 444 is
    // still short of 450, and one more move makes 456 and ends it.
    for (int i = 0; i < 37; ++i) { // 12 points a frame: 444 points
        bird->setPositionX(bird->getPositionX() + 12);
        tickFrames(bird, 1);
    }
    EXPECT_TRUE(bird->getIsAssault());
    bird->setPositionX(bird->getPositionX() + 12);
    tickFrames(bird, 1);
    EXPECT_FALSE(bird->getIsAssault());
    EXPECT_EQ(bird->getFlyVX(), 2);
    EXPECT_EQ(bird->getDisplayState(), State::DROP);
}

// The fan works in phases: 1 brakes the fall, 2 waits for the launch, 3 is the climb. A fall of 12
// is cut to 5 straight away, and the second jump counts as used.
TEST_F(BirdTest, FanBrakesAFallingBirdThenLaunchesItAtOneAndAHalfJumps) {
    Bird* bird = makeBird(1, true);
    bird->setDirectionY(-1);
    bird->setFlyVY(12);

    bird->fanJump(1);
    EXPECT_EQ(bird->getFanned(), 1);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 5);
    EXPECT_FLOAT_EQ(bird->getAY(), -0.5f);
    EXPECT_TRUE(bird->getSecJump());

    int frames = 0;
    const BirdMotion motion;
    // The motion itself moves the phase from 1 to 2 when the speed is used up: 5 / 0.5 = 10
    // frames. The limit of 100 ends the loop if braking never finishes.
    while (bird->getFanned() == 1 && frames < 100) {
        motion.move(bird);
        ++frames;
    }
    EXPECT_EQ(frames, 10) << "5 points per frame braked by 0.5";
    EXPECT_EQ(bird->getFanned(), 2);

    // Forgets sounds played while braking, so the single wind sound counted below belongs to the
    // launch.
    audio().clearEvents();
    bird->fanJump(1);
    EXPECT_EQ(bird->getFanned(), 3);
    // One and a half times the normal jump speed of 10.
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 15);
    EXPECT_EQ(bird->getDirectionY(), 1);
    EXPECT_FLOAT_EQ(bird->getAY(), 0.5f);
    EXPECT_EQ(bird->getDisplayState(), State::JUMP2);
    EXPECT_EQ(audio().timesPlayed("material/sounds/wind.wav"), 1);

    bird->fanJump(1);
    EXPECT_EQ(bird->getFanned(), 3) << "no second launch during the climb";
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 15);
}

// With no fall to brake, phase 1 is skipped. A standing bird loses its stair, and a rising one
// keeps its speed of 8.
TEST_F(BirdTest, FanUnderAStandingOrRisingBirdGoesStraightToTheLaunchPhase) {
    Bird* standing = makeBird();
    Stair* stair = Stair::create();
    standing->setCurrentStair(stair);
    standing->fanJump(1);
    EXPECT_EQ(standing->getFanned(), 2);
    EXPECT_EQ(standing->getCurrentStair(), nullptr);

    Bird* rising = makeBird(1, true);
    rising->setDirectionY(1);
    rising->setFlyVY(8);
    rising->fanJump(1);
    EXPECT_EQ(rising->getFanned(), 2);
    EXPECT_FLOAT_EQ(rising->getFlyVY(), 8);
}

TEST_F(BirdTest, FanDropPushesThroughUnlessTheBirdStandsOnStone) {
    Bird* onStone = makeBird();
    Stair* stone = Stair::create();
    // State 5 is the stone kind. Stone holds the bird, so the stair link stays and no push-through
    // flag is set.
    stone->setState(5);
    onStone->setCurrentStair(stone);
    onStone->fanDrop(false);
    EXPECT_EQ(onStone->getCurrentStair(), stone);
    EXPECT_FALSE(onStone->getFanThrough());

    Bird* bird = makeBird();
    Stair* cloud = Stair::create(); // any kind but stone
    bird->setCurrentStair(cloud);
    // The argument chooses the flag: true sets the boss one and leaves the ordinary one clear.
    bird->fanDrop(true);
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_TRUE(bird->getFlying());
    EXPECT_TRUE(bird->getBossFanThrough());
    EXPECT_FALSE(bird->getFanThrough());
    EXPECT_FLOAT_EQ(bird->getAY(), 1);
    EXPECT_EQ(bird->getDisplayState(), State::DROP);
}

// Normal speeds are 5 on the ground and 3 in the air. Wind multiplies them by 1.6 or 0.5. A hit
// replaces the wind factor instead of adding to it: after a tail wind the result is 5 * 0.5 = 2.5,
// not 8 * 0.5 = 4, and after a head wind it is 5 * 1.5 = 7.5.
TEST_F(BirdTest, WindFanAndWallHitChangeSpeedsByTheirOwnFactors) {
    struct Case {
        const char* name;
        float fanDirection;
        bool thenHit;
        float runVX;
        float flyVX;
    };
    const Case cases[] = {
        {"with the wind", 1, false, 8.0f, 4.8f},
        {"against the wind", -1, false, 2.5f, 1.5f},
        {"hit after going with the wind", 1, true, 2.5f, 1.5f},
        {"hit after going against the wind", -1, true, 7.5f, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bird* bird = makeBird();
        bird->inVFan(c.fanDirection);
        if (c.thenHit) {
            bird->hit();
        }
        EXPECT_FLOAT_EQ(bird->getRunVX(), c.runVX);
        EXPECT_FLOAT_EQ(bird->getFlyVX(), c.flyVX);
        EXPECT_TRUE(bird->getIsVFan());
        bird->outVFan();
        EXPECT_FLOAT_EQ(bird->getRunVX(), 5);
        EXPECT_FLOAT_EQ(bird->getFlyVX(), 3);
        EXPECT_FALSE(bird->getIsVFan());
    }
}

// Leaving the wind must not put the normal 5 and 3 back on a bird that was stopped when it
// entered. The wind sound plays once all the same.
TEST_F(BirdTest, WindLeavesAStoppedBirdStopped) {
    Bird* bird = makeBird();
    bird->setRunVX(0);
    bird->setFlyVX(0);
    bird->inVFan(1);
    bird->hit();
    bird->outVFan();
    EXPECT_EQ(bird->getRunVX(), 0);
    EXPECT_EQ(bird->getFlyVX(), 0);
    EXPECT_EQ(audio().timesPlayed("material/sounds/wind.wav"), 1);
}

TEST_F(BirdTest, BubbleFreezeLastsFiveSecondsAndAForcedEndLaunchesAtOnce) {
    Bird* bird = makeBird(1, true);
    bird->setHold(true);
    bird->freezee();
    EXPECT_TRUE(bird->getPaused());
    EXPECT_FALSE(bird->getHold());
    EXPECT_EQ(bird->getFlyVX(), 0);
    EXPECT_EQ(bird->getFlyVY(), 1);
    EXPECT_EQ(bird->getFanX(), 1);
    EXPECT_EQ(bird->getFanY(), 1);
    EXPECT_TRUE(bird->getBubble()->isVisible());
    step(13);
    EXPECT_FLOAT_EQ(bird->getBubble()->getScale(), 1.4f);

    // The second freezee must not restart the countdown, so the time left has to match to the last
    // digit.
    float left = bird->getFreezeTimeLeft();
    bird->freezee();
    EXPECT_EQ(bird->getFreezeTimeLeft(), left) << "a second freeze is ignored";

    // A forced end does not wait for the countdown: the bubble is hidden and back at scale 0.75,
    // and the bird gets its air speed of 3 and a normal jump of 10.
    bird->unfreezee(true);
    EXPECT_FALSE(bird->getPaused());
    EXPECT_EQ(bird->getFlyVX(), 3);
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 10);
    EXPECT_EQ(bird->getDirectionY(), 1);
    EXPECT_EQ(bird->getDisplayState(), State::JUMP1);
    EXPECT_FALSE(bird->getBubble()->isVisible());
    EXPECT_FLOAT_EQ(bird->getBubble()->getScale(), 0.75f);
}

TEST_F(BirdTest, UnforcedUnfreezeCountsDownInTenths) {
    Bird* bird = makeBird(1, true);
    bird->freezee();
    bird->setRotation(30);
    int frames = 0;
    while (bird->getPaused() && frames < 1000) {
        // The call comes before the step, so call n sees n - 1 frames of elapsed time. Six frames
        // are exactly 100 ms, which is not yet more, hence seven per tenth: 50 * 7 = 350 frames,
        // seen by call 351.
        bird->unfreezee(false);
        step();
        ++frames;
    }
    // Fifty steps of more than 100 ms: seven frames each at 60 per second.
    EXPECT_EQ(frames, 351);
    EXPECT_EQ(bird->getRotation(), 0);
    EXPECT_EQ(bird->getJumpCount(), 1);
}

// Being dazed puts the bird at the height of its stair, lets go of the stair and sends it into the
// air at speed 5. What follows depends on the hold flag at recovery: a glide at speed 1 without
// acceleration, or a drop.
TEST_F(BirdTest, DazedBirdLeavesItsStairIgnoresTouchesThenRecovers) {
    struct Case {
        bool holding;
        State after;
    };
    for (Case c : {Case{false, State::DROP}, Case{true, State::FLY}}) {
        Bird* bird = makeBird();
        Stair* stair = Stair::create();
        stair->setPosition(320, 280);
        bird->setCurrentStair(stair);
        bird->birdDazzled();
        EXPECT_EQ(bird->getPositionY(), 280);
        EXPECT_EQ(bird->getCurrentStair(), nullptr);
        EXPECT_TRUE(bird->getFlying());
        EXPECT_FLOAT_EQ(bird->getFlyVY(), 5);
        EXPECT_FALSE(bird->touchBegan());
        // Set directly, since the touch just above was refused and so could not start a hold.
        bird->setHold(c.holding);

        tickFrames(bird, 27); // four steps of 7 frames, less one
        EXPECT_TRUE(bird->getDazzled());
        tickFrames(bird, 2);
        EXPECT_FALSE(bird->getDazzled());
        EXPECT_EQ(bird->getDisplayState(), c.after);
        if (c.holding) {
            EXPECT_EQ(bird->getFlyVY(), 1);
            EXPECT_EQ(bird->getAY(), 0);
        }
    }
}

TEST_F(BirdTest, SlideRunsAgainAfterTenSteps) {
    Bird* bird = makeBird();
    bird->slide();
    EXPECT_EQ(bird->getDisplayState(), State::DROP);
    // Ten steps of seven frames make 70, so the slide is still on at 69 and over at 71.
    tickFrames(bird, 69);
    EXPECT_TRUE(bird->getSliding());
    tickFrames(bird, 2);
    EXPECT_FALSE(bird->getSliding());
    EXPECT_TRUE(bird->isRunning());
}

TEST_F(BirdTest, BurnLaunchesAtHalfTheAirSpeed) {
    Bird* bird = makeBird();
    bird->goFat();
    bird->burn();
    EXPECT_TRUE(bird->getFlying());
    EXPECT_TRUE(bird->getSecJump());
    // A fat bird flies at 2 instead of 3, and half of that is 1.
    EXPECT_EQ(bird->getFlyVX(), 1);
    EXPECT_EQ(bird->getFlyVY(), 10);
    EXPECT_EQ(bird->getDirectionY(), 1);
}

TEST_F(BirdTest, StairLinksLetGoOfAStairThatLeavesPlayAndNeverKeepItAlive) {
    Bird* bird = makeBird();
    // The counted pointer keeps the stair alive through leavePlay, so the links that go null below
    // do so because it left play, not because it was destroyed.
    eng::RefPtr<Stair> floor = Stair::create();
    bird->setCurrentStair(floor);
    bird->setLastStair(floor);
    bird->setLastNormalStair(floor);
    bird->setNextStair(floor);
    EXPECT_FALSE(bird->lostCurrentStair());

    // Released by its field: out of play, although it still sinks away on screen.
    floor->leavePlay();
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_EQ(bird->getLastStair(), nullptr);
    EXPECT_EQ(bird->getLastNormalStair(), nullptr);
    EXPECT_EQ(bird->getNextStair(), nullptr);
    // Reading the null link does not use up the report; setting the current stair, even to null,
    // does.
    EXPECT_TRUE(bird->lostCurrentStair()) << "the stair test must learn that the floor went";
    bird->setCurrentStair(nullptr);
    EXPECT_FALSE(bird->lostCurrentStair()) << "reported once";

    // The bird holds no stair: the last holder letting go destroys it, and the links see that too.
    bird->setCurrentStair(floor);
    bird->setLastStair(floor);
    step(); // the release pool lets go of the new stair
    // The order matters: the pool must have let go first, or this would not be the last reference
    // and the links would stay set.
    floor = nullptr;
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_EQ(bird->getLastStair(), nullptr);
    EXPECT_TRUE(bird->lostCurrentStair());
}

} // namespace
