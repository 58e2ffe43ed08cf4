/*
 * Turns touches and scene events into the bird's motion state. The methods here set a vertical
 * speed flyVY_, its direction directionY_ (1 up, -1 down) and the acceleration AY_, then pick the
 * matching display state. Horizontal speeds come from the fat table row of the current level,
 * which is also how they are restored after wind, assault or freezing. flying_ and secJump_ decide
 * what the next touch may do, and hold_ links each accepted press to its release.
 */
#include "actors/Bird.h"

#include "Animations/AnimationUtil.h"
#include "actors/Stair.h"
#include "engine/Action.h"

#include <algorithm>

namespace {

constexpr const char* kWind = "material/sounds/wind.wav";
constexpr int kStoneState = 5;
// Counting seconds down in tenths drifts in float; what is left below this is nothing.
constexpr float kTimeEpsilon = 1e-4f;

} // namespace

// ---- Input ----

bool Bird::touchBegan() {
    // Returns false when the press is refused, before hold_ or any jump is touched. True means
    // accepted, even if no jump is left in the air.
    if (paused_ || isCoolJumping() || freeze_ || sliding_ || dazzled_) {
        return false;
    }
    if (spring_) {
        // Only a normal-weight bird may act on a spring, and not while it is being compressed.
        if (fatLevel_ != 1 || springDangerZone_) {
            return false;
        }
        spring_ = false;
    }
    if (hold_) {
        drop(true);
    } else if (fatLevel_ == 2) {
        hold_ = true;
        // INT_MAX stands for no hold being timed. tickHeavyBird() reads this start time to arm the
        // heavy drop.
        if (holdStartTime_ == INT_MAX) {
            holdStartTime_ = now();
        }
    } else if (canFly_) {
        hold_ = true;
        fly(true);
    }
    if (flying_) {
        if (canDoubleJump_) {
            birdSecJump();
        }
    } else {
        birdJump();
    }
    return true;
}

void Bird::touchEnd() {
    if (!hold_) {
        return;
    }
    hold_ = false;
    if (fatLevel_ == 2) {
        holdStartTime_ = INT_MAX;
    }
    if (!flying_) {
        return;
    }
    // The release is what launches a prepared assault. birdAssault() sets isAssault_, so the next
    // test returns and the bird is not dropped at once.
    if (preAssault_) {
        birdAssault();
        preAssault_ = false;
    }
    if (isAssault_) {
        return;
    }
    if (displayState_ == BirdDisplayState::JUMP1 || displayState_ == BirdDisplayState::JUMP2 ||
        displayState_ == BirdDisplayState::COOL_JUMP) {
        // Let the jump play out, then drop.
        previousDisplayState_ = BirdDisplayState::DROP;
    } else {
        drop(true);
    }
}

// ---- Jumps ----

void Bird::leaveStair() {
    if (currentStair_) {
        currentStair_->setZOrder(0);
        // The stair is remembered before the link is cleared, since afterwards it could no longer
        // be reached from here.
        lastStair_ = currentStair_.get();
        currentStair_ = nullptr;
    }
}

void Bird::birdJump() {
    flying_ = true;
    // jumpPower_ is a share added to the base speed: 0.2 gives 1.2 times flyVY0_.
    flyVY_ = flyVY0_ * (1 + jumpPower_);
    directionY_ = 1;
    if (currentStair_) {
        lastStair_ = currentStair_.get();
        currentStair_ = nullptr;
    }
    jumpCount_ += 1;
    jump1();
}

void Bird::birdSecJump() {
    // The second jump is spent first, then the third if it is allowed. With both spent, the call
    // returns without changing speed or counters.
    if (!secJump_) {
        secJump_ = true;
    } else if (canTribleJump_ && !triJump_) {
        triJump_ = true;
    } else {
        return;
    }
    flyVY_ = flyVY0_ * (1 + jumpPower_);
    directionY_ = 1;
    AY_ = AY0_;
    secJumpCount_ += 1;
    jump2();
}

void Bird::birdCoolJump(bool high) {
    flying_ = true;
    // A high cool jump starts at four times the base speed, a plain one at twice.
    flyVY_ = flyVY0_ * (high ? 4.0f : 2.0f);
    directionY_ = 1;
    AY_ = AY0_;
    leaveStair();
    longJumpCount_ += 1;
    coolJump();
}

void Bird::birdSpringDown() {
    // springDangerZone_ covers the 0.2 seconds of compression, when touchBegan() refuses every
    // press. The callback then clears it and launches the bird.
    spring_ = springDangerZone_ = true;
    float dx = runVX_ > 0 ? directionX_ * 15 : 0;
    runAction(eng::Sequence::create({eng::MoveBy::create(0.2f, {dx, -50}),
                                     eng::CallFunc::create([this] { birdSpringDown_callback(); })}));
}

