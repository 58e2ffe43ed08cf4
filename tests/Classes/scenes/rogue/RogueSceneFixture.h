#pragma once

#include "../../GameTestEnvironment.h"
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "scenes/rogue/GameScene.h"

#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// The rogue play scene on a fresh headless director with the built resources (a missing asset
// fails the test), a store in a temporary file and the recording audio. Rows are laid by hand.
class RogueSceneTest : public ::testing::Test {
protected:
    // Frames until the mother bird has dropped the bird onto the start row and touches are on.
    static constexpr int kIntroFrames = 340;

    void SetUp() override {
        environment_.setUp();
        eng::Director* director = eng::Director::getInstance();
        director->setDesignResolution(eng::Size(854, 1138));

        eng::Scene* scene = GameScene::scene();
        director->runWithScene(scene);
        game = dynamic_cast<GameScene*>(scene->getChildByTag(100));
        ASSERT_NE(game, nullptr);
        bird = game->getPlayerBird();
    }

    void TearDown() override {
        environment_.tearDown();
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    static eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
    static void touchDown() { touches()->touchesBegan({{0, {427, 569}}}); }
    static void touchUp() { touches()->touchesEnded({{0, {427, 569}}}); }
    static void tap() {
        touchDown();
        touchUp();
    }

    void playIntro() {
        step(kIntroFrames);
        ASSERT_TRUE(game->getIntroDone());
        ASSERT_FALSE(bird->getFlying()) << "the bird should stand on the start row";
    }

    // The standing height on a stair.
    float standY(const Stair* s) const {
        return s->getPositionY() + bird->getHeight() / 2 + s->getHeight() / 2;
    }

    // The stairs of a row laid by hand, left to right.
    std::vector<Stair*> layRow(int level, const std::string& floor, const std::string& speed = "") {
        size_t first = game->getStairs().size();
        game->addStairRow(level, floor, speed);
        std::vector<Stair*> row;
        for (size_t i = first; i < game->getStairs().size(); ++i) {
            row.push_back(game->getStairs()[i].get());
        }
        return row;
    }

    // Puts the bird in the air, falling or rising, at a point.
    void putInAir(float x, float y, float directionY, float flyVY) {
        bird->setCurrentStair(nullptr);
        bird->setFlying(true);
        bird->setPosition(x, y);
        bird->setDirectionY(directionY);
        bird->setFlyVY(flyVY);
    }

    void putOn(Stair* s, float x) {
        bird->setCurrentStair(s);
        bird->setFlying(false);
        bird->setFlyVY(0);
        bird->setDirectionY(-1);
        bird->setPosition(x, standY(s));
    }

    GameScene* game = nullptr;
    Bird* bird = nullptr;

private:
    GameTestEnvironment environment_{"rogue"};
};
