/*
 * Changes a node over time or at once, and combines such changes in sequence, in parallel,
 * repeated or eased. startWithTarget() must come first, because it stores the target and reads the
 * values that update() works from. step(dt) feeds in real time, which simple intervals turn into a
 * fraction for update(t); an Ease skips its child's step() and calls update(t) itself. Parents
 * start and stop their children and use overflow() to pass unused time on. A cancel flag, checked
 * after a child's step, lets a call-back remove the action that is running it.
 */
#include "engine/Action.h"

#include "engine/Node.h"
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr double kEps = Scheduler::kTimeEpsilon;

template <class T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}
} // namespace

// Clearing cancelled_ lets an action run again after an earlier cancel(); otherwise a composite
// would give up after its first child step.
void Action::startWithTarget(Node* target) {
    target_ = target;
    cancelled_ = false;
}
void Action::stop() {}

// ---- ActionInterval ----

bool ActionInterval::initWithDuration(float d) {
    // A negative duration becomes zero, which step() and isDone() treat as complete at the first
    // step.
    duration_ = std::max(d, 0.0f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : float(std::min(1.0, elapsed_ / duration_));
    // Uses the same test as isDone(), so the step that finishes the action also passes exactly 1
    // to update(). Without it a sum of frame times just short of the duration could end the action
    // a little before its final value.
    if (elapsed_ + kEps >= duration_) {
        t = 1.0f;
    }
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kEps >= duration_; }

// Time left over after the end, for the parent to give to the next action: a duration of 0.5 with
// 0.6 elapsed leaves 0.1. The lower bound is needed because isDone() may turn true up to kEps
// early.
double ActionInterval::overflow() const { return isDone() ? std::max(0.0, elapsed_ - duration_) : 0.0; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    carried_ = 0;
}

void ActionInstant::step(float dt) {
    // An instant action takes no time, so the whole dt is kept as carried over.
    carried_ = dt;
    done_ = true;
    update(1);
}

// ---- Instant actions ----

CallFunc* CallFunc::create(std::function<void()> fn) { return createRef<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (fn_) {
        // Keep the target alive through a call-back that removes it.
        RefPtr<Node> keep(target_);
        // Call a copy, so that the captured values outlive the call even if fn_ is destroyed
        // during it.
        auto fn = fn_;
        fn();
    }
}

Action* CallFunc::clone() const { return create(fn_); }

Show* Show::create() { return createRef<Show>(); }
void Show::update(float) { target_->setVisible(true); }

Hide* Hide::create() { return createRef<Hide>(); }
void Hide::update(float) { target_->setVisible(false); }

Place* Place::create(Vec2 p) { return createRef<Place>(p); }
bool Place::init(Vec2 p) {
    p_ = p;
    return true;
}
void Place::update(float) { target_->setPosition(p_); }

RemoveSelf* RemoveSelf::create() { return createRef<RemoveSelf>(); }
void RemoveSelf::update(float) { target_->removeFromParentAndCleanup(true); }

// ---- Interval actions ----

DelayTime* DelayTime::create(float d) { return createRef<DelayTime>(d); }

MoveBy* MoveBy::create(float d, Vec2 delta) { return createRef<MoveBy>(d, delta); }

bool MoveBy::init(float d, Vec2 delta) {
    initWithDuration(d);
    delta_ = delta;
    return true;
}

// Start and end are fixed here and update() computes from them instead of adding to the current
// position. Rounding therefore does not build up, and a position set by other code during the move
// is overwritten.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (t >= 1.0f) {
        target_->setPosition(end_);
    } else {
        target_->setPosition(start_ + delta_ * t);
    }
}

MoveTo* MoveTo::create(float d, Vec2 to) { return createRef<MoveTo>(d, to); }

bool MoveTo::init(float d, Vec2 to) {
    initWithDuration(d);
    to_ = to;
    return true;
}

// The offset is worked out at the start of each run, so one action can be reused from different
// places. It fills the same start_, end_ and delta_ that MoveBy::update reads.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = to_;
    delta_ = to_ - start_;
}

