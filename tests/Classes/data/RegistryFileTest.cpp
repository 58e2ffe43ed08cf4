#include "DataTestSupport.h"

#include "core/RougeItemDto.h"
#include "core/RpgDto.h"

#include <climits>

class RegistryFileTest : public DataTest {};

TEST_F(RegistryFileTest, TheRogueItemFileReplacesTextsPricesAndKinds) {
    useFixture("rogue");
    g()->initRougeItems();
    const struct {
        RogueItemType type;
        const char* desc;
        int price;
        int kind;
    } kItems[] = {
        {3, "Faster", 0, 2},       // a price of 0 makes a one-round item
        {4, "Wings", 12, 1},       // 12.9 is cut to 12
        {6, "Hit", 0, 2},          // a negative price too
        {28, "Slash", 10, 1},      // no price: the registry's stays
        {34, "Miner", INT_MAX, 1}, // no text for the language: the built-in one stays
        {1, "Jump +1", 35, 1},     // not in the file
    };
    for (const auto& c : kItems) {
        SCOPED_TRACE(c.type);
        RougeItemDto* item = g()->getRougeItemById(c.type);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->getDesc(), c.desc);
        EXPECT_EQ(item->getPrice(), c.price);
        EXPECT_EQ(item->getType(), c.kind);
    }
    EXPECT_TRUE(log.contains("RougeItem:[ROGUE_ITME_CAN_FLY][1][Wings][12.900000]"));
    EXPECT_TRUE(log.contains("RougeItem:[ROGUE_ITME_SLASH][1][Slash][0.000000]"));
    // The misspelled name is skipped without a word in the game, but the report has it.
    EXPECT_FALSE(log.contains("ROGUE_ITEM_SLASH"));
    EXPECT_TRUE(report.contains("Rogue_Item_Data.xml:7: unknown rogue item 'ROGUE_ITEM_SLASH'"));
    EXPECT_TRUE(report.contains("Rogue_Item_Data.xml:8: <Desc> has no text for the language <ENG>"));
    // The relations are set after the file.
    ASSERT_EQ(g()->getRougeItemById(6)->getDepends().size(), 2u);
    EXPECT_EQ(g()->getRougeItemById(6)->getDepends()[0]->getRid(), 4);
}

TEST_F(RegistryFileTest, TheExperienceFileGivesDescriptionsToKnownRecords) {
    setLanguage("JPN");
    useFixture("rogue");
    g()->initRpgs();
    EXPECT_STREQ(g()->getRpgByType("RPG_EXP_JUMP")->getRawDesc(), "ジャンプ");
    EXPECT_STREQ(g()->getRpgByType("RPG_EXP_SPRING")->getRawDesc(), "バネ");
    EXPECT_TRUE(log.contains("RpgExp:[RPG_EXP_JUMP][ジャンプ\n( 0 / 0 )]"));
    EXPECT_TRUE(report.contains("Rpg_Exp_Data.xml:4: unknown experience record 'RPG_EXP_NOTHING'"));
    EXPECT_FALSE(log.contains("RPG_EXP_NOTHING"));

    // In English the spring record has no text and keeps its own.
    GlobalData::purgeGlobalData();
    setLanguage("ENG");
    g()->initRpgs();
    EXPECT_STREQ(g()->getRpgByType("RPG_EXP_SPRING")->getRawDesc(), "Spring count");
    EXPECT_TRUE(report.contains("Rpg_Exp_Data.xml:5: <Desc> has no text for the language <ENG>"));
}
