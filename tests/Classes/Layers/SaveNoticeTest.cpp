/*
 * Checks that a failing save is announced once on the running scene, tried again while frames
 * pass, and written out when the disk accepts it. The fixture clears the notice's static state,
 * has it watch the shared store, and starts an empty scene for the notice to stand on. The test
 * then breaks and repairs saving through block() and unblock(), and compares memory, scene and
 * disk.
 */
#include "../core/CoreSceneFixture.h"

#include "Layers/SaveNotice.h"
#include "core/SavedKeys.h"
#include "engine/LabelTTF.h"

#include <filesystem>

namespace {

class SaveNoticeTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        SaveNotice::reset();
        SaveNotice::watch(store());
        eng::Director::getInstance()->runWithScene(eng::Scene::create());
        step();
    }
    // The folder goes first so that a test that stopped halfway does not leave it on the disk. The
    // store is a shared instance, so its handler is taken off as well.
    void TearDown() override {
        unblock();
        SaveNotice::reset();
        store()->setSaveProblemHandler(nullptr);
        CoreSceneFixture::TearDown();
    }
    static eng::KeyValueStore* store() { return eng::KeyValueStore::getInstance(); }
    // A folder where the store writes its next file: every save fails until it goes.
    static void block() { std::filesystem::create_directory(store()->getPath() + ".tmp"); }
    static void unblock() { std::filesystem::remove(store()->getPath() + ".tmp"); }
    static int notices() {
        int n = 0;
        for (eng::Node* child : running()->getChildren()) {
            n += child->getTag() == SaveNotice::kTag;
        }
        return n;
    }
    static int savedCrystals() {
        // A second store reads the file afresh, so this gives what reached the disk, not what the
        // shared store holds in memory.
        eng::KeyValueStore onDisk;
        onDisk.open(store()->getPath());
        return onDisk.getIntegerForKey("GAME_CRYSTAL_NUM");
    }
};

TEST_F(SaveNoticeTest, AFailingSaveIsToldOnceAndTriedAgainUntilItWorks) {
    SavedKeys::setCrystals(100);
    ASSERT_EQ(savedCrystals(), 100);
    block();
    SavedKeys::setCrystals(250);
    // Two saves fail in a row, yet one notice is expected; 300, the later value, is what must
    // reach the disk.
    SavedKeys::setCrystals(300);
    EXPECT_TRUE(store()->isSaveFailing());
    EXPECT_EQ(savedCrystals(), 100) << "the file saved last stays as it was";
    ASSERT_EQ(notices(), 1);
    auto* notice = dynamic_cast<SaveNotice*>(running()->getChildByTag(SaveNotice::kTag));
    ASSERT_NE(notice, nullptr);
    auto* text = dynamic_cast<eng::LabelTTF*>(notice->getChildren().front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), SaveNotice::kText);
    EXPECT_GE(notice->getPositionY() + SaveNotice::kHeight, GlobalData::screenHeight());

    // A few seconds on the screen, then it goes; saving is tried again all the while.
    step(int(SaveNotice::kShownSeconds * 60) + 40);
    EXPECT_EQ(notices(), 0);
    EXPECT_TRUE(store()->isSaveFailing());
    unblock();
    step(int(SaveNotice::kRetrySeconds * 60) + 2);
    EXPECT_FALSE(store()->isSaveFailing());
    EXPECT_EQ(savedCrystals(), 300) << "what waited in memory reached the disk";

    // Once per run of the game: a later failure is not told again.
    block();
    SavedKeys::setCrystals(400);
    EXPECT_TRUE(store()->isSaveFailing());
    step();
    EXPECT_EQ(notices(), 0);
    EXPECT_TRUE(SaveNotice::wasShown());
}

} // namespace
