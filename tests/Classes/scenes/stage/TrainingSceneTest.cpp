#include "StagePlayTestSupport.h"

#include "Layers/GameOverLayer.h"
#include "Layers/InstructionLayer.h"
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/AppDelegate.h"
#include "core/CutinScene.h"
#include "core/GlobalData.h"
#include "core/PlayPause.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/InstructionDto.h"
#include "data/ScreenLockDto.h"
#include "data/StageDto.h"
#include "data/XMLLoader.h"
#include "driver/Buttons.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "input/PadControl.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"
#include "scenes/stage/TrainingScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stage play on the fixture stages (tests/fixtures/stage_play: three stages whose first twelve
// floors are whole rows of clouds, finished on floor 3, so the finish is the first random floor,
// 13) with the built pictures and sounds. Tests change a stage record before they open it.
class TrainingSceneTest : public StagePlayTest {
protected:
    TrainingSceneTest() : StagePlayTest("stage-play") {}

    static eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
    static void tapAt(float x, float y = 400) {
        touches()->touchesBegan({{0, {x, y}}});
        touches()->touchesEnded({{0, {x, y}}});
    }
    // A tap on the field (right of the middle: a jump even in a stage played by "BOTH").
    static void tap() { tapAt(600); }
    static void press(const std::string& name) {
        std::string why;
        ASSERT_TRUE(Buttons::press(name, why)) << name << ": " << why;
        step(2);
    }
    // The screen of the running scene (the one coming in during a transition).
    static eng::Node* screen() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(scene)) {
            scene = t->getInScene();
        }
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    // Steps until the screen of class T shows (at most ten seconds).
    template <class T> static T* until() {
        for (int i = 0; i < 600 && !dynamic_cast<T*>(screen()); ++i) {
            step();
        }
        return dynamic_cast<T*>(screen());
    }

    // The first touch: the bird, just above floor 1, lands on it and runs.
    void startOnFloorOne() {
        tap();
        step(2);
        ASSERT_EQ(play->getPlayState(), TrainingScene::kRunning);
        ASSERT_FALSE(bird->getFlying());
        ASSERT_EQ(bird->getCurrentStair()->getLevel(), 0);
    }
    // Drops the bird onto a cloud of floor n from just above it.
    void dropOnto(int n) {
        for (const auto& s : play->getStairs()) {
            if (s->getLevel() == n - 1 && s->getState() != STAIR_EMPTY && !s->getFFan()) {
                bird->setCurrentStair(nullptr);
                bird->setFlying(true);
                bird->setDirectionY(-1);
                bird->setFlyVY(1);
                bird->setPosition(s->getPositionX(), s->getPositionY() + bird->getHeight() / 2 + 10);
                step();
                return;
            }
        }
        FAIL() << "no cloud on floor " << n;
    }
    static bool stored(const std::string& key) {
        return eng::KeyValueStore::getInstance()->getBoolForKey(key.c_str(), false);
    }
    static int storedStageKeys() {
        int n = 0;
        for (const auto& [key, value] : eng::KeyValueStore::getInstance()->all()) {
            n += key.rfind("stage_", 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TrainingSceneTest, TheAttemptWaitsForTheFirstTouchWithItsHeadUpDisplay) {
    ASSERT_NE(openStage(1), nullptr);
    EXPECT_EQ(play->getTag(), TrainingScene::kPlayLayerTag);
    EXPECT_EQ(play->getPlayState(), TrainingScene::kResting);
    EXPECT_EQ(play->getLeftSecond(), 60);
    EXPECT_EQ(GlobalData::shareGlobalData()->getLeftSecond(), 60);
    EXPECT_EQ(play->getClockText(), "060");
    EXPECT_EQ(play->getCoinText(), "000");
    EXPECT_FLOAT_EQ(play->getCountdownBox()->getScale(), 2.0f);
    // The target bars are kept up to date in the hidden stars box.
    ASSERT_NE(play->getStarsBox(), nullptr);
    EXPECT_FALSE(play->getStarsBox()->isVisible());
    for (int tag = 101; tag <= 103; ++tag) {
        EXPECT_NE(dynamic_cast<eng::ProgressTimer*>(play->getStarsBox()->getChildByTag(tag)), nullptr) << tag;
    }
    std::vector<Button> buttons = Buttons::shareButtons()->list();
    for (const char* name : {"pause_btn_callback", "retry_callback", "ccTouchBegan"}) {
        EXPECT_NE(Buttons::find(buttons, name), nullptr) << name;
    }
    step(120);
    EXPECT_EQ(play->getLeftSecond(), 60) << "the clock waits for the first touch";
    startOnFloorOne();
    step(60);
    EXPECT_EQ(play->getLeftSecond(), 59);
    EXPECT_FLOAT_EQ(play->getCountdownBox()->getScale(), 1.0f);
}

// A colour cloud that stands still stops the clock until the next touch, and is a rest only once.
TEST_F(TrainingSceneTest, ARestFloorStopsTheClockUntilTheNextTouch) {
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    for (const auto& s : play->getStairs()) {
        if (s->getLevel() == 4) {
            s->setColorCloud(true);
        }
    }
    dropOnto(5);
    EXPECT_EQ(play->getPlayState(), TrainingScene::kResting);
    const int left = play->getLeftSecond();
    step(180);
    EXPECT_EQ(play->getLeftSecond(), left);
    tap();
    step(61);
    EXPECT_EQ(play->getPlayState(), TrainingScene::kRunning);
    EXPECT_EQ(play->getLeftSecond(), left - 1);
    for (const auto& s : play->getStairs()) {
        if (s->getLevel() == 4) {
            EXPECT_FALSE(s->isColorCloud()) << "the rest floor is used";
        }
    }
}

// Landing on the finish floor clears the stage: the stars earned and the next stage's lock are
// stored, the result overlay shows the stars, and next leads to the next stage's card.
TEST_F(TrainingSceneTest, AClearStoresTheStarsAndNextLeadsToTheNextCard) {
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    dropOnto(12);
    EXPECT_EQ(play->getPlayState(), TrainingScene::kRunning) << "floor 12 is below the finish";
    EXPECT_FLOAT_EQ(play->getFinishHeight(), 13 * 80 + 80);
    dropOnto(13);
    EXPECT_EQ(play->getPlayState(), TrainingScene::kOver);
    ASSERT_NE(play->getResultOverlay(), nullptr);
    EXPECT_TRUE(stored("stage_1_stars_1"));
    EXPECT_TRUE(stored("stage_1_stars_2"));
    EXPECT_FALSE(stored("stage_1_stars_3"));
    EXPECT_FALSE(stored("stage_1_stars_all"));
    EXPECT_TRUE(stored("stage_2_lock"));
    EXPECT_EQ(SavedKeys::getTotalEatCoinNum(), play->getEatenCoins());
    GlobalData* g = GlobalData::shareGlobalData();
    EXPECT_TRUE(g->getGameOver());
    EXPECT_FALSE(g->getGameClear());
    // 30, two star scores, and the rate bonus of the targets: 0 jumps of 0..10, 0 double jumps
    // of 9..0, 0 springs of 0..6.
    EXPECT_FLOAT_EQ(g->getFinalPercent(), (30 + 40 + 0 + 9 + 0) / 100.0f);
    EXPECT_FLOAT_EQ(g->getFinalScore(), g->getFinalPercent() * 1000);

    auto* overlay = dynamic_cast<GameOverLayer*>(play->getResultOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isMenuEnabled()) << "the buttons wait for the stars";
    step(150);
    EXPECT_EQ(overlay->getStarsShown(), 2);
    EXPECT_TRUE(overlay->isMenuEnabled());
    ASSERT_NE(overlay->getNextButton(), nullptr);
    press("rankingBtnCallback");
    PrePlayScene* card = until<PrePlayScene>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getStageNumber(), 2);
}

// The results' other buttons: retry plays the same stage again from its card, the list leads back
// to the stage map.
TEST_F(TrainingSceneTest, TheResultsRetryLeadsToTheSameCardAndTheListToTheMap) {
    struct Case {
        const char* button;
        int nextScene;
    };
    for (const Case& c : {Case{"shareBtnCallback", NextSceneCode::kPrePlay},
                          Case{"playBtnCallback", NextSceneCode::kChoose}}) {
        ASSERT_NE(openStage(1), nullptr) << c.button;
        startOnFloorOne();
        dropOnto(13);
        ASSERT_NE(play->getResultOverlay(), nullptr) << c.button;
        step(150);
        press(c.button);
        if (c.nextScene == NextSceneCode::kPrePlay) {
            PrePlayScene* card = until<PrePlayScene>();
            ASSERT_NE(card, nullptr) << c.button;
            EXPECT_EQ(card->getStageNumber(), 1);
        } else {
            EXPECT_NE(until<ChooseScene>(), nullptr) << c.button;
        }
        EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), c.nextScene) << c.button;
    }
}

