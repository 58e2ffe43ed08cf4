/*
 * Maps each remembered value to a key text and reads or writes it in one key-value store. Getters
 * go straight to the store; setters pass through setBool, setInt, setFloat or setText, which write
 * and then call flush. An open Group turns that flush into a no-op, and the end of the outermost
 * one flushes for all of them. The key texts are the link to data already saved, so a changed text
 * makes the old value read as never written.
 */
#include "core/SavedKeys.h"

#include "core/GlobalData.h"
#include "engine/KeyValueStore.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf cuts the text to 255 bytes and still ends it with a zero. Two long names that differ
// only after the cut would therefore share one key.
std::string format(const char* fmt, ...) {
    char buffer[SavedKeys::kKeyCapacity];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Fixed keys.
constexpr const char* kBgmOnOff = "BGM_ONOFF";
constexpr const char* kSoundOnOff = "SOUND_ONOFF";
constexpr const char* kSoundOff = "sound_off";
constexpr const char* kCanResumeBgm = "can_resume_bgm";
constexpr const char* kFirstRoulette = "FIRST_TIME_RUN_TWEEBLOOM_ROUGE";
constexpr const char* kFirstAvatar = "ava_100001";
constexpr const char* kDataUrl = "data_url";
constexpr const char* kCrystals = "GAME_CRYSTAL_NUM";
constexpr const char* kPendingCrystals = "GAME_CRYSTAL_NUM_PLUS";
constexpr const char* kStarAwardStep = "star_award_step";
constexpr const char* kGold = "game_gold";
constexpr const char* kDiamond = "game_diamond";
constexpr const char* kHealth = "game_health";
constexpr const char* kHealthTimeMark = "health_cd_timemark";
constexpr const char* kDieCount = "die_count";
constexpr const char* kDiePositionX = "die_position_x";
constexpr const char* kDiePositionY = "die_position_y";
constexpr const char* kDieHighY = "die_high_y";
constexpr const char* kDieScreenLockId = "die_screen_lock_id";
constexpr const char* kDieBossHp = "die_boss_hp";
constexpr const char* kLeftSecond = "left_second";
constexpr const char* kEatCoinNum = "eat_coin_num";
constexpr const char* kTotalEatCoinNum = "total_eat_coin_num";

// Keys with a number or a name in them.
std::string instructionKey(const std::string& id) {
    return format("i_%s", id.c_str());
}
std::string rootSlotKey(int slot) {
    return format("ROOTBIRD_ABLILITY_SLOT_%d", slot);
}
// The counter's own key plus level and suffix: bird 3, RPG_EXP_JUMP and level 1 give
// EXP_3_RPG_EXP_JUMP_1_TOKEN, next to the counter EXP_3_RPG_EXP_JUMP.
std::string tokenKey(int birdId, const std::string& saveId, int level) {
    return format("EXP_%d_%s_%d_TOKEN", birdId, saveId.c_str(), level);
}
std::string rogueBestFloorKey(int birdId) {
    return format("ROGUE_BEST_FLOOR_%d", birdId);
}
std::string dailyBestFloorKey(int date) {
    return format("ROGUE_DAILY_BEST_FLOOR_%d", date);
}
std::string bossMonkeyKey(int birdId) {
    return format("BOSS_MONKEY_%d_PROGRESS", birdId);
}
std::string stageLockKey(int stage) {
    return format("stage_%d_lock", stage);
}
std::string stageStarKey(int stage, int star) {
    return format("stage_%d_stars_%d", stage, star);
}
std::string stageAllStarsKey(int stage) {
    return format("stage_%d_stars_all", stage);
}

constexpr int kFirstRunCrystals = 500;

} // namespace

// Number of groups open at the moment, shared by all callers. It is a plain int without a lock, so
// groups and setters need to run on one thread.
int SavedKeys::groupDepth_ = 0;
// Null selects the engine's store. The pointer is borrowed and not deleted here, so a store given
// to useStore must outlive its use.
eng::KeyValueStore* SavedKeys::store_ = nullptr;

SavedKeys::Group::Group() {
    ++groupDepth_;
}

