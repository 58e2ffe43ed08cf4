/*
 * Moves a balloon or bubble and plays its knock, rise and burst. The sprites come from setType,
 * which init runs with type 0 so that the other methods have them. A tick applies the velocity and
 * turns back at the side edges, or returns true without moving once the life count is spent,
 * leaving removal to the caller. A balloon's knock runs as tagged actions ending in finishHit,
 * which starts the burst if died_ was set by then.
 */
#include "actors/Balloon.h"

#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "engine/Action.h"
#include "engine/Log.h"

namespace {

constexpr int kPushTag = 7303;
constexpr float kPush = 80;
constexpr float kFieldWidth = 640;

} // namespace

Balloon* Balloon::create() {
    return eng::createRef<Balloon>();
}

bool Balloon::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    setType(0);
    return true;
}

void Balloon::setType(int type) {
    type_ = type;
    if (type != 0 && type != 1) {
        return;
    }
    for (auto* part : {&size_, &picture_}) {
        if (*part) {
            (*part)->removeFromParent();
            *part = nullptr;
        }
    }
    size_ = eng::Sprite::create(type == 0 ? "material/question.png" : "material/bubble.png");
    eng::Size s = size_->getContentSize();
    // The hidden sprite gives the node its content size, and hitted passes its x to the shake as
    // the picture's resting place.
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);
    if (type == 0) {
        picture_ = eng::Sprite::create("material/balloon.png");
        picture_->setPosition(s.width / 2, 0);
    } else {
        picture_ = eng::Sprite::create("material/bubble.png");
        picture_->setScale(0.75f);
        picture_->setPosition(size_->getPosition());
    }
    addChild(picture_);
}

bool Balloon::tick() {
    if (lifeMark_ != INT_MIN) {
        int now = ActorSceneHost::get()->millisecondNow();
        // From 9, each lapse of more than 1000 ms takes one off, so the tenth makes it -1 and ends
        // the life. The mark moves to now, so one late tick costs one step, not several.
        if (now - lifeMark_ > 1000) {
            --lifeCircle_;
            if (lifeCircle_ < 0) {
                return true;
            }
            lifeMark_ = now;
        }
    }
    float x = getPositionX() + VX_;
    const float y = getPositionY() + VY_;
    // The position is treated as the centre: at a scaled width of 100 the left limit is 50.
    // Clamping before the turn keeps the next tick from flipping the speed again.
    const float w = getContentSize().width * getScaleX();
    const float right = ActorSceneHost::get()->screenWidth() - w / 2;
    if (x > right) {
        x = right;
        VX_ = -VX_;
    } else if (x < w / 2) {
        x = w / 2;
        VX_ = -VX_;
    }
    setPosition(x, y);
    return false;
}

void Balloon::fan_move_start() {
    if (lifeMark_ == INT_MIN) {
        lifeMark_ = ActorSceneHost::get()->millisecondNow();
    }
}

void Balloon::resetLiftCircle() {
    lifeCircle_ = kLife;
}

bool Balloon::blockedHere() const {
    const float x = getPositionX();
    return x <= 0 || x >= kFieldWidth ||
           ActorMotion::overlapsWall(this, getWidth(), getHeight(), walls_.get());
}

void Balloon::hitted(int direction, eng::Node* node) {
    hitting_ = true;
    if (type_ == 1) {
        if (!node) {
            eng::log("!!!!! Balloon hitted by NULL. !!!!!");
            removeFromParent();
            return;
        }
        node->runAction(eng::MoveTo::create(0.1f, getPosition()));
        runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::RemoveSelf::create()}));
        return;
    }
    ActorMotion::knockShake(picture_.get(), size_->getPositionX(), direction);
    // A new knock replaces one still under way; otherwise both moves would add up.
    stopActionByTag(kPushTag);
    pushDirection_ = -direction;
    // With direction 1 the balloon goes 80 left, then another 80 left if the way is free. If
    // blocked, it turns and goes 80 right, back to where the push began, leaving drift aside.
    eng::Action* push = eng::Sequence::create({
        eng::MoveBy::create(0.2f, {-kPush * float(direction), 0}),
        eng::CallFunc::create([this] {
            eng::Action* next = nullptr;
            if (blockedHere()) {
                pushDirection_ = -pushDirection_;
                next = eng::Sequence::create({
                    eng::MoveBy::create(0.1f, {float(pushDirection_) * kPush, 0}),
                    eng::CallFunc::create([this] { finishHit(); }),
                });
            } else {
                next = eng::Sequence::create({
                    eng::MoveBy::create(0.2f, {float(pushDirection_) * kPush, 0}),
                    eng::DelayTime::create(0.1f),
                    eng::CallFunc::create([this] { finishHit(); }),
                });
            }
            // The second leg carries the same tag, so a later knock can stop it as well.
            next->setTag(kPushTag);
            runAction(next);
        }),
    });
    push->setTag(kPushTag);
    runAction(push);
}

void Balloon::finishHit() {
    hitting_ = false;
    if (died_) {
        boom();
    }
}

void Balloon::drop() {
    // Only the first frame sets the speed, so successive frames rise 5, 5.5 and 6 points, until
    // land ends the rise.
    if (!droping_) {
        droping_ = true;
        riseSpeed_ = 5;
    }
    setPositionY(getPositionY() + riseSpeed_);
    riseSpeed_ += 0.5f;
}

void Balloon::land() {
    droping_ = false;
    riseSpeed_ = 0;
}

void Balloon::boom() {
    if (!picture_) {
        return;
    }
    picture_->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::ScaleTo::create(0.25f, 5), eng::FadeOut::create(0.25f)}),
        eng::CallFunc::create([this] {
            if (accessory_) {
                accessory_->setVisible(true);
                accessory_->setOpacity(0);
                accessory_->runAction(eng::FadeIn::create(0.2f));
            }
            // Last step, since leaving the parent may free the balloon.
            removeFromParent();
        }),
    }));
}

void Balloon::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
