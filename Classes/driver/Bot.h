#pragma once

#include "driver/InputScript.h"

#include <cstdint>
#include <vector>

class Bird;
class GameScene;

// A built-in player for rogue play. Before each step it looks at the scene as a person would (the
// stairs on screen, where the bird is heading) and taps the screen: to start, to jump when a jump
// lands on a higher row, and to jump again in the air when that reaches a row the current arc
// misses. Taps go through the engine's touch dispatcher like any other touch, so a recorded run
// holds them as ordinary input. A pop-up that asks something is read and answered with its first
// button, as a person would.
class Bot {
public:
    // A predicted arc: where it lands (world height of the stair's top), or nothing.
    struct Landing {
        bool lands = false;
        int stairId = -1;
        float stairY = 0;
        float birdY = 0;
        int frames = 0;
    };

    void beforeStep(uint64_t frame);
    // When a run has been over for a while, start a new one (long unattended play: soaks,
    // benchmarks). The new run does not come from a touch, so a run file cannot hold it.
    void setRetryRuns(bool on) { retryRuns_ = on; }
    int retries() const { return retries_; }

    int taps() const { return taps_; }
    // The highest row (stair level) the bird has stood on.
    int bestLevel() const { return bestLevel_; }

    // Follows the bird's arc from its state after one more push (`jumpNow`: the speed a jump gives)
    // until it lands or falls off the screen.
    static Landing predict(const GameScene* scene, const Bird* bird, bool jumpNow);

private:
    void play(GameScene* scene);
    void tap();
    void tapAt(float x, float y);
    // Presses the first button of an open pop-up once it has been read; true while one is open.
    bool answerPopup();
    // On the stage map and the pre-play card: drags the next stage into view and presses it, then
    // the card's start button (BotMenus.cpp). True while one of them is showing.
    bool pressMenus();
    // Touches queued one a frame (a drag), before anything else.
    bool deliverQueued();

    bool retryRuns_ = false;
    int retries_ = 0;
    int overFrames_ = 0;
    bool holding_ = false;
    int cooldown_ = 0;
    int popupFrames_ = 0;
    float holdX_ = 0, holdY_ = 0;
    int taps_ = 0;
    int bestLevel_ = -1;
    int menuFrames_ = 0;
    std::vector<InputScript::Event> queued_;
};
