/*
 * Converts a count of seconds into a calendar date packed as YYYYMMDD, and reads and writes such
 * dates as text. today() sends the clock through dateOf(), which rounds down to whole days and
 * leaves the calendar arithmetic to civilFromDays(). Apart from that, one static holds the date
 * asked for the next run until takeNext() hands it out.
 */
#include "core/DailyClimb.h"

#include "core/MathUtil.h"

#include <cstdio>

int DailyClimb::next_ = 0;

namespace {

// Days since 1970-01-01 to the civil date (the proleptic Gregorian calendar).
void civilFromDays(int64_t days, int& year, int& month, int& day) {
    // Counts from 0000-03-01 instead: with years starting in March, the leap day comes last and
    // month lengths follow one formula. Day 0 becomes 719468, then era 4, year 369, day-of-year
    // 306, and so 1970-01-01.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

int DailyClimb::dateOf(int64_t seconds) {
    // Division truncates toward zero, so negative times are shifted to round down: second -1 gives
    // day -1, 1969-12-31.
    int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    return year * 10000 + month * 100 + day;
}

int DailyClimb::today() {
    return dateOf(MathUtil::shareMathUtil()->secondNow());
}

bool DailyClimb::parseDate(const std::string& text, int& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    // With digits proven here, std::stoi below cannot throw.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month's range is tested before it indexes kDays; `date` stays untouched on failure.
    if (year < 2000 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0)) {
        return false;
    }
    date = year * 10000 + month * 100 + day;
    return true;
}

std::string DailyClimb::dateText(int date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

int DailyClimb::takeNext() {
    int date = next_;
    next_ = 0;
    return date;
}
