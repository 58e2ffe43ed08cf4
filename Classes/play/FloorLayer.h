#pragma once

#include <functional>
#include <string>

class Fan;
class HazardField;
class Stair;
class Wall;
class StairField;

// Lays the floor lines of stair patterns into a play world, for every mode that lays patterns: one
// row at a height, its four stair columns of the kinds the line names (clouds with a colour,
// springs, stones and magma stones, melting clouds, turning and trap gates, colour clouds, clouds
// that carry a fan, moving clouds that turn or wrap with their speeds), the walls and fans between
// the columns and the winds from the sides, and, for a row of kind '@', the stair field's release
// line. What a line's items are, and what engaging a row does, is the mode's: the layer hands them
// over to the caller's functions.
//
// A line is the text of a pattern floor: positions 0 and 1 the side winds ('1', or '2' for a long
// one), 2 the row kind ('-' still, '@' still with a release line, '+' moving and turning, '$' moving
// and wrapping), 3 to 9 the columns (odd positions) and what stands between them (even positions),
// then an item code per column from position 10 and a value digit per column from position 14.
// Speed lines give each moving column its speed character at the same position.
class FloorLayer {
public:
    static constexpr float kRowHeight = 80;

    // A stair of the row has been laid, in column order, with the line's item code and value digit
    // for its column when the line carries items.
    using StairLaid = std::function<void(Stair* stair, int column, bool hasItems, char item, int value)>;

    struct Line {
        const std::string& text; // at least 10 characters
        const std::string& speed;
        float height;          // world height of the row
        int level;             // the row's number (its stairs' level)
        bool mirrored = false; // the pattern is laid mirrored: moving clouds and side walls of
                               // wind turn the other way
        bool engage = false;   // the row starts a screen lock
    };

    // The fields are not owned and must outlive the layer.
    FloorLayer(StairField& stairs, HazardField& hazards) : stairs_(stairs), hazards_(hazards) {}

    // `engage` runs just before the first stair of an engaging still row is laid.
    void lay(const Line& line, const StairLaid& laid, const std::function<void()>& engage = nullptr);

    // The running number the next stair gets (Stair::setTotalId).
    int getTotalStairs() const { return totalStairs_; }
    void setTotalStairs(int n) { totalStairs_ = n; }

    // The pieces of a row, for the floors a mode builds by itself: a wall (a short one when `half`)
    // and a fan blowing from the side, standing on height h at x; a fan that blows up or down in a
    // stair's place, carried by the stair.
    Wall* standWall(float x, float h, int level, bool half = false);
    Fan* standSideFan(int direction, bool doubled, float x, float h);
    Fan* carryFan(Stair* stair, int direction);

private:
    Stair* layStair(int column, char code, char rowKind, char speed, bool mirrored, float h, int level);

    StairField& stairs_;
    HazardField& hazards_;
    int totalStairs_ = 0;
};
