/*
 * Plain arithmetic on the values passed in, with no state kept, that settles prices, button states
 * and draws.
 */
#include "Layers/SlotRules.h"

#include <algorithm>
#include <cmath>

int SlotRules::rerollPrice(bool prepaid, int crystals) {
    if (prepaid) {
        return 0;
    }
    return crystals > kRerollPrice - 1 ? kRerollPrice : kCannotPay;
}

bool SlotRules::thresholdReached(int birdId, int slot, int trainedBirds) {
    return birdId == kRootBird && 2 * slot < trainedBirds;
}

bool SlotRules::unlockUsable(int slot, int previousSlotValue, int crystals) {
    return (slot == 0 || previousSlotValue > 0) && crystals >= unlockPrice(slot);
}

size_t SlotRules::drawIndex(float r, size_t count) {
    if (count == 0) {
        return 0;
    }
    // With 5 candidates r = 0.4 gives 1.6, so index 2; the first and last get half the share of
    // the others.
    const long index = std::lround(double(r) * double(count - 1));
    return std::min(size_t(std::max(index, 0L)), count - 1);
}
