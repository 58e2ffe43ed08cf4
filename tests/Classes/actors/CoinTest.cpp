/*
 * Checks what a coin shows for each kind, what happens when it is eaten, revived, exchanged or
 * swept away, and how the treasure factory's pool hands coins out. Coins ask a recording host for
 * effects, roguelike offers and item counts, so the tests fill that host beforehand and read it
 * afterwards. Timed behaviour is driven by step() with exact frame counts, 60 to the second. The
 * factory tests treat a coin's x position as its state: at the parked position it is free,
 * anywhere else it is in play.
 */
#include "ActorTestSupport.h"

#include "actors/Coin.h"
#include "actors/Stair.h"
#include "actors/TreasureFactory.h"
#include "engine/Log.h"

namespace {

using Play = ActorSceneHost::EffectPlay;

class CoinTest : public ActorTest {
protected:
    // The id matters to some kinds: it selects a roguelike item's offer and picture, and the
    // figure a gift box is exchanged for.
    Coin* makeCoin(CoinsType type, int id = 0) {
        Coin* coin = Coin::create();
        coin->initData(type, id);
        coin->setPosition(200, 300);
        world->addChild(coin);
        return coin;
    }
    // Where the hidden base sprite sits: half of an ordinary coin's size.
    static eng::Vec2 base(const Coin*) {
        eng::RefPtr<Coin> plain = Coin::create();
        return {plain->getWidth() / 2, plain->getHeight() / 2};
    }
};

// One row of the look table. Either `effect` or `picture` is set, and the null one decides which
// branch checks the coin; `play` is compared for effects alone.
struct LookCase {
    int type;
    const char* effect;  // or null
    const char* picture; // or null
    float dy;            // above the base
    float scale;
    Play play;
};

TEST_F(CoinTest, EachKindHasItsLook) {
    // The drops are named "drop0" followed by the kind plus one, without padding to a width: 0
    // gives drop01, and 13 gives drop014. The big crystal is the huge one's effect at 0.67 of its
    // size.
    const LookCase cases[] = {
        {0, "drop01", nullptr, 0, 1, Play::Repeat},
        {3, "drop04", nullptr, 0, 1, Play::Repeat},
        {7, "drop08", nullptr, 0, 1, Play::Repeat}, // not a listed kind: a drop
        {13, "drop014", nullptr, 0, 1, Play::Repeat},
        {FAT_BEAN, nullptr, "material/magicbean_fat.png", 0, 1, Play::Still},
        {SLIM_BEAN, nullptr, "material/magicbean_slim.png", 0, 1, Play::Still},
        {JUMP_BEAN, nullptr, "material/magicbean_10_jump.png", 0, 1, Play::Still},
        {CRYSTAL, "crystal", nullptr, 0, 1, Play::Repeat},
        {ROGUE_ITEM, nullptr, "material/role_42.png", 0, 1, Play::Still},
        {GIFT_BOX, nullptr, "material/giftBox.png", 11, 1, Play::Still},
        {HUGE_CRYSTAL, "hugeCrystal", nullptr, -40, 1, Play::Repeat},
        {BIG_CRYSTAL, "hugeCrystal", nullptr, -40, 0.67f, Play::Repeat},
        {GOLD, "gold", nullptr, 0, 1, Play::Repeat},
        {GAME_WIN, "gameWin", nullptr, 25, 1, Play::Action},
        {BUSINESSMAN, "businessman", nullptr, 0, 1, Play::Still},
        {STAGE_WIN, "stageWinRogue", nullptr, 0, 1, Play::Still},
        {TV, nullptr, "material/TV.png", 40, 1, Play::Still},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // Forgets earlier rows, so lastEffect cannot answer with one of them; two rows use
        // hugeCrystal.
        host.effects.clear();
        // The 42 reaches the picture's name for the roguelike item, role_42.png; the other rows do
        // not show it.
        Coin* coin = makeCoin(CoinsType(c.type), 42);
        EXPECT_EQ(coin->getCoinType(), c.type);
        if (c.effect) {
            // Ends the test on null, because the lines below go through the pointer.
            ASSERT_NE(coin->getCoinEffect(), nullptr);
            EXPECT_EQ(coin->getCoinEffect()->getName(), c.effect);
            EXPECT_EQ(host.lastEffect(c.effect)->play, c.play);
            EXPECT_FLOAT_EQ(coin->getCoinEffect()->getPositionY(), base(coin).y + c.dy);
            EXPECT_FLOAT_EQ(coin->getCoinEffect()->getScale(), c.scale);
            EXPECT_EQ(coin->getLookName(), c.effect);
        } else {
            ASSERT_NE(coin->getPicture(), nullptr);
            EXPECT_EQ(pictureOf(coin->getPicture()), c.picture);
            EXPECT_FLOAT_EQ(coin->getPicture()->getPositionY(), base(coin).y + c.dy);
            EXPECT_EQ(coin->getCoinEffect(), nullptr);
        }
    }
}

TEST_F(CoinTest, HugeCrystalTakesMoreRoomAndTheTelevisionHidesItsArrowHighAbove) {
    Coin* plain = makeCoin(DROP);
    Coin* huge = makeCoin(HUGE_CRYSTAL);
    EXPECT_FLOAT_EQ(huge->getWidth(), plain->getWidth() * 3);
    EXPECT_FLOAT_EQ(huge->getHeight(), plain->getHeight() * 2);

    Coin* tv = makeCoin(TV);
    ASSERT_NE(tv->getArrow(), nullptr);
    EXPECT_FALSE(tv->getArrow()->isVisible());
    // Measured from the hidden base sprite's place, not from the coin's centre.
    EXPECT_FLOAT_EQ(tv->getArrow()->getPositionY(), base(tv).y + 400);
}

TEST_F(CoinTest, RogueItemCoinTakesItsOfferFromTheItemList) {
    struct Case {
        int type;
        int reget;
        int display;
    };
    // In these rows reget is 0 for type 1 and 1 for the others, while display is 0 for types 3 and
    // 4 and 1 for the rest.
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 1}, Case{3, 1, 0}, Case{4, 1, 0}, Case{5, 1, 1}}) {
        eng::RefPtr<eng::Node> record = eng::Node::create();
        ActorSceneHost::RogueOffer offer;
        offer.record = record;
        offer.description = "Wings|flies longer";
        offer.price = 35;
        offer.type = c.type;
        // Has to be in the host before makeCoin, because initData looks the offer up by its id.
        host.rogueItems[7] = offer;
        Coin* coin = makeCoin(ROGUE_ITEM, 7);
        EXPECT_EQ(coin->getRogueID(), 7);
        EXPECT_EQ(coin->getRougeItem(), record.get());
        EXPECT_STREQ(coin->getDesc(), "Wings|flies longer");
        EXPECT_EQ(coin->getRoguePrice(), 35);
        EXPECT_EQ(coin->getRogueReget(), c.reget) << "type " << c.type;
        EXPECT_EQ(coin->getRogueDisplay(), c.display) << "type " << c.type;
    }

    // An id the host does not know leaves the coin without a record and at price 0, so callers
    // must expect null here.
    Coin* unknown = makeCoin(ROGUE_ITEM, 99);
    EXPECT_EQ(unknown->getRougeItem(), nullptr);
    EXPECT_EQ(unknown->getRoguePrice(), 0);
}

