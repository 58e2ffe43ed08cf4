#pragma once

#include <cstddef>

// The rules of the bird confirm dialog's ability slots, in crystals. Only the root bird's slots are
// bought and re-rolled: slot i opens when its threshold 2 i + 1 of the trained-bird counter is reached,
// is unlocked once for 500 (i + 1) crystals, and can then be rolled again through the roulette.
struct SlotRules {
    static constexpr int kRootBird = 100101;
    static constexpr int kSlots = 6;
    static constexpr int kRerollPrice = 100;
    // The roulette's price when the player cannot pay a re-roll: only its way back is open.
    static constexpr int kCannotPay = -1;

    // 500, 1000, 1500, 2000, 2500, 3000 for slots 0 to 5.
    static int unlockPrice(int slot) { return 500 * slot + 500; }
    // What a re-roll costs: nothing right after an unlock (already paid), else 100 while the player
    // holds 100 or more crystals, else kCannotPay.
    static int rerollPrice(bool prepaid, int crystals);
    // The slot's threshold 2 i + 1 is within the stored trained-bird counter: its re-roll shows.
    static bool thresholdReached(int birdId, int slot, int trainedBirds);
    // An unlock button can be pressed: the slot before it holds an ability (slot 0 needs none) and
    // the player holds the price.
    static bool unlockUsable(int slot, int previousSlotValue, int crystals);
    // The player holds less than the slot's price (its crystal icons say so).
    static bool crystalsShort(int slot, int crystals) { return crystals < unlockPrice(slot); }
    // The element of `count` candidates a draw r in [0, 1) picks: round(r (count - 1)).
    static size_t drawIndex(float r, size_t count);
};
