/*
 * Stores one level and tag pair and tests patterns against it.
 */
#include "core/LevelBlockerDto.h"

#include <cstdio>
#include <cstring>

LevelBlockerDto* LevelBlockerDto::create(int level, const std::string& tag) {
    return eng::createRef<LevelBlockerDto>(level, tag);
}

bool LevelBlockerDto::init(int level, const std::string& tag) {
    level_ = level;
    setBlockTag(tag);
    return true;
}

void LevelBlockerDto::setBlockTag(const std::string& tag) {
    // Keeps at most 255 bytes of the tag plus the terminating zero.
    std::snprintf(tag_, sizeof tag_, "%s", tag.c_str());
}

bool LevelBlockerDto::blocks(int level, const char* tag) const {
    // Null is ruled out before strcmp, which needs a real string.
    return tag_[0] != '\0' && level == level_ && tag && std::strcmp(tag, tag_) == 0;
}
