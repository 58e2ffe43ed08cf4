/*
 * Checks the saved values: key texts and types, defaults, flushing, grouped changes, first-run
 * settings and the payout of crystals after a killed run. Writes go through SavedKeys into a
 * key-value store, and onDisk reads the file separately, so the tests see what a later launch
 * would find. Outside a Group a change reaches the file at once; inside one it waits until the
 * outermost group ends. The last test forks a second process on the same file and kills it at
 * chosen points.
 */
#include "ProgressTestSupport.h"

#include <functional>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using Type = eng::KeyValueStore::Type;

namespace {

class SavedKeysTest : public ProgressGlobalTest {};

// One saved key: its full text in the file, the type it must be stored as, and a call that writes
// it.
struct KeyCase {
    const char* key;
    Type type;
    std::function<void()> write;
};

} // namespace

TEST_F(SavedKeysTest, EachKeyIsWrittenUnderItsOwnTextAndTypeAndFlushed) {
    // The key texts are the file format, odd spellings included. Changing one would make values
    // saved earlier read as never written. Float counters and integer counters both go through
    // addExp, which picks the type by the counter's name.
    const KeyCase cases[] = {
        {"BGM_ONOFF", Type::Bool, [] { SavedKeys::setBgmOn(true); }},
        {"SOUND_ONOFF", Type::Bool, [] { SavedKeys::setSoundOn(true); }},
        {"sound_off", Type::Bool, [] { SavedKeys::setSoundMuted(true); }},
        {"can_resume_bgm", Type::Bool, [] { SavedKeys::setCanResumeBgm(true); }},
        {"FIRST_TIME_RUN_TWEEBLOOM_ROUGE", Type::Bool, [] { SavedKeys::setFirstRouletteDone(true); }},
        {"ava_100001", Type::Bool, [] { SavedKeys::setFirstAvatarOwned(true); }},
        {"data_url", Type::Text, [] { SavedKeys::setDataUrl("http://updates.example/"); }},
        {"i_info_lost_and_found", Type::Int,
         [] { SavedKeys::setInstructionCount("info_lost_and_found", 2); }},
        {"GAME_CRYSTAL_NUM", Type::Int, [] { SavedKeys::setCrystals(7); }},
        {"GAME_CRYSTAL_NUM_PLUS", Type::Int, [] { SavedKeys::setPendingCrystals(30); }},
        {"ROOTBIRD_ABLILITY_SLOT_5", Type::Int, [] { SavedKeys::setRootBirdSlot(5, 63); }},
        {"EXP_100101_RPG_EXP_JUMP", Type::Int, [] { SavedKeys::addExp(100101, "RPG_EXP_JUMP", 3); }},
        {"EXP_0_RPG_EXP_RUN_MILES", Type::Float, [] { SavedKeys::addExp(0, "RPG_EXP_RUN_MILES", 1.5); }},
        {"EXP_100044_RPG_EXP_FLY_TIME", Type::Float,
         [] { SavedKeys::addExp(100044, "RPG_EXP_FLY_TIME", 2.25); }},
        {"EXP_100101_RPG_EXP_MAIN_SPECIAL_3_TOKEN", Type::Bool,
         [] { SavedKeys::setExpToken(100101, "RPG_EXP_MAIN_SPECIAL", 3, true); }},
        {"ACHIEVE_EXP_0_RPG_EXP_JUMP_2", Type::Bool,
         [] {
             // The key is built in two steps: expKey gives EXP_0_RPG_EXP_JUMP, then achieveKey
             // puts ACHIEVE_ in front and the level _2 behind.
             SavedKeys::setAchieveCollected(SavedKeys::achieveKey(SavedKeys::expKey(0, "RPG_EXP_JUMP"), 2),
                                            true);
         }},
        {"ACHIEVE_RUN_KILL_NPC_1", Type::Bool,
         [] {
             // Same wrapping around a different middle: runAchieveText gives RUN_KILL_NPC, and the
             // result is ACHIEVE_RUN_KILL_NPC_1.
             SavedKeys::setAchieveCollected(SavedKeys::achieveKey(SavedKeys::runAchieveText("KILL_NPC"), 1),
                                            true);
         }},
        {"BOSS_MONKEY_100101_PROGRESS", Type::Int, [] { SavedKeys::setBossMonkeyProgress(100101, 4); }},
        {"stage_1_lock", Type::Bool, [] { SavedKeys::setStageUnlocked(1, true); }},
        {"stage_12_stars_3", Type::Bool, [] { SavedKeys::setStageStar(12, 3, true); }},
        {"stage_12_stars_all", Type::Bool, [] { SavedKeys::setStageAllStars(12, true); }},
        {"star_award_step", Type::Int, [] { SavedKeys::setStarAwardStep(2); }},
        {"game_health", Type::Int, [] { SavedKeys::setHealth(5); }},
        {"health_cd_timemark", Type::Int, [] { SavedKeys::setHealthTimeMark(1700000000); }},
        {"die_count", Type::Int, [] { SavedKeys::setDieCount(1); }},
        {"die_position_x", Type::Float, [] { SavedKeys::setDiePositionX(320.5f); }},
        {"die_position_y", Type::Float, [] { SavedKeys::setDiePositionY(1280.25f); }},
        {"die_high_y", Type::Float, [] { SavedKeys::setDieHighY(2000); }},
        {"die_screen_lock_id", Type::Int, [] { SavedKeys::setDieScreenLockId(3); }},
        {"die_boss_hp", Type::Float, [] { SavedKeys::setDieBossHp(12.5f); }},
        {"left_second", Type::Int, [] { SavedKeys::setLeftSecond(45); }},
        {"eat_coin_num", Type::Int, [] { SavedKeys::setEatCoinNum(12); }},
        {"total_eat_coin_num", Type::Int, [] { SavedKeys::setTotalEatCoinNum(120); }},
    };
    for (const KeyCase& c : cases) {
        // Empties the memory so that the next flush leaves just this row's key in the file.
        store().clearInMemory();
        c.write();
        // No flush is called here, so a key can only be in the file if the setter flushed by
        // itself.
        const auto disk = onDisk().all();
        // An assertion, because the next lines read the first entry and the map must not be empty.
        ASSERT_EQ(disk.size(), 1u) << c.key;
        EXPECT_EQ(disk.begin()->first, c.key);
        EXPECT_EQ(disk.begin()->second.type, c.type) << c.key;
    }
}

