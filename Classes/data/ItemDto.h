#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// A kind of coin a play scene places: its look (a picture or a coin effect name), its id, the share
// of the draw it takes in stage play ([AppearRateLeft, AppearRateRight)), and how many were placed
// and eaten so far.
class ItemDto : public eng::Ref {
public:
    static ItemDto* create();
    bool init() { return true; }

    const char* getUrl() const { return url_.c_str(); }
    void setUrl(const char* text) { url_.set(text); }
    const char* getItemId() const { return itemId_.c_str(); }
    void setItemId(const char* text) { itemId_.set(text); }
    float getAppearRateLeft() const { return appearRateLeft_; }
    void setAppearRateLeft(float v) { appearRateLeft_ = v; }
    float getAppearRateRight() const { return appearRateRight_; }
    void setAppearRateRight(float v) { appearRateRight_ = v; }
    int getTotalCount() const { return totalCount_; }
    void setTotalCount(int v) { totalCount_ = v; }
    int getEatCount() const { return eatCount_; }
    void setEatCount(int v) { eatCount_ = v; }

private:
    FixedText<256> url_;
    FixedText<256> itemId_;
    float appearRateLeft_ = 0;
    float appearRateRight_ = 1.0f;
    int totalCount_ = 0;
    int eatCount_ = 0;
};
