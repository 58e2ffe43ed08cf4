/*
 * Runs a box that slides when hit, bounces off walls and field edges, falls, bursts on landing, or
 * hides for a while and returns. A hit goes through hitted, pushOn and finishHit, linked by timed
 * actions that share pushDirection_ and bounced_. Hiding goes through fadeOut and fadeIn on the
 * box sprite, and needs pinPosition to have saved the point to return to.
 */
#include "actors/Jelly.h"

#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "engine/Action.h"

namespace {

using Play = ActorSceneHost::EffectPlay;

// Both halves of a push carry this tag, so a new hit can stop whichever is running and leave other
// actions alone.
constexpr int kPushTag = 7302;
constexpr float kFieldWidth = 640;

} // namespace

Jelly* Jelly::create() {
    return eng::createRef<Jelly>();
}

bool Jelly::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    size_ = eng::Sprite::create("material/question.png");
    eng::Size s = size_->getContentSize();
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);

    box_ = eng::Sprite::create("material/jellybox.png");
    box_->setPosition(s.width / 2, s.height * 0.7f);
    box_->setOpacity(uint8_t(kBoxOpacity));
    addChild(box_, 2);

    if (eng::Node* effect = ActorSceneHost::get()->createEffect("guodong", Play::Still)) {
        effect->setPosition(box_->getPosition());
        effect->setVisible(false);
        addChild(effect, 2);
        hitEffect_ = effect;
    }
    return true;
}

void Jelly::setAccessory(eng::Ref* item) {
    accessory_ = item;
    // The old effect goes first, so a null item simply leaves the jelly without one.
    if (accessoryEffect_) {
        ActorSceneHost::get()->destroyEffect(accessoryEffect_.get());
        accessoryEffect_ = nullptr;
    }
    if (!item) {
        return;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    if (eng::Node* effect = host->createEffect(host->itemEffectName(item), Play::Repeat)) {
        effect->setPosition(size_->getPosition());
        addChild(effect, 1);
        accessoryEffect_ = effect;
    }
}

void Jelly::hitted(int direction) {
    ActorSceneHost* host = ActorSceneHost::get();
    // A hit during a running push skips this part, so the sound and hit effect do not restart.
    if (!hitting_) {
        hitting_ = true;
        box_->setVisible(false);
        if (hitEffect_) {
            hitEffect_->setVisible(true);
            host->playEffect(hitEffect_.get(), Play::StopAtEnd);
        }
        host->playSound("material/sounds/case.wav");
    }
    ActorMotion::knockShake(box_.get(), size_->getPositionX(), direction);
    // Stopping the old push also cancels its finishHit, so the box stays hidden until the newest
    // push ends.
    stopActionByTag(kPushTag);
    // The jelly moves against the sign of direction: 1 pushes it towards smaller x, and pushOn
    // continues with -1.
    pushDirection_ = -direction;
    bounced_ = false;
    eng::Action* push = eng::Sequence::create({
        eng::MoveBy::create(0.2f, {-kPush * float(direction), 0}),
        eng::CallFunc::create([this] { pushOn(); }),
    });
    push->setTag(kPushTag);
    runAction(push);
}

// Tests the jelly's own x, not its sides, against 0 and 640 with both limits included, then looks
// for a wall overlap.
bool Jelly::blockedHere() const {
    const float x = getPositionX();
    return x <= 0 || x >= kFieldWidth ||
           ActorMotion::overlapsWall(this, getWidth(), getHeight(), walls_.get());
}

// Second half of a push. A free jelly goes on the same way and ends two kPush from its start. A
// blocked one turns round and ends back where it began.
void Jelly::pushOn() {
    if (blockedHere()) {
        pushDirection_ = -pushDirection_;
        bounced_ = true;
    }
    eng::Action* push = eng::Sequence::create({
        eng::MoveBy::create(0.2f, {float(pushDirection_) * kPush, 0}),
        eng::DelayTime::create(0.1f),
        eng::CallFunc::create([this] { finishHit(); }),
    });
    push->setTag(kPushTag);
    runAction(push);
}

void Jelly::finishHit() {
    // Only a push that was turned back costs a hit count; a free slide costs nothing.
    if (bounced_) {
        --hitCount_;
        bounced_ = false;
    }
    box_->setVisible(true);
    if (hitEffect_) {
        hitEffect_->setVisible(false);
    }
    hitting_ = false;
}

// The first call sets the speed and each call moves before adding 0.5, so three frames fall 10,
// 10.5 and 11.
void Jelly::drop() {
    if (!droping_) {
        droping_ = true;
        fallSpeed_ = 10;
    }
    setPositionY(getPositionY() - fallSpeed_);
    fallSpeed_ += 0.5f;
}

void Jelly::land() {
    droping_ = false;
    fallSpeed_ = 0;
    ActorSceneHost* host = ActorSceneHost::get();
    host->playSound("material/sounds/case.wav");
    if (eng::Node* parent = getParent()) {
        // The burst goes to the parent, at the jelly's position, because the jelly itself is
        // removed just below.
        if (eng::Node* burst = host->createEffect("guodong2", Play::Once)) {
            burst->setPosition(getPosition());
            parent->addChild(burst);
        }
    }
    removeFromParent();
}

// Ends a fall without the sound, burst or removal that land brings, so the jelly stays in play.
void Jelly::saveLand() {
    droping_ = false;
    fallSpeed_ = 0;
}

void Jelly::pinPosition() {
    pinPoint_ = getPosition();
}

void Jelly::fadeOut() {
    hide_ = true;
    // A hit may be in progress with the box hidden, so the box is shown again to make its fade
    // visible.
    if (hitEffect_ && hitEffect_->isVisible()) {
        hitEffect_->setVisible(false);
        box_->setVisible(true);
    }
    box_->setOpacity(255);
    // The jump to the pinned point comes after the 0.02 s fade, when the box can no longer be seen
    // moving. With the 10 s wait and the 0.2 s return, hide_ stays true for about 10.22 s.
    box_->runAction(eng::Sequence::create({
        eng::FadeOut::create(0.02f),
        eng::CallFunc::create([this] { setPosition(pinPoint_); }),
        eng::DelayTime::create(10.0f),
        eng::CallFunc::create([this] { fadeIn(); }),
    }));
}

// hide_ is cleared only when the box has reached its normal opacity, not when the fade starts.
void Jelly::fadeIn() {
    box_->setOpacity(0);
    // Back to the box's own see-through look.
    box_->runAction(eng::Sequence::create({
        eng::FadeTo::create(0.2f, uint8_t(kBoxOpacity)),
        eng::CallFunc::create([this] { hide_ = false; }),
    }));
}

void Jelly::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
