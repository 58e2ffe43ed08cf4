/*
 * Checks the NodeUtil calls that act on a whole subtree (pausing, resuming, showing and hiding)
 * and those that place a node by play-field coordinates. The tests share a chain of three nodes,
 * each the parent of the next, so a call that stopped at the direct children would miss the last
 * one.
 */
#include "core/NodeUtil.h"

#include "core/GlobalData.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Layer.h"

#include <gtest/gtest.h>

namespace {

class NodeUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        root = eng::Node::create();
        child = eng::Node::create();
        grandchild = eng::Node::create();
        root->addChild(child);
        child->addChild(grandchild);
        scene->addChild(root);
        for (eng::Node* n : {root, child, grandchild}) {
            // At 60 units a second, a node moves one unit with each frame stepped.
            n->runAction(eng::MoveBy::create(1.0f, eng::Vec2(60, 0)));
        }
    }
    void TearDown() override {
        // The placement test widens the frame of the shared director, so the size is put back for
        // whatever runs next.
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::Director::getInstance()->reset();
    }
    static void step(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Director::getInstance()->step();
        }
    }

    NodeUtil* util = NodeUtil::shareNodeUtil();
    eng::Scene* scene = nullptr;
    eng::Node* root = nullptr;
    eng::Node* child = nullptr;
    eng::Node* grandchild = nullptr;
};

TEST_F(NodeUtilTest, PauseAllStopsTheWholeTreeAndResumeAllRestartsIt) {
    step(10);
    util->pauseAll(root);
    // The three nodes run the same action, so one position stands for them all.
    float x = grandchild->getPositionX();
    step(10);
    for (eng::Node* n : {root, child, grandchild}) {
        EXPECT_TRUE(n->isPaused());
        EXPECT_FLOAT_EQ(n->getPositionX(), x);
    }
    util->resumeAll(root);
    step(10);
    for (eng::Node* n : {root, child, grandchild}) {
        EXPECT_FALSE(n->isPaused());
        // Ten frames before the pause and ten after it make 20; the ten paused frames are not
        // caught up.
        EXPECT_NEAR(n->getPositionX(), 20.0f, 0.01f);
    }
}

TEST_F(NodeUtilTest, SetVisibleAllReachesEveryDescendant) {
    util->setVisibleAll(root, false);
    for (eng::Node* n : {root, child, grandchild}) {
        EXPECT_FALSE(n->isVisible());
    }
    // Showing a subtree leaves the nodes above it alone, so root stays hidden.
    util->setVisibleAll(child, true);
    EXPECT_FALSE(root->isVisible());
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(grandchild->isVisible());
}

TEST_F(NodeUtilTest, PlayFieldPositionsMapOntoTheScreenInTheParentsSpace) {
    root->stopAllActions();
    child->stopAllActions();
    grandchild->stopAllActions();
    eng::Director::getInstance()->setFrameSize(eng::Size(1280, 1138)); // screen width 1280, scale 2
    root->setPosition(100, 50);
    child->setPosition(0, 0);

    // On the screen, x = 320 doubles to 640 and y stays 569. Taking off root's (100, 50) leaves
    // (540, 519). With true, the node takes the screen's scale too.
    util->setNodePosition2(child, eng::Vec2(320, 569), true);
    EXPECT_EQ(child->getPosition(), eng::Vec2(540, 519));
    EXPECT_FLOAT_EQ(child->getScale(), 2.0f);
    EXPECT_EQ(child->convertToWorldSpace(eng::Vec2()), eng::Vec2(640, 569));

    grandchild->setPosition(160, 0);
    grandchild->setScale(0.5f);
    // The node's own (160, 0) is read as a play-field position, giving (320, 0) on the screen even
    // though its parent is now moved and scaled. Its own scale stays.
    util->setNodePosition(grandchild);
    EXPECT_FLOAT_EQ(grandchild->getScale(), 0.5f);
    EXPECT_EQ(grandchild->convertToWorldSpace(eng::Vec2()), eng::Vec2(320, 0));

    eng::Node* loose = eng::Node::create();
    // Without a parent there is nothing to take off, so the screen position is stored as it is.
    util->setNodePosition2(loose, eng::Vec2(640, 1138), false);
    EXPECT_EQ(loose->getPosition(), eng::Vec2(1280, 1138));
}

} // namespace