TEST_F(SavedKeysTest, NeverWrittenKeysReadAsFalseZeroAndEmpty) {
    EXPECT_FALSE(SavedKeys::getBgmOn());
    EXPECT_FALSE(SavedKeys::getStageUnlocked(1));
    EXPECT_EQ(SavedKeys::getDataUrl(), "");
    EXPECT_EQ(SavedKeys::getCrystals(), 0);
    EXPECT_EQ(SavedKeys::getRootBirdSlot(0), 0);
    EXPECT_EQ(SavedKeys::getExpFloat(100101, "RPG_EXP_FLY_TIME"), 0.0f);
    EXPECT_EQ(SavedKeys::getGold(), 0);
    // Reading a missing key must give its default without creating the key.
    EXPECT_TRUE(onDisk().all().empty());
}

TEST_F(SavedKeysTest, FlyTimeFromSeveralRunsAccumulatesInOneFloatKey) {
    SavedKeys::addExp(100101, "RPG_EXP_FLY_TIME", 1.25); // a rogue run
    SavedKeys::addExp(100101, "RPG_EXP_FLY_TIME", 0.5);  // a stage attempt
    // The fraction is dropped before adding: 2.9 counts as 2, and 2 + 1 = 3. Rounding would give
    // 4.
    SavedKeys::addExp(100101, "RPG_EXP_JUMP", 2.9);      // integer counters keep whole counts
    SavedKeys::addExp(100101, "RPG_EXP_JUMP", 1);
    // The sums below come from the file and not from values still in memory.
    reopen();
    EXPECT_FLOAT_EQ(SavedKeys::getExpFloat(100101, "RPG_EXP_FLY_TIME"), 1.75f);
    EXPECT_EQ(SavedKeys::getExpInt(100101, "RPG_EXP_JUMP"), 3);
}

TEST_F(SavedKeysTest, AGroupOfChangesReachesTheFileTogetherWhenItEnds) {
    {
        // The group lasts as long as this object, so the braces decide when the flush happens.
        // Groups nest, and the end of the inner one must not write anything yet.
        SavedKeys::Group outer;
        SavedKeys::addExp(100101, "RPG_EXP_JUMP", 4);
        {
            SavedKeys::Group inner;
            SavedKeys::addExp(0, "RPG_EXP_JUMP", 4);
        }
        EXPECT_TRUE(onDisk().all().empty()) << "flushed before the outer group ended";
    }
    eng::KeyValueStore disk = onDisk();
    EXPECT_EQ(disk.getIntegerForKey("EXP_100101_RPG_EXP_JUMP"), 4);
    EXPECT_EQ(disk.getIntegerForKey("EXP_0_RPG_EXP_JUMP"), 4);
}

