/*
 * Turns one row of level text into stairs, fans and walls at a given height. `lay` walks the
 * characters; `stillStair` or `movingStair` decodes each stair into a StairCode, and `layStair`
 * builds the actor from it and adds it to the stair field. Fans and walls go to the hazard field.
 * The `laid` callback gets each finished stair with its item code and value, so the caller decides
 * what stands on it.
 */
#include "play/FloorLayer.h"

#include "actors/Fan.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "core/GlobalData.h"
#include "play/HazardField.h"
#include "play/StairField.h"

#include "engine/Log.h"

namespace {

// The row ends in two groups of four, one entry per stair column: item codes at 10 to 13 and their
// values at 14 to 17. Column 1 reads positions 11 and 15.
constexpr size_t kItemCodes = 10;
constexpr size_t kItemValues = 14;

struct StairCode {
    int state = STAIR_NORMAL;
    int stairType = 0;
    bool colorCloud = false;
    bool magma = false;
    bool gate = false;
    bool open = false;
    bool trap = false;
    int stickDirection = -1;
    int fan = -1; // a vertical fan carried by the cloud: FAN_UP or FAN_DOWN
};

StairCode gate(bool open, bool trap, int direction) {
    StairCode code;
    code.state = STAIR_STICK;
    code.gate = true;
    code.open = open;
    code.trap = trap;
    code.stickDirection = direction;
    return code;
}

// What a character of a still row ("-" or "@") builds.
StairCode stillStair(char c) {
    StairCode code;
    switch (c) {
    case 'h':
        code.state = STAIR_EMPTY;
        break;
    case 'J':
        code.state = STAIR_SPRING;
        break;
    case 'T':
        code.state = STAIR_STONE;
        break;
    case 'M':
        code.state = STAIR_STONE;
        code.magma = true;
        break;
    case 'E':
        code.state = STAIR_DISAPPEAR;
        break;
    case 'O':
        return gate(false, false, -1);
    case 'Q':
        return gate(false, false, 1);
    case 'o':
        return gate(true, false, -1);
    case 'q':
        return gate(true, false, 1);
    case 'I':
        return gate(false, true, 1);
    case 'V':
        return gate(false, true, -1);
    case 'i':
        return gate(true, true, 1);
    case 'v':
        return gate(true, true, -1);
    case 'S':
        code.colorCloud = true;
        break;
    case 'U':
        code.fan = FAN_UP;
        break;
    case 'D':
        code.fan = FAN_DOWN;
        break;
    default:
        // A digit is its own type, and a character below '0' counts its distance from it: '2' and
        // '.' both give 2.
        code.stairType = c >= '0' ? c - '0' : '0' - c;
        break;
    }
    return code;
}

// A moving row ("+" turns at the edges, "$" wraps around).
StairCode movingStair(char c, char rowKind) {
    StairCode code;
    // Any other character still yields a stair, an empty one, so the column is filled and reported
    // like the rest.
    if (c != 'm' && c != 's' && c != 'u' && c != 'd') {
        code.state = STAIR_EMPTY;
        return code;
    }
    code.state = rowKind == '+' ? STAIR_MOVE_TURN : STAIR_MOVE_WRAP;
    code.colorCloud = c == 's';
    code.fan = c == 'u' ? FAN_UP : (c == 'd' ? FAN_DOWN : -1);
    return code;
}

// The speed character of a moving cloud: the shift (0 keeps the cloud's own speed) and direction.
int speedShiftOf(char sp, int& direction) {
    switch (sp) {
    case '>':
    case '?':
    case '@':
        direction = 1;
        return sp == '>' ? 1 : (sp == '?' ? 2 : 3);
    case '<':
    case ';':
    case ':':
        direction = -1;
        return sp == '<' ? 1 : (sp == ';' ? 2 : 3);
    // No shift, and `direction` stays as the caller set it.
    default:
        return 0;
    }
}

} // namespace

