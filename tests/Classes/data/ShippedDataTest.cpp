/*
 * Checks the real game data in place of small fixtures: each test loads everything through
 * loadAll() in one language and then examines the global lists. The checks are rules that the
 * files have to keep for the code that reads them, such as Japanese texts for items, a pop-up for
 * each id asked for, wave levels that do not fall and reward keys that do not collide. An edit of
 * a data file alone can therefore make a test fail.
 */
#include "DataTestSupport.h"

#include "core/RougeItemDto.h"
#include "core/RougeItemRegistry.h"
#include "core/RpgDto.h"
#include "core/TrophyDto.h"
#include "data/AchievementDto.h"
#include "data/InstructionDto.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"

#include <set>
#include <string>

// The data files that ship with the game, read as the title screen reads them.
class ShippedDataTest : public DataTest {
protected:
    // The purge comes first because loaded records keep the texts of the language they were read
    // in, and init calls such as initPattens() do not read again. initInfPattens() comes last: it
    // needs the pattern file counts, which no test sets by hand here.
    void loadAll(const char* language) {
        GlobalData::purgeGlobalData();
        setLanguage(language);
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
        g()->initGlobal();
        g()->initRougeItems();
        g()->initRpgs();
        g()->initTrophys();
        g()->initInfPattens();
    }
    // Gathers the full text of each error, one to a line, so that a comparison with "" prints what
    // went wrong. Warnings are left out and do not fail a test.
    std::string errors() const {
        std::string s;
        for (const auto& e : report.entries()) {
            if (e.severity == DataReport::Severity::Error) {
                s += e.text() + "\n";
            }
        }
        return s;
    }
};

TEST_F(ShippedDataTest, EveryFileLoadsWithoutAnErrorInBothLanguages) {
    for (const char* language : {"ENG", "JPN"}) {
        SCOPED_TRACE(language);
        // Errors found in the first language must not count against the second.
        report.clear();
        loadAll(language);
        EXPECT_EQ(errors(), "");
        // Files that gave no records at all could also pass the error check, so the lists must
        // hold something.
        EXPECT_GT(g()->getPattenNum(), 0);
        EXPECT_FALSE(g()->getPattens()->empty());
        EXPECT_FALSE(g()->getMonsters()->empty());
        EXPECT_FALSE(g()->getGroups()->empty());
        EXPECT_FALSE(g()->getStarAwards()->empty());
    }
}

TEST_F(ShippedDataTest, EveryItemAndExperienceRecordHasItsOwnJapaneseText) {
    loadAll("JPN");
    for (const auto& item : *g()->getRougeItems()) {
        if (item->getRid() == 0) {
            continue;
        }
        SCOPED_TRACE(item->getRid());
        // An item without a text for the language keeps its built-in one, so equal texts mean that
        // the Japanese one is missing.
        EXPECT_STRNE(item->getDesc(), RougeItemRegistry::builtinDesc(item->getRid()));
    }
    for (const auto& rpg : *g()->getRpgs()) {
        SCOPED_TRACE(rpg->getSaveId());
        // In UTF-8 each byte of a character outside ASCII has its top bit set: "ジ" starts with
        // 0xE3, and 0xE3 & 0x80 is 0x80, while the "S" of "Spring count" is 0x53 and gives 0. A
        // Japanese text that begins with a Latin letter or a digit would fail too.
        EXPECT_EQ(static_cast<unsigned char>(rpg->getRawDesc()[0]) & 0x80, 0x80) << rpg->getRawDesc();
    }
    // The file keeps the kinds of the registry: instant pickups and the full heal stay what they are.
    EXPECT_EQ(g()->getRougeItemById(22)->getType(), 3);
    EXPECT_EQ(g()->getRougeItemById(23)->getType(), 4);
    EXPECT_EQ(g()->getRougeItemById(42)->getType(), 3);
    EXPECT_EQ(g()->getRougeItemById(2)->getType(), 2);
}

TEST_F(ShippedDataTest, EveryPopUpTheGameAsksForIsThere) {
    loadAll("ENG");
    std::set<std::string> wanted = {
        "info_battle_1",
        "info_return_confirm",
        "info_bubble_rise_1",
        "info_break_stone_1",
        "info_magma_1",
        "info_bomb_1",
        "info_lost_and_found",
        "info_training_new_reward",
        "info_training_1",
        "info_boss_1",
        "info_boss_firstblood",
        "info_monster_1",
        "info_select_1",
        "info_select_3",
        "info_unlocked_ability",
        "info_adshop_1",
        "info_stage_return_confirm",
    };
    for (const auto& item : *g()->getRougeItems()) {
        if (item->getRid() != 0) {
            // Item 22, for example, asks for "info_rogueitem_22", so a new item needs a pop-up of
            // its own.
            wanted.insert("info_rogueitem_" + std::to_string(item->getRid()));
        }
    }
    for (const auto& set : *g()->getTrophys()) {
        if (set->getBirdID() != 100101 && set->getCount() > 0) {
            wanted.insert("info_exchangebird_" + std::to_string(set->getBirdID()));
        }
    }
    const auto& instructions = *g()->getInstructions();
    for (const std::string& id : wanted) {
        // count() lets the loop go on after a missing id, so one run names them all.
        EXPECT_EQ(instructions.count(id), 1u) << id;
    }
    // The return questions have two buttons.
    EXPECT_TRUE(instructions.at("info_return_confirm")->getConfirm());
    EXPECT_TRUE(instructions.at("info_stage_return_confirm")->getConfirm());
}

TEST_F(ShippedDataTest, TheWaveTableRisesThroughARunAndWithTheBirdsAbilities) {
    loadAll("ENG");
    for (int row = 0; row < GlobalData::kWaveRows; ++row) {
        for (int i = 0; i < GlobalData::kWaveColumns; ++i) {
            int level = g()->getStageLevelByProcess(row, i);
            // Level n draws on levelset n - 1, so a level outside this range would have no set.
            EXPECT_GE(level, 1);
            EXPECT_LE(level, GlobalData::kLevelsetCount);
            if (i > 0) {
                // Neighbours may be equal, in the row and in the column; the last check below
                // makes sure that the first row does rise between its start and column 49.
                EXPECT_GE(level, g()->getStageLevelByProcess(row, i - 1)) << row << "," << i;
            }
            if (row > 0) {
                EXPECT_GE(level, g()->getStageLevelByProcess(row - 1, i)) << row << "," << i;
            }
        }
    }
    EXPECT_GT(g()->getStageLevelByProcess(0, 49), g()->getStageLevelByProcess(0, 0));
}

TEST_F(ShippedDataTest, AchievementsWatchBothStoredAndRunCounts) {
    loadAll("ENG");
    std::set<int> types;
    std::set<std::string> keys;
    for (const auto& a : *g()->getAchievements()) {
        types.insert(a->getType());
        // insert() gives false in second when the key is already there: two records with the id
        // "jump" and level 2 would both make "jump_2".
        EXPECT_TRUE(keys.insert(std::string(a->getId()) + "_" + std::to_string(a->getLevel())).second)
            << "two achievements share the reward key of " << a->getId() << " level " << a->getLevel();
        EXPECT_GT(a->getLine(), 0);
    }
    // Comparing whole sets demands that both types occur and that no third one does.
    EXPECT_EQ(types, (std::set<int>{0, 1}));
}
