/*
 * Hands its done flag to standStill on each tick that finds a puppet.
 */
#include "actors/BA1.h"

#include "actors/Bird.h"

BA1* BA1::create() {
    return eng::createRef<BA1>();
}

bool BA1::init() {
    kind_ = 1;
    return BirdAgent::init();
}

void BA1::tick(float) {
    if (puppet_) {
        standStill(done_);
    }
}
