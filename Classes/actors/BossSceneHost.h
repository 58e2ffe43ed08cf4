#pragma once

#include <string>

class Bird;
namespace eng {
class Node;
}

// What a boss asks of the play scene that fights it. The rogue and stage play scenes implement it.
class BossSceneHost {
public:
    virtual ~BossSceneHost() = default;

    // The non-player bird whose agent is of that kind, or null (the last phase takes the cannon's
    // loader, kind 4, from the scene).
    virtual Bird* getNpcBy(int agentKind) const = 0;
    // Offers an instruction pop-up by its id (the boss's warning hint).
    virtual void offerInstruction(const std::string& id) = 0;
    // The node that holds what stands still on the screen above the world layer (the cannons of the
    // last phase), in screen coordinates.
    virtual eng::Node* getBossOverlay() = 0;
};