namespace {
// One coordinate of a cubic Bezier curve. The four weights sum to 1; at t = 0.5 they are 1/8, 3/8,
// 3/8 and 1/8, so the points 0, 8, 8, 16 give 0 + 3 + 3 + 2 = 8.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float d, const BezierConfig& c) { return createRef<BezierBy>(d, c); }

bool BezierBy::init(float d, const BezierConfig& c) {
    initWithDuration(d);
    config_ = c;
    return true;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    // Points are relative to the start for BezierBy and absolute for BezierTo.
    Vec2 base = absolute_ ? Vec2() : start_;
    // First point of the curve in the same frame as the config points: zero for the relative form,
    // where start_ is added back at the end, and start_ itself for the absolute form, where base
    // is zero.
    Vec2 a = absolute_ ? start_ - base : Vec2();
    Vec2 p{bezierAt(a.x, config_.controlPoint1.x, config_.controlPoint2.x, config_.endPosition.x, t),
           bezierAt(a.y, config_.controlPoint1.y, config_.controlPoint2.y, config_.endPosition.y, t)};
    if (t >= 1.0f) {
        p = config_.endPosition;
    }
    target_->setPosition(base + p);
}

BezierTo* BezierTo::create(float d, const BezierConfig& c) { return createRef<BezierTo>(d, c); }

bool BezierTo::init(float d, const BezierConfig& c) {
    BezierBy::init(d, c);
    absolute_ = true;
    return true;
}

JumpBy* JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    return createRef<JumpBy>(d, delta, height, jumps);
}

bool JumpBy::init(float d, Vec2 delta, float height, int jumps) {
    initWithDuration(d);
    delta_ = delta;
    height_ = height;
    jumps_ = std::max(1, jumps);
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Adds a parabola for each hop to a straight move. 4 * frac * (1 - frac) is 0 at both ends of a
// hop and 1 in its middle: with 2 jumps, height 10 and delta (100, 0), t = 0.25 gives frac 0.5 and
// an offset of (25, 10).
void JumpBy::update(float t) {
    // At the end fmod would give 0 anyway, but returning the plain sum lands on the target without
    // rounding from the hop.
    if (t >= 1.0f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    float frac = std::fmod(t * float(jumps_), 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(start_ + Vec2(delta_.x * t, y));
}

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return createRef<ScaleTo>(d, sx, sy); }

bool ScaleTo::init(float d, float sx, float sy) {
    initWithDuration(d);
    endX_ = sx;
    endY_ = sy;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t >= 1.0f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy();
    // init() takes the factors as if they were end scales. They stay in endX_ and endY_ only until
    // startWithTarget() puts the real ones there.
    a->init(d, sx, sy);
    a->byX_ = sx;
    a->byY_ = sy;
    return autoreleased(a);
}

// The base call must come first, since it reads startX_ and startY_. The end scale is computed
// anew on every start, so repeating a factor of 2 twice from scale 1 gives 2 and then 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateTo* RotateTo::create(float d, float degrees) { return createRef<RotateTo>(d, degrees); }

bool RotateTo::init(float d, float degrees) {
    initWithDuration(d);
    to_ = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The short way round.
    start_ = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340, which becomes +20, so the node turns on to 370, the
    // same angle as 10. One correction of 360 is enough while to_ lies within -180..180, because
    // start_ is already between -360 and 360.
    delta_ = to_ - start_;
    if (delta_ > 180) {
        delta_ -= 360;
    }
    if (delta_ < -180) {
        delta_ += 360;
    }
}

void RotateTo::update(float t) { target_->setRotation(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t); }

RotateBy* RotateBy::create(float d, float degrees) { return createRef<RotateBy>(d, degrees); }

bool RotateBy::init(float d, float degrees) {
    initWithDuration(d);
    by_ = degrees;
    return true;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + by_ * std::min(t, 1.0f)); }

FadeTo* FadeTo::create(float d, uint8_t opacity) { return createRef<FadeTo>(d, opacity); }

bool FadeTo::init(float d, uint8_t opacity) {
    initWithDuration(d);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Some ease curves leave 0..1, and without the clamp the result could leave 0..255 and wrap in
    // uint8_t: fading from 0 to 255 at t = 1.1 would give 281, stored as 25.
    t = std::clamp(t, 0.0f, 1.0f);
    target_->setOpacity(uint8_t(std::lround(float(from_) + (float(to_) - float(from_)) * t)));
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->init(d, 255);
    return autoreleased(a);
}

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->init(d, 0);
    return autoreleased(a);
}

TintTo* TintTo::create(float d, Color3B to) { return createRef<TintTo>(d, to); }

