/*
 * Checks how the bird meets stairs: landing, bumping from below, walking off an end and being
 * carried. Rows are laid from short strings, the bird is placed next to a chosen stair with
 * putInAir() or on it with putOn(), and the outcome is read from bird, stair and game. Many tests
 * call checkBirdAndStairs() directly, so a single check runs without a frame moving anything;
 * those about walking, carrying or swinging gates use step(), since these need time to pass.
 */
#include "RogueSceneFixture.h"

#include <cmath>

// The stair test on rows laid by hand, with the run started and the bird standing on the start row.
class RogueLandingTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        playIntro();
        tap();
        // The tap that starts the run also makes the bird jump. A standing jump lasts 39 frames,
        // so 60 bring it back to rest.
        step(60); // back on the start row
        ASSERT_FALSE(bird->getFlying());
    }
};

// Both limits belong to the landing zone. With a stair 160 wide and 10 high, 80 to the side and
// 17.5 above still land, while 80.01 and 17.6 do not. Under the surface the last fall speed
// decides: 3 below lands if the bird fell at least 3 this frame, so it was at or over the surface
// before; at 2.9 it was already under it.
TEST_F(RogueLandingTest, AFallingBirdLandsWithinHalfAStairWidthAndOneAndThreeQuarterHeights) {
    struct Case {
        const char* what;
        float dx;
        float aboveSurface; // d - h: the bird's height over the stair's centre, less half its own
        float preFlyVy;
        bool lands;
    };
    const Case cases[] = {
        {"on the centre, just above", 0, 1, 1, true},
        {"half a stair width out", 80, 1, 1, true},
        {"0.01 further out", 80.01f, 1, 1, false},
        {"1.75 stair heights above the landing height", 0, 17.5f, 1, true},
        {"higher still", 0, 17.6f, 1, false},
        {"crossed the surface this frame", 0, -3, 3, true},
        {"below the surface, too slow to have crossed it", 0, -3, 2.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The index of the case spaces the rows three levels apart, at 5, 8, 11 and so on, so each
        // case meets a row of its own.
        std::vector<Stair*> row = layRow(5 + int(&c - cases) * 3, "00-h010h0h");
        const Stair* stair = row[1];
        putInAir(stair->getPositionX() + c.dx, stair->getPositionY() + bird->getHeight() / 2 + c.aboveSurface,
                 -1, 2);
        bird->setPreFlyVy(c.preFlyVy);
        game->checkBirdAndStairs(bird);
        EXPECT_EQ(bird->getCurrentStair() == stair, c.lands);
        if (c.lands) {
            EXPECT_FALSE(bird->getFlying());
            EXPECT_FLOAT_EQ(bird->getPositionY(), standY(stair));
        }
    }
}

TEST_F(RogueLandingTest, TheNinthHeadBumpBreaksAStoneAndEachBumpSendsTheBirdDown) {
    Stair* stone = layRow(4, "00-hhThhhh")[1];
    ASSERT_EQ(stone->getState(), STAIR_STONE);
    const float h = bird->getHeight() / 2;
    for (int bump = 1; bump <= 9; ++bump) {
        SCOPED_TRACE(bump);
        // Puts the bird's head 2 units under the stone's centre, rising at 6, so it already
        // overlaps the stone. The check then has to push it down until its head touches the
        // stone's lower edge.
        putInAir(stone->getPositionX(), stone->getPositionY() - h - 2, 1, 6);
        game->checkBirdAndStairs(bird);
        EXPECT_EQ(bird->getDirectionY(), -1);
        EXPECT_FLOAT_EQ(bird->getFlyVY(), 0);
        EXPECT_FLOAT_EQ(bird->getPositionY(), stone->getPositionY() - h - stone->getHeight() / 2);
        EXPECT_EQ(bird->getHitStoneCount(), bump);
        // The stone's own count and state are compared only up to the eighth bump, since the ninth
        // breaks it. The bird's count of bumps goes on to 9.
        if (bump < 9) {
            EXPECT_EQ(stone->getHitCount(), bump);
            EXPECT_EQ(stone->getState(), STAIR_STONE);
            EXPECT_EQ(game->getStonesBroken(), 0);
        }
    }
    EXPECT_EQ(game->getStonesBroken(), 1);
    EXPECT_EQ(stone->getState(), STAIR_EMPTY) << "a broken stone is gone for a while";
}

TEST_F(RogueLandingTest, WithBreakStoneTheFirstBumpCracksAndTheSecondBreaks) {
    bird->setBreakStone(true);
    Stair* stone = layRow(4, "00-hhThhhh")[1];
    const float h = bird->getHeight() / 2;
    putInAir(stone->getPositionX(), stone->getPositionY() - h - 2, 1, 6);
    game->checkBirdAndStairs(bird);
    // One bump leaves a count of 5 where a plain bird would leave 1, so the stone is still whole
    // but the next bump is enough.
    EXPECT_EQ(stone->getHitCount(), 5);
    EXPECT_EQ(stone->getState(), STAIR_STONE);
    putInAir(stone->getPositionX(), stone->getPositionY() - h - 2, 1, 6);
    game->checkBirdAndStairs(bird);
    EXPECT_EQ(game->getStonesBroken(), 1);
    EXPECT_EQ(stone->getState(), STAIR_EMPTY);
}

TEST_F(RogueLandingTest, ThroughStonePassesAndBreaksWhileACoolJumpPassesUntouched) {
    Stair* stone = layRow(2, "00-hhTTThh")[1];
    // A cool jump from the start row goes up through the stone row without a bump.
    bird->birdCoolJump(false);
    // The highest point is gathered over 60 frames, because a single reading could catch the bird
    // before or after it has been above the stone.
    float top = bird->getPositionY();
    for (int i = 0; i < 60; ++i) {
        step();
        top = std::max(top, bird->getPositionY());
    }
    EXPECT_GT(top, stone->getPositionY() + 40);
    EXPECT_EQ(stone->getHitCount(), 0);
    EXPECT_EQ(stone->getState(), STAIR_STONE);
    EXPECT_EQ(bird->getHitStoneCount(), 0);

    // Unlike the cool jump, which left the stone and both counters untouched, this ability breaks
    // the stone with one bump and counts it, yet takes no speed: the bird goes on rising at 6.
    bird->setThroughStone(true);
    const float h = bird->getHeight() / 2;
    putInAir(stone->getPositionX(), stone->getPositionY() - h - 2, 1, 6);
    game->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getDirectionY(), 1) << "the bird keeps rising";
    EXPECT_FLOAT_EQ(bird->getFlyVY(), 6);
    EXPECT_EQ(game->getStonesBroken(), 1);
    EXPECT_EQ(bird->getHitStoneCount(), 1);
}

