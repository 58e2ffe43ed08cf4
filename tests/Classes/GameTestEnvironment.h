#pragma once

#include "core/GlobalData.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// What every scene test starts from: a fresh director on the 854 x 1138 screen, the built
// resources with a missing asset failing the test, a settings store in a temporary file (the one
// in use before is opened again afterwards), the recording audio and a new game state.
class GameTestEnvironment {
public:
    explicit GameTestEnvironment(std::string name) : name_(std::move(name)) {}

    void setUp() {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
        eng::Assets::clearMissing();
        eng::Assets::setStrict(true);
        eng::Assets::setStrictHandler([](const std::string& kind, const std::string& path) {
            ADD_FAILURE() << "missing " << kind << ": " << path;
        });
        eng::KeyValueStore* store = eng::KeyValueStore::getInstance();
        savedStorePath_ = store->getPath();
        storePath_ = (std::filesystem::temp_directory_path() /
                      ("tweebloom-" + name_ + "-" + std::to_string(::getpid()) + ".kv"))
                         .string();
        store->open(storePath_);
        store->clearInMemory();
        eng::Audio::install(nullptr);
        GlobalData::purgeGlobalData();
    }

    void tearDown() {
        eng::Director::getInstance()->reset();
        eng::Assets::setStrict(false);
        eng::Assets::setStrictHandler(nullptr);
        GlobalData::purgeGlobalData();
        std::filesystem::remove(storePath_);
        eng::KeyValueStore::getInstance()->open(savedStorePath_);
        eng::KeyValueStore::getInstance()->clearInMemory();
        eng::Audio::install(nullptr);
    }

private:
    std::string name_;
    std::string storePath_;
    std::string savedStorePath_;
};
