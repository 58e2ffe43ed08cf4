/*
 * Gives a blower a fixed size and swaps its picture to match direction and range. doubleFanRange
 * only changes the stored ranges and a flag, which setDirection reads when it picks the picture.
 */
#include "actors/Fan.h"

#include "actors/ActorMotion.h"

namespace {

const char* pictureFor(FanDirection d, bool doubled) {
    // Doubling changes only the sideways pictures; up and down look the same at either range.
    switch (d) {
    case FAN_DOWN:
        return "material/fan_1.png";
    case FAN_LEFT:
        return doubled ? "material/fan_h_1_four.png" : "material/fan_h_1.png";
    case FAN_RIGHT:
        return doubled ? "material/fan_h_four.png" : "material/fan_h.png";
    case FAN_UP:
    default:
        return "material/fan.png";
    }
}

float pictureY(FanDirection d) {
    switch (d) {
    case FAN_UP:
        return -15;
    case FAN_DOWN:
        return 15;
    default:
        return 0;
    }
}

} // namespace

Fan* Fan::create() {
    return eng::createRef<Fan>();
}

bool Fan::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    size_ = eng::Sprite::create("material/fan.png");
    size_->setPosition(size_->getContentSize().width / 2, size_->getContentSize().height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize({160, 10});
    return true;
}

void Fan::setDirection(FanDirection d) {
    direction_ = d;
    if (picture_) {
        // The old sprite must be detached before the pointer is overwritten, or both pictures
        // would show.
        picture_->removeFromParent();
    }
    picture_ = eng::Sprite::create(pictureFor(d, doubled_));
    picture_->setAnchorPoint({0.5f, 0.5f});
    // 80 is half the fixed width of 160 set in init.
    picture_->setPosition(80, pictureY(d));
    addChild(picture_);
}

void Fan::doubleFanRange() {
    fanRangeX_ = 645;
    fanRangeY_ = 325;
    doubled_ = true;
}

void Fan::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
