/*
 * Two intervals overlap unless one ends before the other starts.
 */
#include "actors/Projection.h"

bool Projection::overlap(const Projection* other) const {
    if (min_ > other->max_) {
        return false;
    }
    if (max_ < other->min_) {
        return false;
    }
    return true;
}
