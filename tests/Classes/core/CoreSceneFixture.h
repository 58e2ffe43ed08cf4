#pragma once

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// A fresh director, game state, store and recording audio; scene factories registered by a test
// are put back as they were afterwards.
class CoreSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
        eng::KeyValueStore::getInstance()->clearInMemory();
        eng::Audio::install(nullptr);
        GlobalData::purgeGlobalData();
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        for (const auto& [code, factory] : savedFactories_) {
            if (factory) {
                SceneRegistry::shareSceneRegistry()->add(code, factory);
            } else {
                SceneRegistry::shareSceneRegistry()->remove(code);
            }
        }
        GlobalData::purgeGlobalData();
        eng::KeyValueStore::getInstance()->clearInMemory();
        eng::Audio::install(nullptr);
    }

    void registerScene(int code, SceneRegistry::Factory factory) {
        if (!savedFactories_.count(code)) {
            savedFactories_[code] = SceneRegistry::shareSceneRegistry()->get(code);
        }
        if (factory) {
            SceneRegistry::shareSceneRegistry()->add(code, factory);
        } else {
            SceneRegistry::shareSceneRegistry()->remove(code);
        }
    }

    static eng::RecordingAudio* audio() { return dynamic_cast<eng::RecordingAudio*>(eng::Audio::get()); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }

private:
    std::map<int, SceneRegistry::Factory> savedFactories_;
};
