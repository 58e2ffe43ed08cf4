#pragma once

#include "actors/BirdAgent.h"

// A chaser: runs, and jumps while it is below the bird it chases (the player by default).
class BA2 : public BirdAgent {
public:
    static BA2* create();
    bool init() override;
    void tick(float dt) override;
    // The bird to chase; not owned. Null (the default) means the current player bird.
    void setReferenceBird(Bird* bird) { reference_ = bird; }
    Bird* getReferenceBird() const;

private:
    Bird* reference_ = nullptr;
};
