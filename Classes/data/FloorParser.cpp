/*
 * Translates one line of a pattern file into two aligned strings of one-character codes, looking
 * each keyword up in a table. parse() first marks where the fields begin and end, then writes the
 * head, the platforms, the separators and the tail into strings preset with defaults. Text it does
 * not know leaves a fallback code, mostly with an entry in the problems, and parsing goes on. Only
 * a line with too few bars is given up.
 */
#include "data/FloorParser.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Up to eight characters packed into one number, so a keyword compares in one step: the pattern
// files hold thousands of cells.
constexpr uint64_t packed(std::string_view text) {
    uint64_t key = 0;
    // Characters past the eighth are left out, so long names can share a key: ROTATEL:CLOSE and
    // ROTATEL:OPEN both pack as "ROTATEL:".
    const size_t n = text.size() < 8 ? text.size() : 8;
    // Goes from the last character to the first, which puts the first one in the lowest byte: "MV"
    // becomes 0x564D. Unused high bytes stay zero.
    for (size_t i = n; i-- > 0;) {
        key = (key << 8) | static_cast<unsigned char>(text[i]);
    }
    return key;
}

struct Keyword {
    constexpr Keyword(std::string_view n, char c) : name(n), key(packed(n)), code(c) {}
    std::string_view name;
    uint64_t key;
    char code;
};

// The short and the long spelling of a platform share one code. Case matters in the codes: 'O' is
// a closed rotating platform and 'o' an open one, while 'M' is magma and 'm' a moving platform.
constexpr Keyword kPlatforms[] = {
    {"NRML", '0'},
    {"NORMAL", '0'},
    {"CLRD", '1'},
    {"COLORED", '1'},
    {"SPRN", 'J'},
    {"SPRING", 'J'},
    {"STON", 'T'},
    {"STONE", 'T'},
    {"MGMA", 'M'},
    {"MAGMA", 'M'},
    {"STND", 'S'},
    {"STAND", 'S'},
    {"FANU", 'U'},
    {"FANUP", 'U'},
    {"FAND", 'D'},
    {"FANDOWN", 'D'},
    {"DISP", 'E'},
    {"MELTDOWN", 'E'},
    {"ROTATEL:CLOSE", 'O'},
    {"ROTATER:CLOSE", 'Q'},
    {"ROTATEL:OPEN", 'o'},
    {"ROTATER:OPEN", 'q'},
    {"TRAPL:CLOSE", 'I'},
    {"TRAPR:CLOSE", 'V'},
    {"TRAPL:OPEN", 'i'},
    {"TRAPR:OPEN", 'v'},
    {"MV", 'm'},
    {"MOVING", 'm'},
    {"MS", 's'},
    {"MOVESTAND", 's'},
    {"M-FU", 'u'},
    {"MOVEFANUP", 'u'},
    {"M-FD", 'd'},
    {"MOVEFANDOWN", 'd'},
};

constexpr Keyword kSeparators[] = {
    {"CLMN", 'Y'}, {"COLUMN", 'Y'},   {"GADA", 'y'}, {"HALFCOLUMN", 'y'},
    {"FANR", 'R'}, {"FANRIGHT", 'R'}, {"FANL", 'L'}, {"FANLEFT", 'L'},
};

// Written on purpose for an empty cell; not worth a warning.
inline bool isBlank(std::string_view name) {
    return name.empty() || name == "h" || name == "n";
}

// The same characters as XMLLoader::trim, without copying: pattern files hold thousands of floors.
inline std::string_view trimmed(std::string_view text) {
    auto trimmedChar = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && trimmedChar(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && trimmedChar(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// atoi on a piece of the line: leading blanks, a sign, then digits (kept within int).
int toInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648 stops a long run of digits from overflowing, yet still
        // lets -2147483648 through. The clamp at the end takes a positive one down to 2147483647.
        if (value > 2147483648LL) {
            value = 2147483648LL;
        }
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, -2147483647LL - 1, 2147483647LL));
}

