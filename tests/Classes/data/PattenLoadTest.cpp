/*
 * Checks how pattern files are read into the ordinary and the endless pattern lists, and what
 * reaches the log and the report on the way. A test first points the loader at a fixture folder or
 * a temporary root, then loads by file number or through the init calls, and last compares what
 * the global data holds. The two static helpers flatten records to strings, so one comparison
 * covers content, order and duplicates at once. The log carries the loader's progress, while the
 * report carries complaints about the data, and several tests check that a message lands in the
 * right one.
 */
#include "DataTestSupport.h"

#include "data/MonsterDto.h"
#include "data/PattenDto.h"

#include <string>
#include <vector>

class PattenLoadTest : public DataTest {
protected:
    // Keeps list order and duplicates. A null list gives the same empty result as a list without
    // records, so this helper cannot tell the two apart.
    static std::vector<std::string> ids(const RecordList<PattenDto>* list) {
        std::vector<std::string> out;
        if (list != nullptr) {
            for (const auto& p : *list) {
                out.emplace_back(p->getId());
            }
        }
        return out;
    }
    // Joins the platform row and the speed row of a floor with one blank, as in "01+hnmnsnh
    // =====@=<==", so that the two are compared as a pair. There is no null check: p must be a
    // pattern that was found.
    static std::vector<std::string> floors(const PattenDto* p) {
        std::vector<std::string> out;
        for (const auto& f : p->getFloors()) {
            out.push_back(std::string(f->getFloorPatten()) + " " + f->getStairSpeed());
        }
        return out;
    }
};

TEST_F(PattenLoadTest, NumberedFilesAreFoundByTheirFourDigitNames) {
    useFixture("patterns");
    // The flag picks the series: false reads Stair_Patten files, true reads Inf_Stair_Patten
    // files. The number is filled with zeros to four digits, so 7 becomes 0007.
    loader()->loadPattenData(7, false);
    EXPECT_TRUE(log.contains("Loading... data/Stair_Patten_0007.xml"));
    EXPECT_EQ(ids(g()->getPattens()), (std::vector<std::string>{"seven"}));
    loader()->loadPattenData(0, true);
    EXPECT_TRUE(log.contains("Loading... data/Inf_Stair_Patten_0000.xml"));
    // A number with no file adds nothing; the series it belongs to reports it (loadNumbered).
    EXPECT_FALSE(loader()->loadPattenData(8, false));
    // Neither the endless file 0 nor the absent file 8 has touched the ordinary list.
    EXPECT_EQ(ids(g()->getPattens()), (std::vector<std::string>{"seven"}));
    EXPECT_FALSE(report.contains("data/Stair_Patten_0008.xml"));
}

TEST_F(PattenLoadTest, PatternFieldsFloorsAndBossTargets) {
    useFixture("patterns");
    loader()->loadPattenData(1, false);
    // The pattern without an id is skipped; the duplicate stays, and the first one is found.
    EXPECT_EQ(ids(g()->getPattens()), (std::vector<std::string>{"base", "boss", "mixed", "broken", "base"}));

    PattenDto* base = g()->getPattenById("base");
    ASSERT_NE(base, nullptr);
    // "base" stands at index 0 and again at index 4; comparing addresses shows that the look-up
    // gives the earlier one.
    EXPECT_EQ(base, (*g()->getPattens())[0].get());
    EXPECT_EQ(base->getLine(), 2);
    EXPECT_EQ(floors(base), (std::vector<std::string>{"00-0nhnhn0 ==========", "01+hnmnsnh =====@=<=="}));
    EXPECT_TRUE(log.contains("patten[base]->addFloor(01+hnmnsnh)"));
    EXPECT_TRUE(log.contains("patten[base]->addFloor-StairSpeed(=====@=<==)"));
    // The same getters are read from "boss" below, where they give true, 3 and 7, so a pattern
    // with these settings and one without are both covered.
    EXPECT_FALSE(base->getEngage());
    EXPECT_EQ(base->getDropNpc(), -1);
    EXPECT_EQ(base->getLockId(), -1);

    PattenDto* boss = g()->getPattenById("boss");
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->getEngage());
    EXPECT_EQ(boss->getSwallow(), 1);
    EXPECT_STREQ(boss->getLvTag(), "tag_b");
    EXPECT_EQ(boss->getDropNpc(), 3);
    EXPECT_EQ(boss->getBirdId(), 100044);
    EXPECT_EQ(boss->getLockId(), 7);
    EXPECT_EQ(boss->getBossStyleNum(), 2);
    // The lines below index up to 5, so a shorter list has to end the test here.
    ASSERT_EQ(boss->getBossTargets().size(), 6u);
    std::vector<std::vector<int>> targets;
    for (const auto& t : boss->getBossTargets()) {
        targets.push_back({t->getIntValue1(), t->getIntValue2(), t->getIntValue3(), t->getIntValue4()});
    }
    // Values 1 and 2 are the position, value 3 is the id and value 4 the seq: the log line below
    // prints {5, 6, 1, 2} as id=1, seq=2, pos=5,6. The targets checked here stand at id x 3 + seq,
    // so id 1 with seq 0 is at index 3.
    EXPECT_EQ(targets[0], (std::vector<int>{10, 20, 0, 0}));
    EXPECT_EQ(targets[2], (std::vector<int>{50, 60, 0, 2}));
    EXPECT_EQ(targets[3], (std::vector<int>{-1, 2, 1, 0}));
    EXPECT_EQ(targets[5], (std::vector<int>{5, 6, 1, 2}));
    EXPECT_TRUE(log.contains("patten[boss]->addBossTarget(id=1, seq=2, pos=5,6)"));
}

