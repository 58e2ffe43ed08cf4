#pragma once

#include "actors/BirdAgent.h"

#include "engine/Types.h"

// A turret: stands still once grounded, then fires four bullets, one each way, every 60 frames (1 s).
class BA5 : public BirdAgent {
public:
    static constexpr int kPeriod = 60;
    static constexpr float kBulletSpeed = 5; // points per frame

    static BA5* create();
    bool init() override;
    void tick(float dt) override;
    void refresh() override;
    bool isDone() const { return done_; }
    int getCountdown() const { return countdown_; }

private:
    void fire();

    bool done_ = false;
    int countdown_ = kPeriod;
};
