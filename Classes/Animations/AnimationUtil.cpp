/*
 * Reads layout files under "material/" and hands back figures ready to play. The role, path and
 * effect entry points meet in createRoleLayer(), which reads the file with a fresh class library,
 * checks that the root is a RoleAnimationLayer and binds the reader's animation manager to it.
 * createLayer() goes its own way: it returns the plain root node and binds no manager. None of
 * them calls run() or playEffect(); that is left to the caller, who has to be ready for null.
 */
#include "Animations/AnimationUtil.h"

#include "Animations/GameOverLayerLoader.h"
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"

#include <cstdio>

AnimationUtil* AnimationUtil::shareAnimationUtil() {
    static AnimationUtil* util = new AnimationUtil(); // lives until the process ends
    return util;
}

// "crystal" is in the list and gives "material/crystal.ccbi", while "focus" is not and gives
// "material/effects/focus.ccbi".
std::string AnimationUtil::effectPath(const std::string& name) {
    static const char* const kTopLevel[] = {"bossWin",     "stageWinRogue", "businessman", "crystal",
                                            "hugeCrystal", "tips_ wizard",  "next"};
    for (const char* top : kTopLevel) {
        if (name == top) {
            return "material/" + name + ".ccbi";
        }
    }
    if (name == "gameWin") {
        return "material/boss1_die_3.ccbi";
    }
    return "material/effects/" + name + ".ccbi";
}

// Layouts name their root class "AnimationUtil", and this entry maps that name to a
// RoleAnimationLayer. A new library per call lets createLayer() register more without changing
// what other calls see.
eng::NodeLoaderLibrary* AnimationUtil::roleLibrary() {
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::create();
    library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
    return library;
}

RoleAnimationLayer* AnimationUtil::createRoleLayer(const std::string& path) {
    eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(roleLibrary());
    eng::Node* root = reader->readNodeGraphFromFile(path);
    if (!root) {
        return nullptr;
    }
    auto* layer = dynamic_cast<RoleAnimationLayer*>(root);
    if (!layer) {
        eng::logWarning("AnimationUtil: %s: the root is not of class \"AnimationUtil\"", path.c_str());
        return nullptr;
    }
    // The layer keeps its own reference, so the manager outlives the local reader; the call also
    // hooks up the sequence ends.
    layer->setAnimationManager(reader->getAnimationManager());
    return layer;
}

RoleAnimationLayer* AnimationUtil::createByRID(int rid) {
    char path[64];
    std::snprintf(path, sizeof path, "material/b%d.ccbi", rid);
    eng::logDebug("%s", path);
    return createRoleLayer(path);
}

RoleAnimationLayer* AnimationUtil::createLayout(const std::string& path) {
    return createRoleLayer(path);
}

RoleAnimationLayer* AnimationUtil::createEffect(const std::string& name) {
    std::string path = effectPath(name);
    if (!eng::FileUtils::getInstance()->isFileExist(path)) {
        eng::logWarning("AnimationUtil::createEffect(): no effect file %s", path.c_str());
        return nullptr;
    }
    return createRoleLayer(path);
}

eng::Node* AnimationUtil::createLayer(const std::string& name) {
    std::string path = "material/ui/" + name + ".ccbi";
    eng::NodeLoaderLibrary* library = roleLibrary();
    if (name == "GameOverLayer") {
        library->registerNodeLoader("GameOverLayer", GameOverLayerLoader::loader());
        eng::logDebug("%s", path.c_str());
    } else {
        eng::logDebug("no layer called %s", name.c_str());
    }
    eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
    return reader->readNodeGraphFromFile(path);
}