SavedKeys::Group::~Group() {
    // Only the step back to 0 flushes: with two nested groups the inner end goes from 2 to 1 and
    // leaves the flush to the outer one. The flush happens even if no setter ran, and its result
    // is dropped.
    if (--groupDepth_ == 0) {
        flush();
    }
}

eng::KeyValueStore& SavedKeys::store() {
    return store_ ? *store_ : *eng::KeyValueStore::getInstance();
}

void SavedKeys::useStore(eng::KeyValueStore* store) {
    store_ = store;
}

bool SavedKeys::flush() {
    // True inside a group means only that the flush is put off, not that it succeeded.
    return groupDepth_ > 0 || store().flush();
}

void SavedKeys::setBool(const std::string& key, bool v) {
    store().setBoolForKey(key, v);
    flush();
}

void SavedKeys::setInt(const std::string& key, int v) {
    store().setIntegerForKey(key, v);
    flush();
}

void SavedKeys::setFloat(const std::string& key, float v) {
    store().setFloatForKey(key, v);
    flush();
}

void SavedKeys::setText(const std::string& key, const std::string& v) {
    store().setStringForKey(key, v);
    flush();
}

bool SavedKeys::getBgmOn() {
    return store().getBoolForKey(kBgmOnOff);
}
void SavedKeys::setBgmOn(bool on) {
    setBool(kBgmOnOff, on);
}
bool SavedKeys::getSoundOn() {
    return store().getBoolForKey(kSoundOnOff);
}
void SavedKeys::setSoundOn(bool on) {
    setBool(kSoundOnOff, on);
}
// Kept apart from SOUND_ONOFF and opposite in sense: true here stands for sound off. Neither
// setter touches the other key.
bool SavedKeys::getSoundMuted() {
    return store().getBoolForKey(kSoundOff);
}
void SavedKeys::setSoundMuted(bool muted) {
    setBool(kSoundOff, muted);
}
bool SavedKeys::getCanResumeBgm() {
    return store().getBoolForKey(kCanResumeBgm);
}
void SavedKeys::setCanResumeBgm(bool can) {
    setBool(kCanResumeBgm, can);
}
bool SavedKeys::getFirstRouletteDone() {
    return store().getBoolForKey(kFirstRoulette);
}
void SavedKeys::setFirstRouletteDone(bool done) {
    setBool(kFirstRoulette, done);
}
bool SavedKeys::getFirstAvatarOwned() {
    return store().getBoolForKey(kFirstAvatar);
}
void SavedKeys::setFirstAvatarOwned(bool owned) {
    setBool(kFirstAvatar, owned);
}
std::string SavedKeys::getDataUrl() {
    return store().getStringForKey(kDataUrl);
}
void SavedKeys::setDataUrl(const std::string& url) {
    setText(kDataUrl, url);
}
int SavedKeys::getInstructionCount(const std::string& id) {
    return store().getIntegerForKey(instructionKey(id), 0);
}
void SavedKeys::setInstructionCount(const std::string& id, int count) {
    setInt(instructionKey(id), count);
}

int SavedKeys::getCrystals() {
    return store().getIntegerForKey(kCrystals);
}
void SavedKeys::setCrystals(int crystals) {
    setInt(kCrystals, crystals);
}
int SavedKeys::getPendingCrystals() {
    return store().getIntegerForKey(kPendingCrystals);
}
void SavedKeys::setPendingCrystals(int crystals) {
    setInt(kPendingCrystals, crystals);
}

// The slot holds a rogue item type number. A slot never written reads 0, the type of an empty
// placeholder in the item table.
int SavedKeys::getRootBirdSlot(int slot) {
    return store().getIntegerForKey(rootSlotKey(slot));
}
void SavedKeys::setRootBirdSlot(int slot, int rogueItemType) {
    setInt(rootSlotKey(slot), rogueItemType);
}

// Decides the stored type of a counter by an exact, case-sensitive match. These names must be the
// NumFloat rows of RpgRegistry's table, or a counter would be written as one type and read as
// another.
bool SavedKeys::isFloatCounter(const std::string& saveId) {
    return saveId == "RPG_EXP_RUN_MILES" || saveId == "RPG_EXP_FLY_TIME";
}

std::string SavedKeys::expKey(int birdId, const std::string& saveId) {
    return format("EXP_%d_%s", birdId, saveId.c_str());
}

