#pragma once

#include <string>

// A floor string read from the other side: the side fans swap, the four stair columns and the
// three boundaries between them read right to left (the row kind at position 2 stays), and so do
// the item codes (positions 10-13) and their values (14-17). A partly written group of items or
// values is first filled with "0" (nothing), so that each code stays with its column. The speed
// string is never mirrored: a moving cloud keeps the speed of the position it lands on.
class FloorMirror {
public:
    static std::string mirror(const std::string& floor);
};