// A second clear with fewer stars keeps the stars stored before; all three stars store "_all"; the
// last stage unlocks nothing, sets GameClear and has no next button.
TEST_F(TrainingSceneTest, StarsAreKeptAndTheLastStageClearsTheGame) {
    SavedKeys::setStageStar(3, 3, true);
    stage(3)->getTargets()[2]->setStarLine(-5); // the third star is out of reach now
    ASSERT_NE(openStage(3), nullptr);
    startOnFloorOne();
    dropOnto(13);
    EXPECT_TRUE(stored("stage_3_stars_1"));
    EXPECT_TRUE(stored("stage_3_stars_2"));
    EXPECT_TRUE(stored("stage_3_stars_3")) << "stored stars are never taken back";
    EXPECT_FALSE(stored("stage_3_stars_all"));
    EXPECT_FALSE(stored("stage_4_lock"));
    EXPECT_TRUE(GlobalData::shareGlobalData()->getGameClear());
    auto* overlay = dynamic_cast<GameOverLayer*>(play->getResultOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getNextButton(), nullptr);

    stage(3)->getTargets()[2]->setStarLine(5);
    ASSERT_NE(openStage(3), nullptr);
    startOnFloorOne();
    dropOnto(13);
    EXPECT_TRUE(stored("stage_3_stars_all"));
}

