#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/Stair.h"

#include "engine/Log.h"

#include <algorithm>

namespace {

// The stair columns of a floor text.
constexpr size_t kStairPositions[] = {3, 5, 7, 9};

struct StairCode {
    int state = STAIR_NORMAL;
    int stairType = 0;
    bool colorCloud = false;
    bool magma = false;
    bool gate = false;
    bool open = false;
    bool trap = false;
    int stickDirection = -1;
};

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
        code = {STAIR_STICK, 0, false, false, true, false, false, -1};
        break;
    case 'Q':
        code = {STAIR_STICK, 0, false, false, true, false, false, 1};
        break;
    case 'o':
        code = {STAIR_STICK, 0, false, false, true, true, false, -1};
        break;
    case 'q':
        code = {STAIR_STICK, 0, false, false, true, true, false, 1};
        break;
    case 'I':
        code = {STAIR_STICK, 0, false, false, true, false, true, 1};
        break;
    case 'V':
        code = {STAIR_STICK, 0, false, false, true, false, true, -1};
        break;
    case 'i':
        code = {STAIR_STICK, 0, false, false, true, true, true, 1};
        break;
    case 'v':
        code = {STAIR_STICK, 0, false, false, true, true, true, -1};
        break;
    case 'S':
        code.colorCloud = true;
        break;
    // Clouds carrying a vertical fan are laid by the field hazards with their fan.
    default:
        code.stairType = c >= '0' ? c - '0' : '0' - c;
        break;
    }
    return code;
}

} // namespace

// The start row: four unbreakable stones at height 80 where the bird first lands.
void GameScene::initStairs() {
    stairs_.clear();
    for (int column = 0; column < 4; ++column) {
        Stair* stair = Stair::create();
        stair->initStair(column, kFloorHeight, 0);
        stair->setLevel(0);
        stair->setState(STAIR_STONE);
        stair->setUnDefeat(true);
        stair->setId(int(stairs_.size()));
        stair->setTotalId(column);
        worldLayer_->addChild(stair);
        stairs_.emplace_back(stair);
    }
    totalStairs_ = 4;
    floorCount_ = 1;
    generationOpen_ = false;
}

void GameScene::tick_stair() {
    if (zooming_) {
        return;
    }
    // Stairs may leave the list while they tick (a vanished row); walk a copy.
    std::vector<eng::RefPtr<Stair>> stairs = stairs_;
    for (auto& stair : stairs) {
        stair->tick();
    }
    // Choosing and laying the next pattern once generation is open belongs to the row generator.
}

int GameScene::addStairRow(int level, const std::string& floorText, const std::string& speedText) {
    if (floorText.size() < 10) {
        eng::log("GameScene::addStairRow(): floor text '%s' is shorter than 10 characters; nothing laid",
                 floorText.c_str());
        return 0;
    }
    const char kind = floorText[2];
    const bool still = kind == '-' || kind == '@';
    const bool moving = kind == '+' || kind == '$';
    if (!still && !moving) {
        return 0;
    }
    const float height = float(level + 1) * kFloorHeight;
    int laid = 0;
    for (int column = 0; column < 4; ++column) {
        const size_t p = kStairPositions[column];
        const char c = floorText[p];
        Stair* stair = Stair::create();
        StairCode code;
        if (still) {
            code = stillStair(c);
        } else if (c == 'm' || c == 's' || c == 'u' || c == 'd') {
            code.state = kind == '+' ? STAIR_MOVE_TURN : STAIR_MOVE_WRAP;
            code.colorCloud = c == 's';
        } else {
            code.state = STAIR_EMPTY;
        }
        stair->initStair(column, height, code.stairType);
        stair->setLevel(level);
        stair->setMagma(code.magma);
        stair->setState(code.state);
        if (code.gate) {
            stair->setStickDirection(code.stickDirection);
            stair->setStickTrap(code.trap);
            if (code.open) {
                stair->stickOpen();
            }
        }
        if (code.colorCloud) {
            stair->setColorCloud(true);
        }
        if (moving && p < speedText.size()) {
            const char sp = speedText[p];
            const int shift =
                sp == '>' || sp == '<' ? 1 : (sp == '?' || sp == ';' ? 2 : (sp == '@' || sp == ':' ? 3 : 0));
            if (shift > 0) {
                stair->setSpeedShift(shift);
                stair->setDirection(sp == '>' || sp == '?' || sp == '@' ? 1 : -1);
            }
        }
        stair->setId(int(stairs_.size()));
        stair->setTotalId(totalStairs_++);
        worldLayer_->addChild(stair);
        stairs_.emplace_back(stair);
        ++laid;
    }
    if (kind == '@') {
        releaseLine_ = float(level) * kFloorHeight;
        eng::log("addStairPatten() release_line set = %f", double(releaseLine_));
    }
    floorCount_ = std::max(floorCount_, level + 1);
    return laid;
}

void GameScene::releaseStairs(float y) {
    if (y <= 0) {
        y = -800 - scrollOffset_;
    }
    // Stairs below the line dissolve one after another; the rest of the world's kinds are released
    // by their own code. Ids stay equal to list positions.
    std::vector<eng::RefPtr<Stair>> kept;
    int n = 0;
    for (auto& stair : stairs_) {
        if (stair->getPositionY() < y) {
            if (stair->getState() == STAIR_EMPTY) {
                stair->removeFromParent();
            } else {
                stair->direct_dispear(float(n++));
            }
        } else {
            stair->setId(int(kept.size()));
            kept.push_back(stair);
        }
    }
    stairs_ = std::move(kept);
}
