/*
 * Changes the background and swaps 48 stairs above the bottom row in 24 random pairs. Positions
 * are animated, while levels and list places change at once; shuffling_ tells checkBirdAndStairs
 * to accept just row 1 meanwhile.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "actors/Stair.h"
#include "engine/Action.h"

#include <cmath>
#include <vector>

namespace {
// Row 1 (the first four stairs) never moves; the next 48 stairs change places in pairs.
constexpr int kFirstMoved = 4;
constexpr int kMovedCount = 48;
constexpr float kMoveSeconds = 0.2f;
} // namespace

void GameSceneTreasure::refreshStairs() {
    applyTheme(int(std::lround(4 * randomDraw())));
    int last = kFirstMoved + kMovedCount - 1;
    // Needs 52 stairs, or 13 rows of four; with fewer, the background alone changes.
    if (int(stairs_.size()) <= last) {
        return;
    }
    shuffling_ = true;
    std::vector<int> order;
    std::vector<bool> taken(stairs_.size(), false);
    while (int(order.size()) < kMovedCount) {
        // Draws from 4 to 51 and repeats on an index already taken, so no stair is in two pairs.
        int index = int(std::lround(float(kMovedCount - 1) * randomDraw())) + kFirstMoved;
        if (!taken[size_t(index)]) {
            taken[size_t(index)] = true;
            order.push_back(index);
        }
    }
    for (size_t i = 0; i + 1 < order.size(); i += 2) {
        size_t ia = size_t(order[i]);
        size_t ib = size_t(order[i + 1]);
        Stair* a = stairs_.at(ia);
        Stair* b = stairs_.at(ib);
        eng::Vec2 pa = a->getPosition();
        eng::Vec2 pb = b->getPosition();
        a->runAction(
            eng::Sequence::create({eng::MoveTo::create(kMoveSeconds, pb),
                                   eng::CallFunc::create([this, a] { refreshStairs_callback(a); })}));
        b->runAction(
            eng::Sequence::create({eng::MoveTo::create(kMoveSeconds, pa),
                                   eng::CallFunc::create([this, b] { refreshStairs_callback(b); })}));
        int level = a->getLevel();
        a->setLevel(b->getLevel());
        b->setLevel(level);
        // Keeps list order matching the rows, as checkSideOfStair needs.
        stairs_.swap(ia, ib);
    }
}

void GameSceneTreasure::refreshStairs_callback(Stair*) {
    // The first arrival clears the flag; the moves start together and last equally long.
    shuffling_ = false;
}
