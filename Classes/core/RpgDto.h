#pragma once

#include "engine/Ref.h"

#include <string>

// Experience types: which stored counter of a bird an ability threshold is measured on.
using RpgType = int;

namespace Rpg {
inline constexpr RpgType Jump = 1;
inline constexpr RpgType DoubleJump = 2;
inline constexpr RpgType FlyTime = 3;
inline constexpr RpgType HitStone = 4;
inline constexpr RpgType Spring = 5;
inline constexpr RpgType RunMiles = 7;
inline constexpr RpgType KillNpc = 8;
inline constexpr RpgType GoLevels = 9;
inline constexpr RpgType EatCoin = 10;
inline constexpr RpgType EatHp = 11;
inline constexpr RpgType CookByFire = 14;
// The root bird's trained-bird counter: how many other birds have their ability set complete.
inline constexpr RpgType MainSpecial = 15;

// Number types of a counter.
inline constexpr int NumInteger = 0;
inline constexpr int NumFloat = 1;

// Got: where a bird stands against one threshold.
inline constexpr int GotAhead = 0;
inline constexpr int GotReached = 1; // reached, reward not taken yet
inline constexpr int GotTaken = 2;
} // namespace Rpg

// One experience record. The records are shared between birds and slots: every use first sets
// MaxExp and BirdId for the bird and slot in question, then calls updateGot (or getProgress).
// The level is the slot index for the root bird and 0 for every other bird.
class RpgDto : public eng::Ref {
public:
    static constexpr size_t kTextCapacity = 256;
    static constexpr size_t kDisplayCapacity = 512;

    static RpgDto* create();
    bool init() { return true; }

    // Reads the bird's stored counter (the integer part for float counters) into CurExp, capped at
    // MaxExp, and sets Got. A threshold of 0 is always reached and is taken at once.
    void updateGot(int level);
    // Marks the reward of this level as taken, in the record and in the store.
    void rpgToken(int level);
    // updateGot, then the percentage of the threshold reached (100 for a threshold of 0).
    float getProgress(int level);
    // "<description>\n( <current> / <threshold> )", valid until the next call.
    const char* getDesc();

    const char* getSaveId() const { return saveId_; }
    void setSaveId(const std::string& v);
    const char* getRawDesc() const { return desc_; }
    void setDesc(const std::string& v);
    int getCurExp() const { return curExp_; }
    void setCurExp(int v) { curExp_ = v; }
    int getMaxExp() const { return maxExp_; }
    void setMaxExp(int v) { maxExp_ = v; }
    RpgType getType() const { return type_; }
    void setType(RpgType v) { type_ = v; }
    int getGot() const { return got_; }
    void setGot(int v) { got_ = v; }
    int getBirdId() const { return birdId_; }
    void setBirdId(int v) { birdId_ = v; }
    int getNumType() const { return numType_; }
    void setNumType(int v) { numType_ = v; }

private:
    char saveId_[kTextCapacity] = "RPG_EXP_UNKNOWN";
    char desc_[kTextCapacity] = {};
    char display_[kDisplayCapacity] = {};
    int curExp_ = 0;
    int maxExp_ = 0;
    RpgType type_ = 0;
    int got_ = 0;
    int birdId_ = 0;
    int numType_ = 0;
};
