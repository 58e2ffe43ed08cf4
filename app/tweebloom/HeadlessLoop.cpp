/*
 * Starts the game, then steps and draws it frame by frame with the optional hooks around each
 * frame, until the count is reached or a strict asset check has failed.
 */
#include "HeadlessLoop.h"

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

#include <cstdio>
#include <string>

int HeadlessLoop::run(eng::ApplicationDelegate& app, const eng::HeadlessOptions& options) {
    std::string missing;
    eng::Assets::setStrictHandler([&missing](const std::string& kind, const std::string& path) {
        // Only the first missing asset is kept for the message.
        if (missing.empty()) {
            missing = kind + " " + path;
        }
    });
    eng::Director* director = eng::Director::getInstance();
    director->setFrameSize(eng::Size(854, 1138));
    if (!app.applicationDidFinishLaunching()) {
        return 1;
    }
    eng::NullRenderer renderer;
    // Tested between frames: an asset missed during start-up means no frame runs, while one missed
    // in frame 5 lets frame 5 finish, hooks included.
    for (uint64_t frame = 1; frame <= options.frames && missing.empty(); ++frame) {
        if (options.beforeStep) {
            options.beforeStep(frame);
        }
        director->step();
        director->drawScene(renderer);
        if (options.afterStep) {
            options.afterStep(frame);
        }
    }
    eng::Assets::setStrictHandler(nullptr);
    if (!missing.empty()) {
        std::fprintf(stderr, "tweebloom: missing asset: %s\n", missing.c_str());
        return 3;
    }
    return 0;
}
