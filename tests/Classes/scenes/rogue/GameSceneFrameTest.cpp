/*
 * Steps the rogue play scene frame by frame and checks what a frame does to camera, bird, bubble,
 * drawing order, played time and touches. The fixture hands each test a scene still in its intro,
 * so playIntro() has to run before a tap can start the run. From there step() advances frames,
 * with 60 of them counting as about one second, and the tests read the state back from the game
 * and the bird. The fall tests pin camera and bird first, so that one frame decides between a
 * bubble and the revive offer.
 */
#include "RogueSceneFixture.h"

#include "core/SceneRegistry.h"

#include <cmath>

TEST_F(RogueSceneTest, RegisteredUnderTheRoguePlayCodeWithTheBirdHighAboveTheStartRow) {
    EXPECT_EQ(SceneRegistry::shareSceneRegistry()->get(NextSceneCode::kGame), &GameScene::scene);
    EXPECT_EQ(game->getTag(), 100);
    EXPECT_EQ(game->getPlayState(), GameScene::kReady);
    EXPECT_FALSE(game->getIntroDone());
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FLOAT_EQ(game->getCameraBase(), 569);
    EXPECT_FLOAT_EQ(game->getWorldTop(), game->getCameraBase());
    EXPECT_FLOAT_EQ(game->getCameraY(), game->getCameraBase());
    EXPECT_EQ(game->getCoinCount(), bird->getDefaultCoins());
    EXPECT_EQ(bird->getHp(), 3);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 220);
    EXPECT_FLOAT_EQ(bird->getPositionY(), 1200);
    ASSERT_EQ(game->getStairs().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Stair* s = game->getStairs()[size_t(i)].get();
        EXPECT_EQ(s->getId(), i);
        EXPECT_EQ(s->getState(), STAIR_STONE);
        EXPECT_TRUE(s->getUnDefeat());
        EXPECT_FLOAT_EQ(s->getPositionY(), 80);
    }
}

TEST_F(RogueSceneTest, IntroDropsTheBirdOntoTheStartRowAndATapStartsTheRun) {
    // 200 frames are too few for the intro, so the bird must still hang at its starting height of
    // 1200.
    step(200);
    EXPECT_FALSE(game->getIntroDone());
    EXPECT_FLOAT_EQ(bird->getPositionY(), 1200) << "the bird waits above until the mother has flown";
    playIntro();
    EXPECT_EQ(game->getLandPhase(), 1);
    EXPECT_TRUE(game->getGenerationOpen());
    EXPECT_TRUE(game->getReturnButton()->isVisible());
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(bird->getCurrentStair()->getLevel(), 0);
    EXPECT_FLOAT_EQ(game->getScrollOffset(), 0) << "the camera waits for the first touch";

    tap();
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    EXPECT_TRUE(bird->getFlying());
}

TEST_F(RogueSceneTest, AStandingTapRisesNinetyFiveAndLandsBack) {
    playIntro();
    const float ground = bird->getPositionY();
    ASSERT_FLOAT_EQ(ground, standY(bird->getCurrentStair()));
    tap();
    float top = ground;
    int frames = 0;
    // The loop steps before it looks at the flying flag, and the limit of 200 frames ends the test
    // if the bird never lands.
    do {
        step();
        ++frames;
        top = std::max(top, bird->getPositionY());
    } while (bird->getFlying() && frames < 200);
    EXPECT_FLOAT_EQ(top - ground, 95);
    EXPECT_FALSE(bird->getFlying());
    EXPECT_FLOAT_EQ(bird->getPositionY(), ground);
    EXPECT_EQ(frames, 39) << "20 frames up, the top, and 19 down";
}

TEST_F(RogueSceneTest, TheCameraScrollsOnItsOwnUntilTheStandingBirdIsLost) {
    playIntro();
    tap();
    float lastOffset = 0;
    int frames = 0;
    // Nothing touches the screen after the first tap, so only the camera moves. Equal offsets are
    // accepted, a growing one is not, and the limit of 2000 frames keeps a camera that never moves
    // from hanging the test.
    while (!game->getBubbleRescue() && ++frames < 2000) {
        step();
        ASSERT_LE(game->getScrollOffset(), lastOffset) << "the world only ever scrolls up";
        lastOffset = game->getScrollOffset();
    }
    ASSERT_TRUE(game->getBubbleRescue());
    // Screen height is world height plus scroll offset. The offset falls as the camera climbs, so
    // a bird at rest sinks on the screen until the sum is under the death line.
    EXPECT_LT(bird->getPositionY() + game->getScrollOffset(), GameScene::kDeathLine);
    EXPECT_EQ(bird->getHp(), 2);
}

