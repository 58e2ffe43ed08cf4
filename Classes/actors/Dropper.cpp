/*
 * Runs a pickup that pulses, hops on appearing and falls with growing speed. The caller starts the
 * hop with showup, then calls drop once per frame and land to end the fall.
 */
#include "actors/Dropper.h"

#include "actors/ActorMotion.h"
#include "engine/Action.h"

Dropper* Dropper::create() {
    return eng::createRef<Dropper>();
}

bool Dropper::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    size_ = eng::Sprite::create("material/HP_0.png");
    eng::Size s = size_->getContentSize();
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);
    picture_ = eng::Sprite::create("material/HP_1.png");
    picture_->setPosition(size_->getPosition());
    addChild(picture_);
    picture_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.25f, 0.9f, 1.1f), eng::ScaleTo::create(0.25f, 1.1f, 0.9f)})));
    return true;
}

void Dropper::showup() {
    busy_ = true;
    // The hop rises 50 and returns in 0.4 s, ending where it began. Only its last step clears
    // busy_, so canEat stays false until showup has played through.
    runAction(eng::Sequence::create({
        eng::EaseOut(eng::MoveBy::create(0.2f, {0, 50}), 1.5f),
        eng::EaseIn(eng::MoveBy::create(0.2f, {0, -50}), 1.5f),
        eng::CallFunc::create([this] { busy_ = false; }),
    }));
}

void Dropper::drop() {
    if (!droping_) {
        droping_ = true;
        fallSpeed_ = 3;
    }
    // Moves before speeding up: the first three frames fall 3, 3.5 and 4, or 10.5 in all.
    setPositionY(getPositionY() - fallSpeed_);
    fallSpeed_ += 0.5f;
}

void Dropper::land() {
    droping_ = false;
    fallSpeed_ = 0;
}

void Dropper::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
