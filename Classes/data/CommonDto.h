#pragma once

#include "engine/Ref.h"

// Four plain integers. Stair patterns use it for boss targets: x and y of the target, the index of
// its attack style and its place within that style.
class CommonDto : public eng::Ref {
public:
    static CommonDto* create();
    bool init() { return true; }

    int getIntValue1() const { return intValue1_; }
    void setIntValue1(int v) { intValue1_ = v; }
    int getIntValue2() const { return intValue2_; }
    void setIntValue2(int v) { intValue2_ = v; }
    int getIntValue3() const { return intValue3_; }
    void setIntValue3(int v) { intValue3_ = v; }
    int getIntValue4() const { return intValue4_; }
    void setIntValue4(int v) { intValue4_ = v; }

private:
    int intValue1_ = 0;
    int intValue2_ = 0;
    int intValue3_ = 0;
    int intValue4_ = 0;
};
