#pragma once

#include "../../GameTestEnvironment.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "data/StageDto.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "scenes/stage/TrainingScene.h"

#include <gtest/gtest.h>

#include <string>

// Stage play on the fixture stages (tests/fixtures/stage_play: twelve whole rows of clouds at the
// bottom) with the built pictures and sounds; a test changes a stage record before it opens it.
class StagePlayTest : public ::testing::Test {
protected:
    explicit StagePlayTest(const char* name) : environment_(name) {}

    void SetUp() override {
        environment_.setUp();
        eng::FileUtils::getInstance()->setSearchPaths(
            {std::string(TWEEBLOOM_TEST_FIXTURES) + "/stage_play", TWEEBLOOM_RESOURCES});
        eng::Director::getInstance()->setDesignResolution(eng::Size(854, 1138));
        GlobalData* g = GlobalData::shareGlobalData();
        g->setLanguage("ENG");
        g->initGlobal();
        g->initPattens();
        g->initStages();
        g->setPlayMode(GlobalData::kPlayModeStage);
    }
    void TearDown() override {
        environment_.tearDown();
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    }

    static StageDto* stage(int n) {
        return (*GlobalData::shareGlobalData()->getStages())[size_t(n - 1)].get();
    }

    // Opens stage play on stage n.
    TrainingScene* openStage(int n) {
        GlobalData::shareGlobalData()->setPlayingStage(n);
        eng::Scene* scene = TrainingScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        step();
        play = dynamic_cast<TrainingScene*>(scene->getChildByTag(TrainingScene::kPlayLayerTag));
        bird = play ? play->getPlayerBird() : nullptr;
        return play;
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    // The first touch: the climb starts.
    void start() {
        auto* touches = eng::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan({{0, {600, 400}}});
        touches->touchesEnded({{0, {600, 400}}});
        step(2);
        ASSERT_EQ(play->getPlayState(), TrainingScene::kRunning);
    }

    TrainingScene* play = nullptr;
    Bird* bird = nullptr;

private:
    GameTestEnvironment environment_;
};
