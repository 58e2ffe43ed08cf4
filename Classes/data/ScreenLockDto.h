#pragma once

#include "engine/Ref.h"

// A screen lock of a stage: the world holds at `LockFloor` until the unlock rule lets it go on
// (`UnlockType` 0: the bird reaches floor `UnlockValue`; 1: the boss stops fighting).
class ScreenLockDto : public eng::Ref {
public:
    static ScreenLockDto* create();
    bool init() { return true; }

    int getLockFloor() const { return lockFloor_; }
    void setLockFloor(int v) { lockFloor_ = v; }
    int getUnlockType() const { return unlockType_; }
    void setUnlockType(int v) { unlockType_ = v; }
    int getUnlockValue() const { return unlockValue_; }
    void setUnlockValue(int v) { unlockValue_ = v; }

private:
    int lockFloor_ = 0;
    int unlockType_ = 0;
    int unlockValue_ = 0;
};
