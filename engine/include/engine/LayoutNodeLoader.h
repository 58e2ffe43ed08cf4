#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <string>

namespace eng {

class LayoutReader;
class Node;

enum class LayoutAttribute {
    Handled, // the loader applied it
    Unknown, // not one of the loader's own: the reader applies it as a common attribute
    Invalid, // the value does not parse; the reader reports the line
};

// Creates the nodes of one type (or one class) of a layout file and applies the attributes that only
// that type has. Loaders are registered by name in a NodeLoaderLibrary.
class NodeLoader : public Ref {
public:
    // A new node (autoreleased), or null. `parent` is null for the root of a file.
    virtual Node* createNode(Node* parent, LayoutReader* reader) = 0;
    // The anchor a node of this type gets when the file names none.
    virtual Vec2 defaultAnchor() const { return {0, 0}; }
    // Offered every attribute of the element first (common ones too, so a type may read one its own
    // way, as LayerColor does with "color").
    virtual LayoutAttribute onHandleAttribute(Node* node, const std::string& name, const std::string& value,
                                              LayoutReader* reader);
    // After the attributes and the children of the node are in place.
    virtual void onNodeLoaded(Node* node, LayoutReader* reader);
};

} // namespace eng
