/*
 * Alternates two phases with one signed counter that moves by one per tick, whatever dt is.
 * Entering the standing phase saves both speeds and sets them to 0; leaving it puts them back
 * before the puppet runs.
 */
#include "actors/BA3.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"

BA3* BA3::create() {
    return eng::createRef<BA3>();
}

bool BA3::init() {
    kind_ = 3;
    if (!BirdAgent::init()) {
        return false;
    }
    // A negative start means moving comes first, so the speeds are saved before they are restored:
    // r = 0.5 gives -200, and the 200th tick switches to standing.
    timer_ = drawMoving();
    return true;
}

Bird* BA3::getReferenceBird() const {
    return reference_ ? reference_ : GlobalData::shareGlobalData()->getCurrentBird();
}

void BA3::refresh() {
    BirdAgent::refresh();
    timer_ = drawMoving();
}

void BA3::tick(float dt) {
    if (!puppet_) {
        return;
    }
    if (timer_ > 0) {
        timer_ -= 1;
        if (!puppet_->isDisplayStanding()) {
            puppet_->stand();
        }
        if (timer_ <= 0) {
            timer_ = drawMoving();
            puppet_->setFlyVX(savedFlyVX_);
            puppet_->setRunVX(savedRunVX_);
            puppet_->run();
        }
        return;
    }
    if (timer_ < 0) {
        timer_ += 1;
        if (timer_ >= 0) {
            timer_ = drawStanding();
            savedFlyVX_ = puppet_->getFlyVX();
            savedRunVX_ = puppet_->getRunVX();
            puppet_->setFlyVX(0);
            puppet_->setRunVX(0);
            return;
        }
    }
    tapWhenDue(dt);
}
