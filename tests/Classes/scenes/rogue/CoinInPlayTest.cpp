/*
 * Checks what a bird gets, pays or sets off when it touches each kind of coin. Rows of coins are
 * laid from pattern text, one code for each column; touch() then puts a bird on a coin and runs
 * the scene's coin check once. The results are read from the scene's counters, its coin list and
 * the link from the stair to its coin. A coin can be gone after a touch, so tests ask the list and
 * do not assume it stays.
 */
#include "RogueSceneFixture.h"

#include "actors/Coin.h"
#include "data/FloorDto.h"
#include "data/PattenDto.h"
#include "platform/HostBridge.h"

#include "engine/Log.h"

#include <vector>

namespace {

// Coins laid by hand on a row above the start row, and a bird put right on them.
class CoinInPlayTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        GlobalData::shareGlobalData()->initRougeItems();
    }
    void TearDown() override {
        // The television test registers callbacks that hold its local vectors by reference. They
        // are cleared here so that the bridge cannot call them once those vectors are gone.
        HostBridge::shareHostBridge()->clear();
        RogueSceneTest::TearDown();
    }
    // One row at height 160 whose four columns carry the item codes and values of `tail`.
    std::vector<Stair*> coinRow(const std::string& tail) { return layRow(1, "00-0n0n0n0" + tail); }
    // Gives null for a column whose code is 0 and for a stair whose coin has been taken.
    Coin* coinOn(Stair* s) const { return s->getCCoin(); }
    // The coin must not be null. The bird is left standing on it, which matters for a coin that
    // comes back.
    void touch(Bird* b, Coin* c) {
        b->setPosition(c->getPosition());
        game->checkBirdAndCoins(b);
    }
    bool inList(Coin* c) const { return game->getCoins()->contains(c); }

    eng::LogCapture log;
};

TEST_F(CoinInPlayTest, GoodsAreBoughtOnlyWithEnoughCoins) {
    // The purse is first exactly the price, then one coin less, the two sides of the limit. Each
    // round lays a new row with a good of its own.
    for (int spare : {0, -1}) {
        std::vector<Stair*> row = coinRow("7000");
        Coin* good = coinOn(row[0]);
        ASSERT_NE(good, nullptr);
        ASSERT_EQ(good->getCoinType(), ROGUE_ITEM);
        const int price = good->getRoguePrice();
        game->setCoinCount(price + spare);
        touch(bird, good);
        if (spare == 0) {
            EXPECT_FALSE(inList(good)) << "a good priced at every coin is bought";
            EXPECT_EQ(game->getItemBuyCount(good->getRogueID()), 1);
            EXPECT_GE(game->getCoinCount(), 0);
            // The row's code does not say which good it gets, so two purses are accepted after
            // paying the whole price: 0 or 100.
            EXPECT_TRUE(game->getCoinCount() == 0 || game->getCoinCount() == 100);
        } else {
            EXPECT_TRUE(inList(good)) << "one coin short, the bird walks through it";
            EXPECT_EQ(game->getCoinCount(), price - 1);
        }
    }
}

TEST_F(CoinInPlayTest, TheMiniStoreOffersTheRootBirdAnExchangeAfterItsFirstGood) {
    GlobalData::shareGlobalData()->initTrophys();
    PattenDto* store = PattenDto::create();
    store->setId("mini_store");
    FloorDto* floor = FloorDto::create();
    floor->setFloorPatten("00-0n0n0n07770");
    // The last four characters are the columns: three goods and an empty one.
    floor->setStairSpeed("==========");
    store->addFloor(floor);
    for (int bid : {100101, 100044}) {
        // The bird's id must be set before the floor is added, because the kinds of coin are
        // settled while it is laid.
        bird->setBid(bid);
        // The scene already has stairs, and the second bird's floor comes on top of the first
        // one's. Counting from the old size finds just the three stairs added now.
        const size_t first = game->getStairs().size();
        game->addStairPatten(store, false);
        std::vector<CoinsType> kinds;
        for (size_t i = first; i < first + 3; ++i) {
            kinds.push_back(game->getStairs()[i]->getCCoin()->getCoinType());
        }
        if (bid == 100101) {
            EXPECT_EQ(kinds, (std::vector<CoinsType>{ROGUE_ITEM, GIFT_BOX, GIFT_BOX}));
            Coin* gift = game->getStairs()[first + 1]->getCCoin();
            EXPECT_NE(gift->getRogueID(), 100101);
            EXPECT_FALSE(gift->canExchange()) << "the box opens after the television";
        } else {
            EXPECT_EQ(kinds, (std::vector<CoinsType>{ROGUE_ITEM, ROGUE_ITEM, ROGUE_ITEM}));
        }
    }
}

TEST_F(CoinInPlayTest, OrdinaryCoinsCountForThePlayerOnly) {
    std::vector<Stair*> row = coinRow("1111");
    const int start = game->getCoinCount();
    touch(bird, coinOn(row[0]));
    EXPECT_EQ(game->getCoinCount(), start + 1);
    EXPECT_EQ(game->getCoinsEarned(), 1);

    // Doubled, a coin adds 2 both to the purse and to the coins earned: 1 + 2 = 3.
    bird->setRDoubleCoin(true);
    touch(bird, coinOn(row[1]));
    EXPECT_EQ(game->getCoinCount(), start + 3);

    // Another bird takes the coin away and nobody earns it.
    eng::RefPtr<Bird> other = Bird::create();
    Coin* third = coinOn(row[2]);
    // This bird is in no layer; the RefPtr keeps it alive for the check.
    touch(other.get(), third);
    EXPECT_FALSE(inList(third));
    EXPECT_EQ(game->getCoinCount(), start + 3);
    EXPECT_EQ(game->getCoinsEarned(), 3);
    EXPECT_EQ(row[2]->getCCoin(), nullptr);
}

