#pragma once

#include <algorithm>

// The clock of a stage attempt: whole seconds left, one lost every 60 frames of play, never below 0.
class StageClock {
public:
    static constexpr int kFramesPerSecond = 60;

    // The clock starts at the stage's limit, truncated to whole seconds.
    void start(float timeLimit) {
        leftSecond_ = int(timeLimit);
        ticker_ = kFramesPerSecond;
    }
    // One frame of play; true when it took a second off.
    bool tick() {
        if (--ticker_ >= 1) {
            return false;
        }
        leftSecond_ = std::max(leftSecond_ - 1, 0);
        ticker_ = kFramesPerSecond;
        return true;
    }
    int getLeftSecond() const { return leftSecond_; }
    // -1 marks an attempt given up or already shown as timed out.
    void setLeftSecond(int seconds) { leftSecond_ = seconds; }
    // Frames until the next second goes.
    int getSecondTicker() const { return ticker_; }

private:
    int leftSecond_ = 0;
    int ticker_ = kFramesPerSecond;
};
