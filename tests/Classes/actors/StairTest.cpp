/*
 * Tests stairs of each kind: how a state picks the picture, how moving clouds travel, and how
 * stairs shake, vanish, return, block and act as gates. A stair is placed by initStair() and given
 * its look by setState(), so options that affect the look, such as magma or the gate's hinge, are
 * set before that call. Movement advances by tick(), while timed effects run on frames at 60 a
 * second and are checked on both sides of the frame where they are due. Several tests also repeat
 * a call during a running effect to show that it is ignored.
 */
#include "ActorTestSupport.h"

#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Stair.h"
#include "engine/Log.h"

#include <climits>

namespace {

class StairTest : public ActorTest {
protected:
    // The column gives the centre x as column x 160 + 80, so column 1 stands at 240. The world
    // holds the stair; the returned pointer is plain.
    Stair* makeStair(int column, float y, int state, int stairType = 1) {
        Stair* stair = Stair::create();
        stair->initStair(column, y, stairType);
        stair->setState(state);
        world->addChild(stair);
        return stair;
    }
};

// A state together with the magma flag, as the flag changes the picture of a stone.
struct PictureCase {
    int state;
    bool magma;
    const char* picture;
    float drop; // part of the picture's height below the base
};

TEST_F(StairTest, EachKindShowsItsPictureAtItsHeight) {
    const PictureCase cases[] = {
        {STAIR_MOVE_TURN, false, "material/cloud_m.png", 0},
        {STAIR_MOVE_WRAP, false, "material/cloud_m.png", 0},
        {STAIR_SPRING, false, "material/cloud_j.png", 1.0f / 3},
        {STAIR_STONE, false, "material/cloud_stone_1.png", 1.0f / 5},
        {STAIR_STONE, true, "material/magma_stone.png", 1.0f / 5},
        {STAIR_DISAPPEAR, false, "material/cloud_disappear.png", 1.0f / 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Stair* stair = Stair::create();
        stair->initStair(2, 400, 1);
        // Has to precede setState(), which chooses between the plain and the magma stone.
        stair->setMagma(c.magma);
        stair->setState(c.state);
        ASSERT_NE(stair->getImg(), nullptr);
        EXPECT_EQ(pictureOf(stair->getImg()), c.picture);
        const float h = stair->getImg()->getContentSize().height;
        EXPECT_FLOAT_EQ(stair->getImg()->getPositionX(), 80);
        // The 5 is half the stair's height of 10. The resting height of the picture is kept as the
        // home height, to which the shakes return.
        EXPECT_FLOAT_EQ(stair->getImg()->getPositionY(), 5 - h * c.drop);
        EXPECT_FLOAT_EQ(stair->getHomeY(), stair->getImg()->getPositionY());
    }
}

TEST_F(StairTest, GeometryIsOneColumnWideAndAnOrdinaryCloudDrawsARandomVariant) {
    // A speed at creation and a fresh one at initStair, then the picture variant.
    host.draws = {0.7f, 0.3f, 0.9f /* 3 + round(0.9 x -3) = 0 */};
    // The scripted draws are used up in order, so the order of random calls is part of what is
    // tested: the speed of 1.55 comes from the second draw, and the third gives variant 0.
    Stair* stair = makeStair(3, 240, STAIR_NORMAL, 2);
    EXPECT_EQ(stair->getPosition(), eng::Vec2(3 * 160 + 80, 240));
    EXPECT_FLOAT_EQ(stair->getWidth(), 160);
    EXPECT_FLOAT_EQ(stair->getHeight(), 10);
    EXPECT_FLOAT_EQ(stair->getMoveVX(), 1.55f);
    EXPECT_EQ(pictureOf(stair->getImg()), "missing-frame:cloud02_0.png");

    // A draw of 0 gives 3 + round(0 x -3) = 3, the other end of the range of variants.
    host.draws = {0.0f};
    stair->setState(STAIR_NORMAL);
    EXPECT_EQ(pictureOf(stair->getImg()), "missing-frame:cloud02_3.png");

    stair->setState(STAIR_EMPTY);
    EXPECT_EQ(stair->getImg(), nullptr);
    EXPECT_EQ(stair->getChildrenCount(), 2u) << "only the hidden base and the aim mark stay";
}

TEST_F(StairTest, TurningCloudReversesEveryFrameUntilItIsBackInside) {
    Stair* stair = makeStair(0, 80, STAIR_MOVE_TURN);
    stair->setSpeedShift(1); // 1 point per frame
    // Three points past the right limit of 560, where the side of the 160-wide cloud meets the
    // screen edge at 640.
    stair->setPositionX(640 - 80 + 3);
    stair->setDirection(1);

    std::vector<float> xs;
    std::vector<int> directions;
    for (int i = 0; i < 4; ++i) {
        stair->tick();
        xs.push_back(stair->getPositionX());
        directions.push_back(stair->getDirection());
    }
    // Still beyond the edge after each step, so it turns again each time, drifting in a zig-zag.
    EXPECT_EQ(xs, (std::vector<float>{564, 563, 564, 563}));
    EXPECT_EQ(directions, (std::vector<int>{-1, 1, -1, 1}));

    // At the limit and heading inwards, the step leads to 559, so no turn follows.
    stair->setPositionX(560);
    stair->setDirection(-1);
    stair->tick();
    EXPECT_EQ(stair->getDirection(), -1) << "a cloud inside keeps its way";
}

TEST_F(StairTest, WrappingCloudReappearsJustOutsideTheOtherSide) {
    struct Case {
        int direction;
        float from;
        float expected;
    };
    // 80 is half the cloud's width, so at 720 or -80 it is just out of sight and the jump cannot
    // be seen. The third case is an ordinary step inside the screen, from 100 to 101. The
    // direction is kept in each.
    for (const Case& c : {Case{1, 640 + 80, -80}, Case{-1, -80, 640 + 80}, Case{1, 100, 101}}) {
        Stair* stair = makeStair(0, 80, STAIR_MOVE_WRAP);
        stair->setSpeedShift(1);
        stair->setDirection(c.direction);
        stair->setPositionX(c.from);
        stair->tick();
        EXPECT_FLOAT_EQ(stair->getPositionX(), c.expected) << "from " << c.from;
        EXPECT_EQ(stair->getDirection(), c.direction);
    }
}

TEST_F(StairTest, SpeedShiftSetsAnExactStepWhateverTheCloudsOwnSpeed) {
    struct Case {
        int shift;
        float step;
    };
    // Shift 0 leaves the cloud's own speed of 1.75 in force, while 1, 2 and 3 replace it by 1, 2
    // and 4. The shift is not a factor: 3 gives 4 points whatever the own speed is.
    for (const Case& c : {Case{0, 1.75f}, Case{1, 1}, Case{2, 2}, Case{3, 4}}) {
        Stair* stair = makeStair(1, 80, STAIR_MOVE_TURN);
        stair->setMoveVX(1.75f);
        stair->setSpeedShift(c.shift);
        stair->tick();
        EXPECT_FLOAT_EQ(stair->getPositionX(), 240 + c.step) << "shift " << c.shift;
    }
}

TEST_F(StairTest, MovingCloudCarriesItsCoinAndOtherKindsStayPut) {
    Stair* stair = makeStair(1, 80, STAIR_MOVE_WRAP);
    stair->setSpeedShift(3);
    // The coin is in no scene; it lives on in the pool because no step() runs before it is read.
    // It moves by the same 4 points as the cloud, from 240 to 244.
    Coin* coin = Coin::create();
    coin->setPosition(240, 100);
    stair->setCCoin(coin);
    stair->tick();
    EXPECT_FLOAT_EQ(coin->getPositionX(), 244);

    Stair* still = makeStair(1, 80, STAIR_NORMAL);
    still->setSpeedShift(3);
    still->tick();
    EXPECT_FLOAT_EQ(still->getPositionX(), 240);
}

// The links do not keep their targets alive: when the last owner lets go, the getter returns null
// and not a dangling pointer. Both directions are tested, stair to coin and coin to stair.
TEST_F(StairTest, LinksToActorsOnTheStairClearThemselvesWhenTheActorGoes) {
    Stair* stair = makeStair(0, 80, STAIR_NORMAL);
    {
        eng::RefPtr<Coin> coin = Coin::create();
        stair->setCCoin(coin);
        coin->setSStair(stair);
        EXPECT_EQ(stair->getCCoin(), coin.get());
        step(); // the pool lets go of the new coin; only `coin` holds it
    }
    EXPECT_EQ(stair->getCCoin(), nullptr);

    eng::RefPtr<Coin> coin = Coin::create();
    {
        eng::RefPtr<Stair> gone = Stair::create();
        coin->setSStair(gone);
        gone->setCCoin(coin);
        // As above, the pool has to release the new stair, or it would outlive the block and the
        // link would stay set.
        step();
    }
    EXPECT_EQ(coin->getSStair(), nullptr);
}

TEST_F(StairTest, SpringFiresOnceThenActsAsAnOrdinaryShakeUntilItIsReleased) {
    Stair* stair = makeStair(1, 80, STAIR_SPRING);
    const float home = stair->getHomeY();

    // The result tells whether the spring fired. Firing swaps in the compressed picture and stores
    // a start time; INT_MIN stands for no compression under way.
    EXPECT_TRUE(stair->shake(true));
    EXPECT_EQ(audio().timesPlayed("material/sounds/springCloud.wav"), 1);
    EXPECT_EQ(pictureOf(stair->getImg()), "material/cloud_j_2.png");
    EXPECT_NE(stair->getSpringStartTime(), INT_MIN);

    step(6);
    // Refused as a spring, the call still starts an ordinary shake, and a further one changes
    // nothing. The sound count stays at 1.
    EXPECT_FALSE(stair->shake(true)) << "during the compression a spring does not fire again";
    EXPECT_TRUE(stair->isShaking());
    EXPECT_FALSE(stair->shake(true));
    EXPECT_EQ(audio().timesPlayed("material/sounds/springCloud.wav"), 1);

    step(6); // 0.2 s: the compression ends
    EXPECT_EQ(stair->getSpringStartTime(), INT_MIN);
    EXPECT_EQ(pictureOf(stair->getImg()), "material/cloud_j.png");
    EXPECT_TRUE(stair->shake(true)) << "released, it fires again";

    // Lets the second compression and the shakes run out: 144 frames, after which the picture must
    // be back at its home height without drift.
    step(12 + 12 + 120);
    EXPECT_FLOAT_EQ(stair->getImg()->getPositionY(), home);
}

TEST_F(StairTest, OrdinaryShakeIsIgnoredWhileOneRunsAndSettlesAfterTwoSeconds) {
    Stair* stair = makeStair(1, 80, STAIR_NORMAL);
    const float home = stair->getHomeY();
    stair->getImg()->setOpacity(40);
    // Returns false because no spring fired, although the shake does start. It also makes a faded
    // picture fully opaque again.
    EXPECT_FALSE(stair->shake(false));
    EXPECT_EQ(stair->getImg()->getOpacity(), 255);
    step(6);
    EXPECT_FLOAT_EQ(stair->getImg()->getPositionY(), home - 10);
    // Had this call restarted the shake, it would still be running at frame 120, where the first
    // one ends.
    EXPECT_FALSE(stair->shake(false));
    step(119 - 6);
    EXPECT_TRUE(stair->isShaking());
    step(1);
    EXPECT_FALSE(stair->isShaking());
    EXPECT_FLOAT_EQ(stair->getImg()->getPositionY(), home);

    // An empty stair has no picture to move; even a spring request is refused without a sound.
    Stair* empty = makeStair(2, 80, STAIR_EMPTY);
    EXPECT_FALSE(empty->shake(true));
    EXPECT_EQ(audio().timesPlayed("material/sounds/springCloud.wav"), 0);
}

TEST_F(StairTest, ForgottenSpringCompressionIsClearedByTickAfterFiveSeconds) {
    Stair* stair = makeStair(1, 80, STAIR_SPRING);
    stair->shake(true);
    // Removes the action that would have ended the compression, leaving tick() as the way out.
    stair->getImg()->stopAllActions(); // the release never comes
    // 300 frames are exactly 5000 ms, and the limit has to be exceeded, so the start time survives
    // this tick and is cleared one frame later.
    step(300);
    stair->tick();
    EXPECT_NE(stair->getSpringStartTime(), INT_MIN) << "exactly 5000 ms is not more than 5000";
    step(1);
    stair->tick();
    EXPECT_EQ(stair->getSpringStartTime(), INT_MIN);
}

TEST_F(StairTest, FadedStoneReturnsAfterFiveSecondsAsTheSameMagmaStoneWithNoHits) {
    Stair* stair = makeStair(1, 80, STAIR_STONE);
    stair->setMagma(true);
    // Set again because the magma flag was changed after makeStair() had already built the plain
    // stone.
    stair->setState(STAIR_STONE);
    stair->setHitCount(7);

    stair->fadeOut();
    EXPECT_EQ(stair->getState(), STAIR_EMPTY);
    EXPECT_NE(stair->getImg(), nullptr) << "the picture stays for the return";
    // The kind to return as is remembered when the fade starts, so this change in between is
    // overridden on return. The hit count of 7 is not restored but starts at 0.
    stair->setMagma(false); // a blast cracked it meanwhile

    // 0.2 s fade out + 5 s wait + 0.2 s fade in.
    step(12 + 300 + 12 - 1);
    EXPECT_EQ(stair->getState(), STAIR_EMPTY);
    step(1);
    EXPECT_EQ(stair->getState(), STAIR_STONE);
    EXPECT_TRUE(stair->getMagma());
    EXPECT_EQ(stair->getHitCount(), 0);
    EXPECT_EQ(stair->getImg()->getOpacity(), 255);
}

TEST_F(StairTest, MeltedCloudVanishesAfterHalfASecondAndReturnsThreeSecondsLater) {
    Stair* stair = makeStair(1, 80, STAIR_DISAPPEAR);
    stair->meltDown();
    // Unlike a fade, a melting cloud keeps its state for the first 0.5 s; being busy is what turns
    // the other calls away.
    EXPECT_TRUE(stair->isBusy());

    // Nothing else can vanish it while it melts.
    stair->fadeOut();
    stair->blowAway();
    stair->meltDown();
    step(29);
    EXPECT_EQ(stair->getState(), STAIR_DISAPPEAR);
    step(1);
    EXPECT_EQ(stair->getState(), STAIR_EMPTY);
    EXPECT_FALSE(stair->isBusy());

    // Three seconds of waiting and 0.2 s of fading in: 192 frames after it vanished.
    step(180 + 12 - 1);
    EXPECT_EQ(stair->getState(), STAIR_EMPTY);
    step(1);
    EXPECT_EQ(stair->getState(), STAIR_DISAPPEAR);
    // Leaves room for a second return, had one of the ignored calls been queued.
    step(400);
    EXPECT_EQ(stair->getState(), STAIR_DISAPPEAR) << "one melt-down, one return";
}

TEST_F(StairTest, AVanishedOrEmptyStairIsNotVanishedAgain) {
    Stair* empty = makeStair(0, 80, STAIR_EMPTY);
    empty->fadeOut();
    empty->blowAway();
    empty->meltDown();
    // No action at all may be started on an empty stair, since a return would have nothing to
    // bring back.
    EXPECT_EQ(empty->getNumberOfRunningActions(), 0u);

    // A second vanish while gone would make it come back as an empty stair.
    Stair* stair = makeStair(1, 80, STAIR_NORMAL);
    stair->fadeOut();
    step(100);
    stair->fadeOut();
    stair->blowAway();
    // Frame 500 in total, past the regular return at 324 and past the end of a cycle begun at
    // frame 100, which would be 424.
    step(400);
    EXPECT_EQ(stair->getState(), STAIR_NORMAL);
}

TEST_F(StairTest, BlownAwayCloudTumblesAndIsPutBackForItsReturn) {
    Stair* stair = makeStair(1, 80, STAIR_SPRING);
    const eng::Vec2 home = stair->getImg()->getPosition();
    stair->blowAway();
    // The stair stops being a spring at once, while its picture is still tumbling.
    EXPECT_EQ(stair->getState(), STAIR_EMPTY);
    // In the first half second the picture falls 125 points and turns once. By frame 60 its
    // position, scale and rotation are reset while it is out of sight, so that the return after 5
    // s and a 0.2 s fade needs no correction.
    step(30);
    EXPECT_FLOAT_EQ(stair->getImg()->getPositionY(), home.y - 125);
    EXPECT_FLOAT_EQ(stair->getImg()->getRotation(), 360);
    step(30);
    EXPECT_EQ(stair->getImg()->getPosition(), home);
    EXPECT_FLOAT_EQ(stair->getImg()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(stair->getImg()->getRotation(), 0);
    step(300 + 12);
    EXPECT_EQ(stair->getState(), STAIR_SPRING);
}

TEST_F(StairTest, RowSweptAwaySinksFadesAndLeavesTheScene) {
    Stair* stair = makeStair(1, 80, STAIR_NORMAL);
    // Keeps the stair alive after it leaves the world at frame 12 + 30 = 42, so its final state
    // can be read.
    eng::RefPtr<Stair> keep = stair;
    stair->direct_dispear(2); // 0.2 s wait, then 0.5 s
    step(41);
    EXPECT_EQ(stair->getParent(), world);
    step(1);
    EXPECT_EQ(stair->getParent(), nullptr);
    EXPECT_EQ(stair->getState(), STAIR_REMOVED);

    eng::RefPtr<Stair> empty = makeStair(2, 80, STAIR_EMPTY);
    // With no picture to sink, the delay for place 5 is skipped as well.
    empty->direct_dispear(5);
    EXPECT_EQ(empty->getParent(), nullptr) << "without a picture it leaves at once";
}

TEST_F(StairTest, StoneBlocksWithABumpAndOtherKindsDoNot) {
    Stair* cloud = makeStair(0, 80, STAIR_NORMAL);
    cloud->block();
    EXPECT_EQ(audio().timesPlayed("material/sounds/stoneCloud.wav"), 0);

    Stair* stone = makeStair(1, 80, STAIR_STONE);
    // A nearly faded stone must show clearly when it is bumped, so block() restores the full
    // opacity before the picture swells to 1.1 and shrinks back, 12 frames each way.
    stone->getImg()->setOpacity(10);
    stone->block();
    EXPECT_EQ(audio().timesPlayed("material/sounds/stoneCloud.wav"), 1);
    EXPECT_EQ(stone->getImg()->getOpacity(), 255);
    step(12);
    EXPECT_FLOAT_EQ(stone->getImg()->getScaleX(), 1.1f);
    step(12);
    EXPECT_FLOAT_EQ(stone->getImg()->getScaleX(), 1.0f);

    host.sound = false;
    stone->block();
    EXPECT_EQ(audio().timesPlayed("material/sounds/stoneCloud.wav"), 1) << "sound off";
}

struct GateCase {
    // 1 hinges the stick at the right end and -1 at the left, for a gate that is not a trap.
    int hinge;
    bool trap;
    float anchorX;  // of the stick
    float wallSign; // the blocking point is above (+1) or below (-1) the stick
    float ironScaleX, ironScaleY;
};

TEST_F(StairTest, StickGateIsBuiltOnItsHingeSide) {
    // A trap swaps the hinge end, puts the blocking point below the stick and flips the angle iron
    // on both axes: hinge 1 goes from anchor 1 and scale (1, 1) to anchor 0 and scale (-1, -1).
    const GateCase cases[] = {
        {1, false, 1, 1, 1, 1},
        {-1, false, 0, 1, -1, 1},
        {1, true, 0, -1, -1, -1},
        {-1, true, 1, -1, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hinge " << c.hinge << " trap " << c.trap);
        Stair* stair = Stair::create();
        stair->initStair(1, 400, 1);
        // Hinge and trap are read when setState() builds the gate, so they have to be set first.
        stair->setStickDirection(c.hinge);
        stair->setStickTrap(c.trap);
        stair->setState(STAIR_STICK);
        world->addChild(stair);
        eng::Sprite* stick = stair->getStick();
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(pictureOf(stick), "material/cloud_stick_bg.png");
        EXPECT_FLOAT_EQ(stick->getAnchorPoint().x, c.anchorX);
        // The anchor is the point the stick turns about; at 0 or 160 it sits on the side of the
        // stair.
        EXPECT_FLOAT_EQ(stick->getPositionX(), c.anchorX * 160);
        EXPECT_FLOAT_EQ(stick->getPositionY(), 5 - stick->getContentSize().height / 3);
        EXPECT_FLOAT_EQ(stair->getAngleIron()->getScaleX(), c.ironScaleX);
        EXPECT_FLOAT_EQ(stair->getAngleIron()->getScaleY(), c.ironScaleY);
        eng::Sprite* wall = stair->getWall();
        // The wall sprite is never meant to be seen in these cases; its position marks the place
        // where the gate blocks.
        EXPECT_FALSE(wall->isVisible());
        EXPECT_FLOAT_EQ(wall->getPositionY(),
                        stick->getPositionY() + c.wallSign * wall->getContentSize().height / 2);

        // The blocking point in the world layer: stair origin is its centre minus half its size.
        eng::Vec2 p = stair->getWallPointPosOfNode(world);
        EXPECT_FLOAT_EQ(p.x, 240 - 80 + wall->getPositionX());
        EXPECT_FLOAT_EQ(p.y, 400 - 5 + wall->getPositionY());
    }
}

TEST_F(StairTest, GateOpensAndClosesAndIgnoresCallsWhileTurning) {
    eng::LogCapture log;
    Stair* stair = Stair::create();
    stair->initStair(1, 400, 1);
    stair->setStickDirection(1);
    stair->setState(STAIR_STICK);
    world->addChild(stair);

    stair->stickOpen();
    EXPECT_TRUE(stair->getStickRotating());
    // Both calls arrive during the turn and must do nothing, not even log. The count of log lines
    // at the end proves it.
    stair->stickOpen();
    stair->stickClose();
    // The flags settle within 0.1 s, while the angle of 90 is checked at 0.2 s. Code that waits
    // for getStickRotating() to clear can therefore act from frame 6 on.
    step(6);
    EXPECT_FALSE(stair->getStickRotating());
    EXPECT_TRUE(stair->getStickOpen());
    step(6);
    EXPECT_FLOAT_EQ(stair->getStick()->getRotation(), 90);

    stair->stickClose();
    step(6);
    EXPECT_FALSE(stair->getStickOpen());
    step(6);
    EXPECT_FLOAT_EQ(stair->getStick()->getRotation(), 0);

    int opens = 0, closes = 0;
    for (const auto& line : log.lines()) {
        opens += line == "stickOpen" ? 1 : 0;
        closes += line == "stickClose" ? 1 : 0;
    }
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(StairTest, CloudTurnedIntoAGateKeepsItsPictureHidden) {
    Stair* stair = makeStair(1, 400, STAIR_SPRING);
    eng::Sprite* cloud = stair->getImg();
    const float home = stair->getHomeY();
    stair->setState(STAIR_STICK);
    EXPECT_EQ(stair->getImg(), cloud);
    EXPECT_EQ(cloud->getParent(), stair);
    EXPECT_FALSE(cloud->isVisible());
    EXPECT_FLOAT_EQ(stair->getHomeY(), home);
    // Setting the same state again must not stack a second gate: the three children of the gate
    // are counted once.
    stair->setState(STAIR_STICK);
    EXPECT_EQ(stair->getChildrenCount(), 2u + 1u + 3u) << "base, aim mark, cloud and one gate";
}

TEST_F(StairTest, StairWithoutAGateHasNoBlockingPoint) {
    Stair* stair = makeStair(1, 400, STAIR_NORMAL);
    // (0, 0) is the answer for a stair without a gate. It must also come back after a gate is
    // turned into a cloud, so no old position is left over.
    EXPECT_EQ(stair->getWallPointPosOfNode(world), eng::Vec2(0, 0));
    stair->setStickDirection(1);
    stair->setState(STAIR_STICK);
    stair->setState(STAIR_NORMAL);
    EXPECT_EQ(stair->getWallPointPosOfNode(world), eng::Vec2(0, 0)) << "a gate rebuilt as a cloud";
}

TEST_F(StairTest, ColourCloudGetsOneStopSignAndFanHidesThePicture) {
    Stair* stair = makeStair(1, 80, STAIR_MOVE_TURN);
    stair->setColorCloud(true);
    // Repeating the call must not add another sign. The sign is found by its tag under the
    // picture, not under the stair.
    stair->setColorCloud(true);
    eng::Node* sign = stair->getImg()->getChildByTag(Stair::kStopSignTag);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(stair->getImg()->getChildrenCount(), 1u);
    EXPECT_FALSE(sign->isVisible());
    EXPECT_FLOAT_EQ(sign->getPositionY(), stair->getImg()->getContentSize().height * 0.8f);
    stair->setColorCloud(false);
    EXPECT_FALSE(stair->isColorCloud());
    EXPECT_EQ(stair->getImg()->getChildByTag(Stair::kStopSignTag), nullptr);

    Fan* fan = Fan::create();
    stair->addChild(fan);
    // Linking the fan hides the cloud picture; adding it as a child is a separate step, done by
    // the caller.
    stair->setFFan(fan);
    EXPECT_EQ(stair->getFFan(), fan);
    EXPECT_FALSE(stair->getImg()->isVisible());
}

TEST_F(StairTest, AimMarkClosesInAfterTheDelayThenHides) {
    Stair* stair = makeStair(1, 80, STAIR_NORMAL);
    eng::Sprite* mark = stair->getAimMark();
    EXPECT_FALSE(mark->isVisible());
    // The mark counts as visible from the start but stays fully transparent for the 0.5 s delay.
    // It then appears within 3 frames and closes in from 2.5 to 1, hiding at frame 30 + 15 = 45.
    stair->aimmed(0.5f);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_FLOAT_EQ(mark->getScale(), 2.5f);
    step(30);
    EXPECT_EQ(mark->getOpacity(), 0);
    step(3);
    EXPECT_EQ(mark->getOpacity(), 255);
    step(11);
    EXPECT_TRUE(mark->isVisible());
    step(1); // 0.25 s
    EXPECT_FALSE(mark->isVisible());
    EXPECT_FLOAT_EQ(mark->getScale(), 1.0f);
}

TEST_F(StairTest, RowsFadeInOneAfterAnother) {
    Stair* stair = makeStair(1, 80, STAIR_NORMAL);
    // Each place in the order adds 0.02 s, so 3 waits 0.06 s. Three frames are 0.05 s, still
    // inside the wait, and 16 frames are about 0.27 s, past the wait and a 0.2 s fade.
    stair->fadeInDelay(3);
    EXPECT_EQ(stair->getImg()->getOpacity(), 0);
    step(3); // 0.06 s wait
    EXPECT_EQ(stair->getImg()->getOpacity(), 0);
    step(13);
    EXPECT_EQ(stair->getImg()->getOpacity(), 255);
}

} // namespace
