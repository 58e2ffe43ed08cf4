#include "RogueSceneFixture.h"
#include "StairFixture.h"

#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Wall.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace {

class StairGenerationTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        loadStairFixture();
    }

    // Lays a fixture pattern above the start row as the generator does, without fading in.
    void lay(const char* id, bool mirrored = false) {
        PattenDto* p = fixturePatten(id);
        ASSERT_NE(p, nullptr) << id;
        p->setIsFlip(mirrored);
        p->setCurId(0);
        game->addStairPatten(p, false);
    }
    std::vector<Stair*> rowAt(float y) const {
        std::vector<Stair*> row;
        for (const auto& s : game->getStairs()) {
            if (std::fabs(s->getPositionY() - y) < 0.5f) {
                row.push_back(s.get());
            }
        }
        return row;
    }
    // A fan standing on the row at height `rowY`.
    Fan* fanAt(float x, float rowY) const {
        for (const auto& f : *game->getFans()) {
            const float y = f->getPositionY();
            if (std::fabs(f->getPositionX() - x) < 0.5f && y > rowY && y < rowY + GameScene::kFloorHeight) {
                return f.get();
            }
        }
        return nullptr;
    }
    // A row marker still to be eaten on the row the bird stands on.
    bool markerOnBirdsRow() const {
        const Stair* under = bird->getCurrentStair();
        if (!under) {
            return false;
        }
        for (const auto& c : *game->getCoins()) {
            const CoinsType t = c->getCoinType();
            if ((t == STAGE_WIN || t == BUSINESSMAN) && c->getSStair() &&
                std::fabs(c->getSStair()->getPositionY() - under->getPositionY()) < 0.5f) {
                return true;
            }
        }
        return false;
    }

    eng::LogCapture log;
};

TEST_F(StairGenerationTest, AMirroredMovingRowKeepsItsSpeedString) {
    // Side fans 1, 0; columns 0, m (speed +1), h, T in a moving row.
    lay("mirror_row");
    std::vector<Stair*> plain = rowAt(160);
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[1]->getState(), STAIR_MOVE_TURN);
    EXPECT_EQ(plain[1]->getSpeedShift(), 1);
    EXPECT_EQ(plain[1]->getDirection(), 1);
    for (int c : {0, 2, 3}) {
        EXPECT_EQ(plain[size_t(c)]->getState(), STAIR_EMPTY) << c;
    }
    ASSERT_NE(fanAt(0, 160), nullptr);
    EXPECT_EQ(fanAt(0, 160)->getDirection(), FAN_RIGHT);

    lay("mirror_row", true);
    std::vector<Stair*> mirrored = rowAt(240);
    ASSERT_EQ(mirrored.size(), 4u);
    // The cloud now stands in column 2 and reads the speed of position 7, which has none.
    EXPECT_EQ(mirrored[2]->getState(), STAIR_MOVE_TURN);
    EXPECT_EQ(mirrored[2]->getSpeedShift(), 0);
    EXPECT_EQ(mirrored[1]->getState(), STAIR_EMPTY);
    ASSERT_NE(fanAt(640, 240), nullptr);
    EXPECT_EQ(fanAt(640, 240)->getDirection(), FAN_LEFT);
    EXPECT_EQ(fanAt(0, 240), nullptr);
}

TEST_F(StairGenerationTest, BoundariesItemsAndTheReleaseLine) {
    lay("walls_and_fans");
    // Bottom floor: "BK" row with a boundary fan, a jelly, a reviving coin and a crystal.
    std::vector<Stair*> low = rowAt(160);
    ASSERT_EQ(low.size(), 4u);
    EXPECT_FLOAT_EQ(game->getReleaseLine(), 80);
    ASSERT_NE(fanAt(160, 160), nullptr);
    EXPECT_EQ(fanAt(160, 160)->getDirection(), FAN_RIGHT);
    EXPECT_EQ(game->getJellys()->size(), 1u);
    EXPECT_EQ(low[0]->getJJelly(), game->getJellys()->at(0));
    EXPECT_EQ(low[3]->getCCoin()->getCoinType(), CRYSTAL);
    // The coin of column 1 revives once.
    EXPECT_EQ(low[1]->getCCoin()->getRevival(), 1);

    // Top floor: side fan of doubled range, a high and a low wall, a left fan, vertical fans.
    std::vector<Stair*> high = rowAt(240);
    ASSERT_EQ(high.size(), 4u);
    Fan* side = fanAt(640, 240);
    ASSERT_NE(side, nullptr);
    EXPECT_FLOAT_EQ(side->getFanRangeX(), 645);
    ASSERT_EQ(game->getWalls()->size(), 2u);
    EXPECT_FALSE(game->getWalls()->at(0)->getHalf());
    EXPECT_TRUE(game->getWalls()->at(1)->getHalf());
    EXPECT_FLOAT_EQ(game->getWalls()->at(0)->getPositionX(), 160);
    EXPECT_EQ(fanAt(480, 240)->getDirection(), FAN_LEFT);
    ASSERT_NE(high[1]->getFFan(), nullptr);
    EXPECT_EQ(high[1]->getFFan()->getDirection(), FAN_UP);
    EXPECT_EQ(high[3]->getFFan()->getDirection(), FAN_DOWN);
    // Rows without item codes carry no coins in rogue play.
    EXPECT_EQ(high[0]->getCCoin(), nullptr);
}

