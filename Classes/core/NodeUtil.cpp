/*
 * Walks engine node trees recursively to pause, resume, show or hide them, and scales game
 * coordinates up to screen ones when placing a node. The shared object carries no state, so
 * everything acts on the node passed in, and a null node is ignored.
 */
#include "core/NodeUtil.h"

#include "core/GlobalData.h"

NodeUtil* NodeUtil::shareNodeUtil() {
    static NodeUtil* instance = new NodeUtil();
    return instance;
}

void NodeUtil::pauseAll(eng::Node* node) {
    if (!node) {
        return;
    }
    node->pauseSchedulerAndActions();
    for (eng::Node* child : node->getChildren()) {
        pauseAll(child);
    }
}

void NodeUtil::resumeAll(eng::Node* node) {
    if (!node) {
        return;
    }
    node->resumeSchedulerAndActions();
    for (eng::Node* child : node->getChildren()) {
        resumeAll(child);
    }
}

void NodeUtil::setVisibleAll(eng::Node* node, bool visible) {
    if (!node) {
        return;
    }
    node->setVisible(visible);
    for (eng::Node* child : node->getChildren()) {
        setVisibleAll(child, visible);
    }
}

void NodeUtil::setNodePosition2(eng::Node* node, eng::Vec2 p, bool scaleToo) {
    if (!node) {
        return;
    }
    // The axes scale separately: with a game width of 640 on a screen 1280 wide, x 320 becomes
    // 640.
    eng::Vec2 onScreen(p.x * GlobalData::screenWidth() / GlobalData::gameWidth(),
                       p.y * GlobalData::screenHeight() / GlobalData::gameHeight());
    eng::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(onScreen) : onScreen);
    if (scaleToo) {
        node->setScale(GlobalData::gameScreenScale());
    }
}

// Overwrites the position it reads, so a second call maps the already mapped value again.
void NodeUtil::setNodePosition(eng::Node* node) {
    if (node) {
        setNodePosition2(node, node->getPosition(), false);
    }
}