void Bird::birdSpringDown_callback() {
    springJumpCount_ += 1;
    springDangerZone_ = false;
    // Marking the second jump as used keeps the bird from adding it to the launch; level 1 gets it
    // back below.
    flying_ = secJump_ = true;
    float factor = 1.45f;
    if (fatLevel_ == 2) {
        if (preHeavyDrop_) {
            // 1.9 instead of 1.45 rewards a heavy drop that the spring cut short. The flag is used
            // up here, so it counts for one launch.
            factor = 1.9f;
            preHeavyDrop_ = false;
        }
    } else if (fatLevel_ == 1) {
        factor = 1.25f;
        // A normal-weight bird keeps its double jump after a spring.
        secJump_ = false;
    }
    flyVY_ = flyVY0_ * factor;
    directionY_ = 1;
    AY_ = AY0_;
    leaveStair();
    jump1();
}

// ---- The heavy bird ----

void Bird::birdHeavyDrop() {
    // heavyDropSequnce_ is 0 for none, 1 for armed and 2 for dropping. The prepared assault is
    // cancelled so that the release ends the drop instead of starting an assault.
    heavyDropSequnce_ = 2;
    preAssault_ = false;
    flyVY_ = flyVY0_ * 1.75f;
    directionY_ = -1;
    AY_ = AY0_;
    drop(true);
}

void Bird::birdReturnNormalDrop() {
    heavyDropSequnce_ = 0;
    // Cuts the fall to a tenth: a drop at 1.75 times the base speed goes on at 0.175 times.
    flyVY_ *= 0.1f;
    fly(true);
    runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([this] {
                                         if (heavyDropSequnce_ > 0) {
                                             drop(true);
                                         }
                                     })}));
}

// The assault ends by distance, not time: tickHeavyBird() subtracts the way covered since
// assaultLastX_ from the 450 units and calls birdAssaultStop() once they are used up.
void Bird::birdAssault() {
    flying_ = true;
    isAssault_ = true;
    assaultLastX_ = getPositionX();
    assaultDistanceLeft_ = 450;
    flyVY_ = flyVY0_ * 0.3f;
    directionY_ = 1;
    fly(true);
}

void Bird::birdAssaultStop() {
    isAssault_ = false;
    assaultLastX_ = -1;
    assaultDistanceLeft_ = 0;
    flyVX_ = fatTable_[size_t(fatLevel_)]->getFlyVX();
    flyVY_ = 0;
    directionY_ = -1;
    AY_ = AY0_;
    drop(true);
}

// ---- Daze, speed, fire ----

void Bird::birdDazzled() {
    dazzled_ = true;
    if (currentStair_) {
        // Has to come before leaveStair(), which clears currentStair_.
        setPositionY(currentStair_->getPositionY());
        leaveStair();
    }
    flying_ = secJump_ = true;
    flyVY_ = flyVY0_ * 0.5f;
    directionY_ = -1;
    AY_ = AY0_;
    // Called after flying_ is set, because touchEnd() stops early for a bird on the ground. New
    // presses are refused until dazzled_ is cleared.
    touchEnd();
}

void Bird::birdSpeedDown(float factor) {
    flyVY_ *= factor;
}

void Bird::burn() {
    // The burnt bird is thrown up at base speed with half its forward speed, and its second jump
    // counts as spent.
    flying_ = secJump_ = true;
    flyVX_ = fatTable_[size_t(fatLevel_)]->getFlyVX() * 0.5f;
    flyVY_ = flyVY0_;
    directionY_ = 1;
    AY_ = AY0_;
}

// ---- Fans ----

void Bird::fanJump(float) {
    // fanned_ holds the phase: 0 is outside the fan, 1 braking a fall, 2 ready, 3 lifted. The
    // launch happens in the call that finds phase 2; calls in phases 1 and 3 do nothing, so the
    // lift is given once.
    if (fanned_ != 0) {
        if (fanned_ == 2) {
            if (!npcActived_) {
                playSoundEffect(kWind);
            }
            fanned_ = 3;
            flying_ = secJump_ = true;
            flyVY_ = flyVY0_ * 1.5f;
            directionY_ = 1;
            AY_ = AY0_;
            jump2();
        }
        return;
    }
    if (directionY_ != 1 && !currentStair_) {
        // A falling bird is braked first; the scene moves it on to phase 2 when the fall stops.
        fanned_ = 1;
        // With a base speed of 10, a fall at 8 is cut to 5 and one at 3 stays at 3. The negative
        // acceleration then wears down the rest.
        flyVY_ = std::min(flyVY_, flyVY0_ * 0.5f);
        AY_ = -AY0_;
        flying_ = secJump_ = true;
        return;
    }
    if (directionY_ != 1 && currentStair_) {
        currentStair_ = nullptr;
    }
    fanned_ = 2;
}