TEST_F(PattenLoadTest, InPattenCopiesTheFloorsOfOrdinaryPatternsInOrder) {
    useFixture("patterns");
    loader()->loadPattenData(1, false);
    PattenDto* mixed = g()->getPattenById("mixed");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(floors(mixed), (std::vector<std::string>{"00-0nhnhn0 ==========", "01+hnmnsnh =====@=<==",
                                                       "00-0n0n0n0 ==========", "00-Tnhnhnh =========="}));
    // Copied floors have log texts of their own, which tells them from floors written in the
    // pattern itself, logged as addFloor and addFloor-StairSpeed.
    EXPECT_TRUE(log.contains("patten[mixed]->addFloor-InPatten-(01+hnmnsnh)"));
    EXPECT_TRUE(log.contains("patten[mixed]->addFloor-InPatten_Speed-(=====@=<==)"));
    // The copies are the pattern's own.
    EXPECT_NE(mixed->getFloors()[0].get(), g()->getPattenById("base")->getFloors()[0].get());
}

TEST_F(PattenLoadTest, MalformedFloorsAndPatternsAreSkippedWithTheirIds) {
    useFixture("patterns");
    loader()->loadPattenData(1, false);
    PattenDto* broken = g()->getPattenById("broken");
    ASSERT_NE(broken, nullptr);
    // Only the floor with an unknown platform is kept (as no platform).
    EXPECT_EQ(floors(broken), (std::vector<std::string>{"00-0nhnhnh =========="}));
    // A pattern that names itself in <InPatten> is refused with the same words as one that names
    // an unknown id. The floor with 5 bars is dropped because it has too few parts, while the
    // unknown platform costs the floor nothing but that platform.
    for (const char* line : {
             "data/Stair_Patten_0001.xml:27: pattern 'broken': <InPatten> 'broken' is not an ordinary "
             "pattern; skipped",
             "data/Stair_Patten_0001.xml:28: pattern 'broken': <InPatten> 'nowhere' is not an ordinary "
             "pattern",
             "data/Stair_Patten_0001.xml:29: pattern 'broken': <Floor> 'NM|NRML|n|NRML|n|NRML' has 5 bars, "
             "at least 7",
             "data/Stair_Patten_0001.xml:30: pattern 'broken': unknown platform 'BLAH'",
             "data/Stair_Patten_0001.xml:32: required element <Id> is missing in <Patten>",
             "data/Stair_Patten_0001.xml:36: pattern 'base': duplicate id; the first one is used",
         }) {
        EXPECT_TRUE(report.contains(line)) << line;
    }
}

TEST_F(PattenLoadTest, EndlessPatternsFillTheLevelsetsOfTheirLevel) {
    useFixture("patterns");
    // These are the numbers of the last file in each series. With 1 the ordinary file 0001 is
    // read, and 0 still means that the endless file 0000 is read.
    g()->setPattenNum(1);
    g()->setInfPattenNum(0);
    // The endless path loads the ordinary patterns first, so "e1" can copy the floors of "base".
    g()->initInfPattens();
    EXPECT_EQ(ids(g()->getPattens()).size(), 5u);
    EXPECT_EQ(ids(g()->getInfPattens()), (std::vector<std::string>{"e1", "e16", "free", "e1b"}));
    // A levelset's index is the level minus 1: "e1" has level 1 and goes to set 0, and "e16" goes
    // to set 15. Levels 0 and 17 would point outside the sets, so "e0" and "e17" are reported and
    // missing from the list above.
    EXPECT_EQ(ids(g()->getLevelset(0)), (std::vector<std::string>{"e1", "e1b"}));
    EXPECT_EQ(ids(g()->getLevelset(15)), (std::vector<std::string>{"e16"}));
    // ids() gives an empty vector for an empty set and for a null one, so either passes.
    EXPECT_EQ(ids(g()->getLevelset(7)), (std::vector<std::string>{}));
    EXPECT_EQ(floors(g()->getInfPattenById("e1")), floors(g()->getPattenById("base")));
    EXPECT_EQ(g()->getInfPattenById("e1")->getLevel(), 1);
    EXPECT_EQ(g()->getInfPattenById("base"), nullptr);
    EXPECT_TRUE(report.contains("Inf_Stair_Patten_0000.xml:15: pattern 'e0': <Level> 0 is outside 1 to 16"));
    EXPECT_TRUE(
        report.contains("Inf_Stair_Patten_0000.xml:20: pattern 'e17': <Level> 17 is outside 1 to 16"));
    EXPECT_TRUE(log.contains("levelset[0] count 2"));
    EXPECT_TRUE(log.contains("levelset[0][1] id e1b"));
    EXPECT_TRUE(log.contains("GlobalData::getInfPattenById(): Found id e1"));
}

