#pragma once

#include "actors/BirdAgent.h"

// A spawner: stands still once grounded, then has the scene add a new bird every 300 frames (5 s).
class BA4 : public BirdAgent {
public:
    static constexpr int kPeriod = 300;

    static BA4* create();
    bool init() override;
    void tick(float dt) override;
    void refresh() override;
    bool isDone() const { return done_; }
    int getCountdown() const { return countdown_; }

private:
    bool done_ = false;
    int countdown_ = kPeriod;
};