void Bird::fanDrop(bool bossFan) {
    // A bird standing on a stair in the stone state is shielded from the downward fan.
    if (currentStair_ && currentStair_->getState() == kStoneState) {
        return;
    }
    currentStair_ = nullptr;
    flying_ = true;
    if (bossFan) {
        bossFanThrough_ = true;
    } else {
        fanThrough_ = true;
    }
    AY_ = 2 * AY0_;
    if (hold_) {
        fly(true);
    } else {
        drop(true);
    }
}

void Bird::refreshFatSpeeds() {
    const FatDto* row = fatTable_[size_t(fatLevel_)].get();
    runVX_ = row->getRunVX();
    flyVX_ = row->getFlyVX();
}

void Bird::inVFan(float fanDirectionX) {
    if (!isVFan_) {
        isVFan_ = true;
        if (!npcActived_) {
            playSoundEffect(kWind);
        }
    }
    const FatDto* row = fatTable_[size_t(fatLevel_)].get();
    // The factor is applied to the table speed, not the current one, so repeated calls do not add
    // up. A table speed of 100 becomes 160 with the wind and 50 against it. A speed of zero stays
    // zero.
    float factor = directionX_ == fanDirectionX ? 1.6f : 0.5f;
    if (runVX_ > 0) {
        runVX_ = row->getRunVX() * factor;
    }
    if (flyVX_ > 0) {
        flyVX_ = row->getFlyVX() * factor;
    }
}

void Bird::outVFan() {
    if (!isVFan_) {
        return;
    }
    const FatDto* row = fatTable_[size_t(fatLevel_)].get();
    if (runVX_ > 0) {
        runVX_ = row->getRunVX();
    }
    if (flyVX_ > 0) {
        flyVX_ = row->getFlyVX();
    }
    isVFan_ = false;
}

void Bird::hit() {
    if (isVFan_) {
        // The bird turned inside the wind: with it before means against it now, and back.
        const FatDto* row = fatTable_[size_t(fatLevel_)].get();
        // With a table speed of 100, a bird running at 160 drops to 50, and one at 50 rises to
        // 150.
        float factor = runVX_ > row->getRunVX() ? 0.5f : 1.5f;
        if (runVX_ > 0) {
            runVX_ = row->getRunVX() * factor;
        }
        if (flyVX_ > 0) {
            flyVX_ = row->getFlyVX() * factor;
        }
    }
    stopSoundEffects();
    playSoundEffect("material/sounds/hit.wav");
}

// ---- Freeze in a bubble ----

void Bird::freezee() {
    if (paused_) {
        return;
    }
    // Releases the hold before freezing, so the bird does not come out of it with a press still
    // open.
    touchEnd();
    if (npcActived_) {
        playSoundEffect("material/sounds/yukihime.wav");
        destroyFigure(yuki_);
        yuki_ = AnimationUtil::shareAnimationUtil()->createEffect("yukihime");
        if (yuki_) {
            yuki_->setPosition(bodyPosition());
            addChild(yuki_, 1);
            yuki_->playCircleEffect(0);
        }
    } else if (bubble_) {
        bubble_->setVisible(true);
        bubble_->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.6f), eng::ScaleTo::create(0.1f, 1.4f)}));
    }
    drop(true);
    flyVX_ = 0;
    flyVY_ = flyVY1_;
    fanX_ = directionX_;
    fanY_ = 1;
    directionY_ = 1;
    // Blocks touchBegan() until unfreezee() clears it. The 5 seconds are counted in tenths, like
    // the damage blink.
    paused_ = true;
    freezeTimeLeft_ = 5.0f;
    freezeStepTime_ = now();
}

void Bird::unfreezee(bool force) {
    if (!force) {
        if (!paused_ || elapsedSince(freezeStepTime_) <= 100) {
            return;
        }
        freezeStepTime_ = now();
        freezeTimeLeft_ -= 0.1f;
        if (freezeTimeLeft_ > kTimeEpsilon) {
            return;
        }
    }
    // freezee() set the forward speed to zero, so it is read from the table again. AY_ is set here
    // because birdJump() leaves it alone.
    flyVX_ = fatTable_[size_t(fatLevel_)]->getFlyVX();
    flying_ = true;
    AY_ = AY0_;
    if (yuki_) {
        destroyFigure(yuki_);
    } else if (bubble_) {
        bubble_->stopAllActions();
        bubble_->setVisible(false);
        bubble_->setScale(0.75f);
    }
    paused_ = false;
    birdJump();
    setRotation(0);
}
