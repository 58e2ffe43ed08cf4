#pragma once

#include "core/Catalogue.h"

#include <array>
#include <span>
#include <vector>

class RougeItemDto;

// What a rogue run has bought, and the goods drawn for the pattern being laid. A good is drawn from
// the rogue items of the asked kinds that are not placeholders, not yet drawn for this pattern, held
// fewer than their MaxToken times, with every item of their Depends bought and none of their
// Overwrites; among the n eligible ones in registry order, the index is round(r x (n - 1)), so the
// first and the last come half as often as the others.
class ShopGoods {
public:
    // Rogue item types run from 0 to 64.
    static constexpr int kTypes = 65;

    // A new pattern starts: nothing drawn for it yet.
    void clearDrawn() { drawn_.clear(); }
    const std::vector<int>& drawn() const { return drawn_; }

    // The eligible items for the two kinds, in registry order.
    std::vector<const RougeItemDto*> eligible(const RecordList<RougeItemDto>& items, int kindA,
                                              int kindB) const;
    // The type at index round(r x (n - 1)) of n candidates.
    static int pick(const std::vector<const RougeItemDto*>& candidates, float r);
    // Draws a good and counts it among this pattern's goods; 0 when none is eligible. `random` is
    // asked for its draw only when there is something to draw.
    template <class Random>
    int draw(const RecordList<RougeItemDto>& items, int kindA, int kindB, Random&& random) {
        const std::vector<const RougeItemDto*> candidates = eligible(items, kindA, kindB);
        if (candidates.empty()) {
            return 0;
        }
        const int type = pick(candidates, random());
        drawn_.push_back(type);
        return type;
    }

    // How many of a type this run holds (bought, or counted as the bird's own).
    int count(int type) const;
    void add(int type);
    void takeBack(int type);
    std::span<const int> counts() const { return counts_; }

private:
    std::array<int, kTypes> counts_{};
    std::vector<int> drawn_;
};
