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
    // What of a screen the state hash covers: the values that play decides (positions, counts,
    // scores), not what a screen shows about them. A value added to a screen's dump therefore
    // leaves recorded runs verifying; one added here is a change of what they prove.
    void addPlay(const std::string& className, Dumper dumper);
    bool has(const std::string& className) const { return dumpers_.count(className) != 0; }

    // The screen of the running scene: the play layer (tag 100) or the scene's first child; during a
    // transition, that of the scene coming in. Null when nothing runs.
    static const eng::Node* currentScreen();
    // The class name of a node as written in the source ("GameScene").
    static std::string className(const eng::Node* node);

    // One JSON object, no newline. `nodes` (the live node count) counts the runner's own nodes too
    // (the window's statistics, say).
    std::string dump(uint64_t frame, bool withNodes = true) const;
    // What the state hash is taken of: the frame, the screen's class, the navigation values, the
    // random stream's state, the screen's play values (`addPlay`), the open pop-ups and the store.
    std::string playState(uint64_t frame) const;
    // The state hash: FNV-1a (64 bits).
    static uint64_t hash(const std::string& bytes);
    static std::string hex(uint64_t value);

private:
    StateDump();
    void writeCommon(uint64_t frame, const eng::Node* screen, JsonLine& out) const;
    void writePopupsAndStore(JsonLine& out) const;
    std::map<std::string, Dumper> dumpers_;
    std::map<std::string, Dumper> playDumpers_;
};
