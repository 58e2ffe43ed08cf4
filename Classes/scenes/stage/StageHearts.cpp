#include "scenes/stage/StageHearts.h"

#include "core/SavedKeys.h"

#include <algorithm>

void StageHearts::load() {
    int stored = SavedKeys::getHealth();
    count_ = std::clamp(stored == 0 ? kMax : stored - 1, 0, kMax);
    mark_ = SavedKeys::getHealthTimeMark();
    refilling_ = mark_ != 0;
}

void StageHearts::tickSecond(int now) {
    if (count_ >= kMax) {
        return;
    }
    if (!refilling_) {
        // Below five with no refill running (a mark never stored): the refill starts now, rather
        // than counting from the smallest integer and overflowing.
        refilling_ = true;
        mark_ = now;
    }
    // The hearts owed since the mark, counted without overflow however old the mark is.
    long long due = (static_cast<long long>(now) - mark_) / kRefillSeconds;
    if (due > 0) {
        int added = static_cast<int>(std::min<long long>(due, kMax - count_));
        count_ += added;
        mark_ += added * kRefillSeconds;
    }
    if (count_ >= kMax) {
        refilling_ = false;
        mark_ = 0;
    }
    SavedKeys::Group group;
    SavedKeys::setHealth(count_ + 1);
    SavedKeys::setHealthTimeMark(mark_);
}
