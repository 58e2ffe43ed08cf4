#pragma once

#include <string>

namespace eng {
class KeyValueStore;
}

// Every value the game remembers between launches, by name. Each key text is formatted here and
// nowhere else; each value has one type, and a key never written reads as false, 0, 0.0 or "".
//
// Every setter writes and flushes. Changes that belong together (a run's experience, moving the
// pending crystals into the purse) are made inside a `Group`, which flushes once when it ends, so
// that a kill of the process keeps either all of them or none.
class SavedKeys {
public:
    // Holds back the flush of every setter until the outermost group ends.
    class Group {
    public:
        Group();
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    };

    // Key texts are at most 255 bytes (what fits a 256-byte buffer); longer ones are cut there.
    static constexpr size_t kKeyCapacity = 256;

    // The store in use: the engine's settings store unless a test gives another one.
    static eng::KeyValueStore& store();
    static void useStore(eng::KeyValueStore* store);
    // Flushes now unless a group is open; false when the store could not be written.
    static bool flush();

    // Switches and start-up.
    static bool getBgmOn();
    static void setBgmOn(bool on);
    static bool getSoundOn();
    static void setSoundOn(bool on);
    static bool getSoundMuted();
    static void setSoundMuted(bool muted);
    static bool getCanResumeBgm();
    static void setCanResumeBgm(bool can);
    // True once the root bird's first ability roulette is done; until then the player is new.
    static bool getFirstRouletteDone();
    static void setFirstRouletteDone(bool done);
    static bool getFirstAvatarOwned();
    static void setFirstAvatarOwned(bool owned);
    static std::string getDataUrl();
    static void setDataUrl(const std::string& url);
    static int getInstructionCount(const std::string& instructionId);
    static void setInstructionCount(const std::string& instructionId, int count);

    // Crystals: the purse, and what a rogue run has won but not yet paid into it.
    static int getCrystals();
    static void setCrystals(int crystals);
    static int getPendingCrystals();
    static void setPendingCrystals(int crystals);

    // Rogue progress. Experience counters are floats for the run miles and the fly time (seconds)
    // and integers for every other save id; bird id 0 holds the totals over all birds.
    static int getRootBirdSlot(int slot);
    static void setRootBirdSlot(int slot, int rogueItemType);
    static bool isFloatCounter(const std::string& saveId);
    static std::string expKey(int birdId, const std::string& saveId);
    static int getExpInt(int birdId, const std::string& saveId);
    static float getExpFloat(int birdId, const std::string& saveId);
    static void setExpInt(int birdId, const std::string& saveId, int value);
    static void setExpFloat(int birdId, const std::string& saveId, float value);
    // Adds to a counter in its own type (an integer counter adds the integer part of `amount`).
    static void addExp(int birdId, const std::string& saveId, double amount);
    static bool getExpToken(int birdId, const std::string& saveId, int level);
    static void setExpToken(int birdId, const std::string& saveId, int level, bool taken);
    // The collected mark of an achievement level: `text` is the counter key for an achievement
    // measured on stored counters, `runAchieveText(id)` for one measured on a single run.
    static std::string achieveKey(const std::string& text, int level);
    static std::string runAchieveText(const std::string& achievementId);
    static bool getAchieveCollected(const std::string& key);
    static void setAchieveCollected(const std::string& key, bool collected);
    // The highest floor a rogue run of that bird has reached ("ROGUE_BEST_FLOOR_%d"), and that of
    // the daily climb of a date YYYYMMDD ("ROGUE_DAILY_BEST_FLOOR_%d").
    static int getRogueBestFloor(int birdId);
    static void setRogueBestFloor(int birdId, int floor);
    static int getDailyBestFloor(int date);
    static void setDailyBestFloor(int date, int floor);
    static int getBossMonkeyProgress(int birdId);
    static void setBossMonkeyProgress(int birdId, int progress);

    // Stage mode.
    static bool getStageUnlocked(int stage);
    static void setStageUnlocked(int stage, bool unlocked);
    static bool getStageStar(int stage, int star);
    static void setStageStar(int stage, int star, bool earned);
    static bool getStageAllStars(int stage);
    static void setStageAllStars(int stage, bool earned);
    static int getStarAwardStep();
    static void setStarAwardStep(int step);
    static int getGold();
    static int getDiamond();
    static int getHealth();
    static void setHealth(int hearts);
    static int getHealthTimeMark();
    static void setHealthTimeMark(int seconds);
    static int getDieCount();
    static void setDieCount(int count);
    static float getDiePositionX();
    static void setDiePositionX(float x);
    static float getDiePositionY();
    static void setDiePositionY(float y);
    static float getDieHighY();
    static void setDieHighY(float y);
    static int getDieScreenLockId();
    static void setDieScreenLockId(int id);
    static float getDieBossHp();
    static void setDieBossHp(float hp);
    static int getLeftSecond();
    static void setLeftSecond(int seconds);
    static int getEatCoinNum();
    static void setEatCoinNum(int coins);
    static int getTotalEatCoinNum();
    static void setTotalEatCoinNum(int coins);

    // The title, each time it is built while the first roulette is still ahead: music and sound
    // on (stored and in GlobalData), and 500 crystals for an empty purse. False, with nothing
    // changed, for a returning player.
    static bool applyFirstRunDefaults();
    // The title after its animation, and the bird selection when it opens: pays the pending
    // crystals into the purse in one flush. Returns the amount paid (0: nothing was pending).
    static int payPendingCrystals();
    // The rogue results once the run's crystals have flown into the purse: the new purse and no
    // pending crystals, in one flush.
    static void storeCollectedCrystals(int crystals);

private:
    static void setBool(const std::string& key, bool v);
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static void setText(const std::string& key, const std::string& v);
    static int groupDepth_;
    static eng::KeyValueStore* store_;
};
