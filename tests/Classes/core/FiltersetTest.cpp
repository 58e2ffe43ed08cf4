/*
 * Builds small sets of endless patterns and checks which of them stay eligible for a given bird
 * and run. Patterns are filed by level, and rebuilding the filterset from one levelset applies the
 * item requirements, the bird binding and the tags already blocked. Placing a tagged pattern
 * records a blocker and then flushes the current filterset; the blocker also holds for later
 * rebuilds until a new run begins. Levels count from 1 but levelset indexes from 0, so level 3 is
 * index 2.
 */
#include "ProgressTestSupport.h"

#include "core/Filterset.h"
#include "core/LevelBlockerDto.h"
#include "data/NumberDto.h"
#include "data/PattenDto.h"
#include "engine/Log.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

class FiltersetTest : public ProgressGlobalTest {
protected:
    // An endless pattern, filed in the levelset of its level.
    PattenDto* patten(const char* id, int level, const char* tag = "", int birdId = 0,
                      std::initializer_list<RogueItemType> mustHave = {}) {
        PattenDto* p = PattenDto::create();
        p->setId(id);
        p->setLevel(level);
        p->setLvTag(tag);
        p->setBirdId(birdId);
        for (RogueItemType t : mustHave) {
            p->addMustHave(NumberDto::create(t));
        }
        // The first pattern of a level brings its list into being and later ones append, which is
        // why the expected ids follow filing order.
        g->levelsetCatalogue(level - 1)->createIfMissing().emplace_back(p);
        return p;
    }
    // What rogue play does when it places a pattern.
    bool place(const PattenDto* p) {
        // A refused blocker leaves nothing new to remove, so the flush is skipped. This covers an
        // empty tag as well as a level and tag already recorded.
        if (!Filterset::addBlocker(g->levelBlockerCatalogue(), p->getLevel(), p->getLvTag())) {
            return false;
        }
        g->flushFiltersetByLvTag();
        return true;
    }
    std::vector<std::string> filterset() const {
        std::vector<std::string> ids;
        for (const auto& p : *g->getFilterset()) {
            ids.emplace_back(p->getId());
        }
        return ids;
    }
    using Ids = std::vector<std::string>;
    eng::RefPtr<Bird> bird = makeBird();
};

} // namespace

TEST_F(FiltersetTest, APatternThatNeedsFlightWaitsUntilTheBirdCanFly) {
    patten("walk", 2);
    patten("fly", 2, "", 0, {4});
    patten("walk2", 2);
    g->updateFilterset(bird.get(), 1, false);
    EXPECT_EQ(filterset(), (Ids{"walk", "walk2"}));
    // The ability is read at the rebuild, and the pattern returns in its filed position, not at
    // the end.
    bird->setCanFly(true);
    g->updateFilterset(bird.get(), 1, false);
    EXPECT_EQ(filterset(), (Ids{"walk", "fly", "walk2"}));
}

TEST_F(FiltersetTest, EachMustHaveItemAsksForItsAbility) {
    struct Case {
        RogueItemType type;
        std::function<void(BirdState&)> grant; // null: the item asks for nothing
    };
    const Case cases[] = {
        {1, [](auto& s) { s.canDoubleJump = true; }},
        {1, [](auto& s) { s.canTribleJump = true; }},
        {3, [](auto& s) { s.runSpeed = 0.1f; }},
        {4, [](auto& s) { s.canFly = true; }},
        {5, [](auto& s) { s.flySpeed = 0.1f; }},
        {10, [](auto& s) { s.scrollSpeed = -0.5f; }},
        {12, [](auto& s) { s.breakStone = true; }},
        {13, [](auto& s) { s.throughStone = true; }},
        {14, [](auto& s) { s.noSpring = true; }},
        {24, [](auto& s) { s.shadowKick = true; }},
        {26, [](auto& s) { s.upperFist = true; }},
        {28, [](auto& s) { s.slash = true; }},
        {36, [](auto& s) { s.spliter = true; }},
        {38, [](auto& s) { s.yukihime = true; }},
        {6, {}},
        {40, {}},
    };
    // Each item is tried on a plain bird, then on one with a single ability granted. Type 1 is
    // listed twice because canDoubleJump or canTribleJump alone is enough; types 6 and 40 have no
    // grant and must pass on the plain bird.
    for (const Case& c : cases) {
        BirdState without;
        without.scrollSpeed = -0.25f; // slowed is not stopped
        EXPECT_EQ(Filterset::meetsMustHave(*makeBird(without), c.type), !c.grant) << c.type;
        if (c.grant) {
            BirdState with;
            c.grant(with);
            EXPECT_TRUE(Filterset::meetsMustHave(*makeBird(with), c.type)) << c.type;
        }
    }
}

