#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The heights to beat of rogue play: the best floor of each bird and of each day's climb, kept in
// the store, and the run that set each one, kept as a run file in the save folder so that the
// player can watch it ("best-100101.run", "daily-2026-03-15.run"). A run counts for its bird, and
// a daily climb for its day too. The files are written by whoever records the session (the game
// program); without one only the floors are kept.
class RogueBests {
public:
    struct Beaten {
        bool bird = false;
        bool day = false;
        int previousBird = 0; // the best before this run
        int previousDay = 0;
    };
    // Writes the run so far as the run file `fileName` (in the save folder), the part worth
    // watching starting at frame `watchFrame`; false when it could not (the old file stays).
    using Keeper = std::function<bool(const std::string& fileName, uint64_t watchFrame)>;
    static void setKeeper(Keeper keeper) { keeper_ = std::move(keeper); }

    static std::string birdFileName(int birdId);
    static std::string dayFileName(int date);

    // A run of `birdId` (the daily climb of `date`, or 0) ended, or was left, at `floor`; it began
    // at frame `startFrame`. Stores what it beat in one flush, then keeps its run file for each.
    static Beaten runEnded(int birdId, int date, int floor, uint64_t startFrame);

private:
    static Keeper keeper_;
};
