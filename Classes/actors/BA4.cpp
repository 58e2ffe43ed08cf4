/*
 * Once standStill lets a tick through, counts frames down and asks the scene for another bird at
 * the puppet's position and start level.
 */
#include "actors/BA4.h"

#include "actors/Bird.h"
#include "actors/BirdSceneHost.h"

BA4* BA4::create() {
    return eng::createRef<BA4>();
}

bool BA4::init() {
    kind_ = 4;
    return BirdAgent::init();
}

void BA4::refresh() {
    BirdAgent::refresh();
    done_ = false;
    countdown_ = kPeriod;
}

void BA4::tick(float) {
    if (!puppet_ || !standStill(done_)) {
        return;
    }
    // From 300, 299 ticks only count; the 300th resets and spawns.
    if (countdown_ - 1 >= 1) {
        countdown_ -= 1;
        return;
    }
    countdown_ = kPeriod;
    if (gameScene_) {
        gameScene_->addNPC(puppet_->getPosition(), puppet_->getStartLevel());
    }
}
