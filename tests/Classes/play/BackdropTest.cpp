/*
 * Checks that a backdrop keeps its number of tiles while the world scrolls down past the screen.
 */
#include "PlayWorldTestSupport.h"

#include "play/Backdrop.h"

namespace {

// Tiles stack upward; once the lowest has scrolled out below the screen it moves to the top.
TEST_F(PlayWorldTest, ABackdropStacksItsTilesAndRecyclesTheLowestOnceItHasLeftTheScreen) {
    Backdrop backdrop;
    backdrop.setLayer(world);
    int made = 0;
    // Asked again for each new tile, recycling included: three at the start and one for the move
    // to the top make 4.
    backdrop.setPicture([&made] {
        ++made;
        return std::string("material/sky_w2.png");
    });
    for (int i = 0; i < 3; ++i) {
        backdrop.addTile();
    }
    ASSERT_EQ(backdrop.getTiles().size(), 3u);
    const float h = backdrop.getTiles()[0]->getContentSize().height;
    ASSERT_GT(h, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(backdrop.getTiles()[size_t(i)]->getPositionY(), float(i) * h);
    }
    eng::Sprite* lowest = backdrop.getTiles()[0].get();
    world->setPositionY(-h + 1);
    backdrop.recycle();
    EXPECT_EQ(backdrop.getTiles()[0].get(), lowest) << "still partly on screen";
    world->setPositionY(-h);
    backdrop.recycle();
    EXPECT_EQ(made, 4);
    EXPECT_EQ(backdrop.getTiles().size(), 3u);
    // The tiles stood at 0, h and 2h; with the lowest gone the stack runs from h to 3h.
    EXPECT_FLOAT_EQ(backdrop.getTiles().back()->getPositionY(), 3 * h);
    EXPECT_FLOAT_EQ(backdrop.getTiles().front()->getPositionY(), h);
}

} // namespace
