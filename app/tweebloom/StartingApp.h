#pragma once

#include "core/AppDelegate.h"

// The game's entry, then, when asked, straight to one screen by its next-scene code (the title is
// skipped). Before either, the data the game (and that screen) cannot start without is checked,
// and a save that cannot be written is told to the player (SaveNotice).
class StartingApp : public AppDelegate {
public:
    explicit StartingApp(int startCode, int stage = 0) : startCode_(startCode), stage_(stage) {}
    // Starts on a display of this size in pixels instead of the runner's (a replay of a window run).
    void setScreen(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // The development boss test (GlobalData), set before the first screen is built.
    void setBossTest(int d) { bossTest_ = d; }
    bool applicationDidFinishLaunching() override;

private:
    int startCode_;
    int stage_;
    int bossTest_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
};
