/*
 * Checks that sorting a layer's children numbers them from zero at the highest upwards as they
 * stand lower, and that a filter can leave a child out.
 */
#include "play/DepthSort.h"

#include "engine/Director.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

namespace {

TEST(DepthSortTest, TheLowerAnObjectStandsTheNearerItIsDrawnAndTiesGoToTheLaterOne) {
    eng::Director::getInstance()->reset();
    eng::RefPtr<eng::Node> world = eng::Node::create();
    auto add = [&](float y) {
        eng::Node* node = eng::Node::create();
        node->setPositionY(y);
        world->addChild(node);
        return node;
    };
    eng::Node* tieFirst = add(200);
    eng::Node* tieLater = add(200);
    eng::Node* high = add(300);
    eng::Node* ignored = add(50);
    // At height 50 this child would come last with 3 if counted, so an untouched -7 shows the
    // filter skipped it.
    ignored->setZOrder(-7);

    DepthSort depth;
    depth.setLayer(world);
    depth.setCountsIn([ignored](const eng::Node* child) { return child != ignored; });
    depth.sort();
    EXPECT_EQ(high->getZOrder(), 0);
    EXPECT_EQ(tieFirst->getZOrder(), 1);
    EXPECT_EQ(tieLater->getZOrder(), 2) << "of two at one height, the later is drawn in front";
    EXPECT_EQ(ignored->getZOrder(), -7) << "not counted in";

    // A climb changes the order on the next sort.
    tieLater->setPositionY(400);
    // Heights are now 400, 300 and 200, so the old front node drops from 2 to 0.
    depth.sort();
    EXPECT_EQ(tieLater->getZOrder(), 0);
    EXPECT_EQ(high->getZOrder(), 1);
    EXPECT_EQ(tieFirst->getZOrder(), 2);
    eng::Director::getInstance()->reset();
}

} // namespace