bool TintTo::init(float d, Color3B to) {
    initWithDuration(d);
    to_ = to;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Mixes in float because b - a may be negative, and rounds to the nearest value instead of
    // cutting off.
    auto mix = [t](uint8_t a, uint8_t b) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

Blink* Blink::create(float d, int times) { return createRef<Blink>(d, times); }

bool Blink::init(float d, int times) {
    initWithDuration(d);
    // At least one blink, because update() divides by times_.
    times_ = std::max(1, times);
    return true;
}

// Remembers the visibility so that the end of the blink and stop() can both put it back, even for
// a node that was hidden to begin with.
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_) {
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

// Each blink is hidden for the first half of its slice and visible for the second. With 2 blinks a
// slice is 0.5, so t = 0.1 hides the node, 0.3 shows it and 0.6 hides it again.
void Blink::update(float t) {
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / float(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// ---- Sequence ----

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createRef<Sequence>(actions); }

// Null entries are skipped, so a caller may leave out optional steps. An empty sequence has
// duration 0 and is done as soon as it starts.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            actions_.emplace_back(a);
            total += a->getDuration();
        }
    }
    return initWithDuration(total);
}

// No child is started here. Each is started when its turn comes, so that it reads the node's state
// as the previous child left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    overflow_ = 0;
}

// Only the child now in progress needs stopping: earlier ones were stopped as they ended and later
// ones have not started.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// Runs children until one needs more time. With children of 0.3 and 0.5, a step of 0.4 ends the
// first with 0.1 over, and the second gets that 0.1 within the same step, so no time is lost at
// the joins.
void Sequence::advance(double dt) {
    // Hold the sequence: a call-back inside may stop it and drop the manager's reference.
    RefPtr<Sequence> keep(this);
    while (current_ < actions_.size()) {
        RefPtr<FiniteTimeAction> a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        a->step(float(dt));
        // This must come before the child's state is used to move on, or the remaining children
        // would still run after the removal.
        if (cancelled_) {
            return; // removed from inside a call-back
        }
        if (!a->isDone()) {
            return;
        }
        dt = a->overflow();
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
    overflow_ = dt;
}

// The flag goes down to the children because a nested composite may be the one now in its step
// loop, and it checks its own flag.
void Sequence::cancel() {
    Action::cancel();
    for (auto& a : actions_) {
        a->cancel();
    }
}

void Sequence::step(float dt) {
    elapsed_ += dt;
    advance(dt);
}

// Goes by the index and not by elapsed_, so zero-length children at the end still run before the
// sequence counts as done.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::update(float t) {
    // Driven by a fraction (under an ease): run every child up to the time the fraction names.
    double target = double(t) * duration_;
    // Find the child that holds `target` by summing durations.
    double acc = 0;
    // With durations 1 and 3, t = 0.5 names time 2. The first child ends at 1, so the second is
    // chosen and gets (2 - 1) / 3, about 0.33. The last child is taken without the time test,
    // which covers t = 1 and rounding in the sum.
    for (size_t i = 0; i < actions_.size(); ++i) {
        double d = actions_[i]->getDuration();
        bool last = i + 1 == actions_.size();
        if (last || target + kEps < acc + d) {
            // Bring every child before i to its end.
            while (current_ < i) {
                // A child that the fraction jumps over is still started, brought to its end and
                // stopped, so call-backs fire and later children start from the right state.
                FiniteTimeAction* a = actions_[current_].get();
                if (!currentStarted_) {
                    a->startWithTarget(target_);
                }
                a->update(1.0f);
                a->stop();
                ++current_;
                currentStarted_ = false;
            }
            FiniteTimeAction* a = actions_[i].get();
            if (!currentStarted_) {
                a->startWithTarget(target_);
                currentStarted_ = true;
            }
            // A zero-length child goes straight to its end, which also avoids dividing by zero.
            float local = d > 0 ? float((target - acc) / d) : 1.0f;
            a->update(std::clamp(local, 0.0f, 1.0f));
            // The last child is stopped here, and moving current_ past the end keeps stop() from
            // stopping it again.
            if (t >= 1.0f) {
                a->stop();
                current_ = actions_.size();
            }
            return;
        }
        acc += d;
    }
}

// Children are cloned too, since run state such as the start position lives in them and two
// running sequences cannot share it.
Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) {
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    }
    return create(copies);
}

// ---- Spawn ----

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createRef<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (a) {
            actions_.emplace_back(a);
            longest = std::max(longest, a->getDuration());
        }
    }
    // stopped_ runs parallel to actions_, so both must keep the same length.
    stopped_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

