/*
 * Advances the bird's timers and the states that depend on them. tick() does the per-frame work
 * and passes the slower work through tenthStepDue(), a gate that opens about ten times a second.
 * The heavy bird's drop and assault are advanced here, while the methods that carry them out also
 * serve touches and springs. A frozen bird gets tickInFreeze() instead, which keeps only the
 * uniform change going.
 */
#include "actors/Bird.h"

#include <cmath>

// One frame of the bird's own clocks; the scene integrates the motion around it.
void Bird::tick() {
    if (burnEffect_) {
        burnEffect_->setPosition(getPositionX(), getPositionY() - 15);
    }
    if (invincibleTicks_ > 0) {
        invincibleTicks_ -= 1;
    }
    showHpPercent();
    undamaged(false);
    if (tenthStepDue()) {
        tickUniformSwitch();
        tickSlideAndDaze();
    }
    if (fatLevel_ == 2) {
        tickHeavyBird();
    }
    if (!monster_) {
        tickTrack();
    }
}

void Bird::tickInFreeze() {
    if (tenthStepDue()) {
        tickUniformSwitch();
    }
}

// Opens at most once per call and restarts from the current time, so missed steps are not made up:
// after a 350 ms frame there is one step, not three.
bool Bird::tenthStepDue() {
    if (elapsedSince(tenthStepTime_) <= 100) {
        return false;
    }
    tenthStepTime_ = now();
    return true;
}

// About 5 s in the attacking uniform and 7 s in the harmless one, with the change shown at 5 s.
void Bird::tickUniformSwitch() {
    if (!switcher_ || !alterAnimation_) {
        return;
    }
    switchTicks_ += 1;
    if (attack_ == 0) {
        // The effect appears at step 50 and the uniform changes at step 70, which gives about two
        // seconds of warning before the bird turns harmful.
        if (switchTicks_ == 50 && transfigurationEffect_) {
            transfigurationEffect_->setVisible(true);
            // Kept on its last frame: the same effect shows at every change.
            transfigurationEffect_->playEffectStopEnd(0);
        }
        if (switchTicks_ > 69) {
            switchTicks_ = 0;
            if (transfigurationEffect_) {
                transfigurationEffect_->setVisible(false);
            }
            switchUniform();
        }
    } else if (switchTicks_ > 49) {
        switchTicks_ = 0;
        switchUniform();
    }
}

void Bird::tickSlideAndDaze() {
    if (sliding_) {
        slideTicks_ -= 1;
        if (slideTicks_ <= 0) {
            sliding_ = false;
            run();
            // Refilled for the next slide, about one second long; the daze below gets 4 steps,
            // about 0.4 seconds.
            slideTicks_ = 10;
        }
    }
    if (dazzled_) {
        dazzleTicks_ -= 1;
        if (dazzleTicks_ <= 0) {
            dazzled_ = false;
            if (hold_) {
                flyVY_ = flyVY1_;
                // With the press still held, the bird glides at an even speed instead of
                // accelerating.
                AY_ = 0;
                fly(true);
            } else {
                drop(true);
            }
            dazzleTicks_ = 4;
        }
    }
}

void Bird::tickHeavyBird() {
    // Holding for 300 ms in the air arms the heavy drop.
    if (hold_ && flying_ && holdStartTime_ != INT_MAX && elapsedSince(holdStartTime_) > 299 &&
        heavyDropSequnce_ == 0) {
        if (isAssault_) {
            birdAssaultStop();
        }
        // The armed state is handled further down in the same call, so the drop can start in this
        // frame.
        heavyDropSequnce_ = 1;
    }
    if (!flying_) {
        holdStartTime_ = INT_MAX;
    }
    if (heavyDropSequnce_ == 1 && hold_) {
        if (spring_) {
            // A spring cuts the drop; the launch comes out stronger for it.
            preHeavyDrop_ = true;
            heavyDropSequnce_ = 0;
            touchEnd();
        } else {
            birdHeavyDrop();
        }
    } else if (heavyDropSequnce_ == 2 && !hold_ && !spring_) {
        birdReturnNormalDrop();
    }
    if (isAssault_) {
        // The absolute difference makes the distance count in both directions: moving from 100 to
        // 92 uses up 8 units.
        assaultDistanceLeft_ -= std::fabs(getPositionX() - assaultLastX_);
        assaultLastX_ = getPositionX();
        if (assaultDistanceLeft_ < 0) {
            birdAssaultStop();
        }
    }
}

void Bird::tickTrack() {
    if (fanned_ > 0 || fanThrough_ || isVFan_ || birdCannonFire_) {
        // Counts frames, so marks are spaced by trackInterval_ calls. Leaving these states resets
        // the count.
        trackTicks_ += 1;
        if (trackTicks_ >= trackInterval_) {
            displayTrackEffect(birdCannonFire_);
            trackTicks_ = 0;
        }
    } else {
        trackTicks_ = 0;
    }
}

void Bird::roundRougeItemRefresh() {
    // Only a double jump granted for one round is taken back; a lasting one is kept.
    if (oneRoundDj_) {
        canDoubleJump_ = false;
        oneRoundDj_ = false;
    }
    canTribleJump_ = false;
    setScale(1.0f);
    blackHole_ = false;
    avoidBombDamage_ = avoidGroundDamage_ = avoidNpcDamage_ = false;
    rDoubleCoin_ = false;
}

void Bird::showHpPercent() {
    // A maximum of zero is skipped to avoid dividing by it. The casts keep the fraction: 3 of 4
    // shows 75, not 0.
    if (hpBar_ && maxHp_ > 0) {
        hpBar_->setPercentage(float(hp_) / float(maxHp_) * 100.0f);
    }
}
