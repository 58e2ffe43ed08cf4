/*
 * Answers stage play's look-ups in a stage's child records and clears what an attempt left in
 * them. Look-ups by id scan in stored order and return the first match as a plain pointer that the
 * stage still owns, or null. The kill flags link several of them: a beaten boss drops out of
 * getBossById and enters getBossKillCountById until resetData clears it.
 */
#include "data/StageDto.h"

#include "core/MathUtil.h"
#include "engine/Log.h"

#include <cmath>
#include <iterator>

StageDto* StageDto::create() {
    return eng::createRef<StageDto>();
}

// Adding A, B, C in turn leaves C, B, A. Every insert shifts the earlier entries, so positions in
// the list change.
void StageDto::addBackGroundFirst(BackgroundDto* v) {
    backGrounds_.insert(backGrounds_.begin(), eng::RefPtr<BackgroundDto>(v));
}

ItemDto* StageDto::getItemById(const std::string& id) const {
    for (const eng::RefPtr<ItemDto>& item : items_) {
        if (id == item->getItemId()) {
            // The method is const but this writes to the shared item record, so the new picture
            // outlasts the look-up.
            if (id == "coin_type_star") {
                item->setUrl("gold01");
            }
            return item.get();
        }
    }
    return nullptr;
}

BossDto* StageDto::getBossById(const std::string& id) const {
    for (const eng::RefPtr<BossDto>& boss : bosses_) {
        // With two bosses of one id, beating the first makes the next look-up return the second.
        if (!boss->getIsKilled() && id == boss->getBossId()) {
            return boss.get();
        }
    }
    return nullptr;
}

BossDto* StageDto::getBossByAppearAt(int floor) const {
    for (const eng::RefPtr<BossDto>& boss : bosses_) {
        // The kill flag is not checked here, so a beaten boss is still returned.
        if (boss->getBossAppearAt() == floor) {
            return boss.get();
        }
    }
    return nullptr;
}

int StageDto::getBossKillCountById(const std::string& id) const {
    int count = 0;
    for (const eng::RefPtr<BossDto>& boss : bosses_) {
        count += boss->getIsKilled() && id == boss->getBossId();
    }
    return count;
}

// Not a pure look-up: it takes a number from the random stream even when the floor has a single
// pattern, so an extra call shifts later draws.
PattenDto* StageDto::getPattenByFloor(int floor) const {
    auto [first, last] = floorPattens_.equal_range(floor);
    if (first == last) {
        return nullptr;
    }
    long n = std::distance(first, last);
    float r = MathUtil::shareMathUtil()->random01();
    // Rounds to the nearest index: with n = 3, r = 0.2 gives 0.4 and index 0, r = 0.3 gives 0.6
    // and index 1, r = 0.8 gives 1.6 and index 2.
    long index = std::lround(r * static_cast<float>(n - 1));
    std::advance(first, index);
    PattenDto* patten = first->second.get();
    eng::logDebug("getPattenByFloor(): floor[%d], Patten[%s]...", floor, patten->getId());
    return patten;
}

PattenDto* StageDto::getPattenById(const std::string& id) const {
    for (const auto& [floor, patten] : floorPattens_) {
        if (id == patten->getId()) {
            eng::logDebug("getPattenById(): id[%s], Patten[%s]...", id.c_str(), patten->getId());
            return patten.get();
        }
    }
    return nullptr;
}

int StageDto::getStarCount() const {
    int stars = 0;
    for (size_t i = 0; i < targets_.size() && i < 3; ++i) {
        stars += targets_[i]->getStar();
    }
    return stars;
}

void StageDto::resetData(bool keepProgress) {
    if (!keepProgress) {
        for (size_t i = 0; i < targets_.size() && i < 3; ++i) {
            targets_[i]->setStar(false);
        }
        for (const eng::RefPtr<ItemDto>& item : items_) {
            item->setTotalCount(0);
            item->setEatCount(0);
        }
        for (const eng::RefPtr<BossDto>& boss : bosses_) {
            boss->setIsKilled(false);
        }
    }
    // Done even when progress is kept. The patterns are shared records, so their other holders see
    // the rewind too.
    for (const auto& [floor, patten] : floorPattens_) {
        patten->setCurId(0);
    }
}