// The clock running out shows the time-over picture, then the card of the same stage; nothing of
// the stage is stored.
TEST_F(TrainingSceneTest, TimeUpReturnsToTheCardWithNothingStored) {
    stage(1)->setTimeLimit(2);
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    step(118);
    // The end of the clock was shown: -1 marks the second end of the attempt to come.
    EXPECT_EQ(play->getLeftSecond(), -1);
    EXPECT_EQ(play->getClockText(), "000");
    EXPECT_EQ(play->getPlayState(), TrainingScene::kOver);
    EXPECT_EQ(play->getResultOverlay(), nullptr);
    PrePlayScene* card = until<PrePlayScene>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getStageNumber(), 1);
    EXPECT_EQ(storedStageKeys(), 0);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kPrePlay);
}

// Every kind of finish, each reached in its own way; a finish without a star is no clear.
TEST_F(TrainingSceneTest, EveryFinishType) {
    struct Case {
        const char* name;
        FinishType type;
        const char* targetId;
        float line;
    };
    const Case cases[] = {
        {"seconds", FINISH_TYPE_TIME_COUNT, "", 1},
        {"items", FINISH_TYPE_ITEM_COUNT, "coin_type_moon", 2},
        {"bosses", FINISH_TYPE_NPC_COUNT, "BOSS_KABA", 1},
    };
    for (const Case& c : cases) {
        StageDto* s = stage(1);
        s->setFinType(c.type);
        s->setFinTargetId(c.targetId);
        s->setFinLine(c.line);
        if (c.type == FINISH_TYPE_NPC_COUNT && s->getBosses().empty()) {
            BossDto* boss = BossDto::create();
            boss->setBossId("BOSS_KABA");
            s->addBoss(boss);
        }
        ASSERT_NE(openStage(1), nullptr) << c.name;
        startOnFloorOne();
        dropOnto(13);
        EXPECT_EQ(play->getPlayState(), TrainingScene::kRunning)
            << c.name << ": a height finishes only its own stages";
        step(30);
        EXPECT_EQ(play->getPlayState(), TrainingScene::kRunning) << c.name;
        if (c.type == FINISH_TYPE_ITEM_COUNT) {
            s->getItemById("coin_type_moon")->setEatCount(2);
        } else if (c.type == FINISH_TYPE_NPC_COUNT) {
            s->getBosses().front()->setIsKilled(true);
        } else {
            step(30);
        }
        step();
        EXPECT_EQ(play->getPlayState(), TrainingScene::kOver) << c.name;
        EXPECT_NE(play->getResultOverlay(), nullptr) << c.name;
        EXPECT_TRUE(stored("stage_1_stars_1")) << c.name;
        eng::KeyValueStore::getInstance()->clearInMemory();
    }
}

