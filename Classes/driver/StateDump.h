#pragma once

#include "driver/JsonLine.h"

#include <cstdint>
#include <map>
#include <string>

namespace eng {
class Node;
}

// The state of the running game as one line of JSON: the frame, the class of the screen that is
// running, the navigation values, what that screen's dumper adds, and the whole settings store.
// Screens add their own values by registering a dumper under their class name; a screen with no
// dumper shows only the common values.
class StateDump {
public:
    using Dumper = void (*)(const eng::Node* screen, JsonLine& out);

    static StateDump* shareStateDump();

    void add(const std::string& className, Dumper dumper);
    bool has(const std::string& className) const { return dumpers_.count(className) != 0; }

    // The screen of the running scene: the play layer (tag 100) or the scene's first child; during a
    // transition, that of the scene coming in. Null when nothing runs.
    static const eng::Node* currentScreen();
    // The class name of a node as written in the source ("GameScene").
    static std::string className(const eng::Node* node);

    // One JSON object, no newline. `nodes` (the live node count) counts the runner's own nodes too
    // (the window's statistics, say), so the state hash leaves it out.
    std::string dump(uint64_t frame, bool withNodes = true) const;
    // The state hash: FNV-1a (64 bits) of a dump without `nodes`.
    static uint64_t hash(const std::string& bytes);
    static std::string hex(uint64_t value);

private:
    StateDump();
    std::map<std::string, Dumper> dumpers_;
};
