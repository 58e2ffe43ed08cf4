/*
 * Turns a value and a line into percentages and builds the store keys of collected rewards.
 * setPercent reads the values and key already set and may zero the reward, so it comes after those
 * setters.
 */
#include "core/InfoListDto.h"

#include "core/SavedKeys.h"

#include <algorithm>
#include <cstdio>

namespace {

// Share of the line reached, in percent; a line of 0 or less is reached by anything.
float percentOf(float value, float line) {
    if (!(line > 0)) {
        return 100;
    }
    float ratio = value / line;
    // A value of 60 on a line of 80 gives 75; 90 is capped at 100, and a negative value gives 0.
    return ratio < 1 ? std::max(0.0f, ratio * 100) : 100;
}

} // namespace

InfoListDto* InfoListDto::create() {
    return eng::createRef<InfoListDto>();
}

void InfoListDto::setCollectedKey(const std::string& key) {
    std::snprintf(collectedKey_, sizeof collectedKey_, "%s", key.c_str());
}

void InfoListDto::setPercent(float line) {
    line_ = line;
    percent_ = percentOf(value_, line);
    // Without a positive earlier value, prePercent_ keeps what it held, 0 at first.
    if (preValue_ > 0) {
        prePercent_ = percentOf(preValue_, line);
    }
    if (collectedKey_[0] != '\0' && SavedKeys::getAchieveCollected(collectedKey_)) {
        reward_ = 0;
        percent_ = 100;
    }
}

std::string InfoListDto::counterCollectedKey(const std::string& achievementId, int level) {
    return SavedKeys::achieveKey(SavedKeys::expKey(0, "RPG_EXP_" + achievementId), level);
}

std::string InfoListDto::runCollectedKey(const std::string& achievementId, int level) {
    return SavedKeys::achieveKey(SavedKeys::runAchieveText(achievementId), level);
}
