/*
 * Checks the catalogue of rogue items: which types exist, their table values, their names in the
 * data files, and the relations that decide whether an item may be offered. The items are created
 * first and then linked to each other, and canOffer combines those links with the counts of what
 * the player holds. A second fixture runs the loading step over the real data files and checks
 * that these add texts to the built items, and that a repeated load changes nothing.
 */
#include "ProgressTestSupport.h"

#include "core/RougeItemRegistry.h"
#include "core/RpgDto.h"
#include "data/XMLLoader.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class RougeItemRegistryTest : public ProgressPoolTest {
protected:
    void SetUp() override {
        // The items must be in the list before setRelations runs, because the relations are
        // pointers from one item to another.
        RougeItemRegistry::createItems(items);
        RougeItemRegistry::setRelations(items);
    }
    RougeItemDto* item(RogueItemType type) { return RougeItemRegistry::find(items, type); }
    // Turns item pointers into type numbers so that lists can be compared in order and a failure
    // prints readable values.
    static std::vector<RogueItemType> types(const std::vector<RougeItemDto*>& list) {
        std::vector<RogueItemType> out;
        for (const RougeItemDto* i : list) {
            out.push_back(i->getRid());
        }
        return out;
    }
    RougeItemRegistry::List items;
};

} // namespace

TEST_F(RougeItemRegistryTest, SixtyFourItemsInTypeOrderWithPlaceholdersInTheGaps) {
    ASSERT_EQ(items.size(), 64u);
    for (int i = 0; i < 64; ++i) {
        // List positions start at 0 and types at 1, so item 27 sits at index 26.
        RogueItemType type = i + 1;
        // The gaps are the nine odd types from 25 to 41, the twenty from 43 to 62, and type 64.
        // That makes 30 placeholders and leaves 34 real items.
        bool gap = (type >= 25 && type <= 41 && type % 2 == 1) || (type >= 43 && type <= 62) || type == 64;
        EXPECT_EQ(items[static_cast<size_t>(i)]->getRid(), gap ? 0 : type) << "item " << i;
        if (gap) {
            EXPECT_EQ(items[static_cast<size_t>(i)]->getType(), 0) << "item " << i;
            EXPECT_EQ(item(type), nullptr) << type;
        }
    }
    // The placeholders carry type 0 themselves, so a plain search for 0 would hit one of them. The
    // lookup must still answer null.
    EXPECT_EQ(item(0), nullptr);
}

TEST_F(RougeItemRegistryTest, TableValuesOfRepresentativeItems) {
    struct Case {
        RogueItemType type;
        const char* desc;
        int price, kind, maxToken;
        bool bossBlock;
    };
    // The kind is what getType returns: 1 for permanent items and 2 for free one-round ones. A
    // limit of 2147483647 is the largest 32-bit int, which in practice means no limit.
    const Case cases[] = {
        {1, "Jump +1", 35, 1, 1, false},
        {2, "[1 round] Jump +1", 0, 2, 2147483647, false},
        {8, "Attack +3", 120, 1, 1, true},
        {11, "Double coin rate +10%", 50, 1, 5, false},
        {15, "Max HP +1", 100, 1, 7, false},
        {22, "Recover 1 HP", 0, 3, 2147483647, false},
        {23, "Recover all HP", 50, 4, 2147483647, false},
        {30, "Golden fist", 15, 1, 1, true},
        {34, "Miner", 10, 1, 1, false},
        {42, "100 Coin", 0, 3, 2147483647, false},
        {63, "No ability", 0, 0, 6, false},
    };
    for (const Case& c : cases) {
        const RougeItemDto* i = item(c.type);
        ASSERT_NE(i, nullptr) << c.type;
        EXPECT_STREQ(i->getDesc(), c.desc);
        EXPECT_EQ(i->getPrice(), c.price) << c.type;
        EXPECT_EQ(i->getType(), c.kind) << c.type;
        EXPECT_EQ(i->getMaxToken(), c.maxToken) << c.type;
        EXPECT_EQ(i->getBossBlock(), c.bossBlock) << c.type;
        EXPECT_TRUE(i->getActived());
        EXPECT_FALSE(i->getHasDefault());
    }
}