TEST_F(CoinTest, DescriptionIsCutToItsCapacity) {
    Coin* coin = makeCoin(DROP);
    std::string longText(400, 'a');
    coin->setDesc(longText.c_str());
    // One place of the capacity is kept for the terminating zero, so a text of 400 letters is cut
    // to one less than the capacity.
    EXPECT_EQ(std::string(coin->getDesc()).size(), Coin::kDescCapacity - 1);
    // Null is taken as an empty text and also clears the old one.
    coin->setDesc(nullptr);
    EXPECT_STREQ(coin->getDesc(), "");
}

TEST_F(CoinTest, EatenCoinShowsTheEatEffectInItsParentAndCountsItsItem) {
    eng::RefPtr<eng::Node> item = eng::Node::create();
    Coin* coin = makeCoin(CRYSTAL);
    coin->setItem_Dto(item);
    // Stands in for an effect already on the coin: collected() has to remove the child with this
    // tag.
    eng::Node* mark = eng::Node::create();
    coin->addChild(mark, 0, Coin::kEatEffectTag);

    coin->collected(true);
    const auto* eaten = host.lastEffect("Energy_baikai");
    ASSERT_NE(eaten, nullptr);
    EXPECT_EQ(eaten->play, Play::Once);
    // The effect hangs in the coin's parent, at the coin's position, so it does not go with the
    // animations that are destroyed on the coin.
    EXPECT_EQ(eaten->node->getParent(), world);
    EXPECT_EQ(eaten->node->getPosition(), coin->getPosition());
    EXPECT_FLOAT_EQ(eaten->node->getScale(), 0.4f);
    EXPECT_EQ(coin->getChildByTag(Coin::kEatEffectTag), nullptr);
    EXPECT_EQ(coin->getCoinEffect(), nullptr) << "its animations are destroyed";
    EXPECT_EQ(host.itemsEaten[item.get()], 1);

    Coin* other = makeCoin(DROP);
    other->setItem_Dto(item);
    // The flag says whether the player ate it. With false the item's count stays at the 1 from the
    // first coin.
    other->collected(false);
    EXPECT_EQ(host.itemsEaten[item.get()], 1) << "a coin a non-player ate does not count";
}