// How the bird ends the attempt counts for the stars: slim, it earns a slim finish.
TEST_F(TrainingSceneTest, TheShapeTheBirdEndsInCounts) {
    StageDto* s = stage(1);
    s->getTargets()[2]->setType(SCORE_TYPE_SLIM_CLEAR);
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    dropOnto(13);
    EXPECT_TRUE(GlobalData::shareGlobalData()->getClearSlim());
    EXPECT_TRUE(stored("stage_1_stars_3"));
}

// A fall below the screen ends the attempt on the card; so does the give-up button. The list
// button leads back to the map.
TEST_F(TrainingSceneTest, AFallOrTheGiveUpButtonLeadsToTheCardTheListButtonToTheMap) {
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    bird->setCurrentStair(nullptr);
    bird->setFlying(true);
    bird->setPosition(320, -100);
    step();
    EXPECT_EQ(play->getPlayState(), TrainingScene::kOver);
    ASSERT_NE(until<PrePlayScene>(), nullptr);
    EXPECT_EQ(storedStageKeys(), 0);

    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    press("pause_btn_callback");
    EXPECT_EQ(play->getLeftSecond(), -1);
    ASSERT_NE(until<PrePlayScene>(), nullptr);

    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    press("retry_callback");
    EXPECT_NE(until<ChooseScene>(), nullptr);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kChoose);
}

// The game loses the focus while the clock runs: the climb waits behind the return question until a
// tap on it; Continue plays on, Quit leads to the stage map. Before the first touch nothing asks.
TEST_F(TrainingSceneTest, AFocusLossWaitsBehindTheReturnQuestionWhoseQuitLeadsToTheMap) {
    XMLLoader::shareXMLLoader()->loadInstructionData();
    AppDelegate app;
    auto loseAndRegainFocus = [&app] {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    };
    ASSERT_NE(openStage(1), nullptr);
    loseAndRegainFocus();
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0) << "resting: the clock stands anyway";

    startOnFloorOne();
    step(30);
    loseAndRegainFocus();
    ASSERT_EQ(InstructionLayer::showingInstructionCount(), 1);
    EXPECT_TRUE(
        GlobalData::shareGlobalData()->getInstructions()->at(PlayPause::kStageReturnQuestion)->getShowing())
        << "the stage's own question: back to the map";
    const int ticker = play->getSecondTicker();
    const eng::Vec2 at = bird->getPosition();
    step(180);
    EXPECT_EQ(play->getSecondTicker(), ticker) << "the clock waits";
    EXPECT_EQ(bird->getPosition(), at);
    // The question's buttons open with it; the field under it takes no touch.
    step(30);
    press("cancel_btn_callback");
    step(60);
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 0);
    EXPECT_NE(play->getSecondTicker(), ticker) << "Continue: the clock runs again";
    EXPECT_EQ(play->getPlayState(), TrainingScene::kRunning);

    loseAndRegainFocus();
    step(30);
    press("ok_btn_callback");
    EXPECT_EQ(storedStageKeys(), 0) << "the attempt stores nothing";
    EXPECT_NE(until<ChooseScene>(), nullptr);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kChoose);
}

