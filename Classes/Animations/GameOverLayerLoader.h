#pragma once

#include "engine/LayoutStandardLoaders.h"

// Makes the root of the result overlay's layout (class name "GameOverLayer") a GameOverLayer.
class GameOverLayerLoader : public eng::LayerLoader {
public:
    static GameOverLayerLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::LayoutReader* reader) override;
};
