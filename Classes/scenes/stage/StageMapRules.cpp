/*
 * Turns the stored stage progress into lock states, star counts and the state of the award bar.
 * awardText expects the Award that awardFor made from the same star total.
 */
#include "scenes/stage/StageMapRules.h"

#include "core/SavedKeys.h"
#include "core/StarAwardDto.h"

namespace StageMapRules {

bool isLocked(bool stageLockInForce, int stageId) {
    return stageLockInForce && !SavedKeys::getStageUnlocked(stageId);
}

int starsOf(int stageId) {
    int stars = 0;
    for (int k = 1; k <= 3; ++k) {
        stars += SavedKeys::getStageStar(stageId, k);
    }
    return stars;
}

bool allStarsOf(int stageId) {
    return SavedKeys::getStageAllStars(stageId);
}

Award awardFor(int totalStars, int step, const std::vector<const StarAwardDto*>& awards, int stageCount) {
    Award a;
    a.step = step;
    // A negative step is treated like one past the end: reward stays 0 and collectable stays
    // false.
    if (step >= 0 && step < static_cast<int>(awards.size())) {
        a.needed = awards[static_cast<size_t>(step)]->getStarNum();
        a.reward = awards[static_cast<size_t>(step)]->getAward();
        a.collectable = totalStars >= a.needed;
    } else {
        // With 30 stages the goal is 90, so 45 stars fill half the bar.
        a.needed = 3 * stageCount;
        a.allCollected = true;
    }
    // An award that needs no star (or a map with no stage) is a full bar, not a division by zero.
    a.percent =
        a.needed > 0 ? static_cast<float>(totalStars) * 100.0f / static_cast<float>(a.needed) : 100.0f;
    return a;
}

std::string awardText(const Award& award, int totalStars, const std::string& getStars,
                      const std::string& getReward) {
    if (totalStars >= award.needed) {
        return getReward;
    }
    // With 7 stars of 10, "Collect|more stars" becomes "Collect 3 more stars". Without a "|", the
    // whole text goes before the number.
    size_t bar = getStars.find('|');
    std::string first = getStars.substr(0, bar);
    std::string second = bar == std::string::npos ? "" : getStars.substr(bar + 1);
    return first + " " + std::to_string(award.needed - totalStars) + " " + second;
}

} // namespace StageMapRules
