/*
 * Tests that observers can be added and removed while a notification is being posted, and that
 * they go when their node does. Callbacks change the centre from inside its own post, and later
 * posts show who is still registered.
 */
#include "EngineTestSupport.h"

#include "engine/Node.h"
#include "engine/NotificationCenter.h"

#include <vector>

using namespace eng;

class NotificationTest : public EngineTest {
protected:
    NotificationCenter& nc = *NotificationCenter::getInstance();
};

TEST_F(NotificationTest, ObserversRemovedDuringAPostAreNotCalled) {
    Node* a = Node::create();
    Node* b = Node::create();
    std::vector<char> calls;
    nc.addObserver(a, [&](Ref*) {
        calls.push_back('a');
        // Removes the running observer first, then one whose turn is still to come in the same
        // post.
        nc.removeObserver(a, "instruction_ok");
        nc.removeObserver(b, "instruction_ok");
    }, "instruction_ok");
    nc.addObserver(b, [&](Ref*) { calls.push_back('b'); }, "instruction_ok");
    nc.postNotification("instruction_ok");
    nc.postNotification("instruction_ok");
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
}

TEST_F(NotificationTest, ObserversAddedDuringAPostWaitForTheNextAndDieWithTheirNode) {
    int later = 0;
    {
        Node* n = Node::create();
        // Keeps the node alive across both posts, until the release below.
        n->retain();
        nc.addObserver(n, [&](Ref*) { nc.addObserver(n, [&](Ref*) { ++later; }, "game_retry"); }, "game_over");
        nc.postNotification("game_over");
        EXPECT_EQ(later, 0);
        nc.postNotification("game_retry");
        EXPECT_EQ(later, 1);
        n->release();
    }
    step(); // the node is gone with its observers
    nc.postNotification("game_retry");
    EXPECT_EQ(later, 1);
    EXPECT_EQ(nc.observerCount(), 0u);
}

TEST_F(NotificationTest, RemovingTheObservingNodeFromItsCallbackIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    nc.addObserver(n, [&, n](Ref*) {
        ++calls;
        n->removeFromParent();
        // The node has already left the scene here, and the callback being removed is the one
        // still running.
        nc.removeAllObservers(n);
    }, "boss_over");
    nc.postNotification("boss_over");
    step();
    nc.postNotification("boss_over");
    EXPECT_EQ(calls, 1);
}
