/*
 * Supplies a RoleAnimationLayer where a layout asks for the class registered with this loader,
 * fitted to its parent before the reader gets it.
 */
#include "Animations/RoleAnimationLoader.h"

#include "Animations/RoleAnimationLayer.h"

RoleAnimationLoader* RoleAnimationLoader::loader() {
    auto* loader = new RoleAnimationLoader();
    loader->autorelease();
    return loader;
}

eng::Node* RoleAnimationLoader::createNode(eng::Node* parent, eng::LayoutReader* reader) {
    RoleAnimationLayer* layer = RoleAnimationLayer::create();
    sizeToParent(layer, parent, reader);
    return layer;
}
