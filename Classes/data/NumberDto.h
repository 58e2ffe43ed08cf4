#pragma once

#include "engine/Ref.h"

// One integer in a list of records; a stair pattern's must-have items are rogue item types.
class NumberDto : public eng::Ref {
public:
    static NumberDto* create(int value = 0);
    bool init(int value) {
        value_ = value;
        return true;
    }

    int getValue() const { return value_; }
    void setValue(int v) { value_ = v; }

private:
    int value_ = 0;
};
