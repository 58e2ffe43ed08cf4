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