TEST_F(StairGenerationTest, TheRowBudgetPausesAPatternUnlessItSwallows) {
    lay("tall");
    EXPECT_TRUE(log.contains("Patten to be continued, paused at id(10)"));
    EXPECT_EQ(fixturePatten("tall")->getCurId(), 49);
    EXPECT_EQ(game->getRowBudget(), 50);

    lay("tall_swallowed");
    EXPECT_EQ(fixturePatten("tall_swallowed")->getCurId(), 0);
    EXPECT_TRUE(log.contains("addStairPatten() return true"));
}

TEST_F(StairGenerationTest, ReleaseBelowTheScreenTakesEveryKind) {
    lay("walls_and_fans");
    for (int i = 0; i < 20; ++i) {
        lay("mirror_row");
    }
    // 800 below a screen whose bottom is at height 2000: everything under 1200 goes.
    game->setScrollOffset(-2000);
    game->releaseStairs(-1);
    for (const auto& s : game->getStairs()) {
        EXPECT_GE(s->getPositionY(), 1200);
    }
    for (size_t i = 0; i < game->getStairs().size(); ++i) {
        EXPECT_EQ(game->getStairs()[i]->getId(), int(i));
    }
    EXPECT_TRUE(game->getWalls()->empty());
    EXPECT_TRUE(game->getJellys()->empty());
    for (const auto& f : *game->getFans()) {
        EXPECT_GE(f->getPositionY(), 1200);
    }
    EXPECT_FALSE(game->getStairs().empty());
}

// Without its patterns the cycle moves on but never enters a shop it cannot lay.
TEST_F(StairGenerationTest, AMissingShopIsNotEntered) {
    GlobalData::purgeGlobalData();
    eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
    XMLLoader::shareXMLLoader()->loadGlobalData();
    game->setLandPhase(2);
    for (int k = 0; k < 5; ++k) {
        game->setGenerationOpen(true);
        game->tick_stair();
        EXPECT_EQ(game->getPendingPattern(), nullptr);
    }
    EXPECT_EQ(game->getPattenCycle().getPatternCount(), 5);
    EXPECT_TRUE(log.contains("tick_stair(): patten #4 is second shop []"));
    EXPECT_FALSE(GlobalData::shareGlobalData()->getInShop());
}

// The shipped patterns are laid with all their pictures, sounds and actors.
TEST_F(StairGenerationTest, EveryShippedPatternLays) {
    GlobalData::purgeGlobalData();
    eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
    GlobalData* g = GlobalData::shareGlobalData();
    g->setLanguage("ENG");
    XMLLoader::shareXMLLoader()->setLanguage("ENG");
    XMLLoader::shareXMLLoader()->loadGlobalData();
    XMLLoader::shareXMLLoader()->loadMonsterData();
    g->initRougeItems();
    g->initInfPattens();
    ASSERT_GT(g->getInfPattens()->size(), 100u);
    // The specials, and every fourth pattern of the levels (each level mixes all of its kinds), one
    // of two of them mirrored.
    int laid = 0;
    const auto& all = *g->getInfPattens();
    for (size_t k = 0; k < all.size(); ++k) {
        PattenDto* p = all[k].get();
        if (p->getLevel() > 0 && k % 4 != 0) {
            continue;
        }
        p->setIsFlip(k % 8 == 0);
        p->setCurId(0);
        for (int tries = 0; tries < 3 && !game->addStairPatten(p, true); ++tries) {
            game->setRowBudget(1);
        }
        EXPECT_EQ(p->getCurId(), 0) << p->getId() << " was not laid to its end";
        game->releaseStairs(float(game->getFloorCount()) * GameScene::kFloorHeight);
        game->setRowBudget(1);
        ++laid;
    }
    EXPECT_GT(laid, 60);
    EXPECT_LE(game->getStairs().size(), 4u);
}

// A player who taps whenever the bird stands, except on a row whose marker is still to be eaten.
TEST_F(StairGenerationTest, ATappingPlayerClimbsThroughTheFirstEightPatterns) {
    // This player taps blindly and would run into every monster: none drop in.
    game->setMonsterDrops(false);
    playIntro();
    size_t mostStairs = 0;
    int frames = 0;
    for (; frames < 30000 && game->getPattenCycle().getPatternCount() < 9; ++frames) {
        if (!bird->getFlying() && !markerOnBirdsRow() && !game->getScreenLocked()) {
            tap();
        }
        step();
        mostStairs = std::max(mostStairs, game->getStairs().size());
        ASSERT_EQ(game->getPlayState() == GameScene::kRunning || game->getPlayState() == GameScene::kReady,
                  true)
            << "the run ended at frame " << frames;
    }
    ASSERT_EQ(game->getPattenCycle().getPatternCount(), 9) << "after " << frames << " frames";
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(log.contains("tick_stair(): patten #" + std::to_string(k) + " is normal [one_"));
    }
    EXPECT_TRUE(log.contains("tick_stair(): patten #4 is second shop [shop_second]"));
    EXPECT_TRUE(log.contains("tick_stair(): patten #8 is shop [shop]"));
    EXPECT_TRUE(log.contains("tick_stair(): patten #9 is boss [BOSS_MONKEY_NEW_PHASE_0]"));
    EXPECT_GT(game->getCoinsEarned(), 0);
    EXPECT_GT(game->getCrystalGain(), 0);
    EXPECT_GE(game->getMaxFloor(), 30);
    // The world below is released as the bird climbs: never more than a few patterns of stairs.
    EXPECT_LE(mostStairs, 4u * 14);
    EXPECT_TRUE(log.contains("releaseStairs() actived by force_release_line."));
}

} // namespace
