#include "RogueSceneFixture.h"
#include "StairFixture.h"

#include "actors/Coin.h"
#include "core/GameLabel.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"
#include "data/FloorDto.h"
#include "data/PattenDto.h"
#include "data/XMLLoader.h"
#include "scenes/rogue/ShopGoods.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// The shipped rogue item registry (English texts) over the rogue play scene.
class RogueItemsTest : public RogueSceneTest {
protected:
    void SetUp() override {
        RogueSceneTest::SetUp();
        GlobalData* g = GlobalData::shareGlobalData();
        g->setLanguage("ENG");
        savedLanguage_ = XMLLoader::shareXMLLoader()->getLanguage();
        XMLLoader::shareXMLLoader()->setLanguage("ENG");
        g->initRougeItems();
        g->setIsSound(true);
        g->setIsBgm(true);
    }
    void TearDown() override {
        XMLLoader::shareXMLLoader()->setLanguage(savedLanguage_.c_str());
        RogueSceneTest::TearDown();
    }
    std::string savedLanguage_;

    static RougeItemDto* item(int type) {
        return GlobalData::shareGlobalData()->getRougeItemById(RogueItemType(type));
    }
    static const RecordList<RougeItemDto>& registry() {
        return *GlobalData::shareGlobalData()->getRougeItems();
    }
    static std::vector<int> types(const std::vector<const RougeItemDto*>& items) {
        std::vector<int> out;
        for (const RougeItemDto* i : items) {
            out.push_back(i->getRid());
        }
        return out;
    }
    static bool has(const std::vector<int>& v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); }

    // A pattern of one or more floor texts, laid bottom row first as the generator lays them.
    PattenDto* patten(const char* id, std::vector<std::string> floorsTopDown) {
        PattenDto* p = PattenDto::create();
        p->setId(id);
        for (const std::string& text : floorsTopDown) {
            FloorDto* floor = FloorDto::create();
            floor->setFloorPatten(text);
            floor->setStairSpeed("==========");
            p->addFloor(floor);
        }
        return p;
    }
    std::vector<Coin*> coinsOfType(CoinsType type) const {
        std::vector<Coin*> out;
        for (const auto& c : *game->getCoins()) {
            if (c->getCoinType() == type) {
                out.push_back(c.get());
            }
        }
        return out;
    }
    void buy(Coin* good) {
        game->setCoinCount(std::max(game->getCoinCount(), good->getRoguePrice()));
        bird->setPosition(good->getPosition());
        game->checkBirdAndCoins(bird);
    }
    static eng::RecordingAudio* audio() { return dynamic_cast<eng::RecordingAudio*>(eng::Audio::get()); }
    // Seeds the stream so that its next draw falls in [lo, hi).
    static void seedNextDraw(float lo, float hi) {
        for (long seed = 1;; ++seed) {
            MathUtil::shareMathUtil()->srand48(seed);
            const float r = MathUtil::shareMathUtil()->random01();
            if (r >= lo && r < hi) {
                MathUtil::shareMathUtil()->srand48(seed);
                return;
            }
        }
    }

    eng::LogCapture log;
};

