/*
 * Checks the shipped pattern data against what a rogue run asks of it, without opening a scene.
 * Global data is rebuilt from the real resources before each test, and the tests then read its
 * catalogue, level sets, wave table and trophies. Floors are plain strings, so two helpers cut out
 * the item codes and count one code over a pattern, which is how exits, goods and end markers are
 * found.
 */
#include "core/GlobalData.h"
#include "core/TrophyDto.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The endless climb the game ships: what the cycle of a run asks for must be there.
class StairContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to a shared instance, so they are kept here and put back in
        // TearDown for the tests that follow.
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
        // Purging first keeps patterns or trophies of an earlier test out of these checks.
        GlobalData::purgeGlobalData();
        g = GlobalData::shareGlobalData();
        g->setLanguage("ENG");
        XMLLoader::shareXMLLoader()->setLanguage("ENG");
        XMLLoader::shareXMLLoader()->loadGlobalData();
        g->initInfPattens();
        g->initTrophys();
    }
    void TearDown() override {
        GlobalData::purgeGlobalData();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }
    // Item codes are the four characters from index 10, one for each column: "00-0n0n0n012000100"
    // gives "1200", and the values behind them are left out. A row of ten characters or fewer has
    // no items, and the length test also keeps substr from throwing.
    static std::string itemsOf(const FloorDto* f) {
        std::string s = f->getFloorPatten();
        return s.size() > 10 ? s.substr(10, 4) : "";
    }
    static int markers(const PattenDto* p, char marker) {
        int n = 0;
        for (const auto& f : p->getFloors()) {
            for (char c : itemsOf(f.get())) {
                n += c == marker;
            }
        }
        return n;
    }

    GlobalData* g = nullptr;

private:
    std::vector<std::string> savedPaths_;
};

TEST_F(StairContentTest, ShopsBossesAndFinalStagesAreInTheCatalogue) {
    const RecordList<PattenDto>* all = g->getInfPattens();
    ASSERT_NE(all, nullptr);
    ASSERT_GE(all->size(), 2u);
    EXPECT_STREQ((*all)[0]->getId(), "shop");
    EXPECT_STREQ((*all)[1]->getId(), "shop_second");
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(markers((*all)[i].get(), '8'), 1) << "a shop has one exit";
        EXPECT_GT(markers((*all)[i].get(), '7'), 0) << "a shop sells goods";
    }
    EXPECT_EQ(markers((*all)[1].get(), '6'), 1) << "the second shop has its television";
    ASSERT_NE(g->getInfPattenById("mini_store"), nullptr);
    for (const char* id : {"BOSS_MONKEY_NEW_PHASE_0", "BOSS_MONKEY_NEW_PHASE_2", "BOSS_MONKEY_NEW_PHASE_4",
                           "BOSS_MONKEY_NEW_PHASE_6", "BOSS_MONKEY_NEW_PHASE_8", "BOSS_MONKEY_NEW_PHASE_999",
                           "BOSS_MONKEY_NEW_PHASE_9"}) {
        const PattenDto* boss = g->getInfPattenById(id);
        ASSERT_NE(boss, nullptr) << id;
        EXPECT_TRUE(boss->getEngage()) << id;
        EXPECT_GT(boss->getBossStyleNum(), 0) << id;
        // Level sets are indexed by level - 1, so level 0 has no set of its own.
        EXPECT_EQ(boss->getLevel(), 0) << id << " is never drawn as a normal pattern";
    }
    for (const char* id : {"final_stage001", "final_stage002", "final_stage003", "final_stage004"}) {
        const PattenDto* last = g->getInfPattenById(id);
        ASSERT_NE(last, nullptr) << id;
        EXPECT_EQ(markers(last, '9'), 1) << id << " ends the run";
    }
}

TEST_F(StairContentTest, EveryLevelOfTheWavesHasEnoughPatternsForEveryBird) {
    std::set<int> levels;
    for (int row = 0; row < GlobalData::kWaveRows; ++row) {
        for (int i = 0; i < GlobalData::kWaveColumns; ++i) {
            levels.insert(g->getStageLevelByProcess(row, i));
        }
    }
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        // Level 9 needs no shared patterns; the loop over the trophies below asks for each bird's
        // own ones instead.
        if (level == 9) {
            continue;
        }
        int shared = 0;
        for (const auto& p : *g->getLevelset(level - 1)) {
            shared += p->getBirdId() == 0;
        }
        // The draw avoids the last five picks, so eight shared patterns leave at least three fresh
        // ones before tags block any.
        EXPECT_GE(shared, 8) << "level " << level;
    }
    for (const auto& trophy : *g->getTrophys()) {
        const int bid = trophy->getBirdID();
        for (int level : {1, 9}) {
            int own = 0;
            for (const auto& p : *g->getLevelset(level - 1)) {
                own += p->getBirdId() == bid;
            }
            EXPECT_GT(own, 0) << "bird " << bid << " has no patterns of its own at level " << level;
        }
    }
}

TEST_F(StairContentTest, EveryDrawnPatternEndsOnItsStageWinMarker) {
    for (int set = 0; set < GlobalData::kLevelsetCount; ++set) {
        for (const auto& p : *g->getLevelset(set)) {
            ASSERT_FALSE(p->getFloors().empty()) << p->getId();
            EXPECT_EQ(markers(p.get(), '8'), 1) << p->getId();
            // Floors are stored from the top down. With exactly one marker in the pattern, finding
            // it here also proves that no lower floor has one.
            const std::string top = itemsOf(p->getFloors().front().get());
            EXPECT_NE(top.find('8'), std::string::npos) << p->getId() << ": the marker is on the top floor";
            // A row without a cloud is a gap of two rows: only a bird that jumps twice gets over it.
            bool gap = false;
            for (const auto& f : p->getFloors()) {
                std::string s = f->getFloorPatten();
                // The columns sit at indexes 3, 5, 7 and 9, with the row kind at 2: "00-hnhnhnh"
                // is a gap, while one column other than 'h' makes it a normal row.
                gap = gap || (s[2] == '-' && s[3] == 'h' && s[5] == 'h' && s[7] == 'h' && s[9] == 'h');
            }
            if (gap) {
                bool doubleJump = false;
                for (const auto& m : p->getMustHave()) {
                    // Value 1 among the must-haves stands for the double jump; level 9 patterns
                    // pass without it.
                    doubleJump = doubleJump || m->getValue() == 1;
                }
                EXPECT_TRUE(doubleJump || p->getLevel() == 9) << p->getId() << " needs a double jump";
            }
        }
    }
}

} // namespace
