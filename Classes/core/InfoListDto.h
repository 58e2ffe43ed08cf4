#pragma once

#include "engine/Node.h"
#include "engine/Ref.h"

#include <limits>
#include <string>

// One achievement line of the rogue results: how far the player has come towards the line's count,
// the crystals its level pays, and the store key that marks those crystals as collected.
class InfoListDto : public eng::Ref {
public:
    static constexpr size_t kKeyCapacity = 256;

    static InfoListDto* create();
    bool init() { return true; }

    // Sets the line to reach and works out both percentages (0 to 100). A level already
    // collected shows as complete with nothing left to pay.
    void setPercent(float line);

    // Collected keys: an achievement measured on the stored totals of all birds names its counter;
    // one measured on a single run has a key of its own, unique per achievement and level.
    static std::string counterCollectedKey(const std::string& achievementId, int level);
    static std::string runCollectedKey(const std::string& achievementId, int level);

    float getValue() const { return value_; }
    void setValue(float v) { value_ = v; }
    float getPreValue() const { return preValue_; }
    void setPreValue(float v) { preValue_ = v; }
    float getPercent() const { return percent_; }
    float getPrePercent() const { return prePercent_; }
    float getLine() const { return line_; }
    int getReward() const { return reward_; }
    void setReward(int v) { reward_ = v; }
    const char* getCollectedKey() const { return collectedKey_; }
    void setCollectedKey(const std::string& key);
    eng::Node* getRewardTxt() const { return rewardTxt_.get(); }
    void setRewardTxt(eng::Node* label) { rewardTxt_ = label; }
    eng::Node* getRewardRuby() const { return rewardRuby_.get(); }
    void setRewardRuby(eng::Node* picture) { rewardRuby_ = picture; }

private:
    float value_ = 0;
    float preValue_ = 0;
    float percent_ = 0;
    float prePercent_ = 0;
    float line_ = std::numeric_limits<float>::max();
    int reward_ = 0;
    char collectedKey_[kKeyCapacity] = {};
    eng::RefPtr<eng::Node> rewardTxt_;
    eng::RefPtr<eng::Node> rewardRuby_;
};