TEST_F(CoinInPlayTest, CrystalsByKind) {
    // Code 5 gives 1 crystal, r gives 50 and R gives 100, so the gain goes 1, 51, 151. The last 5
    // is doubled and brings it to 153.
    std::vector<Stair*> row = coinRow("5rR5");
    touch(bird, coinOn(row[0]));
    EXPECT_EQ(game->getCrystalGain(), 1);
    touch(bird, coinOn(row[1]));
    EXPECT_EQ(game->getCrystalGain(), 51);
    touch(bird, coinOn(row[2]));
    EXPECT_EQ(game->getCrystalGain(), 151);
    bird->setDoubleCrystal(true);
    touch(bird, coinOn(row[3]));
    EXPECT_EQ(game->getCrystalGain(), 153);
}

TEST_F(CoinInPlayTest, MarkersOpenTheNextPatternOrEndTheRun) {
    std::vector<Stair*> row = coinRow("8009");
    // Generation is closed first, so that finding it open afterwards can only come from the
    // marker.
    game->setGenerationOpen(false);
    Coin* stageWin = coinOn(row[0]);
    ASSERT_EQ(stageWin->getCoinType(), STAGE_WIN);
    touch(bird, stageWin);
    EXPECT_TRUE(game->getGenerationOpen());
    EXPECT_FALSE(inList(stageWin));

    Coin* win = coinOn(row[3]);
    ASSERT_EQ(win->getCoinType(), GAME_WIN);
    touch(bird, win);
    EXPECT_TRUE(log.contains("GameScene::gameOver(true)"));
    EXPECT_TRUE(inList(win)) << "the game-win marker stays where it is";
}

TEST_F(CoinInPlayTest, ARevivingCoinStaysAndComesBack) {
    // The first four characters are the kinds and the next four their values. Here 1100 lays two
    // coins and 0300 gives the second a revival of 3, while the first keeps 0 and is gone for
    // good.
    std::vector<Stair*> row = coinRow("11000300");
    Coin* once = coinOn(row[0]);
    Coin* reviving = coinOn(row[1]);
    ASSERT_EQ(reviving->getRevival(), 3);
    touch(bird, once);
    EXPECT_FALSE(inList(once));
    touch(bird, reviving);
    EXPECT_TRUE(inList(reviving));
    EXPECT_FALSE(reviving->getEatAble());
    // The bird has to leave before the coin is back, or it could eat it again and spoil the count
    // of 2 below.
    bird->setPosition(0, 0);
    step(120); // 3 x 0.5 s and the fade back in
    EXPECT_TRUE(reviving->getEatAble());
    EXPECT_EQ(game->getCoinsEarned(), 2);
}

TEST_F(CoinInPlayTest, TheTelevisionAsksForAnAdvertAndReportsWhenLeftBehind) {
    std::vector<int> shown, rejected;
    // Both callbacks are registered before the row is laid, because laying the television already
    // asks for the advert.
    HostBridge::shareHostBridge()->registerIntMethod(HostBridge::kAdClass, "showAdScene",
                                                     [&](int p) { shown.push_back(p); });
    HostBridge::shareHostBridge()->registerIntMethod(HostBridge::kAdClass, "reportAdRejected",
                                                     [&](int p) { rejected.push_back(p); });
    coinRow("0600");
    ASSERT_NE(game->getTvCoin(), nullptr);
    EXPECT_EQ(shown, std::vector<int>{HostBridge::kPlacementAdCoin});
    // Scrolled 800 below the screen, the coin goes and the host hears it was not watched.
    game->setScrollOffset(-1200);
    // The row is at height 160, so an offset of -1200 puts the coin about 1040 below the bottom of
    // the screen, beyond the 800 at which it goes.
    game->tick_coin();
    EXPECT_EQ(game->getTvCoin(), nullptr);
    EXPECT_EQ(rejected, std::vector<int>{HostBridge::kPlacementAdCoin});
    EXPECT_TRUE(game->getCoins()->empty());
}

TEST_F(CoinInPlayTest, TheHpBoxFollowsTheHearts) {
    struct Case {
        int maxHp, hp, frames, hearts;
    };
    // Frames follow the maximum and hearts the current points: 3/1 shows three frames and one
    // heart. Going from 5 to 2 also checks that frames are taken away again, and 2/0 that no heart
    // is left.
    for (const Case& c :
         {Case{3, 3, 3, 3}, Case{3, 1, 3, 1}, Case{5, 4, 5, 4}, Case{2, 0, 2, 0}, Case{4, 4, 4, 4}}) {
        bird->setMaxHp(c.maxHp, false);
        bird->setHp(c.hp);
        game->updateHpBox();
        EXPECT_EQ(game->getHpFrameCount(), c.frames) << c.maxHp << "/" << c.hp;
        EXPECT_EQ(game->getHeartCount(), c.hearts) << c.maxHp << "/" << c.hp;
    }
}

} // namespace
