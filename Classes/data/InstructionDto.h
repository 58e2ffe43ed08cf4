/*
 * Holds the settings of one pop-up together with its run-time flags, all behind plain getters and
 * setters. The setters check no ranges, and nothing here counts how often the pop-up was shown.
 */
#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// An instruction pop-up: its picture, its text and how often it may be shown. `Showing` and
// `OldManGo` are run-time flags of the pop-up layer.
class InstructionDto : public eng::Ref {
public:
    static InstructionDto* create();
    bool init() { return true; }

    // The text getters point into the record itself, so the pointer must not outlive it.
    const char* getId() const { return id_.c_str(); }
    void setId(const char* text) { id_.set(text); }
    const char* getImg() const { return img_.c_str(); }
    void setImg(const char* text) { img_.set(text); }
    const char* getDescription() const { return description_.c_str(); }
    void setDescription(const char* text) { description_.set(text); }
    int getShowType() const { return showType_; }
    void setShowType(int v) { showType_ = v; }
    int getShowMax() const { return showMax_; }
    void setShowMax(int v) { showMax_ = v; }
    int getOldMan() const { return oldMan_; }
    void setOldMan(int v) { oldMan_ = v; }
    bool getConfirm() const { return confirm_; }
    void setConfirm(bool v) { confirm_ = v; }
    bool getShowing() const { return showing_; }
    void setShowing(bool v) { showing_ = v; }
    bool getOldManGo() const { return oldManGo_; }
    void setOldManGo(bool v) { oldManGo_ = v; }

private:
    FixedText<64> id_;
    // Stands in until setImg() is called, so a new record already names a picture.
    FixedText<256> img_{"i_default_bg.png"};
    FixedText<1024> description_;
    int showType_ = 0;
    // Without a call to setShowMax() the limit is one showing.
    int showMax_ = 1;
    int oldMan_ = 0;
    bool confirm_ = false;
    bool showing_ = false;
    bool oldManGo_ = false;
};
