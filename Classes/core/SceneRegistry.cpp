/*
 * Keeps one factory per next-scene code and calls it to build a screen.
 */
#include "core/SceneRegistry.h"

#include "engine/Log.h"

SceneRegistry* SceneRegistry::shareSceneRegistry() {
    // Created on first use, so static registrations can run in any order at start-up; not deleted,
    // so it stays usable while other static objects are destroyed.
    static SceneRegistry* registry = new SceneRegistry();
    return registry;
}

bool SceneRegistry::add(int code, Factory factory) {
    if (!factory) {
        return false;
    }
    factories_[code] = factory;
    return true;
}

SceneRegistry::Factory SceneRegistry::get(int code) const {
    auto it = factories_.find(code);
    return it == factories_.end() ? nullptr : it->second;
}

void SceneRegistry::remove(int code) {
    factories_.erase(code);
}

eng::Scene* SceneRegistry::build(int code) const {
    auto it = factories_.find(code);
    if (it == factories_.end()) {
        eng::logWarning("SceneRegistry::build(): no scene for code %d", code);
        return nullptr;
    }
    return it->second();
}
