#pragma once

#include "engine/Ref.h"

// A crystal award for reaching a number of stars on the stage map.
class StarAwardDto : public eng::Ref {
public:
    static StarAwardDto* create();
    static StarAwardDto* create(int starNum, int award);
    bool init() { return true; }

    int getStarNum() const { return starNum_; }
    void setStarNum(int v) { starNum_ = v; }
    int getAward() const { return award_; }
    void setAward(int v) { award_ = v; }

private:
    int starNum_ = 0;
    int award_ = 0;
};
