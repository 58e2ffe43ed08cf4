/*
 * Changes how the bird looks and the values tied to its look: fat level, hit points, damage
 * blinking, facing and the swap between two figures. The shown figure is animation_, the hidden
 * spare is alterAnimation_, and swapFigures() exchanges them for both the uniform change and the
 * player change. A figure that replaces another has to be given the current display state and
 * facing again, since neither carries over. Damage blinking starts in damaged() and is counted
 * down by repeated calls to undamaged().
 */
#include "actors/Bird.h"

#include "Animations/AnimationUtil.h"
#include "engine/Action.h"
#include "engine/Log.h"

#include <cmath>
#include <utility>

namespace {

// The tag lets the blink be stopped without ending other actions that run on the bird.
constexpr int kDamageBlinkTag = 0xB11;
// Counting seconds down in tenths drifts in float; what is left below this is nothing.
constexpr float kTimeEpsilon = 1e-4f;

} // namespace

// ---- Fat level ----

FatDto* Bird::getFatDto(int level) const {
    if (level < 0 || size_t(level) >= fatTable_.size()) {
        return nullptr;
    }
    return fatTable_[size_t(level)].get();
}

// The lower limit is tested first, then the last table row. With a minimum of 0 and three rows, 5
// becomes 2 and -1 becomes 0.
void Bird::setFatLevelMax(int v) {
    int top = int(fatTable_.size()) - 1;
    fatLevelMax_ = v < fatLevelMin_ ? fatLevelMin_ : (v > top ? top : v);
}

void Bird::goFat() {
    updateFatLevel(true);
}

void Bird::goSlim() {
    updateFatLevel(false);
}

// Only the bird with bid_ 1 changes weight, one level per call, and a call at the limit changes
// nothing, counters included.
void Bird::updateFatLevel(bool fatter) {
    if (bid_ != 1) {
        return;
    }
    int layoutId = 0;
    if (fatter) {
        if (fatLevel_ >= fatLevelMax_) {
            return;
        }
        morphCount_ += 1;
        beFatCount_ += 1;
        fatLevel_ += 1;
        eng::log("fat_level %d", fatLevel_);
        refreshFatSpeeds();
        isVFan_ = false;
        // The layout depends on the direction as well as the level: growing to level 2 gives
        // 100100, while slimming to level 1 gives 100101.
        layoutId = 100098 + fatLevel_;
    } else {
        if (fatLevel_ <= fatLevelMin_) {
            return;
        }
        morphCount_ += 1;
        beSlimCount_ += 1;
        fatLevel_ -= 1;
        eng::log("fat_level %d", fatLevel_);
        refreshFatSpeeds();
        layoutId = 100100 + fatLevel_;
    }
    // Compared before animation_ is replaced, so that homeAnimation_ can follow to the new figure
    // instead of pointing at the destroyed one.
    bool wasHome = animation_ == homeAnimation_;
    destroyFigure(animation_);
    animation_ = createFigure(layoutId);
    if (wasHome) {
        homeAnimation_ = animation_;
    }
    runFigure(animation_, displayState_);
    if (facingLeft_) {
        faceLeft();
    }
}

// The heavy bird is a quarter wider for hit tests: a content width of 80 counts as 100. The height
// stays the same.
float Bird::getWidth() const {
    return getContentSize().width * (fatLevel_ == 2 ? 1.25f : 1.0f);
}

float Bird::getHeight() const {
    return getContentSize().height;
}

// ---- Hit points ----

void Bird::setMaxHp(int value, bool alsoHp) {
    maxHp_ = value;
    if (alsoHp) {
        hp_ = value;
    }
}

// Both values move together, so the missing points stay the same: 3 of 5 plus 2 becomes 5 of 7.
void Bird::plusMaxHpBy(int n) {
    maxHp_ += n;
    hp_ += n;
}

void Bird::reduceMaxHpBy(int n) {
    maxHp_ -= n;
    hp_ -= n;
}

void Bird::showRecovery() {
    playSoundEffect("material/sounds/recoverhp.wav");
    RoleAnimationLayer* effect = AnimationUtil::shareAnimationUtil()->createEffect("recoverHP");
    if (effect) {
        eng::Size size = getContentSize();
        effect->setPosition(size.width / 2, size.height / 2);
        addChild(effect, 1);
        effect->playEffect(0);
    }
}

void Bird::damaged() {
    // A hit during the blink neither restarts nor lengthens it. Hit points are not touched here.
    if (damaging_) {
        return;
    }
    damaging_ = true;
    damageTimeLeft_ = 2.0f;
    damageStepTime_ = now();
    stopActionByTag(kDamageBlinkTag);
    eng::Action* blink = eng::Blink::create(2.0f, 20);
    blink->setTag(kDamageBlinkTag);
    runAction(blink);
    playSoundEffect("material/sounds/bird_damaged.wav");
}

