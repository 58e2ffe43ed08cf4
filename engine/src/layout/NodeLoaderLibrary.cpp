/*
 * Maps element names to the loaders that build their nodes. A library starts with the standard set
 * or empty, and loaders can be added, replaced or removed by name afterwards.
 */
#include "engine/LayoutNodeLoaderLibrary.h"

#include "engine/LayoutStandardLoaders.h"

namespace eng {

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return createRef<NodeLoaderLibrary>(true);
}

NodeLoaderLibrary* NodeLoaderLibrary::createEmpty() {
    return createRef<NodeLoaderLibrary>(false);
}

bool NodeLoaderLibrary::init(bool withDefaults) {
    if (withDefaults) {
        registerDefaultNodeLoaders();
    }
    return true;
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", BasicNodeLoader::loader());
    registerNodeLoader("Layer", LayerLoader::loader());
    registerNodeLoader("LayerColor", LayerColorLoader::loader());
    registerNodeLoader("Sprite", SpriteLoader::loader());
    registerNodeLoader("LabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("LabelBMFont", LabelBMFontLoader::loader());
    registerNodeLoader("Menu", MenuLoader::loader());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("MenuItemLabel", MenuItemLabelLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& name, NodeLoader* loader) {
    // A null loader is ignored, so an entry already under that name stays.
    if (loader) {
        // A name registered twice keeps the later loader, which lets a game replace a standard one
        // such as "Sprite".
        loaders_[name] = loader;
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& name) {
    loaders_.erase(name);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& name) const {
    auto it = loaders_.find(name);
    // The library keeps its hold on the loader; the caller gets a plain pointer, or null for an
    // unknown name.
    return it == loaders_.end() ? nullptr : it->second.get();
}

} // namespace eng
