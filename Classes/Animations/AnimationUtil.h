#pragma once

#include <string>

namespace eng {
class Node;
class NodeLoaderLibrary;
} // namespace eng
class RoleAnimationLayer;

// Builds the game's animated figures from their layout files. Each call reads the file anew.
class AnimationUtil {
public:
    static AnimationUtil* shareAnimationUtil();

    // The bird or monster figure "material/b<rid>.ccbi", bound to its animation manager.
    RoleAnimationLayer* createByRID(int rid);
    // A role layout by its path ("material/boss1_fly_1.ccbi"), bound to its animation manager.
    RoleAnimationLayer* createLayout(const std::string& path);
    // An effect layout (see effectPath), bound to its animation manager; null when the file is absent.
    RoleAnimationLayer* createEffect(const std::string& name);
    // An overlay "material/ui/<name>.ccbi" ("GameOverLayer" is the result overlay).
    eng::Node* createLayer(const std::string& name);

    // Where the effect of that name lives.
    static std::string effectPath(const std::string& name);

private:
    AnimationUtil() = default;
    RoleAnimationLayer* createRoleLayer(const std::string& path);
    static eng::NodeLoaderLibrary* roleLibrary();
};