int SavedKeys::getExpInt(int birdId, const std::string& saveId) {
    return store().getIntegerForKey(expKey(birdId, saveId));
}

float SavedKeys::getExpFloat(int birdId, const std::string& saveId) {
    return store().getFloatForKey(expKey(birdId, saveId));
}

void SavedKeys::setExpInt(int birdId, const std::string& saveId, int value) {
    setInt(expKey(birdId, saveId), value);
}

void SavedKeys::setExpFloat(int birdId, const std::string& saveId, float value) {
    setFloat(expKey(birdId, saveId), value);
}

// Reads, adds and stores in one type. For an integer counter the cast drops the fraction before
// adding: 2.9 adds 2, and 0.4 adds nothing however often it is passed, so fractions have to be
// summed by the caller. Only the counter of the given bird changes; the totals under bird id 0
// need a call of their own.
void SavedKeys::addExp(int birdId, const std::string& saveId, double amount) {
    if (isFloatCounter(saveId)) {
        setExpFloat(birdId, saveId, getExpFloat(birdId, saveId) + static_cast<float>(amount));
    } else {
        setExpInt(birdId, saveId, getExpInt(birdId, saveId) + static_cast<int>(amount));
    }
}

bool SavedKeys::getExpToken(int birdId, const std::string& saveId, int level) {
    return store().getBoolForKey(tokenKey(birdId, saveId, level));
}

void SavedKeys::setExpToken(int birdId, const std::string& saveId, int level, bool taken) {
    setBool(tokenKey(birdId, saveId, level), taken);
}

std::string SavedKeys::achieveKey(const std::string& text, int level) {
    return format("ACHIEVE_%s_%d", text.c_str(), level);
}

// Counter keys all begin with "EXP_", so a run achievement's text can never name the same key.
std::string SavedKeys::runAchieveText(const std::string& achievementId) {
    return format("RUN_%s", achievementId.c_str());
}

bool SavedKeys::getAchieveCollected(const std::string& key) {
    return store().getBoolForKey(key);
}
void SavedKeys::setAchieveCollected(const std::string& key, bool collected) {
    setBool(key, collected);
}
int SavedKeys::getBossMonkeyProgress(int birdId) {
    return store().getIntegerForKey(bossMonkeyKey(birdId));
}
void SavedKeys::setBossMonkeyProgress(int birdId, int progress) {
    setInt(bossMonkeyKey(birdId), progress);
}

int SavedKeys::getRogueBestFloor(int birdId) {
    return store().getIntegerForKey(rogueBestFloorKey(birdId));
}
// Stores the floor as given without comparing it to the old one, so the caller has to check that
// it is higher. The same holds for setDailyBestFloor.
void SavedKeys::setRogueBestFloor(int birdId, int floor) {
    setInt(rogueBestFloorKey(birdId), floor);
}
int SavedKeys::getDailyBestFloor(int date) {
    return store().getIntegerForKey(dailyBestFloorKey(date));
}
void SavedKeys::setDailyBestFloor(int date, int floor) {
    setInt(dailyBestFloorKey(date), floor);
}