TEST_F(CoinTest, StageGoalIsEatenWithoutAnEffect) {
    Coin* goal = makeCoin(STAGE_WIN);
    goal->collected(true);
    EXPECT_EQ(host.effectCount("Energy_baikai"), 0);
}

TEST_F(CoinTest, RevivingCoinComesBackHomeAfterItsDelayAtMostNineTimes) {
    Stair* stair = Stair::create();
    stair->initStair(1, 160, 1);
    stair->setState(STAIR_NORMAL);
    world->addChild(stair);
    Coin* coin = makeCoin(DROP);
    coin->setPX(240);
    coin->setPY(160);
    coin->setSStair(stair);
    // The delay is given in half seconds: 2 is 60 frames here, and 1 is 30 frames in the next
    // test.
    coin->setRevival(2); // 1 s
    // With a stair, home is on top of it: 160 for the stair, half the coin's height to stand on
    // it, and 5 more.
    const float standingY = 160 + coin->getHeight() / 2 + 5;

    for (int life = 1; life <= Coin::kRevivals; ++life) {
        SCOPED_TRACE(life);
        // Moves the coin off, so the check below shows that collected() sends it home at once and
        // not after the delay.
        coin->setPosition(0, 0);
        coin->collected(true);
        EXPECT_FALSE(coin->getEatAble());
        EXPECT_EQ(coin->getPosition(), eng::Vec2(240, standingY));
        EXPECT_EQ(coin->getCoinEffect(), nullptr);
        // The return has two parts. After 60 frames the effect exists but is fully transparent; 12
        // more frames fade it in, and the coin can be eaten from the twelfth, not the eleventh.
        step(60);
        ASSERT_NE(coin->getCoinEffect(), nullptr) << "the effect is back after 1 s";
        EXPECT_EQ(coin->getCoinEffect()->getName(), "drop01");
        EXPECT_EQ(coin->getOpacity(), 0);
        step(11);
        EXPECT_FALSE(coin->getEatAble());
        step(1);
        EXPECT_TRUE(coin->getEatAble());
        EXPECT_EQ(coin->getOpacity(), 255);
    }
    // The last return also sets the delay to 0, so the coin no longer asks to be revived.
    EXPECT_EQ(coin->getRevival(), 0);
    EXPECT_EQ(coin->getRevivalsLeft(), 0);
    coin->collected(true);
    // Twice the delay, so a late return would show as well.
    step(120);
    EXPECT_EQ(coin->getCoinEffect(), nullptr) << "the tenth time it stays eaten";
}

