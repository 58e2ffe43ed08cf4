#pragma once

#include "engine/LayoutStandardLoaders.h"

// Makes the root of role and effect layouts (class name "AnimationUtil") a RoleAnimationLayer.
class RoleAnimationLoader : public eng::LayerLoader {
public:
    static RoleAnimationLoader* loader();
    eng::Node* createNode(eng::Node* parent, eng::LayoutReader* reader) override;
};
