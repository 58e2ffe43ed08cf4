#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// A boss a stage names: its id ("BOSS_MONKEY_PROTOTYPE_1", "BOSS_KABA", "BOSS_DRAGON" ...), its hit
// points, the floor it appears at, and whether it has been beaten in the current attempt.
class BossDto : public eng::Ref {
public:
    static BossDto* create();
    bool init() { return true; }

    const char* getBossId() const { return bossId_.c_str(); }
    void setBossId(const char* text) { bossId_.set(text); }
    int getHp() const { return hp_; }
    void setHp(int v) { hp_ = v; }
    int getBossAppearAt() const { return bossAppearAt_; }
    void setBossAppearAt(int v) { bossAppearAt_ = v; }
    bool getIsKilled() const { return isKilled_; }
    void setIsKilled(bool v) { isKilled_ = v; }

private:
    FixedText<256> bossId_;
    int hp_ = 0;
    int bossAppearAt_ = 0;
    bool isKilled_ = false;
};