// The key ends in _lock, yet true means unlocked, so a stage never written reads as locked.
bool SavedKeys::getStageUnlocked(int stage) {
    return store().getBoolForKey(stageLockKey(stage));
}
void SavedKeys::setStageUnlocked(int stage, bool unlocked) {
    setBool(stageLockKey(stage), unlocked);
}
bool SavedKeys::getStageStar(int stage, int star) {
    return store().getBoolForKey(stageStarKey(stage, star));
}
void SavedKeys::setStageStar(int stage, int star, bool earned) {
    setBool(stageStarKey(stage, star), earned);
}
bool SavedKeys::getStageAllStars(int stage) {
    return store().getBoolForKey(stageAllStarsKey(stage));
}
// A flag of its own: setStageStar doesn't update it, so both need setting when the last star is
// earned.
void SavedKeys::setStageAllStars(int stage, bool earned) {
    setBool(stageAllStarsKey(stage), earned);
}
int SavedKeys::getStarAwardStep() {
    return store().getIntegerForKey(kStarAwardStep, 0);
}
void SavedKeys::setStarAwardStep(int step) {
    setInt(kStarAwardStep, step);
}
int SavedKeys::getGold() {
    return store().getIntegerForKey(kGold);
}
int SavedKeys::getDiamond() {
    return store().getIntegerForKey(kDiamond);
}
int SavedKeys::getHealth() {
    return store().getIntegerForKey(kHealth);
}
void SavedKeys::setHealth(int hearts) {
    setInt(kHealth, hearts);
}
int SavedKeys::getHealthTimeMark() {
    return store().getIntegerForKey(kHealthTimeMark);
}
void SavedKeys::setHealthTimeMark(int seconds) {
    setInt(kHealthTimeMark, seconds);
}
int SavedKeys::getDieCount() {
    return store().getIntegerForKey(kDieCount);
}
// Each die_ value has its own key and flush. Setting several of them inside one Group keeps a kill
// from leaving a mix of old and new values.
void SavedKeys::setDieCount(int count) {
    setInt(kDieCount, count);
}
float SavedKeys::getDiePositionX() {
    return store().getFloatForKey(kDiePositionX);
}
void SavedKeys::setDiePositionX(float x) {
    setFloat(kDiePositionX, x);
}
float SavedKeys::getDiePositionY() {
    return store().getFloatForKey(kDiePositionY);
}
void SavedKeys::setDiePositionY(float y) {
    setFloat(kDiePositionY, y);
}
float SavedKeys::getDieHighY() {
    return store().getFloatForKey(kDieHighY);
}
void SavedKeys::setDieHighY(float y) {
    setFloat(kDieHighY, y);
}
int SavedKeys::getDieScreenLockId() {
    return store().getIntegerForKey(kDieScreenLockId);
}
void SavedKeys::setDieScreenLockId(int id) {
    setInt(kDieScreenLockId, id);
}
float SavedKeys::getDieBossHp() {
    return store().getFloatForKey(kDieBossHp);
}
void SavedKeys::setDieBossHp(float hp) {
    setFloat(kDieBossHp, hp);
}
int SavedKeys::getLeftSecond() {
    return store().getIntegerForKey(kLeftSecond);
}
void SavedKeys::setLeftSecond(int seconds) {
    setInt(kLeftSecond, seconds);
}
int SavedKeys::getEatCoinNum() {
    return store().getIntegerForKey(kEatCoinNum);
}
void SavedKeys::setEatCoinNum(int coins) {
    setInt(kEatCoinNum, coins);
}
int SavedKeys::getTotalEatCoinNum() {
    return store().getIntegerForKey(kTotalEatCoinNum);
}
void SavedKeys::setTotalEatCoinNum(int coins) {
    setInt(kTotalEatCoinNum, coins);
}

bool SavedKeys::applyFirstRunDefaults() {
    // The flag is only read here, so the defaults are applied again on each call until
    // setFirstRouletteDone(true) has been called.
    if (getFirstRouletteDone()) {
        return false;
    }
    // Opened after the early return because the end of an outermost group flushes even when
    // nothing was set. The setters below then share one flush.
    Group group;
    setCanResumeBgm(true);
    setBgmOn(true);
    setSoundOn(true);
    // A purse that already holds something is kept: 120 stays 120, while 0 becomes 500.
    if (getCrystals() == 0) {
        setCrystals(kFirstRunCrystals);
    }
    GlobalData* g = GlobalData::shareGlobalData();
    g->setIsBgm(true);
    g->setIsSound(true);
    return true;
}

int SavedKeys::payPendingCrystals() {
    int pending = getPendingCrystals();
    // A negative amount counts as nothing pending and is left in the store.
    if (pending <= 0) {
        return 0;
    }
    // Both values reach the file in the same flush: a kill can never pay twice or lose the gain.
    Group group;
    // With 300 in the purse and 50 pending, the purse becomes 350. Clearing the pending amount
    // makes a second call return 0.
    setCrystals(getCrystals() + pending);
    setPendingCrystals(0);
    return pending;
}

// The argument is the new total of the purse, not the gain. Clearing the pending amount keeps a
// later payPendingCrystals from adding the same win again.
void SavedKeys::storeCollectedCrystals(int crystals) {
    Group group;
    setCrystals(crystals);
    setPendingCrystals(0);
}
