#include "../core/CoreSceneFixture.h"

#include "actors/Bird.h"
#include "actors/Stair.h"
#include "driver/Buttons.h"
#include "driver/PatternTrial.h"
#include "driver/TitleData.h"
#include "scenes/rogue/GameScene.h"

#include <algorithm>

namespace {

using PatternTrialTest = CoreSceneFixture;

// The intro used to drop the bird from high above onto whatever lay under it; a bird that reaches
// the top of the pattern so, with no touch of its own, has climbed nothing.
TEST_F(PatternTrialTest, TopReachedWithoutATouchFails) {
    TitleData::loadFor(NextSceneCode::kGame);
    eng::Scene* scene = GameScene::scene();
    eng::Director::getInstance()->runWithScene(scene);
    auto* play = dynamic_cast<GameScene*>(scene->getChildByTag(100));
    ASSERT_NE(play, nullptr);
    PatternTrial trial("lv01_00");
    std::string why;
    for (int i = 0; i < 900 && !trial.laid(); ++i) {
        trial.beforeStep();
        Buttons::press("ok_btn_callback", why);
        step();
        trial.afterStep(0);
    }
    ASSERT_TRUE(trial.laid()) << trial.progress();
    EXPECT_EQ(play->getPlayerBird()->getCurrentStair()->getLevel(), 0)
        << "laid with the bird on the start row";

    // Dropped from above the top row, as the intro did.
    const Stair* top = nullptr;
    for (const auto& stair : play->getStairs()) {
        if (stair->getState() == STAIR_NORMAL && (!top || stair->getLevel() > top->getLevel())) {
            top = stair.get();
        }
    }
    ASSERT_NE(top, nullptr);
    Bird* bird = play->getPlayerBird();
    bird->setCurrentStair(nullptr);
    bird->setFlying(true);
    bird->setDirectionY(-1);
    bird->setPosition(top->getPositionX(), top->getPositionY() + 60);
    for (int i = 0; i < 120 && !trial.done(); ++i) {
        trial.beforeStep();
        step();
        trial.afterStep(0);
    }
    ASSERT_TRUE(trial.done()) << trial.progress();
    EXPECT_FALSE(trial.passed());
    EXPECT_EQ(trial.message(), "pattern lv01_00: floor 9 of 9 reached without a touch");
}

} // namespace