// What may be offered, by what the run holds: the depends, the overwrites, the token limits, the
// goods already drawn for the pattern and the two kinds each shop asks for.
TEST_F(RogueItemsTest, EligibleGoodsFollowDependsOverwritesTokensAndThePatternsDraws) {
    struct Case {
        const char* what;
        std::vector<int> held; // one entry per item held
        std::vector<int> drawn;
        int kindA, kindB;
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {"nothing held: only what depends on nothing",
         {},
         {},
         1,
         4,
         {1, 4, 11},
         {3, 5, 6, 9, 15, 22, 23, 24, 40}},
        {"jump held: the run speed that needs it", {1}, {}, 1, 4, {3, 4, 11}, {1, 5, 6, 23}},
        {"jump and fly: the second tier opens",
         {1, 4},
         {},
         1,
         4,
         {3, 5, 6, 9, 12, 14, 15, 23, 24, 26, 28, 40},
         {1, 4, 10, 13}},
        {"scroll slow held: the stop that needs it", {1, 4, 9}, {}, 1, 4, {10}, {9}},
        {"scroll stop held: the slow one is overwritten", {1, 4, 10}, {}, 1, 4, {}, {9, 10}},
        {"one attack style excludes the others", {1, 4, 24}, {}, 1, 4, {30}, {24, 26, 28}},
        {"max HP below its seven tokens", {1, 4, 15, 15, 15, 15, 15, 15}, {}, 1, 4, {15}, {}},
        {"max HP at its seven tokens", {1, 4, 15, 15, 15, 15, 15, 15, 15}, {}, 1, 4, {}, {15}},
        {"run speed at its three tokens", {1, 3, 3, 3}, {}, 1, 4, {4}, {3}},
        {"a good drawn for this pattern is not drawn again", {}, {4, 11}, 1, 4, {1}, {4, 11}},
        {"the mini store: one-round goods and small pickups",
         {},
         {},
         2,
         3,
         {2, 16, 17, 18, 19, 20, 21, 22, 42},
         {1, 23, 63}},
        {"full recovery is for the shops only", {1, 4}, {}, 2, 3, {}, {23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopGoods goods;
        for (int t : c.held) {
            goods.add(t);
        }
        for (int t : c.drawn) {
            // The draw r = index / (n - 1) lands on the index exactly.
            const std::vector<int> all = types(goods.eligible(registry(), 1, 4));
            ASSERT_TRUE(has(all, t));
            const auto index = float(std::find(all.begin(), all.end(), t) - all.begin());
            const float r = all.size() > 1 ? index / float(all.size() - 1) : 0;
            ASSERT_EQ(goods.draw(registry(), 1, 4, [r] { return r; }), t);
        }
        const std::vector<int> eligible = types(goods.eligible(registry(), c.kindA, c.kindB));
        for (int t : c.in) {
            EXPECT_TRUE(has(eligible, t)) << "type " << t << " should be offered";
        }
        for (int t : c.out) {
            EXPECT_FALSE(has(eligible, t)) << "type " << t << " should not be offered";
        }
        EXPECT_TRUE(std::is_sorted(eligible.begin(), eligible.end())) << "registry order";
    }
}

// The index into n candidates is round(r x (n - 1)): the first and the last come half as often.
TEST_F(RogueItemsTest, TheEndCandidatesAreDrawnHalfAsOften) {
    std::vector<eng::RefPtr<RougeItemDto>> own;
    std::vector<const RougeItemDto*> three;
    for (int type : {7, 8, 9}) {
        own.emplace_back(RougeItemDto::create());
        own.back()->setRid(RogueItemType(type));
        three.push_back(own.back().get());
    }
    struct Case {
        float r;
        int type;
    };
    for (const Case& c : {Case{0, 7}, Case{0.2499f, 7}, Case{0.25f, 8}, Case{0.5f, 8}, Case{0.7499f, 8},
                          Case{0.75f, 9}, Case{0.9999f, 9}}) {
        EXPECT_EQ(ShopGoods::pick(three, c.r), c.type) << "r = " << c.r;
    }
    // Through the scene's own draw and stream, with the three first goods of a run.
    MathUtil::shareMathUtil()->srand48(42);
    std::map<int, int> drawn;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        game->addStairPatten(patten("shop", {"00-0n0n0n0h000"}), false); // a new pattern: nothing drawn
        ++drawn[game->role_a_item(1, 4)];
    }
    const std::map<int, double> share = {{1, 0.25}, {4, 0.5}, {11, 0.25}};
    for (const auto& [type, expected] : share) {
        EXPECT_NEAR(double(drawn[type]) / draws, expected, 0.025) << "type " << type;
    }
}

// A shop row of four goods with three eligible: three different goods and an empty place.
TEST_F(RogueItemsTest, APatternNeverOffersTheSameGoodTwiceAndLeavesAPlaceEmptyWhenNoneIsLeft) {
    const size_t first = game->getStairs().size();
    game->addStairPatten(patten("shop", {"00-0n0n0n07777"}), false);
    std::set<int> offered;
    int empty = 0;
    for (size_t i = first; i < game->getStairs().size(); ++i) {
        Coin* coin = game->getStairs()[i]->getCCoin();
        if (!coin) {
            ++empty;
            continue;
        }
        ASSERT_EQ(coin->getCoinType(), ROGUE_ITEM);
        EXPECT_TRUE(coin->isVisible()) << "the ordinary shop shows its goods";
        // Its price tag and description stand above it, inside the game area.
        for (int tag : {711, 712}) {
            eng::Node* label = coin->getChildByTag(tag);
            ASSERT_NE(label, nullptr) << tag;
            const eng::Vec2 lo =
                game->getWorldLayer()->convertToNodeSpace(label->convertToWorldSpace({0, 0}));
            const eng::Vec2 hi = game->getWorldLayer()->convertToNodeSpace(
                label->convertToWorldSpace({label->getContentSize().width, label->getContentSize().height}));
            EXPECT_GE(lo.x, 0) << tag;
            EXPECT_LE(hi.x, GlobalData::gameWidth()) << tag;
            EXPECT_GT(lo.y, coin->getPositionY()) << tag << " above the good";
        }
        offered.insert(coin->getRogueID());
    }
    EXPECT_EQ(offered, (std::set<int>{1, 4, 11}));
    EXPECT_EQ(empty, 1);
}

// A bought good: paid for, counted, put on the bird, shown in the panel, never drawn again.
// Every description of the shipped rogue item file fits its stair column, in either language.
TEST_F(RogueItemsTest, EveryDescriptionFitsItsColumn) {
    for (const char* language : {"ENG", "JPN"}) {
        GlobalData::shareGlobalData()->setLanguage(language);
        XMLLoader::shareXMLLoader()->setLanguage(language);
        XMLLoader::shareXMLLoader()->loadRogueItemData();
        for (const auto& it : registry()) {
            if (it->getRid() == 0) {
                continue;
            }
            EXPECT_TRUE(GameLabel::fit(it->getDesc(), GameLabel::tag(19, 150)).fits)
                << language << " " << it->getDesc();
        }
    }
}

TEST_F(RogueItemsTest, ABoughtGoodFliesIntoThePanelAndIsOnTheBird) {
    seedNextDraw(0.25f, 0.75f); // the wing, the middle one of the three first goods
    game->addStairPatten(patten("shop", {"00-0n0n0n07000"}), false);
    std::vector<Coin*> goods = coinsOfType(ROGUE_ITEM);
    ASSERT_EQ(goods.size(), 1u);
    bird->setCanFly(false);
    Coin* good = goods[0];
    const int type = good->getRogueID();
    ASSERT_EQ(type, 4);
    game->setCoinCount(good->getRoguePrice() + 5);
    buy(good);
    EXPECT_EQ(game->getCoinCount(), 5);
    EXPECT_EQ(game->getItemBuyCount(type), 1);
    EXPECT_EQ(item(type)->getCurToken(), 1);
    EXPECT_EQ(audio()->timesPlayed("material/sounds/eat_rogueitem.wav"), 1);
    ASSERT_EQ(game->getItemPanel().getBought().size(), 1u);
    const ItemPanel::Icon& icon = game->getItemPanel().getBought()[0];
    EXPECT_EQ(icon.item, item(type));
    EXPECT_EQ(icon.icon->getUserObject(), item(type));
    EXPECT_EQ(icon.background->getPosition(), ItemPanel::slot(0)) << "its background waits in the slot";
    step(15); // 0.25 s: in the middle of the screen at double size
    EXPECT_EQ(icon.icon->getPosition(), eng::Vec2(427, 1138 / 1.5f));
    EXPECT_FLOAT_EQ(icon.icon->getScale(), 2);
    step(60);
    EXPECT_EQ(icon.icon->getPosition(), ItemPanel::slot(0));
    EXPECT_FLOAT_EQ(icon.icon->getScale(), 0.75f);
    EXPECT_EQ(ItemPanel::slot(0), eng::Vec2((854 + 640) / 2.0f - 25, 1138 - 50));
    EXPECT_EQ(ItemPanel::slot(2), eng::Vec2((854 + 640) / 2.0f - 25, 1138 - 50 - 114));
    EXPECT_TRUE(bird->getCanFly());
    for (int i = 0; i < 30; ++i) {
        game->addStairPatten(patten("shop", {"00-0n0n0n0h000"}), false);
        EXPECT_NE(game->role_a_item(1, 4), type) << "a good held to its MaxToken is not drawn again";
    }
}

// The bird's own abilities are put on at the start and shown first; bought icons come after them.
TEST_F(RogueItemsTest, TheBirdsOwnAbilitiesArePutOnAndShownBeforeTheBoughtOnes) {
    GlobalData* g = GlobalData::shareGlobalData();
    g->initRpgs();
    g->initTrophys();
    game->addStairPatten(patten("shop", {"00-0n0n0n07000"}), false);
    buy(coinsOfType(ROGUE_ITEM)[0]);
    bird->setBid(100044); // gold finger (30) and double crystal (40)
    g->setBirdAbility(bird, game, true);
    const ItemPanel& panel = game->getItemPanel();
    ASSERT_EQ(panel.getDefaults().size(), 2u);
    EXPECT_EQ(panel.getDefaults()[0].item, item(30));
    EXPECT_EQ(panel.getDefaults()[1].item, item(40));
    EXPECT_EQ(panel.getDefaults()[1].icon->getPosition(), ItemPanel::slot(1));
    EXPECT_TRUE(item(30)->getHasDefault());
    EXPECT_TRUE(bird->getGoldFinger());
    EXPECT_TRUE(bird->getDoubleCrystal());
    EXPECT_EQ(game->getItemBuyCount(30), 1) << "counted as held this run";
    // The re-layout moves the bought icon below them.
    game->flush_item_list(0);
    step(61);
    EXPECT_EQ(panel.getBought()[0].icon->getPosition(), ItemPanel::slot(2));
    EXPECT_EQ(panel.getBought()[0].background->getPosition(), ItemPanel::slot(2));

    // An ability held to its MaxToken is not put on again, and nothing is counted.
    item(40)->setCurToken(item(40)->getMaxToken());
    EXPECT_FALSE(game->displayRougeDef(RogueItemType(40), {}, true));
    EXPECT_EQ(panel.getDefaults().size(), 2u);
    EXPECT_EQ(game->getItemBuyCount(40), 1);

    // Taking them off clears the marks and the abilities.
    g->flushBirdAbility(bird, game);
    EXPECT_FALSE(item(30)->getHasDefault());
    EXPECT_FALSE(bird->getGoldFinger());
}

TEST_F(RogueItemsTest, TheEndOfARoundTakesTheOneRoundGoodsOutOneAfterAnother) {
    // A lasting good between two one-round goods.
    for (int type : {2, 4, 16}) {
        game->displayRouge(type, {0, 0});
    }
    const ItemPanel& panel = game->getItemPanel();
    ASSERT_EQ(panel.getBought().size(), 3u);
    EXPECT_EQ(panel.getBought()[0].background->getTexture()->getPath(), "material/rogueitem_bg_temp.png");
    EXPECT_EQ(panel.getBought()[1].background->getTexture()->getPath(), "material/rogueitem_bg_buy.png");
    const eng::RefPtr<eng::Sprite> first = panel.getBought()[0].icon;
    const eng::RefPtr<eng::Sprite> second = panel.getBought()[2].icon;
    const eng::RefPtr<eng::Sprite> firstBack = panel.getBought()[0].background;
    step(90); // all in their slots
    game->flush_item_list(1);
    ASSERT_EQ(panel.getBought().size(), 1u);
    EXPECT_EQ(panel.getBought()[0].item, item(4));
    const eng::Vec2 aside(640 * 0.75f, 1138 / 2.0f);
    step(31); // half a second: the first is aside, the next still waits its second
    EXPECT_EQ(first->getPosition(), aside);
    EXPECT_EQ(firstBack->getPosition(), aside) << "the background goes with its icon";
    EXPECT_EQ(second->getPosition(), ItemPanel::slot(2));
    step(120);
    for (const auto& gone : {first, second, firstBack}) {
        EXPECT_EQ(gone->getParent(), nullptr);
    }
    EXPECT_EQ(panel.getBought()[0].icon->getPosition(), ItemPanel::slot(0)) << "the lasting good moved up";
}

// A blow from the boss picks one bought icon: a lasting good is taken from the bird, any other stays
// and only loses its boss-block mark.
TEST_F(RogueItemsTest, ABlowFromTheBossTakesALastingGoodButNotAOneRoundOne) {
    RougeItemDto* wing = item(4);
    RougeItemDto* round = item(2);
    for (RougeItemDto* it : {wing, round}) {
        game->displayRouge(it->getRid(), {0, 0});
    }
    bird->setCanFly(true); // the wing's effect
    const ItemPanel& panel = game->getItemPanel();
    for (const ItemPanel::Icon& icon : panel.getBought()) {
        eng::Sprite* mark = eng::Sprite::create("material/role_63.png");
        mark->setTag(ItemPanel::kBossBlockTag);
        icon.icon->addChild(mark);
    }
    // Of two icons, round(r) picks: the one-round good (index 1), then the wing (index 0).
    seedNextDraw(0.5f, 1);
    game->flush_item_list(2);
    ASSERT_EQ(panel.getBought().size(), 2u) << "the one-round good stays";
    EXPECT_EQ(panel.getBought()[1].icon->getChildByTag(ItemPanel::kBossBlockTag), nullptr);
    EXPECT_NE(panel.getBought()[0].icon->getChildByTag(ItemPanel::kBossBlockTag), nullptr);
    EXPECT_TRUE(bird->getCanFly());

    seedNextDraw(0, 0.5f);
    game->flush_item_list(2);
    ASSERT_EQ(panel.getBought().size(), 1u);
    EXPECT_EQ(panel.getBought()[0].item, round);
    EXPECT_FALSE(bird->getCanFly()) << "the wing was taken away";
    EXPECT_EQ(wing->getCurToken(), 0);

    // However often the boss hits, the one-round good stays.
    for (int blow = 0; blow < 5; ++blow) {
        game->flush_item_list(2);
    }
    ASSERT_EQ(panel.getBought().size(), 1u);
    EXPECT_EQ(panel.getBought()[0].item, round);
}

// The mini store keeps its goods under gift boxes until the television is watched; the frame after
// the television is eaten they show, and the music and the sound effects come back.
TEST_F(RogueItemsTest, TheTelevisionShowsTheHiddenGoodsAndTheSoundComesBack) {
    SavedKeys::setCanResumeBgm(true);
    eng::Audio::get()->playBackgroundMusic("material/sounds/splash.mp3", true);
    bird->setBid(100044);
    game->addStairPatten(patten("mini_store", {"00-0n0n0n06000", "00-0n0n0n07700"}), false);
    std::vector<Coin*> goods = coinsOfType(ROGUE_ITEM);
    ASSERT_EQ(goods.size(), 2u);
    std::vector<eng::RefPtr<eng::Node>> covers;
    for (Coin* c : goods) {
        EXPECT_FALSE(c->isVisible());
        EXPECT_NE(c->getChildByTag(711), nullptr) << "its price shows once it is revealed";
    }
    for (eng::Node* child : game->getWorldLayer()->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(child);
        if (s && s->getTexture() && s->getTexture()->getPath() == "material/giftBox.png") {
            covers.emplace_back(child);
        }
    }
    ASSERT_EQ(covers.size(), 2u) << "a gift box over each good";
    // A hidden good is walked through; the television's arrow points at it.
    Coin* tv = game->getTvCoin();
    ASSERT_NE(tv, nullptr);
    bird->setPosition(goods[0]->getPosition());
    game->checkBirdAndCoins(bird);
    EXPECT_TRUE(game->getCoins()->contains(goods[0]));
    EXPECT_TRUE(tv->getArrow()->isVisible());

    bird->setPosition(tv->getPosition());
    game->checkBirdAndCoins(bird);
    EXPECT_TRUE(game->getAdCoinPending());
    EXPECT_TRUE(audio()->isMusicPaused());
    EXPECT_FALSE(SavedKeys::getCanResumeBgm());
    bird->setPosition(0, -500);
    step();
    EXPECT_FALSE(game->getAdCoinPending());
    for (Coin* c : goods) {
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(
            log.contains("GameScene::offerInstruction(): info_rogueitem_" + std::to_string(c->getRogueID())));
    }
    EXPECT_FALSE(audio()->isMusicPaused());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(SavedKeys::getCanResumeBgm());
    const auto& events = audio()->events();
    EXPECT_NE(std::find_if(events.begin(), events.end(),
                           [](const auto& e) { return e.call == "resumeAllEffects"; }),
              events.end());
    step(40);
    for (const auto& cover : covers) {
        EXPECT_EQ(cover->getParent(), nullptr) << "the gift box grew, faded and went";
    }
}

// The root bird opens the mini store's gift box after the television: it becomes that bird, with
// that bird's own abilities in the panel in place of its own.
TEST_F(RogueItemsTest, AGiftBoxExchangesTheRootBirdForAnotherWithItsAbilities) {
    GlobalData* g = GlobalData::shareGlobalData();
    g->initRpgs();
    g->initTrophys();
    ASSERT_EQ(bird->getBid(), 100101);
    game->addStairPatten(patten("mini_store", {"00-0n0n0n06000", "00-0n0n0n07700"}), false);
    std::vector<Coin*> boxes = coinsOfType(GIFT_BOX);
    ASSERT_EQ(boxes.size(), 1u);
    Coin* box = boxes[0];
    const int other = box->getRogueID();
    EXPECT_FALSE(box->canExchange());
    bird->setPosition(game->getTvCoin()->getPosition());
    game->checkBirdAndCoins(bird);
    bird->setPosition(0, -500);
    step();
    ASSERT_TRUE(box->canExchange()) << "the television opens the box";
    EXPECT_TRUE(log.contains("info_exchangebird_" + std::to_string(other)));

    bird->setPosition(box->getPosition());
    game->checkBirdAndCoins(bird);
    EXPECT_TRUE(bird->getExchanging());
    EXPECT_EQ(bird->getBid(), other);
    const TrophyDto* set = g->getTrophyByBirdID(other);
    ASSERT_NE(set, nullptr);
    const ItemPanel& panel = game->getItemPanel();
    ASSERT_EQ(int(panel.getDefaults().size()), set->getCount());
    for (int i = 0; i < set->getCount(); ++i) {
        EXPECT_EQ(panel.getDefaults()[size_t(i)].item->getRid(), set->getSlotItem(i));
        EXPECT_TRUE(item(set->getSlotItem(i))->getHasDefault());
    }
}

// A later run of the same process starts with nothing held: the tokens of an earlier run are gone.
TEST_F(RogueItemsTest, ANewRunStartsWithNoTokensHeld) {
    item(4)->setCurToken(1);
    item(30)->setHasDefault(true);
    eng::Scene* next = GameScene::scene();
    eng::Director::getInstance()->replaceScene(next);
    step();
    EXPECT_EQ(item(4)->getCurToken(), 0);
    EXPECT_FALSE(item(30)->getHasDefault());
}

} // namespace

