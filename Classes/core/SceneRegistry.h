#pragma once

#include "engine/Layer.h"

#include <map>

// Codes of the screens that the transit scene can build (kept in GlobalData's next scene).
namespace NextSceneCode {
constexpr int kBirdSelect = 1;
constexpr int kTreasure = 2;
constexpr int kLoading = 4;
constexpr int kTraining = 6;
constexpr int kGame = 7;
constexpr int kChoose = 8;
constexpr int kPrePlay = 9;
} // namespace NextSceneCode

// Which `scene()` factory builds the screen of each next-scene code. Each screen's own source file
// registers its factory at start-up:
//
//     static SceneRegistration registration(NextSceneCode::kGame, &GameScene::scene);
//
// A code with no factory builds nothing.
class SceneRegistry {
public:
    using Factory = eng::Scene* (*)();

    static SceneRegistry* shareSceneRegistry();

    // Registers (or replaces) the factory of `code`; false for a null factory.
    bool add(int code, Factory factory);
    void remove(int code);
    bool has(int code) const { return factories_.count(code) != 0; }
    // The factory of `code`, or null.
    Factory get(int code) const;
    // A new scene for `code`, held by the release pool; null when no screen has that code.
    eng::Scene* build(int code) const;

private:
    SceneRegistry() = default;
    std::map<int, Factory> factories_;
};

// Registers a factory when constructed (a static object in the screen's source file).
struct SceneRegistration {
    SceneRegistration(int code, SceneRegistry::Factory factory) {
        SceneRegistry::shareSceneRegistry()->add(code, factory);
    }
};
