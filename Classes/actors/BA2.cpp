/*
 * Keeps its puppet running and calls tapWhenDue only on ticks where the puppet is lower than the
 * reference bird. At equal height, or with no reference bird, it just runs on.
 */
#include "actors/BA2.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"

BA2* BA2::create() {
    return eng::createRef<BA2>();
}

bool BA2::init() {
    kind_ = 2;
    return BirdAgent::init();
}

Bird* BA2::getReferenceBird() const {
    return reference_ ? reference_ : GlobalData::shareGlobalData()->getCurrentBird();
}

void BA2::tick(float dt) {
    if (!puppet_) {
        return;
    }
    if (puppet_->isDisplayStanding()) {
        puppet_->run();
    }
    Bird* reference = getReferenceBird();
    if (reference && puppet_->getPositionY() < reference->getPositionY()) {
        tapWhenDue(dt);
    }
}
