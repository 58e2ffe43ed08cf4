#pragma once

// What the reader makes of a <sequence>: tracks of keys per node and property, and timed events.

#include "engine/Action.h"
#include "engine/LayoutHooks.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace eng {

enum class LayoutProperty { Position, Scale, Rotation, Opacity, Color, Visible, Frame };

// Interpolated properties use the numbers; "visible" the flag; "frame" the frame or picture.
struct LayoutValue {
    float v[3] = {0, 0, 0};
    bool flag = false;
    RefPtr<SpriteFrame> frame; // a picture file comes wrapped as a whole-picture frame
};

struct LayoutKey {
    double time = 0;
    LayoutValue value;
    EaseKind ease = EaseKind::Linear;
    bool instant = false;
    float rate = 2.0f;
};

// One property of one node. The root is held by pointer only (it owns the manager); every other
// node is retained, so a track never points at a node the game has already thrown away.
struct LayoutTrackBase {
    Node* node = nullptr;
    RefPtr<Node> hold;
    LayoutProperty property = LayoutProperty::Position;
    // For a base record: the node's value in the tree.
    LayoutValue value;

    bool sameTarget(const LayoutTrackBase& o) const { return node == o.node && property == o.property; }
};

struct LayoutTrack : LayoutTrackBase {
    std::vector<LayoutKey> keys;
};

struct LayoutEvent {
    double time = 0;
    CallbackResolver::TimelineCallback callback; // empty for a sound
    std::string sound;
};

struct LayoutSequence {
    std::string name;
    double duration = 0;
    std::string chain;
    int line = 0;
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutEvent> events; // in time order
};

// Property access on nodes (LayoutValues.cpp).
bool layoutPropertyFromName(const std::string& name, LayoutProperty& out);
const char* layoutPropertyName(LayoutProperty p);
// False when the node cannot take the property (a frame on a node that is not a sprite).
bool layoutPropertyApplies(const Node* node, LayoutProperty p);
LayoutValue layoutReadValue(const Node* node, LayoutProperty p);
void layoutApplyValue(Node* node, LayoutProperty p, const LayoutValue& value);
// The track's value at time t (seconds into the sequence).
LayoutValue layoutValueAt(const LayoutTrack& track, double t);

} // namespace eng
