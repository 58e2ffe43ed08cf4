#include "engine/LineBreak.h"

#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Latin letters and spaces take 1 unit, every other character (the Japanese ones here) 2.
float widthOf(const std::vector<uint32_t>& cps, size_t a, size_t b) {
    float w = 0;
    for (size_t i = a; i < b; ++i) {
        w += cps[i] < 0x80 ? 1.0f : 2.0f;
    }
    return w;
}

// The lines of `text` wrapped at `limit`, as texts.
std::vector<std::string> lay(const std::string& text, float limit) {
    std::vector<uint32_t> cps = decodeUtf8(text);
    std::vector<std::string> out;
    for (const LineRange& line :
         breakParagraph(cps, 0, cps.size(), limit, [&](size_t a, size_t b) { return widthOf(cps, a, b); })) {
        std::string s;
        for (size_t i = line.from; i < line.to; ++i) {
            appendUtf8(s, cps[i]);
        }
        out.push_back(s);
    }
    return out;
}

struct Case {
    const char* why;
    const char* text;
    float limit;
    std::vector<std::string> lines;
};

} // namespace

TEST(LineBreakTest, JapaneseBreaksBetweenCharactersByTheUsualRulesAndLatinWordsStayWhole) {
    const Case cases[] = {
        {"Latin wraps at spaces, which end no line",
         "Double coin rate +10%",
         12,
         {"Double coin", "rate +10%"}},
        {"a word wider than the room stays whole on its own line",
         "a Supercalifragilistic day",
         10,
         {"a", "Supercalifragilistic", "day"}},
        {"a hyphenated word is one word", "well-known bird", 8, {"well-known", "bird"}},
        {"Japanese breaks between any two characters", "くものうえまで", 6, {"くもの", "うえま", "で"}},
        {"no line starts with a stop: it takes the character before it along",
         "そらをとぶ。",
         10,
         {"そらをと", "ぶ。"}},
        {"no line starts with a small kana, even when the piece is then too wide",
         "ちょっと",
         4,
         {"ちょっ", "と"}},
        {"nor with the long-vowel mark", "スーパー", 4, {"スー", "パー"}},
        {"nor with a closing bracket or a comma", "「はい」、そう", 10, {"「はい」、", "そう"}},
        {"an opening bracket ends no line", "あいう「え」", 8, {"あいう", "「え」"}},
        {"a Latin word inside Japanese stays whole", "コインをDoubleに", 10, {"コインを", "Doubleに"}},
        {"a Latin stop after Japanese is not put on a line of its own", "とり!", 4, {"と", "り!"}},
        {"a Japanese line ends between phrases: after the particle, not inside the verb",
         "バネに跳ねない",
         10,
         {"バネに", "跳ねない"}},
        {"where the script changes", "自動スクロール停止", 16, {"自動スクロール", "停止"}},
        {"before a number, never between it and its counter", "クリスタル2倍", 11, {"クリスタル", "2倍"}},
        {"a phrase break that would leave the line less than half full is not taken",
         "石をすり抜けるまでずっと",
         18,
         {"石をすり抜けるまで", "ずっと"}},
        {"a katakana word with no phrase break in it breaks by the usual rules only when it must",
         "シャドウキック",
         12,
         {"シャドウキッ", "ク"}},
        {"an empty text is one empty line", "", 5, {""}},
        {"a text that fits is one line", "Jump +1", 20, {"Jump +1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lay(c.text, c.limit), c.lines) << c.why << ": " << c.text;
    }
}

TEST(LineBreakTest, BreakPointsFollowTheScriptOfBothNeighbours) {
    std::vector<uint32_t> cps = decodeUtf8("ab cd\xE3\x81\x82\xE3\x81\xA3");
    // a|b: inside a word; b| : before a space; ' '|c: after it; d|あ: Latin to Japanese; あ|っ: small kana.
    EXPECT_FALSE(mayBreakBefore(cps, 1));
    EXPECT_FALSE(mayBreakBefore(cps, 2));
    EXPECT_TRUE(mayBreakBefore(cps, 3));
    EXPECT_TRUE(mayBreakBefore(cps, 5));
    EXPECT_FALSE(mayBreakBefore(cps, 6));
    EXPECT_FALSE(mayBreakBefore(cps, 0));
    EXPECT_FALSE(mayBreakBefore(cps, cps.size()));
}

TEST(LineBreakTest, PhraseBreaksAreWhereJapaneseChangesScript) {
    struct Break {
        const char* text;
        size_t at;
        bool phrase;
    };
    const Break breaks[] = {
        {"バネに跳ねない", 3, true},      // a particle, then a verb
        {"バネに跳ねない", 2, false},     // before the particle
        {"バネに跳ねない", 4, false},     // before the verb's kana ending
        {"シャドウキック", 4, false},     // inside a katakana word
        {"自動スクロール停止", 2, true},  // kanji to katakana
        {"自動スクロール停止", 7, true},  // katakana to kanji
        {"自動スクロール停止", 1, false}, // inside a kanji word
        {"クリスタル2倍", 5, true},       // before a number
        {"クリスタル2倍", 6, false},      // between the number and its counter
        {"HPを1回復", 3, true},           // after the particle, before the number
        {"はい、そう", 3, true},          // after a comma
        {"あいう「え」", 3, true},        // before an opening bracket
        {"ab cd", 3, true},               // after a space
    };
    for (const Break& b : breaks) {
        EXPECT_EQ(isPhraseBreak(decodeUtf8(b.text), b.at), b.phrase) << b.text << " at " << b.at;
    }
}
