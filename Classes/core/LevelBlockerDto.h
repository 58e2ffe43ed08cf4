#pragma once

#include "engine/Ref.h"

#include <string>

// Keeps the endless patterns of one level that carry one tag from being drawn again in this run:
// the first placed pattern with a tag blocks its siblings.
class LevelBlockerDto : public eng::Ref {
public:
    static constexpr size_t kTagCapacity = 256;

    static LevelBlockerDto* create(int level, const std::string& tag);
    bool init(int level, const std::string& tag);

    int getLevel() const { return level_; }
    void setLevel(int v) { level_ = v; }
    const char* getBlockTag() const { return tag_; }
    void setBlockTag(const std::string& tag);
    // Does this blocker block a pattern of `level` tagged `tag`? Tags compare byte for byte; an
    // empty tag blocks nothing.
    bool blocks(int level, const char* tag) const;

private:
    int level_ = 0;
    char tag_[kTagCapacity] = {};
};
