/*
 * Defines the timed changes that can run on a node, from single property changes to composites and
 * eases. A concrete action is built by a static create(), bound to its node by startWithTarget(),
 * then driven by step() in seconds; update() takes a fraction of the whole instead, so a wrapper
 * can place an action at a chosen point. Finite actions split into intervals, which count elapsed
 * time, and instants, which keep a done flag. Composites and wrappers hold inner actions through
 * RefPtr and override start, stop and cancel to reach them. Values found at start are kept apart
 * from configured ones, from which clone() rebuilds an unstarted copy.
 */
#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {

class Node;

// A timed change of a node. The action manager steps running actions once per frame by the frame's
// time; an action started during a frame first moves on the next step, so a 1 s action started
// before frame 1 ends exactly at frame 60 on its exact end value.
class Action : public Ref {
public:
    // The tag an action has until setTag() is called, so all untagged actions share it and it
    // cannot single one out.
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    // t in [0, 1] (eases may go beyond); sets the state at that fraction of the action.
    virtual void update(float t) = 0;
    // Must stay callable at any time and change nothing. An action that answers false for good, as
    // RepeatForever does, ends only by being removed.
    virtual bool isDone() const = 0;
    // A fresh copy, not started.
    virtual Action* clone() const = 0;

    // Marks the action (and what it wraps) as removed from its node: a composite stepping at that
    // moment stops at once instead of running the rest of its step.
    virtual void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr; // non-owning: the action manager keeps the target alive
    int tag_ = kInvalidTag;
    bool cancelled_ = false;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Time left over when the action finished within a step (seconds; 0 while running).
    virtual double overflow() const { return 0; }

protected:
    // Stays 0 for instants such as Show, whose init() sets nothing.
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double overflow() const override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d);
    // A double although step() receives a float: adding up many steps of about 0.0167 s in float
    // would let rounding drift build up and move the end of a long action.
    double elapsed_ = 0;
};

// Done is a stored flag here, not a comparison of times, because a duration of 0 could not tell
// "not yet run" from "finished".
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double overflow() const override { return carried_; }

protected:
    bool done_ = false;
    // Seconds handed back through overflow(), so that an instant inside a Sequence does not use up
    // the time meant for the action after it.
    double carried_ = 0;
};

// ---- Instant actions ----

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    Action* clone() const override;

private:
    // Lives as long as the action does, so whatever the callable captured by reference or raw
    // pointer must outlive the action too.
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Action* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Action* clone() const override { return create(); }
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 p);
    bool init(Vec2 p);
    void update(float t) override;
    Action* clone() const override { return create(p_); }

private:
    Vec2 p_;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
    Action* clone() const override { return create(); }
};

// ---- Interval actions ----

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    bool init(float d) { return initWithDuration(d); }
    // Nothing on the node changes; the wait comes entirely from the elapsed time that
    // ActionInterval keeps.
    void update(float) override {}
    Action* clone() const override { return create(duration_); }
};

// delta_ is the configured value, while start_ and end_ depend on the node. clone() passes on only
// the duration and delta_, so a copy can start from another position.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, Vec2 delta);
    bool init(float d, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, delta_); }

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 end_;
};

// Has no update() of its own: startWithTarget() has to leave the inherited fields ready for
// MoveBy's update(). Copies are made from to_, not delta_, since the distance differs with each
// starting point but the goal does not.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, Vec2 to);
    bool init(float d, Vec2 to);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, to_); }

private:
    Vec2 to_;
};

// Cubic Bezier from the start through two control points to the end; By: relative to the start.
struct BezierConfig {
    // In a cubic Bezier the control points pull the path without lying on it as a rule: at t = 0.5
    // the start and the end weigh 1/8 each and the two control points 3/8 each.
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float d, const BezierConfig& c);
    bool init(float d, const BezierConfig& c);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, config_); }

protected:
    // clone() passes this on as it stands, so it has to keep the caller's points; turning them
    // into other coordinates in place would make a copy of a started action follow another path.
    BezierConfig config_;
    Vec2 start_;
    // Tells whether config_ holds positions in the parent's terms or offsets from the start.
    // BezierTo overrides neither startWithTarget() nor update(), so this flag is what separates
    // the two there.
    bool absolute_ = false;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float d, const BezierConfig& c);
    bool init(float d, const BezierConfig& c);
    // Needed although it reads like the base's: create() here is BezierTo's, whereas the inherited
    // clone() would return a BezierBy that takes the points as relative.
    Action* clone() const override { return create(duration_, config_); }
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, Vec2 delta, float height, int jumps);
    bool init(float d, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, delta_, height_, jumps_); }

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s) { return create(d, s, s); }
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, endX_, endY_); }

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    // Repeated from ScaleTo because any create() declared in this class hides the base's
    // overloads; without this one, a call with a single factor would not compile.
    static ScaleBy* create(float d, float s) { return create(d, s, s); }
    static ScaleBy* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, byX_, byY_); }

private:
    // The factors as configured. They stay apart from the inherited endX_ and endY_, which belong
    // to one particular start, so that clone() copies the factors and not a finished result.
    float byX_ = 1, byY_ = 1;
    friend class ScaleTo;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }

private:
    // Only to_ is configuration; start_ and delta_ belong to the current run, and clone() leaves
    // them out.
    float to_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    bool init(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, by_); }

private:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }

protected:
    // Bytes, so 0 to 255; a caller's 256 would already arrive as 0. Interpolation needs a wider
    // type: from 0 to 255, an ease that reaches t = 1.1 gives 280.5, which a byte cannot hold.
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);
    Action* clone() const override { return create(duration_); }
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);
    Action* clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, Color3B to);
    bool init(float d, Color3B to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }

private:
    Color3B from_, to_;
};

// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float d, int times);
    bool init(float d, int times);
    void startWithTarget(Node* target) override;
    // Overridden because a blink can be ended while the node is in a hidden phase, when
    // originalVisible_ is still to be put back.
    void stop() override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, times_); }

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// ---- Composition ----

// Runs its actions one after the other; time left over when one ends goes to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    double overflow() const override { return overflow_; }
    // The children carry their own progress, so a copy needs clones of them and cannot share the
    // pointers. As clone() returns a plain Action*, each has to be cast back to FiniteTimeAction.
    Action* clone() const override;

private:
    // Takes a double to match overflow(). For example, a step of 0.016 s that meets a child with
    // 0.010 s left ends that child and leaves 0.006 s for the next one.
    void advance(double dt);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
    // Separate from current_ because moving on to an action and starting it are two events; an
    // action that has not started has no target yet and nothing to stop.
    bool currentStarted_ = false;
    double overflow_ = 0;
};

// Runs its actions together; ends with the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;
    // What is left after the longest child: if children of 0.5 s and 1 s have both run for 1.02 s,
    // 0.02 s is left over, not 0.52 s.
    double overflow() const override;
    Action* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // One flag per entry of actions_, in the same order. Shorter children finish while others
    // still run, and the flag keeps each from being stopped twice.
    std::vector<bool> stopped_;
};

class Repeat : public ActionInterval {
public:
    // The count is unsigned, so a negative argument turns into a huge number of rounds.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void step(float dt) override;
    void update(float t) override;
    // With times_ = 3 this turns true once the third round is counted; with times_ = 0 it is true
    // from the beginning.
    bool isDone() const override { return done_ >= times_; }
    double overflow() const override { return overflow_; }
    Action* clone() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
    double overflow_ = 0;
};

// Derives from Action and not FiniteTimeAction because it has no end. The compiler therefore
// refuses it inside Sequence, Spawn, Repeat or Ease; Speed, which takes any Action, can wrap it.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    Action* clone() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
};

// Changes the speed of an action (rate 2: twice as fast).
class Speed : public Action {
public:
    static Speed* create(Action* action, float rate);
    bool init(Action* action, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    // Both levels are marked, so a composite inside the wrapper notices the removal as well and
    // does not finish its step.
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }
    // At rate 2 a step of 1/60 s reaches the inner action as 1/30 s; at rate 0 it gets no time and
    // stands still.
    void step(float dt) override { inner_->step(dt * rate_); }
    void update(float) override {}
    bool isDone() const override { return inner_->isDone(); }
    Action* clone() const override;
    // Takes effect from the next step, since rate_ is read on each one; time already passed is not
    // rescaled.
    void setSpeed(float rate) { rate_ = rate; }
    float getSpeed() const { return rate_; }

private:
    RefPtr<Action> inner_;
    float rate_ = 1;
};

// ---- Easing ----

enum class EaseKind {
    Linear,
    // At rate 2 a quarter of the time gives 0.0625 of the way: a slow start.
    In,    // t^rate
    // The mirror case: at rate 2, t = 0.25 gives 0.5, so half the way is done in the first
    // quarter.
    Out,   // t^(1/rate)
    InOut, // rate-power in, then out
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    // For the elastic kinds the rate is a period, and Ease::create() defaults it to 2; pass 0 to
    // get the period of 0.3.
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The eased fraction for t in [0, 1]. `rate` is the power of In/Out/InOut and the period of
// the elastic kinds (0.3 when 0).
float easeValue(EaseKind kind, float t, float rate);

// Has no step() of its own: the time is counted by ActionInterval in this object, and easing
// enters in update(). The inner action is therefore driven by fraction, which is why composites
// need an update() besides their step().
class Ease : public ActionInterval {
public:
    static Ease* create(ActionInterval* inner, EaseKind kind, float rate = 2.0f);
    bool init(ActionInterval* inner, EaseKind kind, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override {
        Action::cancel();
        inner_->cancel();
    }
    void update(float t) override;
    Action* clone() const override;

private:
    RefPtr<ActionInterval> inner_;
    EaseKind kind_ = EaseKind::Linear;
    float rate_ = 2.0f;
};

// Convenience factories in the words the game uses.
inline Ease* EaseIn(ActionInterval* a, float rate) { return Ease::create(a, EaseKind::In, rate); }
inline Ease* EaseOut(ActionInterval* a, float rate) { return Ease::create(a, EaseKind::Out, rate); }
inline Ease* EaseInOut(ActionInterval* a, float rate) { return Ease::create(a, EaseKind::InOut, rate); }
// Gives no rate, so the default of 2 is stored; the exponential and sine kinds have no documented
// use for it.
inline Ease* EaseExponentialOut(ActionInterval* a) { return Ease::create(a, EaseKind::ExponentialOut); }
inline Ease* EaseExponentialIn(ActionInterval* a) { return Ease::create(a, EaseKind::ExponentialIn); }
inline Ease* EaseSineInOut(ActionInterval* a) { return Ease::create(a, EaseKind::SineInOut); }

} // namespace eng