TEST_F(RougeItemRegistryTest, DataFileNamesAreMatchedExactly) {
    struct Case {
        const char* name;
        RogueItemType type;
    };
    // A name has to match in full: another case or a trailing blank already gives 0, the answer
    // for an unknown name.
    const Case cases[] = {
        {"ROGUE_ITME_JUMP_PLUS", 1},
        {"ROGUE_ITME_SLASH", 28},
        {"ROGUE_ITEM_SLASH", 0}, // the game's names are spelled ITME
        {"rogue_itme_slash", 0},
        {"ROGUE_ITME_SLASH ", 0},
        {"ROGUE_ITME_1R_100_COIN", 42},
        {"ROGUE_ITME_MAIN_SPECIAL", 63},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RougeItemRegistry::getRougeItemTypeByName(c.name), c.type) << '"' << c.name << '"';
    }
}

TEST_F(RougeItemRegistryTest, RelationsKeepTheirOrder) {
    // The vectors are compared element by element, so 4 before 1 is part of the expectation.
    EXPECT_EQ(types(item(6)->getDepends()), (std::vector<RogueItemType>{4, 1}));
    EXPECT_EQ(types(item(40)->getDepends()), (std::vector<RogueItemType>{4, 1}));
    EXPECT_EQ(types(item(5)->getDepends()), (std::vector<RogueItemType>{4}));
    EXPECT_EQ(types(item(3)->getDepends()), (std::vector<RogueItemType>{1}));
    EXPECT_EQ(types(item(13)->getDepends()), (std::vector<RogueItemType>{12}));
    EXPECT_TRUE(item(1)->getDepends().empty());
    EXPECT_TRUE(item(11)->getDepends().empty());
    // An item lists the ones that push it out. Item 9 names 10, so slowing is not offered once the
    // scroll is stopped, while 24, 26 and 28 each name the other two and so exclude each other.
    EXPECT_EQ(types(item(9)->getOverwrites()), (std::vector<RogueItemType>{10}));
    EXPECT_EQ(types(item(24)->getOverwrites()), (std::vector<RogueItemType>{28, 26}));
    EXPECT_EQ(types(item(26)->getOverwrites()), (std::vector<RogueItemType>{24, 28}));
    EXPECT_EQ(types(item(28)->getOverwrites()), (std::vector<RogueItemType>{24, 26}));
}

TEST_F(RougeItemRegistryTest, OfferedOnlyBelowTheLimitWithItsNeedsAndWithoutItsRivals) {
    struct Case {
        const char* name;
        RogueItemType type;
        std::vector<RogueItemType> held;
        bool offered;
    };
    // An offer needs three things: fewer held than the limit, all needed items held, and none of
    // the overwriting items held. Item 3 has a limit of 3 and needs item 1, so two held copies
    // still allow an offer and three do not.
    const Case cases[] = {
        {"nothing needed", 1, {}, true},
        {"limit reached", 1, {1}, false},
        {"below a limit of three", 3, {1, 3, 3}, true},
        {"limit of three reached", 3, {1, 3, 3, 3}, false},
        {"needs fly and jump", 6, {4}, false},
        {"has fly and jump", 6, {4, 1}, true},
        {"stop needs slow", 10, {}, false},
        {"slow while stopped", 9, {4, 1, 9, 10}, false},
        {"shadow kick while slashing", 24, {4, 1, 28}, false},
        {"shadow kick alone", 24, {4, 1}, true},
    };
    for (const Case& c : cases) {
        // The index is the type itself and the value is how many are held. 65 slots make 64 a
        // valid index; slot 0 stays unused.
        std::array<int, 65> held{};
        for (RogueItemType t : c.held) {
            ++held[static_cast<size_t>(t)];
        }
        EXPECT_EQ(item(c.type)->canOffer(held), c.offered) << c.name;
    }
    // This array ends at type 1, so canOffer has to check the length before it looks up a higher
    // type.
    std::array<int, 2> tooShort{};
    EXPECT_TRUE(item(1)->canOffer(tooShort)) << "types past the end count as not held";
}

