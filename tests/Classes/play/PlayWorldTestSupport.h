#pragma once

#include "../GameTestEnvironment.h"
#include "actors/Bird.h"
#include "actors/BirdSceneHost.h"
#include "actors/Stair.h"
#include "play/StairContact.h"
#include "play/StairField.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

// A play world with nothing but what the shared play pieces need: the built resources (a missing
// asset fails the test), a running scene with a world layer, a stair field in it and birds made as
// the scenes make them.
class PlayWorldTest : public ::testing::Test {
protected:
    class NoHost : public BirdSceneHost {
    public:
        void addNPC(eng::Vec2, int) override {}
        void addBullet(Bullet*) override {}
    };

    // What a mode's listener heard.
    class Heard : public StairContact::Listener {
    public:
        void birdLanded(Bird*, Stair* s) override { landedOn.push_back(s); }
        void magmaBurn(Bird*) override { ++burns; }
        void minerReward(Bird*, Stair*) override { ++rewards; }
        void stoneBroken(Bird*, Stair*) override { ++broken; }
        std::vector<Stair*> landedOn;
        int burns = 0;
        int rewards = 0;
        int broken = 0;
    };

    void SetUp() override {
        environment_.setUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");
        eng::Scene* scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        world = eng::Layer::create();
        scene->addChild(world);
        field.setLayer(world);
    }

    void TearDown() override {
        field.clear();
        environment_.tearDown();
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }

    // A stair of a row (level), at its column and the row's height (level + 1) x 80.
    Stair* addStair(int column, int level, int state, bool magma = false) {
        Stair* stair = Stair::create();
        stair->initStair(column, float(level + 1) * 80, 1);
        stair->setLevel(level);
        stair->setMagma(magma);
        stair->setState(state);
        return field.add(stair);
    }

    // The player's bird of the rogue climb, in the world layer.
    Bird* addBird() {
        Bird* bird = Bird::create();
        bird->initBird(100101, &noHost_);
        world->addChild(bird, 1);
        return bird;
    }

    // Puts the bird in the air, falling or rising, at a point.
    static void putInAir(Bird* bird, float x, float y, float directionY, float flyVY) {
        bird->setCurrentStair(nullptr);
        bird->setFlying(true);
        bird->setPosition(x, y);
        bird->setDirectionY(directionY);
        bird->setFlyVY(flyVY);
        bird->setPreFlyVy(0);
    }

    // The standing height on a stair.
    static float standY(const Bird* bird, const Stair* s) {
        return s->getPositionY() + bird->getHeight() / 2 + s->getHeight() / 2;
    }

    eng::Layer* world = nullptr; // owned by the scene
    StairField field;

private:
    GameTestEnvironment environment_{"play"};
    NoHost noHost_;
};