// In a stage played by "BOTH" the left half of the screen makes the bird round and the right half
// slim, with a close-up; a touch on the side of the bird's shape is a jump.
TEST_F(TrainingSceneTest, BothHalvesOfTheScreenChangeTheShape) {
    stage(1)->setDefaultPlayer(0);
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    const float left = 427 - 150, right = 427 + 150;
    tapAt(left);
    EXPECT_EQ(bird->getFatLevel(), 2);
    EXPECT_TRUE(play->getFrozen());
    EXPECT_FALSE(bird->getFlying()) << "a change of shape is no jump";
    tapAt(left);
    EXPECT_FALSE(bird->getFlying()) << "touches wait for the close-up";
    step(60);
    EXPECT_FALSE(play->getFrozen());
    tapAt(left);
    step();
    EXPECT_TRUE(bird->getFlying()) << "round, the left half jumps";
    step(60);
    tapAt(right);
    EXPECT_EQ(bird->getFatLevel(), 1);
}

// With a pad in a stage played by "BOTH": South is the jump (on the side of the bird's shape, so it
// never changes the shape), Left and Right touch the halves.
TEST_F(TrainingSceneTest, APadsLeftAndRightAreTheHalvesAndSouthTheJump) {
    stage(1)->setDefaultPlayer(TrainingScene::kBoth);
    ASSERT_NE(openStage(1), nullptr);
    PadControl* pads = PadControl::sharePadControl();
    auto pad = [pads](eng::PadButton button) {
        pads->onPadEvent({eng::PadEvent::Kind::Pressed, 0, button});
        pads->onPadEvent({eng::PadEvent::Kind::Released, 0, button});
    };
    pad(eng::PadButton::South);
    step(2);
    ASSERT_EQ(play->getPlayState(), TrainingScene::kRunning);
    ASSERT_FALSE(bird->getFlying());
    pad(eng::PadButton::Right);
    EXPECT_EQ(bird->getFatLevel(), TrainingScene::kSlim);
    step(60);
    pad(eng::PadButton::South);
    step();
    EXPECT_TRUE(bird->getFlying()) << "slim, South jumps";
    EXPECT_EQ(bird->getFatLevel(), TrainingScene::kSlim);
    step(60);
    pad(eng::PadButton::Left);
    EXPECT_EQ(bird->getFatLevel(), TrainingScene::kRound);
    step(60);
    pad(eng::PadButton::South);
    EXPECT_EQ(bird->getFatLevel(), TrainingScene::kRound) << "round, South is still the jump";
    pads->reset();
}

// A pattern that starts a screen lock closes it once the bird stands above the lock's floor; the
// world settles there, and with no boss to fight the lock lets go and the climb goes on.
TEST_F(TrainingSceneTest, AScreenLockClosesAndLetsGo) {
    StageDto* s = stage(1);
    s->addFloorPatten(12, GlobalData::shareGlobalData()->getPattenById("arena"));
    ScreenLockDto* lock = ScreenLockDto::create();
    lock->setLockFloor(13);
    lock->setUnlockType(1);
    s->addScreenLock(lock);
    s->setFinLine(30);
    ASSERT_NE(openStage(1), nullptr);
    startOnFloorOne();
    EXPECT_TRUE(play->getEngagePending());
    dropOnto(14);
    EXPECT_TRUE(play->getScreenLocked());
    EXPECT_FLOAT_EQ(play->getCameraY(), std::ceil(13 * 80 + play->getCameraBase()));
    const int left = play->getLeftSecond();
    for (int i = 0; i < 600 && play->getLockIndex() == 0; ++i) {
        step();
    }
    EXPECT_EQ(play->getLockIndex(), 1);
    EXPECT_FALSE(play->getScreenLocked());
    EXPECT_LE(play->getScrollOffset(), -80 * 12);
    EXPECT_EQ(play->getLeftSecond(), left) << "the clock holds while the screen is locked";
}

// Every attempt starts afresh: coins eaten in an earlier attempt come back.
TEST_F(TrainingSceneTest, AnAttemptStartsWithItsCoinsBack) {
    GlobalData::shareGlobalData()->addPoint(400, 400);
    ASSERT_NE(openStage(1), nullptr);
    EXPECT_FALSE(GlobalData::shareGlobalData()->hasPoint(400, 400));
}

} // namespace
