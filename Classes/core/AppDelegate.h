#pragma once

#include "engine/Application.h"

// The game's entry: what happens when the platform starts the game, and when the game leaves the
// foreground and comes back.
class AppDelegate : public eng::ApplicationDelegate {
public:
    static constexpr int kRoguePlayTag = 100;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Escape: the running play screen shows its pause pop-up.
    void applicationPauseRequested() override;

private:
    // Tells the rogue play layer of the running scene, if there is one, to toggle its pause.
    static void togglePlayPause();
};