TEST_F(CoinTest, RevivalKeepsARaisedValuesLookAndGoesHomeWithoutAStair) {
    Coin* coin = makeCoin(DROP);
    // The overload with a name replaces the look of the kind. The revival has to bring back this
    // name and not the drop01 of the coin's type.
    coin->initData("gold01");
    coin->raiseCoinValue(2);
    EXPECT_EQ(coin->getValue(), 2);
    EXPECT_FLOAT_EQ(coin->getCoinEffect()->getScale(), 2);
    coin->setPX(100);
    coin->setPY(50);
    coin->setRevival(1);
    coin->collected(true);
    // Without a stair, home is exactly PX and PY, with nothing added for standing.
    EXPECT_EQ(coin->getPosition(), eng::Vec2(100, 50));
    step(30);
    ASSERT_NE(coin->getCoinEffect(), nullptr);
    EXPECT_EQ(coin->getCoinEffect()->getName(), "gold01");
    EXPECT_FLOAT_EQ(coin->getCoinEffect()->getScale(), 2);
}

TEST_F(CoinTest, RevivalMarkSitsBelowTheCoin) {
    Coin* coin = makeCoin(DROP);
    coin->setRevivalCoinEffect();
    const auto* next = host.lastEffect("next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->play, Play::Repeat);
    EXPECT_EQ(next->node->getParent(), coin);
    // The mark is a child of the coin, so this height is in the coin's own space and moves with
    // it.
    EXPECT_FLOAT_EQ(next->node->getPositionY(), coin->getHeight() / 2 - 30);
    EXPECT_FLOAT_EQ(next->node->getScale(), 0.5f);
}

TEST_F(CoinTest, GiftBoxBreathesAndExchangesForABirdFigure) {
    Coin* gift = makeCoin(GIFT_BOX, 100202);
    // Holds the box, because the exchange takes it out of the coin and its parent is still read
    // after that.
    eng::RefPtr<eng::Sprite> box = gift->getPicture();
    step(36);
    EXPECT_FLOAT_EQ(box->getScaleX(), 0.925f);
    EXPECT_FLOAT_EQ(box->getScaleY(), 1.075f);
    EXPECT_FALSE(gift->canExchange());

    gift->activeExchange();
    EXPECT_TRUE(gift->canExchange());
    EXPECT_EQ(host.rolesMade, std::vector<int>{100202});
    ASSERT_NE(gift->getExchangeLayer(), nullptr);
    EXPECT_EQ(gift->getExchangeLayer()->getPosition(), base(gift));
    EXPECT_FLOAT_EQ(host.lastEffect("next")->node->getPositionY(), base(gift).y - 30);
    // The breathing ends at once and the shape is reset, although the box itself needs 30 frames
    // to fade and leave.
    EXPECT_FLOAT_EQ(box->getScaleX(), 1);
    step(30);
    EXPECT_EQ(box->getParent(), nullptr) << "the box has faded away";

    // Also takes back the exchange: the figure goes, and the gift can no longer be exchanged.
    gift->destroyAnimations();
    EXPECT_FALSE(gift->canExchange());
    EXPECT_EQ(gift->getExchangeLayer(), nullptr);
}

TEST_F(CoinTest, TelevisionArrowStartsOnceAndGoesBackUpWhenTurnedOff) {
    Coin* tv = makeCoin(TV);
    eng::Sprite* arrow = tv->getArrow();
    const eng::Vec2 top = arrow->getPosition();
    tv->setArrow(true);
    // The second call must not add another sweep; two actions on one arrow would both move it.
    tv->setArrow(true);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 1u);
    // After 90 frames the arrow is at the top again, so 45 more frames are half a sweep, by which
    // it has covered over 200 points.
    step(90); // one 1.5 s sweep down, then straight back up
    EXPECT_NEAR(arrow->getPositionY(), top.y, 0.01f);
    step(45);
    EXPECT_LT(arrow->getPositionY(), top.y - 200) << "eased: most of the way down early";

    tv->setArrow(false);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    // Stopped in the middle of a sweep, so the arrow has to be put back and not just hidden; the
    // next start begins at the top.
    EXPECT_EQ(arrow->getPosition(), top);

    Coin* drop = makeCoin(DROP);
    drop->setArrow(true); // only the television has one
    EXPECT_EQ(drop->getArrow(), nullptr);
}

