#pragma once

#include <cstdint>
#include <string>

// The daily climb: a rogue run whose world comes from the day's seed, so that everyone who climbs
// on one day climbs the same stairs, shops and hazards. A day is a date of the UTC calendar, taken
// from the engine clock (never the wall clock), so the day turns at the same moment for everyone.
// Dates are held as numbers YYYYMMDD (20260315) and written YYYY-MM-DD.
class DailyClimb {
public:
    // The date of the engine clock's moment (seconds since 1970, UTC).
    static int dateOf(int64_t seconds);
    static int today();
    // Reads "YYYY-MM-DD" (a real date of the years 2000-9999); false for anything else.
    static bool parseDate(const std::string& text, int& date);
    static std::string dateText(int date);
    // The random stream's seed for the climb of that date: the date itself.
    static long seedFor(int date) { return long(date); }

    // The next rogue run is the daily climb of `date` (0: an ordinary run).
    static void setNext(int date) { next_ = date; }
    static int getNext() { return next_; }
    // A rogue run starting takes the date asked for (and the next run is ordinary again).
    static int takeNext();

private:
    static int next_;
};
