/*
 * Moves a progress timer's percentage over time, from its current value or from a given one. The
 * starting value is settled in startWithTarget, and update interpolates from there.
 */
#include "engine/ProgressTo.h"

#include "engine/Log.h"
#include "engine/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createRef<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    initWithDuration(duration);
    to_ = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        from_ = timer->getPercentage();
    } else {
        logWarning("ProgressTo: the target is not a progress timer; nothing will move");
    }
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        // Going from 20 to 80, t = 0.25 gives 35. The end value is not clamped here but in
        // setPercentage, so a run from 50 to 150 is full at half time.
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    auto* a = new ProgressFromTo();
    a->init(duration, fromPercent, toPercent);
    a->autorelease();
    return a;
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    ProgressTo::init(duration, toPercent);
    start_ = fromPercent;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    // The base call sets from_ to the timer's current percentage, so the fixed start must be
    // written after it.
    ProgressTo::startWithTarget(target);
    from_ = start_;
}

} // namespace eng
