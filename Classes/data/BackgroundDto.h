#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// A backdrop of a stage: its picture, the mask drawn over it ("null" for none) and its music,
// and from which floor, over how many frames, it takes over (neither is read from the file).
class BackgroundDto : public eng::Ref {
public:
    static BackgroundDto* create();
    bool init() { return true; }

    const char* getBgUrl() const { return bgUrl_.c_str(); }
    void setBgUrl(const char* text) { bgUrl_.set(text); }
    const char* getMaskUrl() const { return maskUrl_.c_str(); }
    void setMaskUrl(const char* text) { maskUrl_.set(text); }
    const char* getBgmUrl() const { return bgmUrl_.c_str(); }
    void setBgmUrl(const char* text) { bgmUrl_.set(text); }
    int getSwitchFloor() const { return switchFloor_; }
    void setSwitchFloor(int v) { switchFloor_ = v; }
    int getSwitchFrames() const { return switchFrames_; }
    void setSwitchFrames(int v) { switchFrames_ = v; }

private:
    FixedText<256> bgUrl_;
    FixedText<256> maskUrl_;
    FixedText<256> bgmUrl_;
    int switchFloor_ = 0;
    int switchFrames_ = 0;
};
