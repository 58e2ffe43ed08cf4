/*
 * Tests the node tree: the order of children, conversion between a node's own space and the world,
 * lookup and removal, and the release of nodes. Y points up and positive rotation is clockwise.
 * The removal and leak tests hang their nodes on the fixture's `scene`; the others build loose
 * trees.
 */
#include "EngineTestSupport.h"

#include "engine/Node.h"

#include <vector>

using namespace eng;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
    Node* parent = Node::create();
    std::vector<Node*> made;
    for (int z : {3, -1, 3, 0, -1}) {
        Node* c = Node::create();
        parent->addChild(c, z);
        made.push_back(c);
    }
    // By z: -1 (made[1], made[4]), 0 (made[3]), 3 (made[0], made[2]); equal z keeps the order of
    // adding.
    std::vector<Node*> expected = {made[1], made[4], made[3], made[0], made[2]};
    EXPECT_EQ(parent->getChildren(), expected);
    // Re-ordering counts as a new arrival within the new z.
    parent->reorderChild(made[0], 3);
    expected = {made[1], made[4], made[3], made[2], made[0]};
    EXPECT_EQ(parent->getChildren(), expected);
    // Set on the child itself, yet the parent's order must follow.
    made[4]->setZOrder(5);
    EXPECT_EQ(parent->getChildren().back(), made[4]);
}

TEST_F(NodeTest, TransformsRoundTripThroughWorldSpace) {
    struct Case {
        Vec2 pos;
        Vec2 anchor;
        Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
    };
    std::vector<Case> cases = {
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 0, false},      {{100, 50}, {0.5f, 0.5f}, {160, 10}, 1, 1, 0, false},
        {{-20, 300}, {0.5f, 0}, {64, 80}, -1, 1, 0, false}, {{320, 569}, {0.5f, 0.5f}, {854, 1138}, 2, 2, 0, true},
        {{12, 34}, {0.3f, 0.7f}, {50, 20}, 1.5f, 0.5f, 37, false}, {{0, 0}, {1, 1}, {5, 5}, 1, 1, -90, false},
    };
    for (const Case& c : cases) {
        // A turned and scaled parent, so the round trip has to undo the transforms of two nodes
        // and not just the one under test.
        Node* outer = Node::create();
        outer->setPosition({13, -7});
        outer->setRotation(15);
        outer->setScale(0.8f);
        Node* n = Node::create();
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setPosition(c.pos);
        n->setScaleX(c.sx);
        n->setScaleY(c.sy);
        n->setRotation(c.rot);
        outer->addChild(n);
        for (Vec2 p : {Vec2(0, 0), Vec2(3.5f, -8), Vec2(400, 900)}) {
            Vec2 back = n->convertToNodeSpace(n->convertToWorldSpace(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
    }
}

TEST_F(NodeTest, AnchorScaleAndRotationPlaceTheContent) {
    Node* n = Node::create();
    n->setContentSize({160, 10});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition({200, 100});
    // The anchor is the middle of the content, so the corner lies at 200 - 80, 100 - 5.
    EXPECT_EQ(n->convertToWorldSpace({0, 0}), Vec2(120, 95));
    EXPECT_EQ(n->boundingBox(), Rect(120, 95, 160, 10));
    // Clockwise: the right end of the stair turns downward.
    n->setRotation(90);
    // This point is 80 to the right of the anchor; a clockwise quarter turn puts it 80 below, at
    // 100 - 80 = 20.
    Vec2 right = n->convertToWorldSpace({160, 5});
    EXPECT_NEAR(right.x, 200, 1e-4f);
    EXPECT_NEAR(right.y, 20, 1e-4f);
    // A layer-like node scales around its anchor but is placed by its corner.
    Node* layer = Node::create();
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setContentSize({100, 100});
    layer->setScale(2);
    // The position places the unscaled corner at 0, so the anchor at 50 stays put and the corner
    // moves to 50 - 2 * 50 = -50.
    EXPECT_EQ(layer->convertToWorldSpace({50, 50}), Vec2(50, 50));
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(-50, -50));
}

TEST_F(NodeTest, TagsNamesAndRemoval) {
    Node* parent = Node::create();
    scene->addChild(parent);
    Node* a = Node::create();
    parent->addChild(a, 0, 100);
    a->setName("track");
    EXPECT_EQ(parent->getChildByTag(100), a);
    EXPECT_EQ(parent->getChildByName("track"), a);
    EXPECT_TRUE(a->isRunning());
    parent->removeChildByTag(100);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(parent->getChildByTag(100), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
}

TEST_F(NodeTest, NothingLeaksWhenTheSceneEnds) {
    // Counted with the fixture's scene alive, which is why the final count must be at least one
    // lower.
    long refs = Ref::liveCount();
    for (int i = 0; i < 50; ++i) {
        Node* n = Node::create();
        n->addChild(Node::create());
        // A timer that kept its node alive would show up in the final count.
        n->schedule([](float) {}, "x", 0.5f);
        scene->addChild(n);
    }
    step(3);
    Director::getInstance()->reset();
    EXPECT_LE(Ref::liveCount(), refs - 1); // the test's scene went too
}