TEST_F(PattenLoadTest, PatternsLoadOncePerProcess) {
    useFixture("patterns");
    g()->setPattenNum(1);
    g()->initPattens();
    // Loading file 1 a second time would append its five records again and give 10.
    g()->initPattens();
    EXPECT_EQ(g()->getPattens()->size(), 5u);
    // Look-ups that find nothing say nothing.
    log.clear();
    EXPECT_EQ(g()->getPattenById("absent"), nullptr);
    // Loading has written lines of its own, so the log had to be emptied before the look-up for
    // this check to mean anything.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PattenLoadTest, MonstersInTheTailMustBeInTheMonsterFile) {
    useTempRoot();
    // Through the loader, so that it knows the monster file was read (an earlier test may have left
    // it remembered as unreadable).
    writeFile("data/Monster_Data.xml",
              "<Monsters><Monster><Id>1</Id><Body>1</Body><Hp>2</Hp></Monster></Monsters>");
    g()->monsterCatalogue().recreate();
    loader()->loadMonsterData();
    ASSERT_NE(g()->getMonsterById("1"), nullptr);
    // The last part of a floor pairs its first four characters with the next four, column by
    // column. In 000Z0009 the letter is in column 4 and so is the id 9, which the monster file
    // lacks. In z0001000 column 1 gets the id 1, which exists, and Z000 ends before any id.
    writeFile("data/Stair_Patten_0001.xml", "<P><Patten><Id>m</Id>\n"
                                            "<Floor>NM|NRML|n|h|n|h|n|NRML|z0001000</Floor>\n"
                                            "<Floor>NM|NRML|n|h|n|h|n|NRML|000Z0009</Floor>\n"
                                            "<Floor>NM|NRML|n|h|n|h|n|NRML|Z000</Floor>\n"
                                            "</Patten></P>");
    loader()->loadPattenData(1, false);
    // A bad monster is reported but its floor stays, unlike a floor with too few bars.
    ASSERT_EQ(g()->getPattenById("m")->getFloors().size(), 3u);
    EXPECT_FALSE(report.contains("Stair_Patten_0001.xml:2:"));
    EXPECT_TRUE(report.contains("Stair_Patten_0001.xml:3: pattern 'm': monster '9' of column 4 is not in"));
    EXPECT_TRUE(report.contains("Stair_Patten_0001.xml:4: pattern 'm': the monster of column 1 has no id"));
}

TEST_F(PattenLoadTest, DuplicateIdsAreFoundAcrossFilesUntilTheCatalogueIsMadeAnew) {
    useFixture("patterns");
    loader()->loadPattenData(7, false);
    EXPECT_FALSE(report.contains("duplicate id"));
    // The same file again, as a second file holding the same pattern would.
    loader()->loadPattenData(7, false);
    EXPECT_TRUE(report.contains("data/Stair_Patten_0007.xml:1: pattern 'seven': duplicate id"));
    // The duplicate is reported and still added, so the list grows with each load.
    EXPECT_EQ(ids(g()->getPattens()), (std::vector<std::string>{"seven", "seven"}));

    // Without this the message of the second load would still be there and fail the next check.
    report.clear();
    g()->pattenCatalogue().recreate();
    loader()->loadPattenData(7, false);
    EXPECT_FALSE(report.contains("duplicate id")) << "a new catalogue holds none of the old ids";
    // Drops the GlobalData that held "seven"; a memory of ids that outlived it would report a
    // duplicate below.
    GlobalData::purgeGlobalData();
    g()->pattenCatalogue().recreate();
    loader()->loadPattenData(7, false);
    EXPECT_FALSE(report.contains("duplicate id")) << "nor does the catalogue of a new GlobalData";
    // Endless ids are kept apart from ordinary ones.
    g()->infPattenCatalogue().recreate();
    g()->infPattenCatalogue()->emplace_back(PattenDto::create());
    (*g()->getInfPattens())[0]->setId("seven");
    loader()->loadPattenData(7, false);
    EXPECT_TRUE(report.contains("pattern 'seven': duplicate id")) << "the ordinary one loaded before";
}