TEST_F(CoinTest, SweptCoinSinksAndLeaves) {
    Coin* coin = makeCoin(DROP);
    // Keeps the coin alive after it has left the world, so it can still be examined.
    eng::RefPtr<Coin> keep = coin;
    coin->direct_dispear(1);
    step(36 - 1);
    EXPECT_EQ(coin->getParent(), world);
    // After 35 frames it has sunk 29 of its 30 points, one a frame, so the first 6 frames passed
    // without movement: y is 300 - 29 = 271. The next frame completes the way and removes it.
    EXPECT_FLOAT_EQ(coin->getPositionY(), 300 - 30 * 29.0f / 30);
    step(1);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(coin->getCoinEffect(), nullptr);
}

class TreasureFactoryTest : public ActorTest {};

TEST_F(TreasureFactoryTest, PoolReusesParkedCoinsAndGrowsByOneWhenAllAreInPlay) {
    eng::LogCapture log;
    TreasureFactory* factory = TreasureFactory::shareTreasureFactory();
    factory->init(world);
    ASSERT_EQ(factory->getPool()->size(), 20u);
    for (const auto& coin : *factory->getPool()) {
        EXPECT_EQ(coin->getParent(), world);
        EXPECT_EQ(coin->getZOrder(), 1);
        EXPECT_FLOAT_EQ(coin->getPositionX(), TreasureFactory::kParkedX);
        EXPECT_EQ(coin->getCoinEffect()->getName(), "gold01");
    }

    Coin* first = factory->getOneCoin();
    EXPECT_EQ(first, factory->getPool()->at(0));
    // Handing a coin out does not mark it. It counts as free until the caller moves it away from
    // the parked x, so asking twice without moving gives the same coin.
    EXPECT_EQ(factory->getOneCoin(), first) << "still parked: handed out again";

    for (const auto& coin : *factory->getPool()) {
        coin->setPositionX(100);
    }
    // One free coin in the middle: the search has to find it and not make a new one.
    factory->getPool()->at(5)->setPositionX(TreasureFactory::kParkedX);
    EXPECT_EQ(factory->getOneCoin(), factory->getPool()->at(5));
    EXPECT_FALSE(log.contains("coinpool.count")) << "no coin was made";

    factory->getPool()->at(5)->setPositionX(100);
    // With none parked, the pool gets a twenty-first coin, which is put into the same world as the
    // others.
    Coin* grown = factory->getOneCoin();
    EXPECT_EQ(factory->getPool()->size(), 21u);
    EXPECT_EQ(grown->getParent(), world);
    EXPECT_TRUE(log.contains("TreasureFactory::getOneCoin() coinpool.count = 21"));
}

TEST_F(TreasureFactoryTest, TreasureOfKindOneIsOneCoinOnItsGridCell) {
    TreasureFactory* factory = TreasureFactory::shareTreasureFactory();
    factory->init(world);
    ActorList<Coin>* found = factory->getTreasure(1, 2, 5);
    ASSERT_EQ(found->size(), 1u);
    Coin* coin = found->at(0);
    // Cells are 160 wide and 80 high. Column 2 gives 2 * 160 + 80 = 400, the middle of the cell,
    // and row 5 gives 5 * 80 + 30 = 430.
    EXPECT_EQ(coin->getPosition(), eng::Vec2(2 * 160 + 80, 5 * 80 + 30));
    EXPECT_EQ(coin->getIX(), 2);
    EXPECT_EQ(coin->getIY(), 5);
    EXPECT_EQ(coin->getCoinType(), DROP);
    // Other kinds give an empty list and not null, so the result can be used without a check.
    EXPECT_TRUE(factory->getTreasure(2, 0, 0)->empty());
    EXPECT_TRUE(factory->getTreasure(0, 0, 0)->empty());
}

TEST_F(TreasureFactoryTest, PoolOutlivingItsLayerMakesNewCoinsWithoutAParent) {
    TreasureFactory* factory = TreasureFactory::shareTreasureFactory();
    {
        eng::RefPtr<eng::Layer> layer = eng::Layer::create();
        factory->init(layer);
        for (const auto& coin : *factory->getPool()) {
            // Off the parked x, so all 20 count as in play and the next request has to make a
            // coin.
            coin->setPositionX(0);
        }
    }
    step(); // the layer goes
    Coin* coin = factory->getOneCoin();
    // The pool holds its coins itself and goes on growing, but the layer is gone, so the new coin
    // is attached nowhere and the caller would have to add it.
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(factory->getPool()->size(), 21u);
}

} // namespace
