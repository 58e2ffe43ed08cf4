#pragma once

#include "actors/BirdAgent.h"

// Stop and go: stands for 100 to 300 frames, then moves (and jumps) for 100 to 300 frames.
class BA3 : public BirdAgent {
public:
    static BA3* create();
    bool init() override;
    void tick(float dt) override;
    void refresh() override;
    // Positive: frames left standing; negative: frames left moving.
    float getTimer() const { return timer_; }
    void setTimer(float t) { timer_ = t; }
    // The bird it keeps an eye on; not owned. Null (the default) means the current player bird.
    void setReferenceBird(Bird* bird) { reference_ = bird; }
    Bird* getReferenceBird() const;

private:
    float drawMoving() { return random() * 200 - 300; }
    float drawStanding() { return 300 - random() * 200; }

    Bird* reference_ = nullptr;
    float timer_ = 0;
    float savedRunVX_ = 0;
    float savedFlyVX_ = 0;
};
