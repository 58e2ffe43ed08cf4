/*
 * Filters the rogue items down to those that may be offered now, and keeps the tally of held items
 * that this filter reads. The header's draw() chains eligible() and pick() and stores the result
 * in drawn_, so a later draw skips it until clearDrawn() is called.
 */
#include "scenes/rogue/ShopGoods.h"

#include "core/RougeItemDto.h"

#include <algorithm>
#include <cmath>

std::vector<const RougeItemDto*> ShopGoods::eligible(const RecordList<RougeItemDto>& items, int kindA,
                                                     int kindB) const {
    std::vector<const RougeItemDto*> out;
    for (const auto& item : items) {
        // A null entry reads as type 0 and is skipped, which leaves 0 free to mean "no good" in
        // pick() and draw().
        const int type = item ? item->getRid() : 0;
        if (type == 0 || (item->getType() != kindA && item->getType() != kindB)) {
            continue;
        }
        if (std::find(drawn_.begin(), drawn_.end(), type) != drawn_.end()) {
            continue;
        }
        if (item->canOffer(counts_)) {
            out.push_back(item.get());
        }
    }
    return out;
}

int ShopGoods::pick(const std::vector<const RougeItemDto*>& candidates, float r) {
    if (candidates.empty()) {
        return 0;
    }
    // With 4 candidates and r = 0.5, 1.5 rounds to index 2; the min below catches an r above 1.
    const auto index = size_t(std::lround(r * float(candidates.size() - 1)));
    return candidates[std::min(index, candidates.size() - 1)]->getRid();
}

int ShopGoods::count(int type) const {
    return type >= 0 && type < kTypes ? counts_[size_t(type)] : 0;
}

void ShopGoods::add(int type) {
    if (type >= 0 && type < kTypes) {
        ++counts_[size_t(type)];
    }
}

void ShopGoods::takeBack(int type) {
    if (type >= 0 && type < kTypes && counts_[size_t(type)] > 0) {
        --counts_[size_t(type)];
    }
}
