#pragma once

#include "actors/BirdAgent.h"

// A stander: stops on the first stair it lands on and stays there, never jumping.
class BA1 : public BirdAgent {
public:
    static BA1* create();
    bool init() override;
    void tick(float dt) override;
    void refresh() override {
        BirdAgent::refresh();
        done_ = false;
    }
    bool isDone() const { return done_; }

private:
    bool done_ = false;
};
