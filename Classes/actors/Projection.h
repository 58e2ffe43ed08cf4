#pragma once

// The interval a shape covers on an axis. Intervals that only touch overlap.
class Projection {
public:
    Projection(float min, float max) : min_(min), max_(max) {}
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    bool overlap(const Projection* other) const;

private:
    float min_;
    float max_;
};