namespace {

// The small endless catalogue (tests/fixtures/stairs): its second shop sells two goods above its
// television, its ordinary shop one.
class RogueShopsTest : public RogueItemsTest {
protected:
    void SetUp() override {
        RogueItemsTest::SetUp();
        loadStairFixture();
    }
    // Something on the bird's row it stays for: a marker, the television, a good.
    bool somethingOnBirdsRow() const {
        const Stair* under = bird->getCurrentStair();
        if (!under) {
            return false;
        }
        for (const auto& c : *game->getCoins()) {
            const CoinsType t = c->getCoinType();
            const bool wanted =
                t == STAGE_WIN || t == BUSINESSMAN || t == TV || (t == ROGUE_ITEM && c->isVisible());
            if (wanted && c->getSStair() &&
                std::fabs(c->getSStair()->getPositionY() - under->getPositionY()) < 0.5f) {
                return true;
            }
        }
        return false;
    }
    // Taps whenever the bird stands on a row with nothing to stay for, until `done` or the frames run out.
    template <class Done> int climbUntil(Done done, int limit = 20000) {
        int frames = 0;
        for (; frames < limit && !done(); ++frames) {
            if (!bird->getFlying() && !somethingOnBirdsRow() && !game->getScreenLocked()) {
                tap();
            }
            step();
        }
        return frames;
    }
};

} // namespace

