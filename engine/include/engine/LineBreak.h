#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// One laid-out line: code points [from, to) of the text, trailing spaces left out.
struct LineRange {
    size_t from = 0;
    size_t to = 0;
    bool operator==(const LineRange& o) const { return from == o.from && to == o.to; }
};

// True when a line may end just before code point `i` (0 < i < size). Lines break after a
// space, and between two wide (Japanese, Chinese) characters or between a wide character and a
// Latin word; never inside a Latin word, never before a closing mark, a small kana, the long-vowel
// mark or a stop (no line starts with one), and never after an opening mark.
bool mayBreakBefore(const std::vector<uint32_t>& cps, size_t i);

// True at a break between two phrases: after a space, a stop or a closing mark, before an opening
// mark, and where Japanese changes script (バネに|跳ねない, 自動|スクロール|停止, クリスタル|2倍),
// but not before a hiragana (a particle or a word's kana ending), not between a number and its
// counter (2倍) and never inside a run of one script (シャドウキック is one word).
bool isPhraseBreak(const std::vector<uint32_t>& cps, size_t i);

// Greedy line breaking of `cps[from, to)` (one paragraph, no '\n') into lines no wider than
// `limit`, as `width(a, b)` measures code points [a, b). A line ends at the furthest phrase break
// that fits when that fills at least half the limit, else at the furthest break that fits. A
// piece with no break inside that is wider than the limit on its own stays whole on a line of its
// own: a word is never cut. With `phrasesOnly` lines end at phrase breaks alone (a Japanese word
// then stays whole as a Latin one does).
std::vector<LineRange> breakParagraph(const std::vector<uint32_t>& cps, size_t from, size_t to, float limit,
                                      const std::function<float(size_t, size_t)>& width,
                                      bool phrasesOnly = false);

} // namespace eng
