/*
 * Drives a bird by calling its touch methods, so the agent's jumps obey the bird's own input
 * rules. trustee() hands over the bird, and tick() then taps it unless busy_ is set. A timed
 * action runs on the bird as a sequence whose last step clears busy_. Most calls do nothing
 * without a puppet, but standStill() requires one.
 */
#include "actors/BirdAgent.h"

#include "actors/Bird.h"
#include "core/MathUtil.h"
#include "engine/Action.h"

BirdAgent* BirdAgent::create() {
    return eng::createRef<BirdAgent>();
}

bool BirdAgent::init() {
    createTime_ = MathUtil::shareMathUtil()->millisecondNow();
    return true;
}

BirdAgent::~BirdAgent() = default;

float BirdAgent::random() {
    return MathUtil::shareMathUtil()->random01();
}

void BirdAgent::trustee(Bird* puppet) {
    puppet_ = puppet;
    if (puppet_) {
        puppet_->setImmuneSkill(kind_ == 4 || kind_ == 5);
    }
}

Bird* BirdAgent::getPuppet() const {
    return puppet_.get();
}

void BirdAgent::tick(float dt) {
    tapWhenDue(dt);
}

void BirdAgent::tapWhenDue(float dt) {
    if (!puppet_ || busy_) {
        return;
    }
    // Only at a steady frame rate: a long frame (a hitch, a pause) is not a reason to jump.
    if (dt < 0.03f) {
        click();
    }
}

// The call that zeroes the speeds still returns false; later calls with the same flag return true.
// While the puppet is in the air, the flag stays unset and the caller has to ask again.
bool BirdAgent::standStill(bool& done) {
    if (!puppet_->isDisplayStanding()) {
        puppet_->stand();
    }
    if (!done && !puppet_->getFlying()) {
        puppet_->setRunVX(0);
        puppet_->setFlyVX(0);
        done = true;
        return false;
    }
    return done;
}

void BirdAgent::touchBegin() {
    if (puppet_) {
        puppet_->touchBegan();
    }
}

void BirdAgent::touchEnd() {
    if (puppet_) {
        puppet_->touchEnd();
    }
}

void BirdAgent::click() {
    if (!puppet_) {
        return;
    }
    // A held bird is released first, because touchBegan() on a held bird would begin with a drop.
    if (puppet_->getHold()) {
        touchEnd();
    }
    touchBegin();
    touchEnd();
}

void BirdAgent::runTimed(float t, bool tapFirst, bool press) {
    if (!puppet_) {
        return;
    }
    // Set before the sequence starts, so that tapWhenDue() adds no taps of its own until the last
    // step clears it.
    busy_ = true;
    // The action holds the agent, so an agent dropped by its scene mid-action is not left dangling.
    eng::RefPtr<BirdAgent> self(this);
    std::vector<eng::FiniteTimeAction*> steps;
    if (press) {
        steps.push_back(eng::CallFunc::create([self] { self->touchBegin(); }));
    } else if (tapFirst) {
        steps.push_back(eng::CallFunc::create([self] { self->click(); }));
    }
    steps.push_back(eng::DelayTime::create(t));
    steps.push_back(eng::CallFunc::create([self, press] {
        if (press) {
            self->touchEnd();
        } else {
            self->click();
        }
        self->busy_ = false;
    }));
    puppet_->runAction(eng::Sequence::create(steps));
}

void BirdAgent::delayclick(float t) {
    runTimed(t, false, false);
}

void BirdAgent::doubleclick(float t) {
    runTimed(t, true, false);
}

void BirdAgent::hold(float t) {
    runTimed(t, false, true);
}
