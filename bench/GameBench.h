#pragma once

// Runs the real game inside a benchmark program: resources of the build tree, a fresh save folder,
// a fixed clock, log lines formatted but dropped, and rogue play played by the bot.

#include "core/AppDelegate.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "data/XMLLoader.h"
#include "driver/Bot.h"
#include "driver/StateDump.h"
#include "driver/TitleData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline long logLines = 0;

// Points the engine at the build tree's resources and a new save folder; starts the clock at `seed`.
inline void setUp(double seedMs = 1429980005000.0) {
    eng::setLogSink([](const std::string&) { ++logLines; });
    std::string save =
        (std::filesystem::temp_directory_path() / ("tweebloom-bench-" + std::to_string(::getpid())))
            .string() +
        "/";
    std::filesystem::remove_all(save);
    std::filesystem::create_directories(save);
    eng::FileUtils::getInstance()->setSearchPaths({std::string(TWEEBLOOM_RESOURCES) + "/"});
    eng::FileUtils::getInstance()->setWritablePath(save);
    eng::KeyValueStore::getInstance()->open(save + "store.kv");
    eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
    eng::Director::getInstance()->setClockEpochMs(seedMs);
    // The title sets the language before the data files are read; this is the desktop's default.
    GlobalData::shareGlobalData()->setLanguage("ENG");
    XMLLoader::shareXMLLoader()->setLanguage("ENG");
    std::atexit([] {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("tweebloom-bench-" + std::to_string(::getpid())));
    });
}

// Starts rogue play the way `tweebloom --start 7` does.
inline bool startRoguePlay(AppDelegate& app) {
    if (!app.applicationDidFinishLaunching()) {
        return false;
    }
    TitleData::loadFor(NextSceneCode::kGame);
    GlobalData::shareGlobalData()->setNextScene(NextSceneCode::kGame);
    eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kGame);
    if (!scene) {
        return false;
    }
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}

// Rogue play played by the bot, a new run whenever one has ended.
class RoguePlay {
public:
    RoguePlay() { bot_.setRetryRuns(true); }
    void beforeStep(uint64_t frame) { bot_.beforeStep(frame); }
    int restarts() const { return bot_.retries(); }

private:
    Bot bot_;
};

struct Spread {
    double mean = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    double total = 0;
};

inline Spread spread(std::vector<double> ms) {
    Spread s;
    if (ms.empty()) {
        return s;
    }
    std::sort(ms.begin(), ms.end());
    for (double v : ms) {
        s.total += v;
    }
    s.mean = s.total / double(ms.size());
    s.p50 = ms[ms.size() / 2];
    s.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    s.max = ms.back();
    return s;
}

// Peak resident memory of the process so far, in MB.
inline double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

inline uint64_t framesArgument(int argc, char** argv, uint64_t fallback) {
    return argc > 1 ? std::strtoull(argv[1], nullptr, 10) : fallback;
}

} // namespace bench
