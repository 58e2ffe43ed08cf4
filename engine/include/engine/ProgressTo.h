#pragma once

#include "engine/Action.h"

namespace eng {

// Moves a ProgressTimer's percentage from where it is to `percent` over the duration.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }

protected:
    float from_ = 0, to_ = 0;
};

// Moves a ProgressTimer's percentage from one value to another over the duration.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    using ProgressTo::init;
    bool init(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    Action* clone() const override { return create(duration_, start_, to_); }

private:
    float start_ = 0;
};

} // namespace eng
