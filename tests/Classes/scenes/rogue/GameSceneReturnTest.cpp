/*
 * Exercises the return button of the rogue scene: once the run has started it must ask first,
 * while before that it leaves at once. Whether it left is read from the next scene stored in
 * GlobalData, not from the director.
 */
#include "RogueSceneFixture.h"

#include "core/CutinScene.h"

#include "engine/NotificationCenter.h"

namespace {
bool leftForTheTransit() {
    // The transit scene fades in; the running scene is a transition until it is done.
    return GlobalData::shareGlobalData()->getNextScene() == 1;
}
} // namespace

TEST_F(RogueSceneTest, TheReturnButtonAsksDuringARunAndLeavesOnOk) {
    playIntro();
    tap();
    game->retry_callback();
    EXPECT_EQ(game->getOfferedInstructions().back(), "info_return_confirm");
    EXPECT_FALSE(leftForTheTransit());

    // Cancelling must also drop the scene's observer for the OK answer, or a later instruction_ok
    // would still end the run.
    eng::NotificationCenter::getInstance()->postNotification("instruction_cancel");
    EXPECT_FALSE(eng::NotificationCenter::getInstance()->hasObserver(game, "instruction_ok"));
    EXPECT_FALSE(leftForTheTransit());
    EXPECT_EQ(game->getPlayState(), GameScene::kRunning);

    game->retry_callback();
    eng::NotificationCenter::getInstance()->postNotification("instruction_ok");
    EXPECT_TRUE(leftForTheTransit());
    EXPECT_FALSE(GlobalData::shareGlobalData()->getInGame());
    EXPECT_FALSE(game->isTouchEnabled());
    step(5);
}

TEST_F(RogueSceneTest, TheReturnButtonLeavesAtOnceBeforeTheRunStarts) {
    playIntro();
    game->retry_callback();
    EXPECT_TRUE(leftForTheTransit());
    step(5);
}
