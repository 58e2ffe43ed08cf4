/*
 * Loads the monster, achievement and instruction catalogues and compares the objects, the log
 * lines and the reported problems with what the files hold. Most tests point the search path at a
 * fixture folder and call one loader method; one goes through initGlobal(), another writes its own
 * file. The language has to be chosen before loading, since the texts are picked while the file is
 * read.
 */
#include "DataTestSupport.h"

#include "data/AchievementDto.h"
#include "data/InstructionDto.h"
#include "data/MonsterDto.h"

#include <climits>

// Adds nothing to DataTest; it only gives these tests a suite name of their own.
class CatalogueLoadTest : public DataTest {};

// Bad records are repaired and reported rather than dropped: the id 'ab' is cut to "a", an Hp too
// large is held at INT_MAX, and a missing Hp reads as 0.
TEST_F(CatalogueLoadTest, MonstersKeepOneCharacterIdsAndNameTheirProblems) {
    useFixture("catalogues");
    loader()->loadMonsterData();
    const auto& monsters = *g()->getMonsters();
    // Guards the indexing below, which would run past the end of a shorter list.
    ASSERT_EQ(monsters.size(), 4u);
    EXPECT_STREQ(monsters[1]->getId(), "a");
    EXPECT_EQ(monsters[1]->getHp(), INT_MAX);
    EXPECT_STREQ(monsters[2]->getId(), "3");
    EXPECT_EQ(monsters[2]->getBody(), 4);
    EXPECT_EQ(monsters[2]->getHp(), 0);
    EXPECT_TRUE(log.contains("Monster:[1][2][3]"));
    EXPECT_TRUE(log.contains("Monster:[3][4][0]"));
    EXPECT_TRUE(report.contains("Monster_Data.xml:4: warning: monster id 'ab' is more than one character"));
    EXPECT_TRUE(report.contains("Monster_Data.xml:4: <Hp> is out of range"));
    EXPECT_TRUE(report.contains("Monster_Data.xml:6: required element <Hp> is missing in <Monster>"));
    EXPECT_TRUE(report.contains("Monster_Data.xml:7: monster '1': duplicate id"));

    // Compares addresses: the lookup hands out the catalogue's own object, not a copy.
    EXPECT_EQ(g()->getMonsterById("a"), monsters[1].get());
    EXPECT_TRUE(log.contains("GlobalData::getMonsterById(): Found id a"));
    // Id '1' is reported as a duplicate, and the lookup still gives the first record that has it.
    EXPECT_EQ(g()->getMonsterById("1"), monsters[0].get());
    EXPECT_EQ(g()->getMonsterById("9"), nullptr);
}

// Runs the whole of initGlobal() on a folder without a monster file. The list must exist and be
// empty, so callers can loop over it without a null check, and a lookup gives null.
TEST_F(CatalogueLoadTest, AMissingMonsterFileLeavesTheCatalogueEmpty) {
    useFixture("global");
    g()->initGlobal();
    ASSERT_NE(g()->getMonsters(), nullptr);
    EXPECT_TRUE(g()->getMonsters()->empty());
    EXPECT_EQ(g()->getMonsterById("1"), nullptr);
    // The rest of the title's loading goes on.
    EXPECT_STREQ(g()->getLoading(), "Loading");
}

TEST_F(CatalogueLoadTest, AchievementsInTheLoadersLanguage) {
    setLanguage("JPN");
    useFixture("catalogues");
    loader()->loadAchievementData();
    const auto& list = *g()->getAchievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0]->getId(), "JUMP");
    EXPECT_EQ(list[0]->getLine(), 100);
    EXPECT_EQ(list[0]->getReward(), 5);
    EXPECT_EQ(list[0]->getType(), 0);
    EXPECT_EQ(list[0]->getLevel(), 1);
    EXPECT_STREQ(list[0]->getDesc(), "累計ジャンプ");
    EXPECT_EQ(list[1]->getType(), 1);
    EXPECT_EQ(list[1]->getLevel(), 4);
    // With no text in the chosen language the description is an empty string, neither null nor a
    // text in another language.
    EXPECT_STREQ(list[1]->getDesc(), "");
    EXPECT_TRUE(report.contains("Achievement_Data.xml:9: <Desc> has no text for the language <JPN>"));
}

TEST_F(CatalogueLoadTest, InstructionsByIdWithTheirDefaults) {
    useFixture("catalogues");
    // Drops the lines logged so far, so that the missing "Loading..." line is a statement about
    // this load alone.
    log.clear();
    loader()->loadInstructionData();
    EXPECT_FALSE(log.contains("Loading..."));
    const auto& map = *g()->getInstructions();
    // Two entries remain although the file has more records: one repeats an id and one has no id,
    // and both are reported below.
    ASSERT_EQ(map.size(), 2u);

    // at() throws on an unknown id, so a missing record fails the test instead of giving a null
    // pointer. This record shows the value each optional field takes when it is left out.
    const InstructionDto* plain = map.at("info_plain").get();
    EXPECT_STREQ(plain->getImg(), "i_default_bg.png");
    EXPECT_STREQ(plain->getDescription(), "Line one|Line two");
    EXPECT_EQ(plain->getShowType(), 1);
    EXPECT_EQ(plain->getShowMax(), 1);
    EXPECT_EQ(plain->getOldMan(), 0);
    EXPECT_FALSE(plain->getConfirm());
    EXPECT_FALSE(plain->getShowing());
    EXPECT_FALSE(plain->getOldManGo());

    // The later record of an id replaces the earlier one, defaults and all.
    const InstructionDto* full = map.at("info_full").get();
    EXPECT_STREQ(full->getDescription(), "Second");
    EXPECT_STREQ(full->getImg(), "i_default_bg.png");
    EXPECT_EQ(full->getShowMax(), 1);
    EXPECT_TRUE(report.contains("i_data.xml:17: instruction 'info_full': duplicate id; this one replaces"));
    EXPECT_TRUE(report.contains("i_data.xml:14: required element <ID> is missing in <Instruction>"));
}

TEST_F(CatalogueLoadTest, InstructionFlagsAndTexts) {
    useTempRoot();
    // Sets every optional field to something other than its default. The element is spelled
    // Comfirm in the data, and its value 5 reads as true.
    writeFile("material/instructions/i_data.xml",
              "<I><Instruction><ID>x</ID><Img>i_special.png</Img><ShowType>2</ShowType><ShowMax>3</ShowMax>"
              "<OldMan>1</OldMan><Comfirm>5</Comfirm><Description><ENG>" +
                  std::string(1500, 'w') + "</ENG></Description></Instruction></I>");
    loader()->loadInstructionData();
    const InstructionDto* in = g()->getInstructions()->at("x").get();
    EXPECT_STREQ(in->getImg(), "i_special.png");
    EXPECT_EQ(in->getShowType(), 2);
    EXPECT_EQ(in->getShowMax(), 3);
    EXPECT_EQ(in->getOldMan(), 1);
    EXPECT_TRUE(in->getConfirm());
    // The 1500 bytes are cut to the first 1023. Wrapping the text in a string compares its content
    // rather than the pointer.
    EXPECT_EQ(std::string(in->getDescription()), std::string(1023, 'w'));
    EXPECT_TRUE(report.contains("warning: <Description> is 1500 bytes long; only the first 1023 are kept"));
}
