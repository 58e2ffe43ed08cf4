/*
 * Builds the avatar list and checks that it holds four entries, with the first one current and
 * stored as owned, and that building it again adds nothing.
 */
#include "ProgressTestSupport.h"

#include "core/AvatarDto.h"

TEST_F(ProgressGlobalTest, AvatarsAreBuiltWithTheFirstCurrentAndOwned) {
    g->initAvatars();
    ASSERT_EQ(g->getAvatars()->size(), 4u);
    const int first[] = {100100, 100005, 100047, 100069};
    for (size_t i = 0; i < 4; ++i) {
        const AvatarDto* a = (*g->getAvatars())[i].get();
        EXPECT_EQ(a->getRid(0), first[i]);
        // Slot 0 differs from avatar to avatar, while slots 1 to 3 share one id.
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(a->getRid(k), 100001);
        }
    }
    EXPECT_EQ(g->getCurrentAvatar(), (*g->getAvatars())[0].get());
    EXPECT_EQ(g->getCurrentAvatar()->getEffectRid(), 100001);
    EXPECT_TRUE(onDisk().getBoolForKey("ava_100001"));
    g->initAvatars(); // every start: still four
    EXPECT_EQ(g->getAvatars()->size(), 4u);
}
