#pragma once

#include "engine/Ref.h"

// The memory of a non-player bird that has left a rogue run: who it was, where it came and went,
// and the hit points it had left.
class CastDto : public eng::Ref {
public:
    static CastDto* create();
    bool init() { return true; }

    int getBirdId() const { return birdId_; }
    void setBirdId(int v) { birdId_ = v; }
    int getShellId() const { return shellId_; }
    void setShellId(int v) { shellId_ = v; }
    int getInFloor() const { return inFloor_; }
    void setInFloor(int v) { inFloor_ = v; }
    int getOutFloor() const { return outFloor_; }
    void setOutFloor(int v) { outFloor_ = v; }
    int getLeftHp() const { return leftHp_; }
    void setLeftHp(int v) { leftHp_ = v; }

private:
    int birdId_ = 0;
    int shellId_ = 0;
    int inFloor_ = 0;
    int outFloor_ = 0;
    int leftHp_ = 0;
};
