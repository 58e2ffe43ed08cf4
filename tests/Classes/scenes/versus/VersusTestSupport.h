#pragma once

#include "../../GameTestEnvironment.h"
#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// A versus match on a fresh director with the built resources (a missing asset fails the test),
// sound on, a fixed seed and a throw-away settings store. Touches go through the real dispatcher,
// in design units of the 854 x 1138 screen.
class VersusTest : public ::testing::Test {
protected:
    static constexpr long kSeed = 20261223;

    void SetUp() override {
        environment_.setUp();
        GlobalData::shareGlobalData()->setIsSound(true);
        GlobalData::shareGlobalData()->setIsBgm(true);
        MathUtil::shareMathUtil()->srand48(kSeed);

        eng::Scene* scene = GameSceneTreasure::scene();
        eng::Director::getInstance()->runWithScene(scene);
        versus = dynamic_cast<GameSceneTreasure*>(scene->getChildren().front());
        ASSERT_NE(versus, nullptr);
    }

    void TearDown() override { environment_.tearDown(); }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    static eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
    static void down(std::vector<eng::TouchPoint> points) { touches()->touchesBegan(points); }
    static void up(std::vector<eng::TouchPoint> points) { touches()->touchesEnded(points); }
    // A touch that begins and ends in one event.
    static void tap(int id, eng::Vec2 at) {
        down({{id, at}});
        up({{id, at}});
    }
    static eng::RecordingAudio& audio() { return *static_cast<eng::RecordingAudio*>(eng::Audio::get()); }

    // The centre of a slot's quarter of the screen.
    static eng::Vec2 quarter(int slot) {
        float w = GlobalData::screenWidth();
        float h = GlobalData::screenHeight();
        return {slot % 2 == 1 ? w / 4 : 3 * w / 4, slot <= 2 ? h / 4 : 3 * h / 4};
    }

    // Starts the ready count with a tap and steps until "GO!" has gone.
    void startMatch() {
        tap(90, quarter(1));
        for (int i = 0; i < 600 && versus->getVersusState() == GameSceneTreasure::kStateWaiting; ++i) {
            step();
        }
        ASSERT_EQ(versus->getVersusState(), GameSceneTreasure::kStateRunning);
    }

    GameSceneTreasure* versus = nullptr; // owned by the running scene

private:
    GameTestEnvironment environment_{"versus"};
};