// All children start together, so each reads the node as it was before the group began to change
// it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    stopped_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
    }
}

// The flags make sure a child that ended early in step() is not stopped a second time.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!stopped_[i]) {
            actions_[i]->stop();
            stopped_[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::cancel() {
    Action::cancel();
    for (auto& a : actions_) {
        a->cancel();
    }
}

// Each child gets the full dt, as they run side by side. The loop tests cancelled_ before every
// child, so a call-back in one that removes the group keeps the rest from stepping; keep holds the
// group alive until then.
void Spawn::step(float dt) {
    RefPtr<Spawn> keep(this);
    elapsed_ += dt;
    for (size_t i = 0; i < actions_.size() && !cancelled_; ++i) {
        if (stopped_[i]) {
            continue;
        }
        actions_[i]->step(dt);
        if (actions_[i]->isDone()) {
            actions_[i]->stop();
            stopped_[i] = true;
        }
    }
}

void Spawn::update(float t) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        float d = actions_[i]->getDuration();
        // Rescales the group's fraction to the child's own length and holds it at 1 after that: in
        // a group of 2 seconds, a child of 0.5 is at 0.4 when t = 0.1 and finished from t = 0.25.
        float local = d > 0 ? std::min(1.0f, t * duration_ / d) : 1.0f;
        actions_[i]->update(local);
    }
}

// An empty group is done at once, since all_of is true for an empty range.
bool Spawn::isDone() const { return std::all_of(stopped_.begin(), stopped_.end(), [](bool s) { return s; }); }

double Spawn::overflow() const { return isDone() ? std::max(0.0, elapsed_ - duration_) : 0.0; }

Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) {
        copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    }
    return create(copies);
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createRef<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    // The other methods use inner_ without testing it, so a null action has to fail here.
    if (!action) {
        return false;
    }
    inner_ = action;
    // At least one run; update() also divides by times_.
    times_ = std::max(1u, times);
    return initWithDuration(action->getDuration() * float(times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    overflow_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once all runs are counted, the inner action has already been stopped by step() or update().
    if (done_ < times_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::cancel() {
    Action::cancel();
    inner_->cancel();
}

// One step may finish several runs. With an inner duration of 0.5, 3 runs and dt = 1.2, the first
// run leaves 0.7, the second leaves 0.2 and the third is 0.2 in. Each restart reads the node
// again, so a repeated MoveBy carries on from where it got to.
void Repeat::step(float dt) {
    RefPtr<Repeat> keep(this);
    elapsed_ += dt;
    double left = dt;
    while (done_ < times_) {
        inner_->step(float(left));
        if (cancelled_ || !inner_->isDone()) {
            return;
        }
        left = inner_->overflow();
        inner_->stop();
        ++done_;
        if (done_ < times_) {
            inner_->startWithTarget(target_);
            // A zero-length inner action would loop here for ever within one step.
            if (inner_->getDuration() <= 0 && left <= kEps) {
                left = 0;
            }
        }
    }
    overflow_ = left;
}

void Repeat::update(float t) {
    float per = 1.0f / float(times_);
    // Number of whole runs that should be over by now: for 4 runs at t = 0.6, 0.6 / 0.25 = 2.4
    // gives 2, and the third run is then set to 0.4. The small addend keeps a quotient rounded to
    // just under a whole number from losing a run.
    auto n = unsigned(std::min(float(times_), std::floor(t / per + 1e-6f)));
    while (done_ < n && done_ < times_) {
        inner_->update(1.0f);
        inner_->stop();
        ++done_;
        if (done_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (done_ < times_) {
        inner_->update(std::clamp((t - float(done_) * per) / per, 0.0f, 1.0f));
    }
}

Action* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createRef<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        return false;
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::cancel() {
    Action::cancel();
    inner_->cancel();
}

void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);
    double left = dt;
    // Bounded: a zero-length inner action runs at most once per step.
    for (int guard = 0; guard < 1000; ++guard) {
        inner_->step(float(left));
        if (cancelled_ || !inner_->isDone()) {
            return;
        }
        // Time left over goes into the next run: an inner duration of 0.4 and dt = 1.0 give two
        // full runs and 0.2 of a third. The restart comes before the test of left, so the inner
        // action is ready for the next step either way.
        left = inner_->overflow();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (left <= kEps) {
            return;
        }
    }
}

Action* RepeatForever::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone())); }

