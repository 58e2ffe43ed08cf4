/*
 * Replaces the running scene through a tile fade and steps through it, checking when the new scene
 * takes over and how opaque single tiles are on the way. The fade of 0.5 s lasts 30 steps, and one
 * further step passes before the new scene is the running one. Touch dispatch is off in between.
 */
#include "EngineTestSupport.h"

#include "engine/Transition.h"

using namespace eng;

class TransitionTest : public EngineTest {};

TEST_F(TransitionTest, TileFadeHandsOverToTheNewSceneAfterHalfASecond) {
    Scene* next = Scene::create();
    bool entered = false;
    Node* marker = Node::create();
    next->addChild(marker);
    marker->schedule([&](float) { entered = true; }, "alive");
    auto* d = Director::getInstance();
    d->replaceScene(TransitionFadeTiles::create(0.5f, next, TransitionFadeTiles::Corner::BottomLeft));
    step();
    EXPECT_NE(d->getRunningScene(), next);
    EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEvents());
    // With the step above this makes 30, and the transition is still the running scene; the 31st
    // step hands over.
    step(29);
    EXPECT_NE(d->getRunningScene(), next);
    step(1);
    EXPECT_EQ(d->getRunningScene(), next);
    EXPECT_TRUE(entered);
    EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    EXPECT_TRUE(next->isRunning());
}

TEST_F(TransitionTest, TilesSweepFromTheirCorner) {
    Scene* next = Scene::create();
    auto* t = TransitionFadeTiles::create(0.5f, next, TransitionFadeTiles::Corner::TopRight);
    Director::getInstance()->replaceScene(t);
    // The 30 steps split into 15 that cover the old scene and 15 that uncover the new one. Steps
    // 8, 16 and 20 therefore fall in the covering, the fully covered and the uncovering stage.
    step(8); // a quarter of the way: covering
    const int cols = TransitionFadeTiles::kColumns, rows = TransitionFadeTiles::kRows;
    EXPECT_GT(t->tileOpacity(cols - 1, rows - 1), t->tileOpacity(0, 0));
    EXPECT_EQ(t->tileOpacity(0, 0), 0);
    step(8); // half way: all covered
    EXPECT_EQ(t->tileOpacity(0, 0), 255);
    EXPECT_EQ(t->tileOpacity(cols - 1, rows - 1), 255);
    step(4); // uncovering from the same corner
    EXPECT_LT(t->tileOpacity(cols - 1, rows - 1), t->tileOpacity(0, 0));
}
