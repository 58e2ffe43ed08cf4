/*
 * Moves a projectile by its velocity on each tick and leaves trace marks behind it. The hidden
 * sprite sets the content size, and the effect and picture are centred on it.
 */
#include "actors/Bullet.h"

#include "actors/ActorSceneHost.h"

using Play = ActorSceneHost::EffectPlay;

Bullet* Bullet::create() {
    return eng::createRef<Bullet>();
}

bool Bullet::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    hitArea_ = eng::Sprite::create("material/hitArea.png");
    eng::Size s = hitArea_->getContentSize();
    hitArea_->setPosition(s.width / 2, s.height / 2);
    hitArea_->setVisible(false);
    addChild(hitArea_);
    setContentSize(s);
    if (eng::Node* effect = ActorSceneHost::get()->createEffect("bullet", Play::Repeat)) {
        effect->setPosition(hitArea_->getPosition());
        effect->setVisible(false);
        addChild(effect);
        effect_ = effect;
    }
    picture_ = eng::Sprite::create("material/cannon_bomb.png");
    picture_->setAnchorPoint({0.5f, 0.5f});
    picture_->setScale(1.25f);
    picture_->setPosition(hitArea_->getPosition());
    addChild(picture_);
    return true;
}

void Bullet::tick() {
    setPosition(getPosition() + velocity_);
    tick_trace();
}

void Bullet::tick_trace() {
    if (traceName_.empty() || !isVisible()) {
        return;
    }
    // The counter starts at 10, so the first visible tick marks at once and resets it to 0. Nine
    // ticks then raise it to 9, and the tenth marks again because 9 + 1 > 9.
    if (traceCounter_ + 1 > kTraceEvery - 1) {
        traceCounter_ = 0;
        if (eng::Node* parent = getParent()) {
            // The mark joins the parent, not the bullet, so it stays put while the bullet flies
            // on.
            if (eng::Node* mark = ActorSceneHost::get()->createEffect(traceName_, Play::Once)) {
                mark->setPosition(getPosition());
                parent->addChild(mark);
            }
        }
    } else {
        ++traceCounter_;
    }
}