// Holds the bird still and the camera fixed, so that its screen height is exactly what is set.
class RogueFallTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        playIntro();
        // With the world's top at 0 the camera has nowhere to climb. It must be set before the
        // tap, because the tap starts the run and with it the scrolling.
        game->setWorldTop(0);
        tap();
        step();
        ASSERT_FLOAT_EQ(game->getScrollOffset(), 0);
    }
    void holdAtScreenHeight(float s) {
        bird->setFreeze(true);
        // Undoes the scroll offset: the world height s - offset plus the offset gives s again. The
        // step that follows lets the scene judge that height once, while the freeze keeps the bird
        // from moving away.
        bird->setPositionY(s - game->getScrollOffset());
        step();
    }
};

// The comparison is strict: -80 still costs nothing, while -80.01 takes a heart and brings the
// bubble.
TEST_F(RogueFallTest, TheDeathLineItselfIsStillOnScreen) {
    holdAtScreenHeight(-80.0f);
    EXPECT_EQ(bird->getHp(), 3);
    EXPECT_FALSE(game->getBubbleRescue());
    holdAtScreenHeight(-80.01f);
    EXPECT_EQ(bird->getHp(), 2);
    EXPECT_TRUE(game->getBubbleRescue());
}

// The bubble comes only if a heart is left. A vampire with 3 hearts drops to 1 and is rescued, but
// one with 2 drops to 0 and gets the revive offer, just like a plain bird with 1.
TEST_F(RogueFallTest, AFallCostsOneHeartOrTwoForAVampire) {
    struct Case {
        int hp;
        bool vampire;
        int hpAfter;
        bool rescued;
        int state;
    };
    const Case cases[] = {
        {3, false, 2, true, GameScene::kRunning},      {2, false, 1, true, GameScene::kRunning},
        {1, false, 0, false, GameScene::kReviveOffer}, {3, true, 1, true, GameScene::kRunning},
        {2, true, 0, false, GameScene::kReviveOffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hp " << c.hp << (c.vampire ? " vampire" : ""));
        // A fall leaves hearts, bubble and play state changed, so each case builds a new scene.
        // The last one is taken down by the test framework.
        TearDown();
        SetUp();
        bird->setHp(c.hp);
        bird->setVampire(c.vampire);
        holdAtScreenHeight(-100);
        EXPECT_EQ(bird->getHp(), c.hpAfter);
        EXPECT_EQ(game->getBubbleRescue(), c.rescued);
        EXPECT_EQ(game->getPlayState(), c.state);
    }
}

TEST_F(RogueFallTest, TheBubbleTakesNoTouchInItsFirstSecondThenPopsIntoAJump) {
    holdAtScreenHeight(-100);
    // The freeze was only needed to place the bird; left on, it would hide the rise checked below.
    bird->setFreeze(false);
    ASSERT_TRUE(game->getBubbleRescue());
    EXPECT_TRUE(bird->getBubble()->isVisible());
    EXPECT_FLOAT_EQ(bird->getPositionX(), 320);
    const float startY = bird->getPositionY();

    // 30 frames are half a second, inside the time in which the bubble refuses touches.
    step(30);
    tap();
    EXPECT_TRUE(game->getBubbleRescue()) << "too early: the touch is swallowed and nothing else";
    EXPECT_FALSE(game->getBubbleTouchable());
    EXPECT_FALSE(bird->getFlying());

    // 30 + 40 = 70 frames, which is past the 60 of the first second.
    step(40);
    EXPECT_TRUE(game->getBubbleTouchable());
    EXPECT_GT(bird->getPositionY(), startY);
    tap();
    EXPECT_FALSE(game->getBubbleRescue());
    EXPECT_FALSE(bird->getBubble()->isVisible());
    EXPECT_TRUE(bird->getFlying());
    EXPECT_EQ(bird->getDirectionY(), 1) << "the touch that pops the bubble is a jump";
    const float y = bird->getPositionY();
    step();
    EXPECT_GT(bird->getPositionY(), y) << "the frame runs again";
}

TEST_F(RogueFallTest, AnUntouchedBubbleRisesAScreenAndJumpsByItself) {
    holdAtScreenHeight(-100);
    bird->setFreeze(false);
    const float startY = bird->getPositionY();
    int frames = 0;
    while (game->getBubbleRescue() && frames < 400) {
        step();
        ++frames;
    }
    // Six seconds at 60 frames each make 360 frames; the loop's limit of 400 leaves room to notice
    // a bubble that stays too long.
    EXPECT_NEAR(frames, 6 * 60, 3);
    EXPECT_NEAR(bird->getPositionY() - startY, GlobalData::screenHeight(), 15);
    EXPECT_TRUE(bird->getFlying());
}

TEST_F(RogueSceneTest, TheLowestObjectIsDrawnInFrontAndTiesGoToTheLaterOne) {
    playIntro();
    eng::Layer* world = game->getWorldLayer();
    eng::Sprite* first = eng::Sprite::create("material/bubble.png");
    eng::Sprite* second = eng::Sprite::create("material/bubble.png");
    eng::Sprite* high = eng::Sprite::create("material/bubble.png");
    // Two sprites share the lowest height to force a tie, and the third is far above the rest. The
    // step below sorts them: the later of the pair gets the highest order, the earlier one the
    // order just under it, and the high one 0.
    first->setPositionY(-300);
    second->setPositionY(-300);
    high->setPositionY(5000);
    world->addChild(first);
    world->addChild(second);
    world->addChild(high);
    step();
    int front = 0;
    for (eng::Node* child : world->getChildren()) {
        front = std::max(front, child->getZOrder());
    }
    EXPECT_EQ(second->getZOrder(), front);
    EXPECT_EQ(first->getZOrder(), front - 1);
    EXPECT_EQ(high->getZOrder(), 0);
    EXPECT_GT(bird->getZOrder(), high->getZOrder());
}

TEST_F(RogueSceneTest, TheCameraStopsForGoodAtTheTopOfTheWorld) {
    playIntro();
    game->setWorldTop(60);
    tap();
    step(400);
    const float stopped = game->getScrollOffset();
    // The camera may overshoot its stop by part of a frame's scroll, so with the top at 60 the
    // offset ends between -60 and -62.
    EXPECT_LE(stopped, -60);
    EXPECT_GT(stopped, -62);
    // However high the bird goes, the world layer stays.
    bird->setFreeze(true);
    bird->setPositionY(5000);
    step(100);
    EXPECT_FLOAT_EQ(game->getScrollOffset(), stopped);
    EXPECT_FLOAT_EQ(game->getWorldLayer()->getPositionY(), stopped);
}

TEST_F(RogueSceneTest, TouchesAreIgnoredDuringTheZoom) {
    playIntro();
    game->zoom_actions();
    EXPECT_TRUE(game->getZooming());
    // Refusing the touch means it is not claimed at all, so the tap below neither starts the run
    // nor makes the bird jump.
    EXPECT_FALSE(game->ccTouchBegan(nullptr));
    tap();
    EXPECT_EQ(game->getPlayState(), GameScene::kReady);
    EXPECT_FALSE(bird->getFlying());
    step(50);
    EXPECT_FALSE(game->getZooming());
    EXPECT_FLOAT_EQ(game->getWorldLayer()->getScale(), 1);
    tap();
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    EXPECT_TRUE(bird->getFlying());
}

TEST_F(RogueSceneTest, PauseCountsPlayedTimeBetweenBackgroundAndForeground) {
    playIntro();
    tap();
    step(60);
    // The same call stops and restarts the clock in turn: the first stops it after 60 frames, the
    // second restarts it after the 120 in the background, the third stops it again 30 frames
    // later. Only those 30 may be added, about 500 ms; counting the background too would give
    // 2500.
    game->pause();
    const long played = game->getPlayedMs();
    EXPECT_NEAR(double(played), 1000, 20);
    step(120); // in the background
    game->pause();
    step(30);
    game->pause();
    EXPECT_NEAR(double(game->getPlayedMs() - played), 500, 20);
}

namespace {
// Claims each touch that reaches it and counts them, so the count shows which touches the scene
// let through.
struct CountingHandler : eng::TouchHandler {
    int began = 0;
    bool onTouchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
};
} // namespace

TEST_F(RogueSceneTest, TheSceneSwallowsTheTouchesItTakesAheadOfLaterHandlers) {
    CountingHandler behind;
    touches()->addTargetedHandler(&behind, 5, true);
    step(); // touch is still off during the intro
    tap();
    EXPECT_EQ(behind.began, 1) << "the intro refuses touches";
    playIntro();
    tap();
    EXPECT_EQ(behind.began, 1);
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);
    // The handler is a local of this test and was registered by address, so it has to be taken out
    // before the test returns.
    touches()->removeHandler(&behind);
}