TEST_F(RogueLandingTest, AClosedGateOpensOnAHeadBump) {
    Stair* gate = layRow(4, "00-hhOhhhh")[1];
    ASSERT_EQ(gate->getState(), STAIR_STICK);
    ASSERT_FALSE(gate->getStickOpen());
    const float h = bird->getHeight() / 2;
    putInAir(gate->getPositionX(), gate->getPositionY() - h - 2, 1, 6);
    // The bump only starts the opening and sends the bird down as a stone would. The gate needs
    // the frames stepped below before it counts as open.
    game->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getDirectionY(), -1);
    step(10); // the gate swings open
    EXPECT_TRUE(gate->getStickOpen());
    // An open gate is no floor.
    putInAir(gate->getPositionX(), gate->getPositionY() + h + 1, -1, 2);
    // One unit over the surface and falling at 2 would land on an ordinary stair, so having no
    // current stair here comes from the gate being open.
    game->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
}

TEST_F(RogueLandingTest, ABirdCarriedByAMovingColourCloudIsClampedAtTheEdgeWithoutTurning) {
    Stair* cloud = layRow(3, "00+hhhhhhs", "0000000002")[3];
    ASSERT_EQ(cloud->getState(), STAIR_MOVE_TURN);
    ASSERT_TRUE(cloud->isColorCloud());
    cloud->setPositionX(530);
    cloud->setDirection(1);
    bird->setDirectionX(1);
    bird->faceRight();
    const float edge = GlobalData::gameWidth() - bird->getWidth() / 2;
    // Starts the bird 3 units short of the furthest point at which it fits on the screen, on a
    // cloud moving the same way, so six frames are enough to press it against the edge. It must
    // stop there without the turn or the hit look of a bird that runs into a wall.
    putOn(cloud, edge - 3);
    bird->run();
    step(6);
    EXPECT_FLOAT_EQ(bird->getPositionX(), edge);
    EXPECT_EQ(bird->getDirectionX(), 1);
    EXPECT_FALSE(bird->isFacingLeft());
    EXPECT_NE(bird->getDisplayState(), BirdDisplayState::HIT);
    EXPECT_EQ(bird->getCurrentStair(), cloud);
}

