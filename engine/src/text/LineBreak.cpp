#include "engine/LineBreak.h"

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

// Characters no line may start with: closing brackets and quotes, stops and commas, the small
// kana, the long-vowel and iteration marks, and the Latin closing punctuation.
const uint32_t kNoLineStart[] = {
    '!',    '%',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',
    0x00BB, // »
    0x2010, 0x2013, 0x2019, 0x201D, 0x2025, 0x2026, 0x2030, 0x2103, 0x3001, 0x3002, 0x3005, 0x3009,
    0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0x301C, 0x303B, 0x3041, 0x3043,
    0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x309B, 0x309C,
    0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7,
    0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E, 0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF70,
};

// Characters no line may end with: opening brackets and quotes.
const uint32_t kNoLineEnd[] = {
    '(',    '[',    '{',    0x00AB, 0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E,
    0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62,
};

template <size_t N> bool isIn(const uint32_t (&set)[N], uint32_t cp) {
    return std::find(std::begin(set), std::end(set), cp) != std::end(set);
}

bool isSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0x3000;
}

// Japanese and Chinese script, their punctuation and the full-width forms: text in which a line
// may break between any two characters.
bool isWide(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// What a character is written in, as far as phrases go.
enum class Script { Latin, Digit, Hiragana, Katakana, Kanji, Mark };

Script scriptOf(uint32_t cp) {
    if ((cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19)) {
        return Script::Digit;
    }
    if (cp >= 0x3041 && cp <= 0x309F) {
        return Script::Hiragana;
    }
    // The long-vowel and middle-dot marks and the half-width forms belong to katakana words.
    if ((cp >= 0x30A0 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F)) {
        return Script::Katakana;
    }
    if (cp == 0x3005 || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
        (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF)) {
        return Script::Kanji;
    }
    bool wideLetter = (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A);
    bool wideMark = (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFF65 && !wideLetter);
    if (cp < 0x80 ? !std::isalnum(int(cp)) : wideMark) {
        return Script::Mark;
    }
    return Script::Latin;
}

} // namespace

bool isPhraseBreak(const std::vector<uint32_t>& cps, size_t i) {
    if (!mayBreakBefore(cps, i)) {
        return false;
    }
    uint32_t prev = cps[i - 1], cur = cps[i];
    if (isSpace(prev) || isIn(kNoLineEnd, cur)) {
        return true;
    }
    Script a = scriptOf(prev), b = scriptOf(cur);
    if (a == Script::Mark) {
        // After a stop, a comma or a closing bracket.
        return true;
    }
    // Inside a run of one script; before a particle or the kana ending of a word; between a number
    // and its counter (2倍, 100枚).
    return a != b && b != Script::Hiragana && b != Script::Mark &&
           !(a == Script::Digit && b == Script::Kanji);
}

bool mayBreakBefore(const std::vector<uint32_t>& cps, size_t i) {
    if (i == 0 || i >= cps.size()) {
        return false;
    }
    uint32_t prev = cps[i - 1], cur = cps[i];
    if (isSpace(cur) || isIn(kNoLineStart, cur) || isIn(kNoLineEnd, prev)) {
        return false;
    }
    return isSpace(prev) || isWide(prev) || isWide(cur);
}

std::vector<LineRange> breakParagraph(const std::vector<uint32_t>& cps, size_t from, size_t to, float limit,
                                      const std::function<float(size_t, size_t)>& width, bool phrasesOnly) {
    std::vector<LineRange> lines;
    auto trimmedEnd = [&](size_t a, size_t b) {
        while (b > a && isSpace(cps[b - 1])) {
            --b;
        }
        return b;
    };
    auto skipSpaces = [&](size_t a) {
        while (a < to && isSpace(cps[a])) {
            ++a;
        }
        return a;
    };
    size_t start = from;
    while (true) {
        // The furthest break (or the paragraph's end) whose line still fits, and the furthest
        // phrase break among them.
        size_t fitted = start;
        size_t phrase = start;
        for (size_t k = start + 1; k <= to; ++k) {
            if (k < to && !(phrasesOnly ? isPhraseBreak(cps, k) : mayBreakBefore(cps, k))) {
                continue;
            }
            bool fits = width(start, trimmedEnd(start, k)) <= limit;
            if (fits || fitted == start) {
                // The first piece goes on the line even when it alone is too wide.
                fitted = k;
            }
            if (fits && (k == to || isPhraseBreak(cps, k))) {
                phrase = k;
            }
            if (!fits) {
                break;
            }
        }
        // A line ends between phrases rather than inside a word, when that still fills half of it.
        if (phrase > start && phrase != fitted && width(start, trimmedEnd(start, phrase)) >= limit / 2) {
            fitted = phrase;
        }
        lines.push_back({start, trimmedEnd(start, fitted)});
        if (fitted >= to) {
            break;
        }
        start = skipSpaces(fitted);
        if (start >= to) {
            break;
        }
    }
    return lines;
}

} // namespace eng
