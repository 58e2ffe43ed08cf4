#pragma once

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
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
        eng::Assets::clearMissing();
        eng::Assets::setStrict(true);
        eng::Assets::setStrictHandler([](const std::string& kind, const std::string& path) {
            ADD_FAILURE() << "missing " << kind << ": " << path;
        });
        // Start-up writes to the store; keep that out of the working directory.
        eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
        savedStorePath_ = store->getPath();
        storePath_ = (std::filesystem::temp_directory_path() /
                      ("tweebloom-core-" + std::to_string(::getpid()) + ".kv"))
                         .string();
        store->open(storePath_);
        store->clearInMemory();
        eng::Audio::install(nullptr);
        GlobalData::purgeGlobalData();
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        eng::Assets::setStrict(false);
        eng::Assets::setStrictHandler(nullptr);
        for (const auto& [code, factory] : savedFactories_) {
            if (factory) {
                SceneRegistry::shareSceneRegistry()->add(code, factory);
            } else {
                SceneRegistry::shareSceneRegistry()->remove(code);
            }
        }
        GlobalData::purgeGlobalData();
        std::filesystem::remove(storePath_);
        eng::KeyValueStore::getInstance()->open(savedStorePath_);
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
    std::string storePath_;
    std::string savedStorePath_;
};
