#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// One level of an achievement on a bird's experience counter. `Id` is the counter's save id without
// its "RPG_EXP_" prefix; `Type` 0 measures the stored counter, 1 the count of the current run.
class AchievementDto : public eng::Ref {
public:
    static AchievementDto* create();
    bool init() { return true; }

    const char* getId() const { return id_.c_str(); }
    void setId(const char* text) { id_.set(text); }
    int getLine() const { return line_; }
    void setLine(int v) { line_ = v; }
    int getReward() const { return reward_; }
    void setReward(int v) { reward_ = v; }
    int getType() const { return type_; }
    void setType(int v) { type_ = v; }
    int getLevel() const { return level_; }
    void setLevel(int v) { level_ = v; }
    const char* getDesc() const { return desc_.c_str(); }
    void setDesc(const char* text) { desc_.set(text); }

private:
    FixedText<64> id_;
    int line_ = 0;
    int reward_ = 0;
    int type_ = 0;
    int level_ = 0;
    FixedText<256> desc_;
};
