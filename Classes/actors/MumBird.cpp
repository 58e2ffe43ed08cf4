/*
 * Builds a 960-point figure from a hidden sprite scaled to the full size and a flight effect
 * centred on it. init starts the effect and destroyAnimations ends it.
 */
#include "actors/MumBird.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"

MumBird* MumBird::create() {
    return eng::createRef<MumBird>();
}

bool MumBird::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});

    sizeSprite_ = eng::Sprite::createWithSpriteFrameName("Stair.png");
    eng::Size s = sizeSprite_->getContentSize();
    // Guards the divisions below; a frame 160 wide gets a scale of 960 / 160 = 6.
    if (s.width > 0 && s.height > 0) {
        sizeSprite_->setScaleX(kSize / s.width);
        sizeSprite_->setScaleY(kSize / s.height);
    }
    sizeSprite_->setPosition(kSize / 2, kSize / 2);
    sizeSprite_->setVisible(false);
    addChild(sizeSprite_);

    effect_ = AnimationUtil::shareAnimationUtil()->createEffect("mumfly");
    if (effect_) {
        effect_->setPosition(kSize / 2, kSize / 2);
        addChild(effect_);
        effect_->playCircleEffect(0);
    }
    return true;
}

MumBird::~MumBird() = default;

void MumBird::destroyAnimations() {
    if (effect_) {
        effect_->destroy();
        // Dropping the pointer makes a second call do nothing.
        effect_.reset();
    }
}