TEST_F(SavedKeysTest, FirstRunTurnsSoundOnAndFillsAnEmptyPurseUntilTheFirstRoulette) {
    struct Case {
        const char* name;
        bool rouletteDone;
        int crystalsBefore;
        bool applied;
        int crystalsAfter;
    };
    // The 500 crystals are given only when the purse is empty, so 20 stays 20. Once the first
    // roulette is done nothing is applied, and a returning player with 0 keeps 0.
    const Case cases[] = {
        {"fresh install", false, 0, true, 500},
        {"new player with crystals", false, 20, true, 20},
        {"returning player", true, 0, false, 0},
    };
    for (const Case& c : cases) {
        store().clearInMemory();
        // The keys are written only when the row needs them, so the other rows test a key that was
        // never written.
        if (c.rouletteDone) {
            SavedKeys::setFirstRouletteDone(true);
        }
        if (c.crystalsBefore) {
            SavedKeys::setCrystals(c.crystalsBefore);
        }
        // Both switches start off, so a true below can only come from the call under test.
        g->setIsBgm(false);
        g->setIsSound(false);
        EXPECT_EQ(SavedKeys::applyFirstRunDefaults(), c.applied) << c.name;
        EXPECT_EQ(g->getIsBgm(), c.applied) << c.name;
        EXPECT_EQ(g->getIsSound(), c.applied) << c.name;
        eng::KeyValueStore disk = onDisk();
        EXPECT_EQ(disk.getBoolForKey("BGM_ONOFF"), c.applied) << c.name;
        EXPECT_EQ(disk.getBoolForKey("SOUND_ONOFF"), c.applied) << c.name;
        EXPECT_EQ(disk.getBoolForKey("can_resume_bgm"), c.applied) << c.name;
        EXPECT_EQ(disk.getIntegerForKey("GAME_CRYSTAL_NUM"), c.crystalsAfter) << c.name;
    }
}

// A rogue run is killed at some point between winning crystals and the next title visit; the
// crystals must be in the purse after that visit, exactly once.
TEST_F(SavedKeysTest, CrystalsOfAKilledRunArePaidOnceAtTheNextTitleVisit) {
    // AfterGain leaves 100 in the purse and 30 pending, so the next visit pays 30. In the other
    // two cases the purse already holds 130 and nothing may be pending, so the next visit pays 0.
    // This requires the purse to rise and the pending amount to clear in one write.
    enum class KillPoint { AfterGain, AfterCollecting, AfterPayout };
    for (KillPoint killPoint : {KillPoint::AfterGain, KillPoint::AfterCollecting, KillPoint::AfterPayout}) {
        SCOPED_TRACE(static_cast<int>(killPoint));
        store().clearInMemory();
        SavedKeys::setCrystals(100);

        // The child reports through this pipe once its writes are done; without it the kill could
        // land before the chosen point.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never leave this block, or it would carry on running the tests as a
        // second copy of the program.
        if (child == 0) {
            // The run, in a process of its own, on the same store file.
            eng::KeyValueStore runStore;
            runStore.open(path());
            // Affects the child alone, because fork gave it its own copy of the static state.
            SavedKeys::useStore(&runStore);
            SavedKeys::setPendingCrystals(30);
            if (killPoint == KillPoint::AfterCollecting) {
                SavedKeys::storeCollectedCrystals(SavedKeys::getCrystals() + 30); // the results screen
            }
            if (killPoint == KillPoint::AfterPayout) {
                SavedKeys::payPendingCrystals(); // a title visit in the same launch
            }
            char c = 'k';
            if (::write(ready[1], &c, 1) != 1) {
                ::_exit(2);
            }
            for (;;) {
                ::pause(); // waiting for the kill
            }
        }
        ::close(ready[1]);
        char c = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // and the test fails instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to flush anything. What
        // counts is what had reached the file before.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waits until the child is really gone, so that nothing else has the store file open when
        // it is opened again.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The next launch: two title visits.
        reopen();
        int paid = SavedKeys::payPendingCrystals();
        EXPECT_EQ(paid, killPoint == KillPoint::AfterGain ? 30 : 0);
        EXPECT_EQ(SavedKeys::payPendingCrystals(), 0);
        // Opened once more so that the payout is checked from the file, as a further launch would
        // see it.
        reopen();
        // 100 + 30 in all three cases: a lost payout would leave 100 and a double one 160.
        EXPECT_EQ(SavedKeys::getCrystals(), 130);
        EXPECT_EQ(SavedKeys::getPendingCrystals(), 0);
    }
}
