#pragma once

#include "engine/Ref.h"

#include <functional>
#include <string>

namespace eng {

class Node;

// Implemented by a layout's root (or by the owner passed to the reader) to receive the objects that
// the file names as members. `target` is the object the binding is for (the root or the owner);
// `value` is a node of the file or, for <manager member="...">, the file's AnimationManager.
// Returns false when the name is not one of its members or the value is of the wrong kind; the
// reader then reports the line.
class MemberAssigner {
public:
    virtual ~MemberAssigner() = default;
    virtual bool onAssignMember(Ref* target, const std::string& name, Ref* value) = 0;
};

// Implemented by a layout's root (or the owner) to turn call-back names of the file into functions.
// An empty function means "no such call-back"; the reader reports the line and skips it.
class CallbackResolver {
public:
    using TimelineCallback = std::function<void(Node* sender)>;
    using MenuSelector = std::function<void(Ref* sender)>;

    virtual ~CallbackResolver() = default;
    // A <callback> of a sequence; `sender` is the root of the file when it fires.
    virtual TimelineCallback onResolveTimelineCallback(Ref* target, const std::string& name) {
        (void)target;
        (void)name;
        return {};
    }
    // The `selector` of a menu item; `sender` is the item.
    virtual MenuSelector onResolveMenuSelector(Ref* target, const std::string& name) {
        (void)target;
        (void)name;
        return {};
    }
};

} // namespace eng