void Bird::undamaged(bool force) {
    // Without force this is polled every frame and takes off a tenth of a second once more than
    // 100 ms have passed. The 2.0 seconds therefore take 20 steps, and slightly longer in real
    // time because each step waits for the next frame.
    if (!force) {
        if (!damaging_ || elapsedSince(damageStepTime_) <= 100) {
            return;
        }
        damageStepTime_ = now();
        damageTimeLeft_ -= 0.1f;
        if (damageTimeLeft_ > kTimeEpsilon) {
            return;
        }
    }
    stopActionByTag(kDamageBlinkTag);
    // A blink stopped halfway may have left the bird hidden.
    setVisible(true);
    damaging_ = false;
    if (burnEffect_ && burnEffect_->isVisible()) {
        burnEffect_->setVisible(false);
    }
}

void Bird::invincible() {
    // Counted in calls of tick(), not in milliseconds, so its length depends on the frame rate.
    invincibleTicks_ = 20;
}

// ---- Looks ----

void Bird::faceRight() {
    facingLeft_ = false;
    if (animation_) {
        animation_->setScaleX(std::fabs(animation_->getScaleX()));
    }
}

void Bird::faceLeft() {
    facingLeft_ = true;
    if (animation_) {
        // Taking the absolute value first keeps the figure's size and makes repeated calls
        // harmless; negating alone would flip it back.
        animation_->setScaleX(-std::fabs(animation_->getScaleX()));
    }
}

void Bird::faceByDirection() {
    if (directionX_ > 0) {
        faceRight();
    } else {
        faceLeft();
    }
}

// Both figures must exist; the callers check this. The facing is applied last because the spare
// was not mirrored while it was hidden.
void Bird::swapFigures() {
    animation_->setVisible(false);
    std::swap(animation_, alterAnimation_);
    runFigure(animation_, displayState_);
    animation_->setVisible(true);
    faceByDirection();
}

void Bird::switchUniform() {
    if (!alterAnimation_ || !animation_) {
        return;
    }
    eng::log("switchUniform(%d) switch atk %d <--> %d", bid_, attack_, attackR_);
    std::swap(attack_, attackR_);
    swapFigures();
}

void Bird::setNpcActived(bool actived) {
    npcActived_ = actived;
    // A bird that is used again starts in its home uniform with a fresh count, whichever uniform
    // it wore when it was put away.
    if (actived && animation_ != homeAnimation_) {
        switchTicks_ = 0;
        switchUniform();
    }
    if (animation_) {
        animation_->setVisible(actived);
    }
}

void Bird::switchPlayer(int layoutId) {
    if (bid_ != 100101 || exchanging_ || !animation_) {
        return;
    }
    exchanging_ = true;
    // Stops the timed uniform change, which would otherwise swap the same two figures during the
    // exchange.
    switcher_ = false;
    // bidAlt_ names the layout held by the spare figure, so asking for the same layout again
    // reuses it. After the swap below, bid_ holds the new id and bidAlt_ holds 100101, which
    // reversePlayer() swaps back.
    if (layoutId != bidAlt_) {
        eng::log("Bird(%d)::switchPlayer(%d)", bid_, layoutId);
        destroyFigure(alterAnimation_);
        alterAnimation_ = createFigure(layoutId);
        runFigure(alterAnimation_, BirdDisplayState::STAND);
        alterAnimation_->setVisible(false);
        bidAlt_ = layoutId;
    }
    std::swap(bid_, bidAlt_);
    swapFigures();
}

void Bird::reversePlayer() {
    if (!exchanging_ || !alterAnimation_ || !animation_) {
        return;
    }
    exchanging_ = false;
    std::swap(bid_, bidAlt_);
    swapFigures();
}

void Bird::displayTrackEffect(bool cannon) {
    eng::Node* parent = getParent();
    if (!parent) {
        return;
    }
    eng::Sprite* track = eng::Sprite::create("material/b100001_track.png");
    // The mark belongs to the bird's parent, so it stays where it was left while the bird moves
    // on. It removes itself after 1.5 seconds.
    track->setPosition(parent->convertToNodeSpace(figureTrackWorldPosition()));
    track->setAnchorPoint({0.5f, 0.5f});
    track->setScale(cannon ? 3.0f : 1.5f);
    if (cannon) {
        track->setColor({235, 97, 0});
    }
    parent->addChild(track, 1);
    track->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ScaleTo::create(1.0f, 0.0f), eng::RemoveSelf::create()}));
}
