#pragma once

#include <string>
#include <string_view>
#include <vector>

// Turns one floor line of a pattern file into the floor string and the speed string of a FloorDto.
// The line has nine fields separated by "|": row kind and direction, then platform, separator,
// platform, separator, platform, separator, platform, and an optional tail after the eighth bar.
class FloorParser {
public:
    static constexpr int kMinBars = 7;
    static constexpr int kMaxBars = 8;
    static constexpr size_t kTailLength = 8;
    static constexpr int kMaxSpeed = 3;

    struct Result {
        bool ok = false;                   // false when the line has fewer than seven bars
        int bars = 0;                      // bars counted in the line
        bool engage = false;               // the row kind is ENGAGE
        std::string floor;                 // 10 characters, plus a tail of up to 8
        std::string speed;                 // 10 characters
        std::vector<std::string> problems; // keywords or speeds outside the format; the line still parses
        std::vector<std::string> notes;    // what the game passes over: a speed on a still platform, an
                                           // over-long tail, a row of nothing but empty fields
    };

    static Result parse(std::string_view line);
    // The same into a result kept by the caller, whose strings keep their room from line to line.
    static void parse(std::string_view line, Result& r);

    // Codes of the floor string; an unknown keyword gives 'h' (no platform) and 'n' (no separator).
    static char platformCode(std::string_view name, bool* known = nullptr);
    static char separatorCode(std::string_view name, bool* known = nullptr);
    static char rowKindCode(std::string_view kind);
    // The two direction digits; false (and "00") for a direction outside the format.
    static bool directionDigits(std::string_view direction, char out[2]);
    static bool isMovingCode(char code) { return code == 'm' || code == 's' || code == 'u' || code == 'd'; }
};
