#pragma once

#include "actors/Bird.h"
#include "actors/BirdSceneHost.h"
#include "actors/Bullet.h"
#include "core/GlobalData.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "play/StairContact.h"
#include "play/StairField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A play scene reduced to what birds and agents ask of it.
class FakeBirdHost : public BirdSceneHost {
public:
    struct Spawn {
        eng::Vec2 point;
        int level;
    };
    void addNPC(eng::Vec2 point, int level) override { spawns.push_back({point, level}); }
    void addBullet(Bullet* bullet) override { bullets.emplace_back(bullet); }

    std::vector<Spawn> spawns;
    std::vector<eng::RefPtr<Bullet>> bullets;
};

// A running scene with a bare layer, the recording audio, sound on, and the bird's pictures from
// tests/fixtures/bird. Missing assets fail the test.
class BirdTest : public ::testing::Test {
protected:
    static constexpr float kBodyWidth = 40;
    static constexpr float kBodyHeight = 50;

    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Audio::install(nullptr);
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->addSearchPath(TWEEBLOOM_TEST_FIXTURES "/bird", true);
        eng::Assets::clearMissing();
        eng::Assets::setStrict(true);
        eng::Assets::setStrictHandler([](const std::string& kind, const std::string& path) {
            ADD_FAILURE() << "missing " << kind << ": " << path;
        });
        addBodyFrames();
        GlobalData::shareGlobalData()->setIsSound(true);

        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        layer = eng::Layer::create();
        scene->addChild(layer);
    }

    void TearDown() override {
        eng::Director::getInstance()->reset();
        eng::Assets::setStrict(false);
        eng::Assets::setStrictHandler(nullptr);
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        eng::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        GlobalData::shareGlobalData()->setIsSound(false);
        GlobalData::shareGlobalData()->setCurrentBird(nullptr);
        eng::Audio::install(nullptr);
    }

    static void addBodyFrames() {
        std::vector<uint8_t> pixels(size_t(kBodyWidth * kBodyHeight * 4), 255);
        eng::Texture* body =
            eng::Texture::createWithPixels(int(kBodyWidth), int(kBodyHeight), pixels, "body");
        for (const char* name : {"Bird1.png", "Bird2.png", "Bird3.png", "Bird4.png", "Stair.png"}) {
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::create(body, eng::Rect(0, 0, kBodyWidth, kBodyHeight)), name);
        }
    }

    // A bird in the layer, standing at (320, 300) unless told to be in the air.
    Bird* makeBird(int bid = 1, bool flying = false) {
        Bird* bird = Bird::create();
        layer->addChild(bird);
        bird->initBird(bid, &host);
        bird->setPosition(320, 300);
        bird->setFlying(flying);
        return bird;
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }

    // Steps frames with the bird's own tick, as the play scene does.
    static void tickFrames(Bird* bird, int frames) {
        for (int i = 0; i < frames; ++i) {
            bird->tick();
            step();
        }
    }

    // A landing as the scenes make it (the shared stair contact), on no stair in particular.
    static void land(Bird* bird) {
        StairField field;
        StairContact(field, StairContact::Rules()).land(bird);
    }

    static eng::RecordingAudio& audio() { return *static_cast<eng::RecordingAudio*>(eng::Audio::get()); }

    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
    FakeBirdHost host;

private:
    std::vector<std::string> savedPaths_;
};
