#pragma once

#include "../GameTestEnvironment.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

// A fresh director, game state, store and recording audio, the built resources with missing
// assets failing the test; scene factories registered by a test
// are put back as they were afterwards.
class CoreSceneFixture : public ::testing::Test {
protected:
    // Start-up writes to the store; the environment keeps that out of the working directory.
    void SetUp() override { environment_.setUp(); }
    void TearDown() override {
        environment_.tearDown();
        for (const auto& [code, factory] : savedFactories_) {
            if (factory) {
                SceneRegistry::shareSceneRegistry()->add(code, factory);
            } else {
                SceneRegistry::shareSceneRegistry()->remove(code);
            }
        }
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

    // The recording backend installed by SetUp.
    static eng::RecordingAudio* audio() {
        static eng::RecordingAudio unused;
        auto* recording = dynamic_cast<eng::RecordingAudio*>(eng::Audio::get());
        return recording ? recording : &unused;
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Director::getInstance()->step();
        }
    }
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }

private:
    std::map<int, SceneRegistry::Factory> savedFactories_;
    GameTestEnvironment environment_{"core"};
};
