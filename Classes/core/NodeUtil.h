#pragma once

#include "engine/Node.h"
#include "engine/Types.h"

// Operations over whole node trees, and the mapping of positions from the 640-unit play field
// (and the 1138-unit design height) onto the real screen.
class NodeUtil {
public:
    static NodeUtil* shareNodeUtil();

    NodeUtil(const NodeUtil&) = delete;
    NodeUtil& operator=(const NodeUtil&) = delete;

    // Pauses the schedules and actions of the node and of every descendant, depth first in child
    // order.
    void pauseAll(eng::Node* node);
    // The reverse of pauseAll over the same tree.
    void resumeAll(eng::Node* node);
    void setVisibleAll(eng::Node* node, bool visible);
    // Places the node at (p.x * screenWidth / 640, p.y * screenHeight / 1138), a screen point
    // taken into the node's parent's space; with scaleToo the node also gets the screen scale.
    void setNodePosition2(eng::Node* node, eng::Vec2 p, bool scaleToo);
    // The same mapping applied to the node's current position.
    void setNodePosition(eng::Node* node);

private:
    NodeUtil() = default;
};
