#pragma once

#include "engine/Ref.h"

// One row of the bird's fat table: the ground and air speeds (points per frame) at a fat level.
class FatDto : public eng::Ref {
public:
    static FatDto* create();
    static FatDto* create(int level, float runVX, float flyVX);
    bool init() { return true; }
    bool init(int level, float runVX, float flyVX);

    virtual int getLevel() const { return level_; }
    virtual void setLevel(int v) { level_ = v; }
    virtual float getRunVX() const { return runVX_; }
    virtual void setRunVX(float v) { runVX_ = v; }
    virtual float getFlyVX() const { return flyVX_; }
    virtual void setFlyVX(float v) { flyVX_ = v; }

private:
    int level_ = 0;
    float runVX_ = 0;
    float flyVX_ = 0;
};