Speed* Speed::create(Action* action, float rate) { return createRef<Speed>(action, rate); }

bool Speed::init(Action* action, float rate) {
    if (!action) {
        return false;
    }
    inner_ = action;
    rate_ = rate;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

Action* Speed::clone() const { return create(inner_->clone(), rate_); }

// ---- Easing ----

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four arcs of one parabola, each moved so that its lowest point lies at the middle of its bounce.
// 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at t = 1 / 2.75, and the added
// constants make the others meet at 1 as well.
float bounceOut(float t) {
    if (t < 1 / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

// Maps linear progress to eased progress. The ends are pinned to 0 and 1 because some formulas
// only come near them. rate is the exponent for In, Out and InOut, where Out needs it to be
// non-zero, and the period for the elastic kinds, which use a default when it is not positive; the
// rest ignore it.
float easeValue(EaseKind kind, float t, float rate) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (kind) {
    case EaseKind::Linear:
        return t;
    case EaseKind::In:
        return std::pow(t, rate);
    case EaseKind::Out:
        return std::pow(t, 1.0f / rate);
    // Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case EaseKind::InOut: {
        float u = t * 2;
        return u < 1 ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2 - u, rate);
    }
    case EaseKind::ExponentialIn:
        // 2^-10 is about 0.00098, so taking off 0.001 makes the curve begin next to 0.
        return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
    case EaseKind::ExponentialOut:
        return 1 - std::pow(2.0f, -10 * t);
    case EaseKind::ExponentialInOut: {
        float u = t * 2;
        return u < 1 ? 0.5f * std::pow(2.0f, 10 * (u - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (u - 1)));
    }
    case EaseKind::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2);
    case EaseKind::SineInOut:
        return -0.5f * (std::cos(kPi * t) - 1);
    // s sets how far the curve pulls back before it moves forward: at t = 0.5 the result is about
    // -0.088. Callers must accept values outside 0..1.
    case EaseKind::BackIn: {
        const float s = 1.70158f;
        return t * t * ((s + 1) * t - s);
    }
    case EaseKind::BackOut: {
        const float s = 1.70158f;
        float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case EaseKind::BackInOut: {
        const float s = 1.70158f * 1.525f;
        float u = t * 2;
        if (u < 1) {
            return (u * u * ((s + 1) * u - s)) / 2;
        }
        u -= 2;
        return (u * u * ((s + 1) * u + s)) / 2 + 1;
    }
    case EaseKind::ElasticIn: {
        float p = rate > 0 ? rate : 0.3f;
        float u = t - 1;
        // Shifting by a quarter period makes the sine -1 at u = 0, so the curve arrives at exactly
        // 1 when t reaches 1.
        return -std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * kPi * 2 / p);
    }
    case EaseKind::ElasticOut: {
        float p = rate > 0 ? rate : 0.3f;
        return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * kPi * 2 / p) + 1;
    }
    case EaseKind::ElasticInOut: {
        float p = rate > 0 ? rate : 0.45f;
        float u = t * 2 - 1;
        if (u < 0) {
            return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - p / 4) * kPi * 2 / p);
        }
        return std::pow(2.0f, -10 * u) * std::sin((u - p / 4) * kPi * 2 / p) * 0.5f + 1;
    }
    case EaseKind::BounceIn:
        // The same bounce reversed in time and value, so the small bounces come first.
        return 1 - bounceOut(1 - t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
    }
    return t;
}

Ease* Ease::create(ActionInterval* inner, EaseKind kind, float rate) { return createRef<Ease>(inner, kind, rate); }

bool Ease::init(ActionInterval* inner, EaseKind kind, float rate) {
    if (!inner) {
        return false;
    }
    inner_ = inner;
    kind_ = kind;
    rate_ = rate;
    // The ease lasts as long as its inner action and changes only the progress within that time.
    return initWithDuration(inner->getDuration());
}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Ease::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Calls update() and not step(), so the inner action gathers no time of its own and the end is
// decided by this object's elapsed_. The final call passes exactly 1, which composites need to
// finish their last child.
void Ease::update(float t) { inner_->update(t >= 1.0f ? 1.0f : easeValue(kind_, t, rate_)); }

Action* Ease::clone() const { return create(static_cast<ActionInterval*>(inner_->clone()), kind_, rate_); }

} // namespace eng