TEST_F(RogueLandingTest, WalkingOffOntoTheNextStairOfTheSameRowKeepsStandingButAnotherRowDrops) {
    struct Case {
        const char* what;
        bool sameRow;
    };
    for (const Case& c : {Case{"same row", true}, Case{"next row in the list", false}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Stair* from = nullptr;
        Stair* next = nullptr;
        if (c.sameRow) {
            std::vector<Stair*> row = layRow(3, "00-hh01010");
            from = row[2];
            next = row[3];
        } else {
            // The last stair of one row, moved inward, and the first of the row above it.
            from = layRow(3, "00-hhhhhh1")[3];
            // Moved away from the side of the screen so that the bird can walk off the stair's
            // right end without meeting the edge first.
            from->setPositionX(300);
            next = layRow(4, "00-1hhhhhh")[0];
        }
        // The ids follow each other in both cases, so the id alone cannot tell a neighbour from
        // the first stair of the row above; the row has to be compared as well.
        ASSERT_EQ(next->getId(), from->getId() + 1);
        bird->setDirectionX(1);
        // One unit before the bird and the stair stop overlapping, so the two frames below carry
        // it past the end.
        putOn(from, from->getPositionX() + from->getWidth() / 2 + bird->getWidth() / 2 - 1);
        bird->run();
        step(2);
        if (c.sameRow) {
            EXPECT_EQ(bird->getCurrentStair(), next);
            EXPECT_FALSE(bird->getFlying());
            EXPECT_EQ(bird->getLastStair(), from);
        } else {
            EXPECT_EQ(bird->getCurrentStair(), nullptr);
            EXPECT_TRUE(bird->getFlying());
            EXPECT_TRUE(bird->getSecJump()) << "walking off leaves no double jump";
            EXPECT_EQ(bird->getLastStair(), from);
        }
    }
}

TEST_F(RogueLandingTest, AColourCloudReturnsTheRunToReadyUntilTheNextTouch) {
    Stair* cloud = layRow(2, "00-hhShhhh")[1];
    ASSERT_TRUE(cloud->isColorCloud());
    // Ten units over the surface and falling, so the bird comes down through ordinary frames and
    // the change to ready happens as it does in play.
    putInAir(cloud->getPositionX(), cloud->getPositionY() + bird->getHeight() / 2 + 10, -1, 2);
    step(10);
    ASSERT_EQ(bird->getCurrentStair(), cloud);
    EXPECT_EQ(game->getPlayState(), GameScene::kReady);
    EXPECT_TRUE(bird->isDisplayStanding());
    const float offset = game->getScrollOffset();
    const float x = bird->getPositionX();
    step(30);
    EXPECT_FLOAT_EQ(game->getScrollOffset(), offset) << "the camera waits while the run is ready";
    EXPECT_FLOAT_EQ(bird->getPositionX(), x) << "the bird waits on the cloud";
    EXPECT_EQ(bird->getCurrentStair(), cloud);

    // This one touch does three things: it restarts the run, clears the row's colour mark and
    // makes the bird jump. Without the clearing, the cloud would still be marked after the
    // restart.
    tap();
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    EXPECT_FALSE(cloud->isColorCloud()) << "starting again takes the mark off the row";
    EXPECT_TRUE(bird->getFlying());
}

TEST_F(RogueLandingTest, LandingByStairKind) {
    struct Case {
        const char* floor;
        int state;
        bool springs;
        bool melts;
    };
    // The third symbol after the sign sets the kind of stair 1: J springs, E melts once landed on,
    // 1 is an ordinary floor. Only the ordinary one is remembered as the last normal stair.
    const Case cases[] = {
        {"00-hhJhhhh", STAIR_SPRING, true, false},
        {"00-hhEhhhh", STAIR_DISAPPEAR, false, true},
        {"00-hh1hhhh", STAIR_NORMAL, false, false},
    };
    int level = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        Stair* stair = layRow(level, c.floor)[1];
        // Rows at levels 3, 7 and 11 stay clear of each other within the one scene that all the
        // cases share.
        level += 4;
        ASSERT_EQ(stair->getState(), c.state);
        putInAir(stair->getPositionX(), stair->getPositionY() + bird->getHeight() / 2 + 5, -1, 2);
        game->checkBirdAndStairs(bird);
        ASSERT_EQ(bird->getCurrentStair(), stair);
        EXPECT_EQ(bird->getSpring(), c.springs);
        EXPECT_EQ(stair->isBusy(), c.melts);
        EXPECT_EQ(bird->getLastNormalStair() == stair, c.state == STAIR_NORMAL);
        // The scene is not rebuilt between cases, so the spring's flags and running actions are
        // cleared here; otherwise they would carry over into the next landing.
        bird->setSpring(false);
        bird->setSpringDangerZone(false);
        bird->stopAllActions();
    }
}