TEST_F(RougeItemRegistryTest, AFilePriceMakesAPermanentOrAFreeOneRoundItem) {
    struct Case {
        double price;
        int expectedPrice, kind;
    };
    // Zero and negative prices give a free item of kind 2. Fractions are cut, 12.9 to 12, and 1e12
    // is held at the largest int, which must happen before the conversion because an out-of-range
    // double has no defined int value.
    const Case cases[] = {{0, 0, 2}, {-5, 0, 2}, {12.9, 12, 1}, {80, 80, 1}, {1e12, 2147483647, 1}};
    for (const Case& c : cases) {
        // The same item goes through all the rows, so the kind must also switch back: -5 makes it
        // one-round and 12.9 makes it permanent again.
        RougeItemDto* runSpeed = item(3);
        runSpeed->setPriceFromFile(c.price);
        EXPECT_EQ(runSpeed->getPrice(), c.expectedPrice) << c.price;
        EXPECT_EQ(runSpeed->getType(), c.kind) << c.price;
    }
}

TEST_F(RougeItemRegistryTest, DescriptionsAreCutToTheirBuffer) {
    RougeItemDto* i = item(1);
    i->setDesc(std::string(300, 'x'));
    // 255 characters remain, plus the closing zero that getDesc needs as a C string.
    EXPECT_EQ(std::string(i->getDesc()), std::string(255, 'x'));
}

TEST_F(RougeItemRegistryTest, TheRandomOneRoundItemOnlySaysSo) {
    // Type 64 is a placeholder in the list and cannot be found there, so this item is built by
    // hand.
    eng::RefPtr<RougeItemDto> random = RougeItemDto::create();
    random->setRid(64);
    eng::LogCapture logs;
    // A null bird is accepted for this type, because the branch only logs and does not use the
    // bird.
    EXPECT_EQ(random->flushBird(nullptr, false), -1);
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{"RougeItemDto::flushBird(): Random 1 round item"}));
}

namespace {

// The title's rogue loading step over the game's own data files.
class RogueLoadingTest : public ProgressGlobalTest {
protected:
    void SetUp() override {
        ProgressGlobalTest::SetUp();
        // Read before the game's folder is added, so that TearDown restores the list as it was.
        paths_ = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->addSearchPath(TWEEBLOOM_RESOURCES, true);
        // The language has to be set before the init calls, which pick the texts while they read
        // the files.
        XMLLoader::shareXMLLoader()->setLanguage("JPN");
    }
    void TearDown() override {
        // The loader and the search paths are shared instances that outlive the test, so both are
        // put back before the base teardown.
        XMLLoader::shareXMLLoader()->setLanguage("");
        eng::FileUtils::getInstance()->setSearchPaths(paths_);
        ProgressGlobalTest::TearDown();
    }

private:
    std::vector<std::string> paths_;
};

} // namespace

TEST_F(RogueLoadingTest, TheDataFilesDecorateTheBuiltRegistriesOnce) {
    // Builds the items, lays the file's texts over them and links them last, as the depends check
    // on item 28 shows.
    g->initRougeItems();
    g->initRpgs();
    g->initTrophys();
    RougeItemDto* slash = g->getRougeItemById("ROGUE_ITME_SLASH");
    ASSERT_NE(slash, nullptr);
    EXPECT_STREQ(slash->getDesc(), "敵を斬る");
    EXPECT_EQ(slash->getDepends().size(), 2u) << "relations are set after the file";
    EXPECT_EQ(g->getRougeItemById(22)->getType(), 3) << "no price in the file: the kind stays";
    EXPECT_EQ(g->getRougeItemById(2)->getType(), 2);
    EXPECT_STREQ(g->getRpgByType("RPG_EXP_JUMP")->getRawDesc(), "ジャンプ回数");
    EXPECT_EQ(g->getTrophys()->size(), 13u);

    // A marker that is not in the data file. If the second init read the file again the text would
    // be replaced, if it rebuilt the items the pointer would change, and if it only linked them
    // again there would be four needs instead of two.
    slash->setDesc("kept");
    g->initRougeItems();
    g->initRpgs();
    EXPECT_EQ(g->getRougeItemById(28), slash);
    EXPECT_STREQ(slash->getDesc(), "kept");
    EXPECT_EQ(slash->getDepends().size(), 2u);
}
