#pragma once

// The hearts of stage mode, kept by the stage map and the pre-play card: up to five, stored in
// "game_health" as count + 1 (a stored 0 was never set and means five), refilled one every five
// seconds from the time mark "health_cd_timemark" (seconds of the game clock; 0: no refill runs).
// Nothing in the game spends a heart yet, so the count stays at five; the screens keep their
// labels hidden.
class StageHearts {
public:
    static constexpr int kMax = 5;
    static constexpr int kRefillSeconds = 5;

    // Reads the stored count and mark.
    void load();
    // Once a second: below five hearts, a heart for every five seconds past the mark (the mark moves
    // on by five each time; at five hearts it is cleared), and both are stored.
    void tickSecond(int now);
    int count() const { return count_; }
    bool refilling() const { return refilling_; }
    int mark() const { return mark_; }

private:
    int count_ = kMax;
    bool refilling_ = false;
    int mark_ = 0;
};
