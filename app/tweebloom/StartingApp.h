#pragma once

#include "core/AppDelegate.h"

// The game's entry, then, when asked, straight to one screen by its next-scene code (the title is
// skipped).
class StartingApp : public AppDelegate {
public:
    explicit StartingApp(int startCode) : startCode_(startCode) {}
    bool applicationDidFinishLaunching() override;

private:
    int startCode_;
};
