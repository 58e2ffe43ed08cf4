/*
 * Tests the obstacles and pick-ups a bird meets: walls, fans, jelly boxes, balloons and health
 * packs. Timed behaviour is checked by stepping frames at 60 a second and looking just before and
 * just after the moment a change is due, so a duration altered by one frame shows up. Falling and
 * drifting, by contrast, advance by direct calls to drop() or tick(). Effects and sounds are read
 * back from the test host and the audio recorder. Actors that leave the scene during a test are
 * held by a counted pointer, because the scene gives up its own hold on them.
 */
#include "ActorTestSupport.h"

#include "actors/Balloon.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Wall.h"
#include "engine/Log.h"

namespace {

using Play = ActorSceneHost::EffectPlay;

class HazardTest : public ActorTest {
protected:
    // Places an actor and hands it to the world. The returned pointer is plain, so a test that
    // lets the actor leave the scene must keep its own reference.
    template <class T> T* add(T* actor, float x, float y) {
        actor->setPosition(x, y);
        world->addChild(actor);
        return actor;
    }
    // Puts the wall in the world and also in the list that jellies are given through setWalls();
    // being in the scene does not put a wall in that list.
    Wall* wallAt(float x, float y) {
        Wall* wall = add(Wall::create(), x, y);
        walls->add(wall);
        return wall;
    }
    eng::RefPtr<ActorList<Wall>> walls = ActorList<Wall>::create();
};

// ---- Wall ----

TEST_F(HazardTest, WallHeightPicksItsPicturesAndSize) {
    Wall* wall = Wall::create();
    EXPECT_EQ(pictureOf(wall->getPicture()), "material/wall.png");
    // Changing the height rebuilds the views. The count of two children below shows that the
    // earlier picture was removed and not covered.
    wall->setWallHigh(true);
    EXPECT_TRUE(wall->getHalf());
    EXPECT_EQ(pictureOf(wall->getPicture()), "material/wall_h.png");
    EXPECT_EQ(wall->getChildrenCount(), 2u) << "the old views are replaced";
    EXPECT_FLOAT_EQ(wall->getPicture()->getPositionX(), wall->getWidth() / 2);
}

TEST_F(HazardTest, WallShakesOnceForOverlappingHits) {
    Wall* wall = wallAt(320, 100);
    const float x = wall->getWidth() / 2;
    // A hit of 1 swings the picture 5 points to the left in 0.1 s, 2 points to the right of its
    // place 0.2 s later, and home after another 0.2 s: 6 + 12 + 12 = 30 frames. The second hit,
    // from the other side, must change none of these positions.
    wall->hitted(1);
    wall->hitted(-1); // ignored while it shakes
    step(6);
    EXPECT_FLOAT_EQ(wall->getPicture()->getPositionX(), x - 5);
    step(12);
    EXPECT_FLOAT_EQ(wall->getPicture()->getPositionX(), x + 2);
    step(12);
    EXPECT_FLOAT_EQ(wall->getPicture()->getPositionX(), x);
    EXPECT_FALSE(wall->isHitting());
}

TEST_F(HazardTest, WallFadesOnceWithinOneCycleAndComesBackAfterFiveSeconds) {
    Wall* wall = wallAt(320, 100);
    // One cycle lasts 12 + 300 + 12 = 324 frames. The calls at frame 100 and frame 312 both fall
    // inside it and must neither restart nor extend it, so the wall is still hidden at 323 and
    // back at 324.
    wall->fadeOut();
    step(100);
    wall->fadeOut();
    // 0.2 s out + 5 s + 0.2 s in
    step(12 + 300 - 100);
    wall->fadeOut(); // still hidden while it fades back in
    step(11);
    EXPECT_TRUE(wall->getHide());
    step(1);
    EXPECT_FALSE(wall->getHide());
    EXPECT_EQ(wall->getPicture()->getOpacity(), 255);
    // Longer than a whole cycle, so a second fade-out queued by the ignored calls would have shown
    // itself.
    step(400);
    EXPECT_FALSE(wall->getHide()) << "one fade-out, one return";
}

// ---- Fan ----

struct FanCase {
    FanDirection direction;
    bool doubled;
    const char* picture;
    // Expected height of the picture inside the fan. Its x is 80, half the fan's width of 160, in
    // each direction.
    float y;
};

TEST_F(HazardTest, FanDirectionsHaveTheirPictures) {
    const FanCase cases[] = {
        {FAN_UP, false, "material/fan.png", -15},         {FAN_DOWN, false, "material/fan_1.png", 15},
        {FAN_LEFT, false, "material/fan_h_1.png", 0},     {FAN_RIGHT, false, "material/fan_h.png", 0},
        {FAN_UP, true, "material/fan.png", -15},          {FAN_DOWN, true, "material/fan_1.png", 15},
        {FAN_LEFT, true, "material/fan_h_1_four.png", 0}, {FAN_RIGHT, true, "material/fan_h_four.png", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Fan* fan = Fan::create();
        if (c.doubled) {
            // Doubling comes before setDirection(), which picks the picture: left and right then
            // use a wider one, while up and down keep theirs.
            fan->doubleFanRange();
        }
        fan->setDirection(c.direction);
        EXPECT_EQ(fan->getDirection(), c.direction);
        EXPECT_EQ(pictureOf(fan->getImg()), c.picture);
        EXPECT_EQ(fan->getImg()->getPosition(), eng::Vec2(80, c.y));
        // Doubling does not double the extra 5 points: 320 + 5 becomes 640 + 5 across, and 160 + 5
        // becomes 320 + 5 upwards.
        EXPECT_FLOAT_EQ(fan->getFanRangeX(), c.doubled ? 645 : 325);
        EXPECT_FLOAT_EQ(fan->getFanRangeY(), c.doubled ? 325 : 165);
        EXPECT_FLOAT_EQ(fan->getWidth(), 160);
        EXPECT_FLOAT_EQ(fan->getHeight(), 10);
    }
}

TEST_F(HazardTest, ReusedFanShowsOnlyItsNewPicture) {
    Fan* fan = Fan::create();
    fan->setDirection(FAN_UP);
    const size_t views = fan->getChildrenCount();
    // A new direction must replace the picture; the unchanged child count shows that none is left
    // behind.
    fan->setDirection(FAN_RIGHT);
    EXPECT_EQ(fan->getChildrenCount(), views);
    EXPECT_EQ(pictureOf(fan->getImg()), "material/fan_h.png");
}

// ---- Jelly ----

TEST_F(HazardTest, FreelyKnockedJellyTravelsOneColumnAndKeepsItsHits) {
    Jelly* jelly = add(Jelly::create(), 240, 100);
    jelly->setWalls(walls);
    // The sign is the bird's, and the box moves the opposite way: -1 sends it right, 1 sends it
    // left. While it moves, the hit effect stands in for the box picture.
    jelly->hitted(-1); // the bird turned left: the box goes right
    EXPECT_TRUE(jelly->getHitting());
    EXPECT_FALSE(jelly->getBox()->isVisible());
    EXPECT_TRUE(jelly->getHitEffect()->isVisible());
    // The column of 160 points is covered in two parts: 80 in the first 0.2 s, from 240 to 320,
    // and the rest by frame 52, ending at 400. A free move leaves the hit count at its starting 3.
    step(12);
    EXPECT_FLOAT_EQ(jelly->getPositionX(), 320);
    step(40);
    EXPECT_FLOAT_EQ(jelly->getPositionX(), 400);
    EXPECT_EQ(jelly->getHitCount(), 3);
    EXPECT_FALSE(jelly->getHitting());
    EXPECT_TRUE(jelly->getBox()->isVisible());
    EXPECT_FALSE(jelly->getHitEffect()->isVisible());
}

TEST_F(HazardTest, BlockedJellyComesBackAndLosesAHit) {
    struct Case {
        const char* name;
        float x;
        int direction;
        float wallX; // 0: none
    };
    // Three ways to be stopped: a wall 90 points ahead, and the two screen edges, where the box
    // centre at 560 or 80 already has its side at 640 or 0. In each the box ends where it began,
    // with 2 hits left of 3.
    const Case cases[] = {
        {"wall ahead", 240, -1, 330},
        {"right edge", 560, -1, 0},
        {"left edge", 80, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list between cases, so the wall of the first case cannot stop the boxes of
        // the next two.
        walls->clear();
        if (c.wallX > 0) {
            wallAt(c.wallX, 100);
        }
        Jelly* jelly = add(Jelly::create(), c.x, 100);
        jelly->setWalls(walls);
        jelly->hitted(c.direction);
        step(60);
        EXPECT_FLOAT_EQ(jelly->getPositionX(), c.x);
        EXPECT_EQ(jelly->getHitCount(), 2);
        EXPECT_FALSE(jelly->getHitting());
    }
}

TEST_F(HazardTest, SecondKnockWhileMovingRestartsTheMoveButNotTheSoundOrEffect) {
    Jelly* jelly = add(Jelly::create(), 160, 100);
    jelly->hitted(-1);
    // Half of the first 0.2 s part, so the box has gone 40 of its 80 points and stands at 200. The
    // second push starts a full column from there: 200 + 160 = 360. No wall list was set on this
    // jelly.
    step(6);
    jelly->hitted(-1);
    EXPECT_EQ(audio().timesPlayed("material/sounds/case.wav"), 1);
    EXPECT_EQ(host.effectCount("guodong"), 2) << "made once, started once";
    step(60);
    EXPECT_FLOAT_EQ(jelly->getPositionX(), 160 + 40 + 160) << "the second push starts where the first was";
    EXPECT_FALSE(jelly->getHitting());
}

TEST_F(HazardTest, JellyFallsFasterEachFrameAndBreaksWhenItLands) {
    Jelly* jelly = add(Jelly::create(), 240, 300);
    eng::RefPtr<Jelly> keep = jelly;
    // Each call moves the box and then raises the speed by 0.5: steps of 10, 10.5 and 11 take it
    // from 300 to 268.5. After a landing the speed starts over, so one more call leaves it at
    // 10.5.
    jelly->drop();
    jelly->drop();
    jelly->drop();
    EXPECT_TRUE(jelly->getDroping());
    EXPECT_FLOAT_EQ(jelly->getPositionY(), 300 - 10 - 10.5f - 11);
    // Ends the fall without breaking the box: it makes no sound, so the single case.wav counted
    // further down belongs to land().
    jelly->saveLand();
    EXPECT_FALSE(jelly->getDroping());
    jelly->drop();
    EXPECT_FLOAT_EQ(jelly->getFallSpeed(), 10.5f) << "a new fall starts slow again";

    jelly->land();
    EXPECT_EQ(jelly->getParent(), nullptr);
    EXPECT_EQ(audio().timesPlayed("material/sounds/case.wav"), 1);
    const auto* burst = host.lastEffect("guodong2");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->play, Play::Once);
    // The burst hangs in the world and not in the jelly, because the jelly leaves the scene as it
    // breaks.
    EXPECT_EQ(burst->node->getParent(), world);
    EXPECT_EQ(burst->node->getPosition(), jelly->getPosition());
}

TEST_F(HazardTest, FadedJellyGoesBackToItsPinAndReturnsAfterTenSeconds) {
    Jelly* jelly = add(Jelly::create(), 240, 300);
    // Records the place to return to; the later move to (400, 120) must not change it.
    jelly->pinPosition();
    jelly->setPosition(400, 120);
    jelly->fadeOut();
    EXPECT_TRUE(jelly->getHide());
    // The jump back to the pin happens within two frames, while the box is hidden. The return then
    // takes 10 s of waiting and 0.2 s of fading: still hidden at frame 613, visible at 614.
    step(2);
    EXPECT_EQ(jelly->getPosition(), eng::Vec2(240, 300));
    step(600 + 12 - 1);
    EXPECT_TRUE(jelly->getHide());
    step(1);
    EXPECT_FALSE(jelly->getHide());
    EXPECT_EQ(jelly->getBox()->getOpacity(), Jelly::kBoxOpacity);
}

TEST_F(HazardTest, JellyShowsTheEffectOfTheItemItHolds) {
    eng::RefPtr<eng::Node> item = eng::Node::create();
    // The item is a plain node here; the test host looks up its effect name by the node's address.
    host.itemEffects[item.get()] = "gold01";
    Jelly* jelly = add(Jelly::create(), 240, 300);
    jelly->setAccessory(item);
    EXPECT_EQ(jelly->getAccessory(), item.get());
    const auto* shown = host.lastEffect("gold01");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->play, Play::Repeat);
    EXPECT_EQ(shown->node->getParent(), jelly);
    EXPECT_EQ(shown->node->getZOrder(), 1);
}

// ---- Balloon ----

TEST_F(HazardTest, BalloonLivesForeverUntilAFanMovesIt) {
    Balloon* balloon = add(Balloon::create(), 300, 300);
    bool expired = false;
    // Twenty seconds of ticks without a fan: the countdown has not started, so the life does not
    // run out.
    stepWith(1200, [&] { expired = expired || balloon->tick(); });
    EXPECT_FALSE(expired);

    balloon->fan_move_start();
    int expiredAt = 0;
    // The loop ends with the first tick that reports the end. A count needs more than 1000 ms, and
    // 60 frames are exactly 1000, so it can take 61 frames; going from 9 to below 0 is ten counts,
    // about 610 frames in all.
    for (int f = 1; f <= 700 && !expiredAt; ++f) {
        step();
        if (balloon->tick()) {
            expiredAt = f;
        }
    }
    // lifeCircle 9: ten whole seconds, each counted once more than 1000 ms have passed.
    EXPECT_GT(expiredAt, 600);
    EXPECT_LE(expiredAt, 612);
    EXPECT_LT(balloon->getLifeCircle(), 0);
}

TEST_F(HazardTest, ResetLifeAndASecondFanDoNotShortenIt) {
    Balloon* balloon = add(Balloon::create(), 300, 300);
    balloon->fan_move_start();
    // Spends part of the life first. After the reset to 9, ten more counts of over a second cannot
    // fit into the 600 frames that follow.
    stepWith(305, [&] { balloon->tick(); });
    balloon->fan_move_start();
    balloon->resetLiftCircle();
    EXPECT_EQ(balloon->getLifeCircle(), 9);
    bool expired = false;
    stepWith(600, [&] { expired = expired || balloon->tick(); });
    EXPECT_FALSE(expired);
}

TEST_F(HazardTest, DriftingBalloonTurnsAtTheScreenEdgesByItsScaledWidth) {
    Balloon* balloon = add(Balloon::create(), 0, 300);
    balloon->setScaleX(2);
    // getWidth() is unscaled, so the test applies the scale of 2 itself; the balloon must turn
    // when its drawn edge, not its unscaled one, meets the screen's.
    const float w = balloon->getWidth() * 2;
    const float right = host.screenWidth() - w / 2;
    // One point short of the limit with a speed of 3 would overshoot by 2. The balloon is set
    // exactly on the limit and its speed reversed, so it cannot stick beyond the edge. The left
    // side below mirrors this.
    balloon->setPositionX(right - 1);
    balloon->setVX(3);
    balloon->setVY(1.5f);
    EXPECT_FALSE(balloon->tick());
    EXPECT_FLOAT_EQ(balloon->getPositionX(), right);
    EXPECT_FLOAT_EQ(balloon->getPositionY(), 301.5f);
    EXPECT_FLOAT_EQ(balloon->getVX(), -3);

    balloon->setPositionX(w / 2 + 1);
    balloon->tick();
    EXPECT_FLOAT_EQ(balloon->getPositionX(), w / 2);
    EXPECT_FLOAT_EQ(balloon->getVX(), 3);
}

TEST_F(HazardTest, KnockedBalloonMovesOnOrBouncesBackAndBurstsWhenDead) {
    Balloon* free = add(Balloon::create(), 240, 100);
    // A full column, from 240 to 80. An ordinary balloon accepts a null hitter, unlike the bubble
    // in the next test.
    free->hitted(1, nullptr); // pushed to the left
    step(60);
    EXPECT_FLOAT_EQ(free->getPositionX(), 80);
    EXPECT_FALSE(free->getHitting());

    Balloon* blocked = add(Balloon::create(), 560, 100);
    eng::RefPtr<Balloon> keep = blocked;
    eng::RefPtr<eng::Node> prize = eng::Node::create();
    prize->setVisible(false);
    world->addChild(prize);
    blocked->setAccessory(prize);
    // Being dead does not burst the balloon at once: the knock, here a bounce off the right edge,
    // is played to its end first.
    blocked->setDied(true);
    blocked->hitted(-1, nullptr);
    step(12); // at the edge: bounce
    step(7);
    EXPECT_FLOAT_EQ(blocked->getPositionX(), 560);
    EXPECT_FALSE(blocked->getHitting());
    EXPECT_EQ(blocked->getParent(), world) << "bursting takes a quarter second";
    // A quarter second is 15 frames, so 16 see the balloon gone. Its prize is made visible at that
    // point and fades in over the next 0.2 s.
    step(16);
    EXPECT_EQ(blocked->getParent(), nullptr);
    EXPECT_TRUE(prize->isVisible());
    step(12);
    EXPECT_EQ(prize->getOpacity(), 255);
}

TEST_F(HazardTest, BubbleCarriesTheBirdToItsPlaceAndPops) {
    Balloon* bubble = add(Balloon::create(), 300, 500);
    eng::RefPtr<Balloon> keepBubble = bubble;
    bubble->setType(1);
    EXPECT_EQ(pictureOf(bubble->getPicture()), "material/bubble.png");
    EXPECT_FLOAT_EQ(bubble->getPicture()->getScale(), 0.75f);
    eng::Node* bird = add(eng::Node::create(), 250, 450);
    // Type 1 pulls the hitting node to the bubble's own position within 0.1 s and then leaves the
    // scene, where an ordinary balloon would be pushed aside.
    bubble->hitted(1, bird);
    step(6);
    EXPECT_EQ(bird->getPosition(), eng::Vec2(300, 500));
    EXPECT_EQ(bubble->getParent(), nullptr);

    // Capturing has to start before the call that logs. With no bird to carry, the bubble writes
    // the message and leaves at once.
    eng::LogCapture log;
    Balloon* stray = add(Balloon::create(), 300, 500);
    eng::RefPtr<Balloon> keepStray = stray;
    stray->setType(1);
    stray->hitted(1, nullptr);
    EXPECT_EQ(stray->getParent(), nullptr);
    EXPECT_TRUE(log.contains("!!!!! Balloon hitted by NULL. !!!!!"));

    Balloon* other = Balloon::create();
    other->setType(5);
    EXPECT_EQ(other->getType(), 5);
    EXPECT_EQ(pictureOf(other->getPicture()), "material/balloon.png") << "only stored";
}

TEST_F(HazardTest, FreeBalloonRisesFasterEachFrame) {
    Balloon* balloon = add(Balloon::create(), 300, 100);
    // For a balloon drop() moves upwards: two calls add 10.5 points in all. land() ends the
    // movement and clears the speed to 0.
    balloon->drop();
    balloon->drop();
    EXPECT_FLOAT_EQ(balloon->getPositionY(), 110.5f);
    balloon->land();
    EXPECT_FALSE(balloon->getDroping());
    EXPECT_FLOAT_EQ(balloon->getRiseSpeed(), 0);
}

// ---- Dropper ----

TEST_F(HazardTest, HealthPackCannotBeEatenBeforeItsHopEnds) {
    Dropper* pack = add(Dropper::create(), 240, 200);
    EXPECT_FALSE(pack->canEat());
    // Waiting alone does not make the pack edible; the hop started by showup() has to finish.
    step(100);
    EXPECT_FALSE(pack->canEat()) << "a pack that never showed up";

    pack->showup();
    // The hop rises 50 points in 12 frames and comes down in 12 more. The pack becomes edible at
    // frame 24, not at 23.
    step(12);
    EXPECT_FLOAT_EQ(pack->getPositionY(), 250);
    step(11);
    EXPECT_FALSE(pack->canEat());
    step(1);
    EXPECT_TRUE(pack->canEat());
    EXPECT_FLOAT_EQ(pack->getPositionY(), 200);
}

TEST_F(HazardTest, HealthPackFallsFasterEachFrameAndBreathes) {
    Dropper* pack = add(Dropper::create(), 240, 200);
    // The first step is 3 points and the next 3.5, so the pack goes from 200 to 193.5.
    pack->drop();
    pack->drop();
    EXPECT_FLOAT_EQ(pack->getPositionY(), 200 - 3 - 3.5f);
    pack->land();
    EXPECT_FALSE(pack->getDroping());
    // A quarter second in, the picture is narrowed to 0.9 and stretched to 1.1, the far point of
    // its breathing.
    step(15);
    EXPECT_FLOAT_EQ(pack->getPicture()->getScaleX(), 0.9f);
    EXPECT_FLOAT_EQ(pack->getPicture()->getScaleY(), 1.1f);
}

TEST_F(HazardTest, SweptHazardsSinkAndLeave) {
    std::vector<eng::RefPtr<eng::Node>> kept;
    Wall* wall = add(Wall::create(), 100, 100);
    Fan* fan = add(Fan::create(), 200, 100);
    Jelly* jelly = add(Jelly::create(), 300, 100);
    Balloon* balloon = add(Balloon::create(), 400, 100);
    Dropper* pack = add(Dropper::create(), 500, 100);
    kept = {wall, fan, jelly, balloon, pack};
    // The argument is a place in the queue: each unit waits 0.1 s more before the same 0.5 s sink
    // of 30 points. They leave at frames 30, 36, 42, 48 and 54.
    wall->direct_dispear(0);
    fan->direct_dispear(1);
    jelly->direct_dispear(2);
    balloon->direct_dispear(3);
    pack->direct_dispear(4);
    for (int i = 0; i < 5; ++i) {
        step(i == 0 ? 30 : 6);
        EXPECT_EQ(kept[size_t(i)]->getParent(), nullptr) << i;
        EXPECT_FLOAT_EQ(kept[size_t(i)]->getPositionY(), 70) << i;
        if (i < 4) {
            // The next in line must still be there, which shows that the delays differ and the
            // five do not leave together.
            EXPECT_EQ(kept[size_t(i) + 1]->getParent(), world) << i + 1;
        }
    }
}

} // namespace
