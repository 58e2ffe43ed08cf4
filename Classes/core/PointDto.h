#pragma once

#include "engine/Ref.h"

// A position remembered during a stage attempt (a coin already eaten), in world units.
class PointDto : public eng::Ref {
public:
    static PointDto* create();
    static PointDto* create(float x, float y);
    bool init() { return true; }

    float getPX() const { return px_; }
    void setPX(float v) { px_ = v; }
    float getPY() const { return py_; }
    void setPY(float v) { py_ = v; }

private:
    float px_ = 0;
    float py_ = 0;
};
