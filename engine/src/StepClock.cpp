#include "engine/StepClock.h"

namespace eng {

int StepClock::advance(double elapsed) {
    if (elapsed > 0) {
        pending_ += elapsed;
    }
    int steps = 0;
    while (pending_ >= kStepSeconds - kSlackSeconds && steps < kMaxSteps) {
        pending_ -= kStepSeconds;
        ++steps;
    }
    if (pending_ >= kStepSeconds) {
        pending_ = 0; // too far behind to catch up: drop the backlog rather than spiral
    }
    return steps;
}

} // namespace eng