TEST_F(RogueShopsTest, TheSecondShopOpensItsGoodsThroughTheTelevisionAndTheShopSellsItsGood) {
    playIntro();
    eng::Audio::get()->playBackgroundMusic("material/sounds/normalStage1.mp3", true);
    GlobalData* g = GlobalData::shareGlobalData();
    // Into the second shop: its goods lie hidden under gift boxes until its television is eaten.
    climbUntil([&] { return g->getInShop() && game->getTvCoin(); });
    ASSERT_TRUE(game->getSecondShop());
    std::vector<Coin*> hidden = coinsOfType(ROGUE_ITEM);
    ASSERT_EQ(hidden.size(), 2u);
    for (Coin* c : hidden) {
        EXPECT_FALSE(c->isVisible());
    }
    climbUntil([&] { return log.contains("GameScene::offerInstruction(): info_adshop_1"); });
    EXPECT_EQ(audio()->musicPath(), "material/sounds/splash.mp3") << "the shop's music";
    EXPECT_FALSE(game->getScreenLocked()) << "the shop lets go of the screen on arrival";
    climbUntil([&] { return !game->getTvCoin(); });
    EXPECT_FALSE(SavedKeys::getCanResumeBgm()) << "the television is on";
    step();
    for (Coin* c : hidden) {
        EXPECT_TRUE(c->isVisible());
    }
    EXPECT_TRUE(SavedKeys::getCanResumeBgm());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // The ordinary shop: its good is offered on arrival and bought on the way.
    game->setCoinCount(500);
    climbUntil([&] { return g->getInShop() && !game->getSecondShop() && game->getScreenLocked(); });
    climbUntil([&] { return !game->getScreenLocked(); });
    std::vector<Coin*> good = coinsOfType(ROGUE_ITEM);
    // The second shop's goods stay behind until the rows under the bird are released.
    good.erase(
        std::remove_if(good.begin(), good.end(),
                       [&](Coin* c) { return std::find(hidden.begin(), hidden.end(), c) != hidden.end(); }),
        good.end());
    ASSERT_EQ(good.size(), 1u);
    const int type = good[0]->getRogueID();
    EXPECT_TRUE(log.contains("GameScene::offerInstruction(): info_rogueitem_" + std::to_string(type)));
    const int coins = game->getCoinCount() - game->getCoinsEarned();
    const size_t shown = game->getItemPanel().getBought().size();
    climbUntil([&] { return game->getItemBuyCount(type) > 0; });
    ASSERT_EQ(game->getItemBuyCount(type), 1);
    ASSERT_EQ(game->getItemPanel().getBought().size(), shown + 1);
    EXPECT_EQ(game->getItemPanel().getBought().back().item->getRid(), type);
    EXPECT_EQ(game->getCoinCount(), coins + game->getCoinsEarned() - item(type)->getPrice());
}
