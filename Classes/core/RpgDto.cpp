/*
 * Measures one bird's stored counter against a threshold and keeps the outcome in a shared record.
 * updateGot reads the counter through SavedKeys under the bird and save ids set beforehand, and
 * the token of the level tells a taken reward from one merely reached. getDesc prints the numbers
 * left by the last updateGot.
 */
#include "core/RpgDto.h"

#include "core/SavedKeys.h"
#include "engine/Log.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// The integer part of a stored float counter, kept inside the int range.
int floorToInt(float v) {
    // The negated test also catches NaN, since ordered comparisons with NaN are false.
    if (!(v > static_cast<float>(INT_MIN))) {
        return std::isnan(v) ? 0 : INT_MIN;
    }
    // INT_MAX rounds up to 2147483648 as a float, so the test must include equality.
    if (v >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(std::floor(v));
}

} // namespace

RpgDto* RpgDto::create() {
    return eng::createRef<RpgDto>();
}

void RpgDto::setSaveId(const std::string& v) {
    std::snprintf(saveId_, sizeof saveId_, "%s", v.c_str());
}

void RpgDto::setDesc(const std::string& v) {
    std::snprintf(desc_, sizeof desc_, "%s", v.c_str());
}

void RpgDto::updateGot(int level) {
    curExp_ = numType_ == Rpg::NumFloat ? floorToInt(SavedKeys::getExpFloat(birdId_, saveId_))
                                        : SavedKeys::getExpInt(birdId_, saveId_);
    eng::log("RpgDto::updateGot() - %s (%d / %d)", SavedKeys::expKey(birdId_, saveId_).c_str(), curExp_,
             maxExp_);
    if (maxExp_ == 0) {
        rpgToken(0);
        return;
    }
    if (curExp_ >= maxExp_) {
        curExp_ = maxExp_;
        got_ = SavedKeys::getExpToken(birdId_, saveId_, level) ? Rpg::GotTaken : Rpg::GotReached;
    } else {
        got_ = Rpg::GotAhead;
    }
}

void RpgDto::rpgToken(int level) {
    got_ = Rpg::GotTaken;
    // Spares a write and flush when a zero threshold comes here again on a later updateGot.
    if (!SavedKeys::getExpToken(birdId_, saveId_, level)) {
        SavedKeys::setExpToken(birdId_, saveId_, level, true);
    }
}

float RpgDto::getProgress(int level) {
    updateGot(level);
    if (maxExp_ == 0) {
        return 100;
    }
    // curExp_ is already capped, so a positive threshold gives at most 100: 30 of 120 is 25.
    return static_cast<float>(curExp_) * 100 / static_cast<float>(maxExp_);
}

const char* RpgDto::getDesc() {
    std::snprintf(display_, sizeof display_, "%s\n( %d / %d )", desc_, curExp_, maxExp_);
    return display_;
}