inline char lookup(const Keyword* table, size_t count, std::string_view name, char fallback, bool* known) {
    // Empty cells are the most common of all; they need no search.
    if (name.size() <= 1 && isBlank(name)) {
        if (known) {
            *known = true;
        }
        return fallback;
    }
    const uint64_t key = packed(name);
    for (size_t i = 0; i < count; ++i) {
        // Up to eight characters, key and length together settle the match. Longer names need the
        // full comparison, because the key covers only their beginning.
        if (table[i].key == key && table[i].name.size() == name.size() &&
            (name.size() <= 8 || name == table[i].name)) {
            if (known) {
                *known = true;
            }
            return table[i].code;
        }
    }
    if (known) {
        *known = isBlank(name);
    }
    return fallback;
}

} // namespace

char FloorParser::platformCode(std::string_view name, bool* known) {
    return lookup(kPlatforms, std::size(kPlatforms), name, 'h', known);
}

char FloorParser::separatorCode(std::string_view name, bool* known) {
    return lookup(kSeparators, std::size(kSeparators), name, 'n', known);
}

// Every other kind, the empty one and ENGAGE included, gives '-'; there is no way to tell the
// caller that a kind was unknown.
char FloorParser::rowKindCode(std::string_view kind) {
    if (kind == "MV" || kind == "MOVE") {
        return '+';
    }
    if (kind == "SL" || kind == "MOVE2") {
        return '$';
    }
    if (kind == "BK") {
        return '@';
    }
    return '-';
}

// Writes exactly two characters and no terminator, so the digits can go straight into the middle
// of a longer string. LR and RL give the same "11".
bool FloorParser::directionDigits(std::string_view direction, char out[2]) {
    static constexpr struct {
        std::string_view name;
        const char* digits;
    } kDirections[] = {{"L", "10"}, {"R", "01"}, {"L2", "20"}, {"R2", "02"}, {"LR", "11"}, {"RL", "11"}};
    for (const auto& d : kDirections) {
        if (direction == d.name) {
            out[0] = d.digits[0];
            out[1] = d.digits[1];
            return true;
        }
    }
    out[0] = out[1] = '0';
    return false;
}

FloorParser::Result FloorParser::parse(std::string_view line) {
    Result r;
    parse(line, r);
    return r;
}

