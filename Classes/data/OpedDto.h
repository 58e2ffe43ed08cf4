#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// An opening or ending story of a stage: the layout file's id, its kind and its path.
class OpedDto : public eng::Ref {
public:
    static OpedDto* create();
    bool init() { return true; }

    const char* getAniId() const { return aniId_.c_str(); }
    void setAniId(const char* text) { aniId_.set(text); }
    int getType() const { return type_; }
    void setType(int v) { type_ = v; }
    const char* getAniUrl() const { return aniUrl_.c_str(); }
    void setAniUrl(const char* text) { aniUrl_.set(text); }
    bool getIsSkipable() const { return isSkipable_; }
    void setIsSkipable(bool v) { isSkipable_ = v; }

private:
    FixedText<64> aniId_;
    int type_ = 0;
    FixedText<512> aniUrl_;
    bool isSkipable_ = false;
};