TEST_F(FiltersetTest, APlacedTagBlocksItsSiblingsForTheRestOfTheRun) {
    PattenDto* first = patten("cave_a", 3, "cave");
    patten("cave_b", 3, "cave");
    patten("open", 3);
    patten("cave_x", 3, "caves"); // another tag
    g->updateFilterset(bird.get(), 2, false);
    EXPECT_EQ(filterset(), (Ids{"cave_a", "cave_b", "open", "cave_x"}));

    eng::LogCapture logs;
    EXPECT_TRUE(place(first));
    EXPECT_EQ(filterset(), (Ids{"open", "cave_x"}));
    EXPECT_TRUE(logs.contains("==================>> GlobalData::flushFiltersetByLvTag(): REMOVE [cave_b] "
                              "from FilterSet by LvTag[cave]"));
    g->updateFilterset(bird.get(), 2, false); // a later rebuild in the same run keeps them out
    EXPECT_EQ(filterset(), (Ids{"open", "cave_x"}));

    EXPECT_FALSE(place(first)) << "one blocker per level and tag";
    EXPECT_EQ(g->getLevelBlockers()->size(), 1u);
    // Index 2 is level 3, and its third pattern is the untagged one.
    EXPECT_FALSE(place(g->getLevelset(2)->at(2).get())) << "an untagged pattern blocks nothing";

    // Starting a run drops the blockers but keeps the filed patterns, so the rebuild brings both
    // cave patterns back.
    g->InGameInit(); // the next run
    g->updateFilterset(bird.get(), 2, false);
    EXPECT_EQ(filterset(), (Ids{"cave_a", "cave_b", "open", "cave_x"}));
}

TEST_F(FiltersetTest, ABlockerOnlyBlocksItsOwnLevel) {
    patten("cave_3", 3, "cave");
    PattenDto* other = patten("cave_4", 4, "cave");
    g->updateFilterset(bird.get(), 2, false);
    // The level 4 blocker carries the same tag, yet the level 3 pattern stays.
    place(other);
    EXPECT_EQ(filterset(), (Ids{"cave_3"}));
}

TEST_F(FiltersetTest, BirdPatternsGoOnlyToTheirBird) {
    patten("first_any", 1);
    patten("first_mine", 1, "", 100039);
    patten("first_other", 1, "", 100044);
    patten("mine", 9, "", 100039, {4}); // must-haves do not apply to a bird's own patterns
    patten("other", 9, "", 100044);
    bird->setBid(100039);
    // At level 9 the bird's own pattern passes although this bird cannot fly. At level 1 the last
    // argument chooses: false gives the patterns bound to no bird, true the bird's own.
    g->updateFilterset(bird.get(), 8, false);
    EXPECT_EQ(filterset(), (Ids{"mine"}));
    g->updateFilterset(bird.get(), 0, false);
    EXPECT_EQ(filterset(), (Ids{"first_any"}));
    g->updateFilterset(bird.get(), 0, true);
    EXPECT_EQ(filterset(), (Ids{"first_mine"}));
}

TEST_F(FiltersetTest, AMissingLevelsetLeavesTheFiltersetEmpty) {
    patten("p", 2);
    g->updateFilterset(bird.get(), 1, false);
    // Starting from a filled filterset shows that a missing levelset clears the old entries rather
    // than leaving them.
    ASSERT_EQ(filterset().size(), 1u);
    for (int index : {5, 16, -1}) {
        g->updateFilterset(bird.get(), index, false);
        EXPECT_TRUE(filterset().empty()) << index;
    }
}