void FloorParser::parse(std::string_view line, Result& r) {
    // The caller may pass the same result for line after line, so whatever the previous line left
    // is reset here; floor and speed are cleared or assigned further down on both paths.
    r.ok = false;
    r.engage = false;
    r.problems.clear();
    r.notes.clear();
    // One pass over the line: fields 0 to 7 end at the first eight bars, field 8 is everything
    // after the eighth; the first "+" and the first "-" of each field are noted on the way.
    constexpr size_t npos = std::string_view::npos;
    struct Field {
        size_t begin, end, plus, minus;
    };
    // Nine places are enough: the loop stops at the eighth bar, so count never passes 8.
    Field fields[9];
    const char* text = line.data();
    const size_t size = line.size();
    int count = 0;
    Field current{0, 0, npos, npos};
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '|') {
            current.end = i;
            fields[count] = current;
            current = Field{i + 1, 0, npos, npos};
            if (++count == 8) {
                break;
            }
        } else if (c == '+') {
            if (current.plus == npos) {
                current.plus = i;
            }
        } else if (c == '-' && current.minus == npos) {
            current.minus = i;
        }
    }
    // The last field has no bar to close it and ends with the line.
    current.end = size;
    fields[count] = current;
    r.bars = count;
    if (count == 8) {
        // Field 8 is all the rest; further bars in it are counted for the warning.
        for (size_t i = current.begin; i < size; ++i) {
            r.bars += text[i] == '|' ? 1 : 0;
        }
    }
    // Seven bars guarantee that fields 0 to 7 are filled, and the loops below read exactly those
    // without checking count.
    if (r.bars < kMinBars) {
        r.floor.clear();
        r.speed.clear();
        return;
    }
    auto piece = [text](size_t from, size_t to) { return trimmed(std::string_view(text + from, to - from)); };
    r.ok = true;
    r.floor.assign(10, '-');
    // '=' is character 61, the code of speed 0, and stays wherever no valid speed is written.
    r.speed.assign(10, '=');

    const Field& headField = fields[0];
    std::string_view kind = piece(headField.begin, headField.end);
    r.floor[0] = r.floor[1] = '0';
    if (headField.plus != npos) {
        kind = piece(headField.begin, headField.plus);
        std::string_view direction = piece(headField.plus + 1, headField.end);
        // An unknown direction still leaves "00" in place, so the row parses as one without a
        // direction.
        if (!directionDigits(direction, &r.floor[0])) {
            r.problems.push_back("unknown direction '" + std::string(direction) + "'");
        }
    }
    r.floor[2] = rowKindCode(kind);
    r.engage = kind == "ENGAGE";

    for (int column = 0; column < 4; ++column) {
        // The first "+", or when there is none the first "-", splits the name from the speed.
        const Field& cell = fields[1 + 2 * column];
        // The plus wins even when a minus stands before it, so "M-FU+2" splits into the name M-FU
        // and the speed 2 and keeps the dash in its name.
        const size_t split = cell.plus != npos ? cell.plus : cell.minus;
        std::string_view name = piece(cell.begin, split != npos ? split : cell.end);
        int sign = 0;
        int speed = 0;
        if (split != npos) {
            sign = cell.plus != npos ? 1 : -1;
            speed = toInt(std::string_view(text + split + 1, cell.end - split - 1));
        }
        bool known = false;
        char code = platformCode(name, &known);
        if (!known) {
            r.problems.push_back("unknown platform '" + std::string(name) + "'");
        }
        // Columns 0 to 3 land on positions 3, 5, 7 and 9, the same in both strings.
        size_t pos = static_cast<size_t>(3 + 2 * column);
        r.floor[pos] = code;
        // An unknown platform has already been reported, so its speed is not mentioned a second
        // time.
        if (split != npos && known) {
            const bool moving = isMovingCode(code);
            if (moving && speed >= 1 && speed <= kMaxSpeed) {
                // "MV+2" stores 61 + 2 = 63, which is '?', and "MV-3" stores 61 - 3 = 58, which is
                // ':'.
                r.speed[pos] = static_cast<char>(61 + sign * speed);
            } else {
                std::string what = "the speed of '" + std::string(piece(cell.begin, cell.end)) +
                                   "' in column " + std::to_string(column + 1);
                // On a moving platform a bad speed, such as the 0 or 5 of "MV+0" and "MV+5", is a
                // problem; on any other platform a speed is harmless and only noted.
                if (moving) {
                    r.problems.push_back(what + " is outside 1 to 3 (the platform moves at a random speed)");
                } else {
                    r.notes.push_back(what + " is passed over: only moving platforms have one");
                }
            }
        }
    }
    // Gaps 0 to 2 read fields 2, 4 and 6 and fill positions 4, 6 and 8, between the platform
    // codes.
    for (int gap = 0; gap < 3; ++gap) {
        const Field& separator = fields[2 + 2 * gap];
        std::string_view name = piece(separator.begin, separator.end);
        bool known = false;
        r.floor[static_cast<size_t>(4 + 2 * gap)] = separatorCode(name, &known);
        if (!known) {
            r.problems.push_back("unknown separator '" + std::string(name) + "'");
        }
    }
    // Only a line whose row kind is empty can be all empty: most lines are not looked at again.
    bool blank = kind.empty() && headField.plus == npos;
    // The tail field is looked at too when there is one, so a row with nothing but a tail is not
    // called empty.
    for (int i = 1; i <= count && blank; ++i) {
        blank = piece(fields[i].begin, fields[i].end).empty();
    }
    if (blank) {
        r.notes.push_back("every field is empty: a row without platforms");
    }
    if (count == 8) {
        std::string_view tail = piece(fields[8].begin, fields[8].end);
        if (r.bars > kMaxBars) {
            r.notes.push_back(std::to_string(r.bars) + " bars, 8 at most: the tail '" + std::string(tail) +
                              "' takes the rest and only '" + std::string(tail.substr(0, kTailLength)) +
                              "' of it is used");
        } else if (tail.size() > kTailLength) {
            r.notes.push_back("the tail '" + std::string(tail) + "' is longer than 8 characters; only '" +
                              std::string(tail.substr(0, kTailLength)) + "' is used");
        }
        // A short tail is not padded, so the floor string has between 10 and 18 characters;
        // readers have to check its length before using tail positions.
        r.floor += tail.substr(0, kTailLength);
    }
}
