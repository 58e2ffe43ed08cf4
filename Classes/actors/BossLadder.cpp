#include "actors/Boss.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"

#include "engine/Action.h"

#include <algorithm>

// The ladder swing of the later phases: a ladder hangs from a point above the screen, the monkey
// takes hold of its grip and swings through the screen at the height it aims at, forward and
// (harmful, for a bird it touches) back. It cannot be hit on the ladder.

namespace {

// How far above the top edge the ladder turns.
constexpr float kPivotAboveScreen = 100;
// The grip's height in the last phase, on the screen.
constexpr float kLastPhaseGripHeight = 200;

} // namespace

void Boss::ladderSwing() {
    eng::Node* parent = getParent();
    if (!parent) {
        return;
    }
    if (!ladder_) {
        ladder_ = eng::Sprite::create("material/hashiko.png");
        grip_ = eng::Sprite::create("material/hashiko_point.png");
        grip_->setPosition(ladder_->getContentSize().width / 2, 0);
        ladder_->addChild(grip_);
        ladder_->setVisible(false);
    }
    if (!ladder_->getParent()) {
        parent->addChild(ladder_, getZOrder() - 1);
    }
    ladder_->stopAllActions();
    // The Part hangs the ladder at half the screen's width, which in the world layer is right of the
    // play area's middle by the screen's margin; it hangs over the middle of the play area instead.
    const eng::Vec2 pivot(kFieldWidth / 2, host()->screenHeight() + kPivotAboveScreen - layerY());
    const float target =
        phase_ >= 4 ? kLastPhaseGripHeight - layerY() : (bird_ ? bird_->getPositionY() : pivot.y - 400);
    swingTargetY_ = target;
    const float length = std::max(1.0f, pivot.y - target);
    const float h = std::max(1.0f, ladder_->getContentSize().height);
    // It turns about its top; a grip farther down than the picture is long stretches it.
    ladder_->setAnchorPoint({0.5f, std::min(1.0f, length / h)});
    ladder_->setScaleY(std::max(1.0f, length / h));
    ladder_->setPosition(pivot);
    ladder_->setRotation(-90);
    ladder_->setVisible(true);
    if (swing_ != 0) {
        swingLadder();
        return;
    }
    swing_ = 1;
    const eng::Vec2 grip = getHashikoPointPosOfNode(parent);
    runMotion(eng::Sequence::create({
        eng::Ease::create(eng::MoveTo::create(1.0f, {kFieldWidth / 2, top() + getHeight()}),
                          eng::EaseKind::BackIn),
        eng::CallFunc::create([this] { refreshLook(); }),
        eng::EaseOut(eng::MoveTo::create(1.5f, grip), 2),
        eng::CallFunc::create([this] {
            swing_ = 2;
            swingLadder();
        }),
    }));
}

void Boss::swingLadder() {
    swing_ = 2;
    refreshLook();
    eng::RefPtr<Boss> self(this);
    ladder_->runAction(eng::Sequence::create({
        eng::EaseInOut(eng::RotateBy::create(5.0f, 180), 2),
        eng::CallFunc::create([self] {
            self->swing_ = 3;
            self->host()->playSound("material/sounds/boss_swing.wav");
        }),
        eng::RotateBy::create(4.0f, -180),
        eng::CallFunc::create([self] { self->endSwing(); }),
    }));
}

void Boss::endSwing() {
    swing_ = 0;
    setRotation(0);
    swingCycle_ = 2;
    if (ladder_) {
        ladder_->setVisible(false);
    }
    if (status_ == BOSS_ATTACK) {
        setStatus(BOSS_ENGAGED);
    } else {
        refreshLook();
    }
}

void Boss::removeLadder() {
    if (ladder_) {
        ladder_->stopAllActions();
        ladder_->removeFromParent();
        ladder_ = nullptr;
        grip_ = nullptr;
    }
}

eng::Vec2 Boss::getHashikoPointPosOfNode(eng::Node* node) const {
    if (!ladder_ || !grip_ || !node) {
        return getPosition();
    }
    return node->convertToNodeSpace(ladder_->convertToWorldSpace(grip_->getPosition()));
}
