#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// A group of stages sharing one background on the stage map: `Nums` stages in a row.
class GroupDto : public eng::Ref {
public:
    static constexpr size_t kBackgroundCapacity = 128;

    static GroupDto* create();
    static GroupDto* create(int nums, const char* background);
    bool init() { return true; }

    int getNums() const { return nums_; }
    void setNums(int v) { nums_ = v; }
    const char* getBackground() const { return background_.c_str(); }
    void setBackground(const char* v) { background_.set(v); }

private:
    int nums_ = 0;
    FixedText<kBackgroundCapacity> background_;
};
