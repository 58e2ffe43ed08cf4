#pragma once

#include "engine/LayoutNodeLoader.h"
#include "engine/Ref.h"

#include <map>
#include <string>

namespace eng {

// Node loaders by type or class name. `create()` comes with the loaders of every node type of the
// format that the engine has ("Node", "Sprite", "Layer", "LayerColor", labels and menus); games
// register their own classes on top ("AnimationUtil", ...).
class NodeLoaderLibrary : public Ref {
public:
    static NodeLoaderLibrary* create();
    // A library with no loader at all.
    static NodeLoaderLibrary* createEmpty();
    bool init(bool withDefaults);

    // Replaces a loader of the same name.
    void registerNodeLoader(const std::string& name, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& name);
    NodeLoader* getNodeLoader(const std::string& name) const;
    void registerDefaultNodeLoaders();

private:
    std::map<std::string, RefPtr<NodeLoader>> loaders_;
};

} // namespace eng
