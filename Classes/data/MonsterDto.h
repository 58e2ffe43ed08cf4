#pragma once

#include "core/FixedText.h"
#include "engine/Ref.h"

// A monster bird of rogue play, named by a one-character id that the floors' tails refer to.
class MonsterDto : public eng::Ref {
public:
    static MonsterDto* create();
    bool init() { return true; }

    // Keeps the first character only.
    const char* getId() const { return id_.c_str(); }
    void setId(const char* text) { id_.set(text); }
    int getBody() const { return body_; }
    void setBody(int v) { body_ = v; }
    int getHp() const { return hp_; }
    void setHp(int v) { hp_ = v; }

private:
    FixedText<2> id_;
    int body_ = 0;
    int hp_ = 0;
};
