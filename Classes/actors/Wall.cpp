/*
 * Shows a wall, shakes it when it is hit and hides it for a while after a blast. The invisible
 * sprite size_ sets the wall's dimensions and the picture's resting point, while the shake and the
 * fades act on picture_. hitting_ and hide_ each block a repeat until the running effect has
 * ended.
 */
#include "actors/Wall.h"

#include "actors/ActorMotion.h"
#include "engine/Action.h"

Wall* Wall::create() {
    return eng::createRef<Wall>();
}

bool Wall::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    setWallHigh(false);
    return true;
}

// Both sprites are dropped and rebuilt, so the height can also be changed after init().
void Wall::setWallHigh(bool half) {
    half_ = half;
    for (auto* part : {&size_, &picture_}) {
        if (*part) {
            (*part)->removeFromParent();
            *part = nullptr;
        }
    }
    size_ = eng::Sprite::create(half ? "material/wall_body_h.png" : "material/wall_body.png");
    eng::Size s = size_->getContentSize();
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);
    picture_ = eng::Sprite::create(half ? "material/wall_h.png" : "material/wall.png");
    picture_->setPosition(size_->getPosition());
    addChild(picture_);
}

void Wall::hitted(int direction) {
    if (hitting_) {
        return;
    }
    hitting_ = true;
    ActorMotion::knockShake(picture_.get(), size_->getPositionX(), direction, [this] { hitting_ = false; });
}

// hide_ stays set through fade-out, wait and fade-in, 0.2 + 5 + 0.2 = 5.4 s, and a second call in
// that time does not extend it.
void Wall::fadeOut() {
    if (hide_) {
        return;
    }
    hide_ = true;
    picture_->setOpacity(255);
    picture_->runAction(eng::Sequence::create({
        eng::FadeOut::create(0.2f),
        eng::DelayTime::create(5.0f),
        eng::CallFunc::create([this] { fadeIn(); }),
    }));
}

void Wall::fadeIn() {
    picture_->setOpacity(0);
    picture_->runAction(eng::Sequence::create({
        eng::FadeIn::create(0.2f),
        eng::CallFunc::create([this] { hide_ = false; }),
    }));
}

void Wall::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