// A burn costs one heart, or two for a vampire: from 3 hearts, 2 or 1 are left. With ground damage
// avoided the bird still lands on the stair, but loses nothing and no magma hit is counted.
TEST_F(RogueLandingTest, MagmaBurnsALandingPlayerUnlessItIsProtected) {
    struct Case {
        const char* what;
        bool vampire;
        bool avoidGroundDamage;
        int hpAfter;
    };
    const Case cases[] = {
        {"plain", false, false, 2},
        {"vampire", true, false, 1},
        {"ground damage avoided", false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        bird->setVampire(c.vampire);
        bird->setAvoidGroundDamage(c.avoidGroundDamage);
        Stair* magma = layRow(3, "00-hhMhhhh")[1];
        ASSERT_TRUE(magma->getMagma());
        putInAir(magma->getPositionX(), magma->getPositionY() + bird->getHeight() / 2 + 5, -1, 2);
        game->checkBirdAndStairs(bird);
        ASSERT_EQ(bird->getCurrentStair(), magma);
        EXPECT_EQ(bird->getHp(), c.hpAfter);
        EXPECT_EQ(game->getMagmaHits(), c.hpAfter == 3 ? 0 : 1);
        // Standing on: the blink after a burn protects the bird for a while.
        game->checkBirdAndStairs(bird);
        EXPECT_EQ(bird->getHp(), c.hpAfter);
    }
}

TEST_F(RogueLandingTest, AMinerDigsOneCoinOutOfEachStoneItBumps) {
    bird->setMiner(true);
    Stair* stone = layRow(4, "00-hhThhhh")[1];
    ASSERT_EQ(stone->getResources(), 1);
    const int coins = game->getCoinCount();
    // The stone holds one coin. The first bump takes it and the second finds none, so the total
    // grows by 1 and not 2; two bumps are also far from the nine that would break the stone.
    for (int bump = 0; bump < 2; ++bump) {
        putInAir(stone->getPositionX(), stone->getPositionY() - bird->getHeight() / 2 - 2, 1, 6);
        game->checkBirdAndStairs(bird);
    }
    EXPECT_EQ(game->getCoinCount(), coins + 1);
    EXPECT_EQ(stone->getResources(), 0);
}

TEST_F(RogueLandingTest, ATrapGateTakesTheBirdAndThenDropsItThrough) {
    Stair* trap = layRow(3, "00-hhIhhhh")[1];
    ASSERT_TRUE(trap->getStickTrap());
    putInAir(trap->getPositionX(), trap->getPositionY() + bird->getHeight() / 2 + 5, -1, 2);
    game->checkBirdAndStairs(bird);
    ASSERT_EQ(bird->getCurrentStair(), trap);
    // The first check accepts the trap as a floor; this second one, with the bird standing on it,
    // lets go. The bird therefore falls before the gate has swung open, which takes the frames
    // stepped below.
    game->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_EQ(bird->getLastStair(), trap);
    EXPECT_TRUE(bird->getFlying());
    step(10);
    EXPECT_TRUE(trap->getStickOpen());
}

TEST_F(RogueLandingTest, ABirdStandingOnAReleasedStairFallsAndKeepsNoLinkToIt) {
    Stair* floor = layRow(3, "00-hh1hhhh")[1];
    putOn(floor, floor->getPositionX());
    // Set by hand so that both of the bird's links point at the stair about to go, and the check
    // has to clear each of them.
    bird->setLastStair(floor);
    // The limit lies one unit above the floor, so the floor itself is among the stairs released.
    // After this the test uses the pointer only to ask whether the stair is still in the list, and
    // reads nothing from the stair.
    game->releaseStairs(floor->getPositionY() + 1);
    ASSERT_FALSE(game->checkSideOfStair(floor, 1)) << "out of the list";
    game->checkBirdAndStairs(bird);
    EXPECT_TRUE(bird->getFlying());
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_EQ(bird->getLastStair(), nullptr);
    EXPECT_TRUE(bird->getSecJump()) << "falls as off a stair's end";
}
