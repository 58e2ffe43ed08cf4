/*
 * Keeps the state that screens share, in one instance made on first use. Its constructor sets the
 * defaults, loads the saved sound switches and passes some settings on to the engine, so the first
 * shareGlobalData() call has effects outside the object. Tables and lists are filled by the add
 * and set methods; several lists come into being with their first entry, so readers must expect a
 * missing one. refreshFlags() and InGameInit() each reset a different part of the state.
 */
#include "core/GlobalData.h"

#include "engine/LayoutAnimationManager.h"

#include "core/SavedKeys.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Returned by reference, so that creating and purging change the same pointer.
GlobalData*& sharedInstance() {
    static GlobalData* instance = nullptr;
    return instance;
}

std::string trimmed(const std::string& piece) {
    const char* blanks = " \n\r\t";
    size_t first = piece.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    size_t last = piece.find_last_not_of(blanks);
    return piece.substr(first, last - first + 1);
}

// The integer that the text starts with (0 when it starts with none), kept inside the int range.
int leadingInteger(const std::string& text) {
    // strtoll stops at the first non-digit, so "5x" gives 5, and it saturates on overflow; the
    // clamp then keeps the cast to int from wrapping.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

GlobalData* GlobalData::shareGlobalData() {
    GlobalData*& instance = sharedInstance();
    if (!instance) {
        instance = new GlobalData();
    }
    return instance;
}

// The engine is given the stored text, not the argument, so both sides hold the same language.
void GlobalData::setLanguage(const char* v) {
    language_.set(v);
    eng::FileUtils::getInstance()->setPictureLanguage(language_.c_str());
}

// Pointers taken from shareGlobalData() earlier are dead after this. The next call makes a new
// instance with default values.
void GlobalData::purgeGlobalData() {
    GlobalData*& instance = sharedInstance();
    delete instance;
    instance = nullptr;
}

GlobalData::GlobalData() {
    eng::FileUtils::getInstance()->setPictureLanguage("");
    isDevVersion_ = TWEEBLOOM_DEV_VERSION != 0;
    dataUrl_.set(TWEEBLOOM_DATA_URL);
    // A wave that was never set reads as level 1.
    for (auto& row : stageWave_) {
        std::fill(std::begin(row), std::end(row), 1);
    }
    isBgm_ = SavedKeys::getBgmOn();
    // Goes through the setter, since the animation manager must learn the saved value too.
    setIsSound(SavedKeys::getSoundOn());
}

float GlobalData::screenWidth() {
    return eng::Director::getInstance()->getVisibleSize().width;
}

float GlobalData::screenHeight() {
    return eng::Director::getInstance()->getVisibleSize().height;
}

void GlobalData::addPoint(float x, float y) {
    coinArray_.createIfMissing().push_back(PointDto::create(x, y));
}

bool GlobalData::hasPoint(float x, float y) const {
    if (!coinArray_.exists()) {
        return false;
    }
    // Coordinates are compared exactly: a point is found only by the very values it was added
    // with.
    return std::any_of(coinArray_->begin(), coinArray_->end(),
                       [x, y](const eng::RefPtr<PointDto>& p) { return p->getPX() == x && p->getPY() == y; });
}

void GlobalData::resetCoinArray() {
    coinArray_.recreate();
}

// Reads levels separated by bars. "3|| 5x|a" gives 3, 5, 0: the empty piece takes no column, while
// a piece without a number takes one as 0. Pieces beyond kWaveColumns are dropped.
void GlobalData::setStageWave(int row, const char* text) {
    std::string source = text ? text : "";
    int values[kWaveColumns];
    int count = 0;
    size_t start = 0;
    while (start <= source.size() && count < kWaveColumns) {
        size_t bar = source.find('|', start);
        size_t end = bar == std::string::npos ? source.size() : bar;
        std::string piece = source.substr(start, end - start);
        // Only a piece with nothing at all is skipped; a piece of blanks reads as 0 like any other
        // non-number.
        if (!piece.empty()) {
            values[count++] = leadingInteger(trimmed(piece));
        }
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            joined += ",";
        }
        joined += std::to_string(values[i]);
    }
    eng::logDebug("GlobalData::setStageWave(): [%s] --> [%s]", source.c_str(), joined.c_str());
    // The row is checked after the log, so a bad row still shows up there with its parsed values.
    if (row < 0 || row >= kWaveRows) {
        return;
    }
    // Columns past `count` keep what they held, so a shorter text does not reset the rest of the
    // row.
    std::copy(values, values + count, stageWave_[row]);
}

// An index outside the table reads the nearest cell and logs a warning: row -1 uses row 0.
int GlobalData::getStageLevelByProcess(int row, int index) const {
    int r = std::clamp(row, 0, kWaveRows - 1);
    int i = std::clamp(index, 0, kWaveColumns - 1);
    if (r != row || i != index) {
        eng::logWarning("GlobalData::getStageLevelByProcess(): [%d][%d] is outside the table, using [%d][%d]",
                        row, index, r, i);
    }
    return stageWave_[r][i];
}

void GlobalData::initCheckPoints() {
    checkPoints_.clear();
}

void GlobalData::addGroup(int nums, const char* background) {
    groups_.createIfMissing().push_back(GroupDto::create(nums, background));
}

void GlobalData::addStarAward(int starNum, int award) {
    starAwards_.createIfMissing().push_back(StarAwardDto::create(starNum, award));
}

// Hands out the catalogue itself, so a caller can create the list; getLevelset() gives just the
// list. Both return null for an index out of range.
RecordCatalogue<PattenDto>* GlobalData::levelsetCatalogue(int i) {
    if (i < 0 || i >= kLevelsetCount) {
        return nullptr;
    }
    return &levelsets_[size_t(i)];
}

RecordList<PattenDto>* GlobalData::getLevelset(int i) const {
    if (i < 0 || i >= kLevelsetCount) {
        return nullptr;
    }
    return levelsets_[size_t(i)].get();
}

void GlobalData::refreshFlags() {
    clearSlim_ = false;
    clearUltraJump_ = false;
    clearSpringJump_ = false;
    leftSecond_ = 0;
    currentBird_ = nullptr;
    maxBirdLevel_ = 0;
    gameOver_ = false;
}

// Blockers belong to one run; left in place, they would keep patterns out of the next run's
// filterset.
void GlobalData::InGameInit() {
    levelBlockers_.clear();
}

// The animation manager keeps its own switch, so writing isSound_ directly would leave the two out
// of step.
void GlobalData::setIsSound(bool v) {
    isSound_ = v;
    eng::AnimationManager::setSoundEnabled(v);
}