// One row at height h: side fans, the boundaries, then the four stair columns with their items.
void FloorLayer::lay(const Line& line, const StairLaid& laid, const std::function<void()>& engage) {
    // The row must have at least ten characters, because positions 2 to 9 are read without a
    // length check; only the side fans and the item tail are checked.
    const std::string& text = line.text;
    const float h = line.height;
    const float width = GlobalData::gameWidth();
    // The first character stands for the left edge and the second for the right, each fan facing
    // inwards; '2' doubles its range.
    for (size_t p = 0; p < 2 && p < text.size(); ++p) {
        if (text[p] == '1' || text[p] == '2') {
            standSideFan(p == 0 ? FAN_RIGHT : FAN_LEFT, text[p] == '2', p == 0 ? 0 : width, h);
        }
    }
    const char rowKind = text[2];
    const bool still = rowKind == '-' || rowKind == '@';
    const bool moving = rowKind == '+' || rowKind == '$';
    bool engaged = false;
    // Odd positions are the stair columns, at x 80, 240, 400 and 560. Even ones are the boundaries
    // between them, at 160, 320 and 480.
    for (size_t p = 3; p < 10; ++p) {
        const float x = -160 + 80 * float(p);
        const char c = text[p];
        if (p % 2 == 0) {
            if (c == 'Y' || c == 'y') {
                standWall(x, h, line.level, c == 'y');
            } else if (c == 'L' || c == 'R') {
                // Mirroring swaps the two: 'L' in a mirrored row faces right and 'R' faces left.
                const bool left = (c == 'L') != line.mirrored;
                standSideFan(left ? FAN_LEFT : FAN_RIGHT, false, x, h);
            }
            continue;
        }
        if (!still && !moving) {
            continue;
        }
        const int column = int(p - 3) / 2;
        // Fires at most once per row, before its first stair is built, and only for a still row.
        if (still && line.engage && !engaged) {
            engaged = true;
            if (engage) {
                engage();
            }
            eng::log("!!!!!! READY FOR ENGAGE !!!!!!");
        }
        // A missing speed character reads as '=', which means no shift.
        const char speed = p < line.speed.size() ? line.speed[p] : '=';
        Stair* stair = layStair(column, c, rowKind, speed, line.mirrored, h, line.level);
        const bool hasItems = text.size() > kItemCodes + size_t(column);
        char item = 0;
        int value = 0;
        if (hasItems) {
            item = text[kItemCodes + size_t(column)];
            if (text.size() > kItemValues + size_t(column)) {
                const char v = text[kItemValues + size_t(column)];
                // Anything but a digit counts as 0, as does a row too short to hold the value.
                value = v >= '0' && v <= '9' ? v - '0' : 0;
            }
        }
        // Called for every stair, empty ones included, once it is in the stair field. Unlike
        // `engage`, this callback is not tested first and must be set.
        laid(stair, column, hasItems, item, value);
    }
    // An '@' row is laid like a '-' row and in addition moves the release line to its level.
    if (rowKind == '@') {
        stairs_.setReleaseLine(float(line.level) * kRowHeight);
        eng::log("addStairPatten() release_line set = %f", double(stairs_.getReleaseLine()));
    }
}

// Builds a stair from its character and registers it. The speed character matters only for a
// moving cloud that is not empty.
Stair* FloorLayer::layStair(int column, char c, char rowKind, char speed, bool mirrored, float h, int level) {
    const bool moving = rowKind == '+' || rowKind == '$';
    StairCode code = moving ? movingStair(c, rowKind) : stillStair(c);
    Stair* stair = Stair::create();
    stair->initStair(column, h, code.stairType);
    stair->setLevel(level);
    stair->setMagma(code.magma);
    stair->setState(code.state);
    if (code.gate) {
        stair->setStickDirection(code.stickDirection);
        stair->setStickTrap(code.trap);
        stair->setState(STAIR_STICK);
        if (code.open) {
            stair->stickOpen();
        }
    }
    if (code.colorCloud) {
        stair->setColorCloud(true);
    }
    if (moving && code.state != STAIR_EMPTY) {
        int direction = 1;
        // Mirroring applies only to a direction given by the speed character: '>' in a mirrored
        // row moves left at shift 1. With shift 0 the cloud keeps both its own speed and its own
        // direction.
        if (int shift = speedShiftOf(speed, direction); shift > 0) {
            stair->setSpeedShift(shift);
            stair->setDirection(mirrored ? -direction : direction);
        }
    }
    // Numbers run on from row to row and count empty stairs too.
    stair->setTotalId(totalStairs_++);
    stairs_.add(stair);
    if (code.fan >= 0) {
        carryFan(stair, code.fan);
    }
    return stair;
}

Fan* FloorLayer::carryFan(Stair* stair, int direction) {
    Fan* fan = Fan::create();
    fan->setDirection(FanDirection(direction));
    // Relative to the stair, since the fan becomes its child and travels with it. The hazard field
    // lists it as well, as it does the standing fans.
    fan->setPosition(stair->getWidth() / 2, stair->getHeight() / 2);
    fan->setAnchorPoint({0.5f, 0.5f});
    stair->addChild(fan);
    stair->setFFan(fan);
    hazards_.add(fan);
    return fan;
}

Fan* FloorLayer::standSideFan(int direction, bool doubled, float x, float h) {
    Fan* fan = Fan::create();
    if (doubled) {
        fan->doubleFanRange();
    }
    fan->setDirection(FanDirection(direction));
    // Prefers the size of the fan's image when it has one.
    const float height =
        fan->getImg() ? fan->getImg()->getContentSize().height : fan->getContentSize().height;
    fan->setAnchorPoint({0.5f, 0.5f});
    // Raised by half its height so that its foot is on the row: a fan 60 high at h 160 is centred
    // at 190.
    fan->setPosition(x, h + height / 2);
    hazards_.add(fan);
    return fan;
}

Wall* FloorLayer::standWall(float x, float h, int level, bool half) {
    Wall* wall = Wall::create();
    wall->setWallHigh(half);
    wall->setAnchorPoint({0.5f, 0.5f});
    // Centred half its height above h, so the wall rises from the row's line.
    wall->setPosition(x, h + wall->getContentSize().height / 2);
    wall->setLevel(level);
    hazards_.add(wall);
    return wall;
}
