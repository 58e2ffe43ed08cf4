/*
 * Supplies the GameOverLayer for the result overlay's layout, fitted to its parent before the
 * reader gets it.
 */
#include "Animations/GameOverLayerLoader.h"

#include "Layers/GameOverLayer.h"

GameOverLayerLoader* GameOverLayerLoader::loader() {
    auto* loader = new GameOverLayerLoader();
    loader->autorelease();
    return loader;
}

eng::Node* GameOverLayerLoader::createNode(eng::Node* parent, eng::LayoutReader* reader) {
    GameOverLayer* layer = GameOverLayer::create();
    sizeToParent(layer, parent, reader);
    return layer;
}
