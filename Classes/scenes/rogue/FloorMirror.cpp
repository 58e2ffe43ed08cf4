/*
 * Turns a floor string left to right by swapping and reversing fixed character ranges of a copy,
 * leaving the argument untouched.
 */
#include "scenes/rogue/FloorMirror.h"

#include <algorithm>

namespace {

constexpr size_t kColumnsEnd = 10;
constexpr size_t kGroup = 4;

void mirrorGroup(std::string& s, size_t from) {
    if (s.size() <= from) {
        return;
    }
    if (s.size() < from + kGroup) {
        s.resize(from + kGroup, '0');
    }
    std::reverse(s.begin() + long(from), s.begin() + long(from + kGroup));
}

} // namespace

std::string FloorMirror::mirror(const std::string& floor) {
    std::string s = floor;
    if (s.size() < kColumnsEnd) {
        return s;
    }
    std::swap(s[0], s[1]);
    // Covers positions 3 to 9, so "1a2b3c4" becomes "4c3b2a1" and the middle boundary at 6 stays.
    std::reverse(s.begin() + 3, s.begin() + long(kColumnsEnd));
    mirrorGroup(s, kColumnsEnd);
    mirrorGroup(s, kColumnsEnd + kGroup);
    return s;
}
