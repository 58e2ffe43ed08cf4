/*
 * Runs actors with a null scene host installed, so that effects, items and the sound switch come
 * from the game's own sources and not from a test double. Set-up points the file search at the
 * fixtures and turns sound on, and tear-down puts the shared state back, because both live in
 * process-wide singletons. Each test then drives an actor through its public calls, advances
 * frames with step() and reads the outcome from the scene tree, the shared lists or the recorded
 * audio.
 */
#include "ActorTestSupport.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/BirdSceneHost.h"
#include "actors/Coin.h"
#include "actors/Jelly.h"
#include "actors/Stair.h"
#include "actors/Weapon.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"
#include "data/ItemDto.h"
#include "engine/FileUtils.h"

namespace {

class NoScene : public BirdSceneHost {
public:
    void addNPC(eng::Vec2, int) override {}
    void addBullet(Bullet*) override {}
};

// The actors with the game's own host: effects from layout files (tests/fixtures/actors), birds,
// the rogue item list and the sound switch from the shared state.
class DefaultActorHostTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        // Comes after the base set-up, so that the null host is the last one installed before the
        // test body runs.
        ActorSceneHost::install(nullptr);
        // Must be read before the paths are replaced below, since TearDown() restores this copy.
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        // Only the fixtures: a search path left by another test must not bring the game's own files.
        eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_TEST_FIXTURES "/actors/"});
        GlobalData::shareGlobalData()->setIsSound(true);
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        GlobalData::shareGlobalData()->setIsSound(false);
        ActorTest::TearDown();
    }
    std::vector<std::string> savedPaths_;
    NoScene noScene;
};

TEST_F(DefaultActorHostTest, CoinEffectsComeFromLayoutFilesAndAMissingOneIsSkipped) {
    Coin* crystal = Coin::create();
    crystal->initData(CRYSTAL, 0);
    world->addChild(crystal);
    // Held by a counted pointer because collecting the coin destroys the effect, and the test
    // still asks it about that afterwards.
    eng::RefPtr<RoleAnimationLayer> effect = dynamic_cast<RoleAnimationLayer*>(crystal->getCoinEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isEffectMode());
    step(120);
    EXPECT_EQ(effect->getParent(), crystal) << "a repeating effect stays";

    crystal->collected(true);
    EXPECT_TRUE(effect->isDestroyed());
    eng::RefPtr<RoleAnimationLayer> eaten;
    // The coin's own effect is a child of the coin, so an effect layer found directly under the
    // world is the one started by collecting.
    for (eng::Node* child : world->getChildren()) {
        if (!eaten) {
            eaten = dynamic_cast<RoleAnimationLayer*>(child);
        }
    }
    ASSERT_NE(eaten, nullptr) << "the eat effect plays in the coin's parent";
    // At 60 frames a second this is just over half a second, enough for the one-shot effect to
    // end.
    step(31);
    EXPECT_EQ(eaten->getParent(), nullptr) << "and removes itself when it ends";

    Coin* drop = Coin::create();
    drop->initData(DROP, 0); // "drop01" is not among the fixtures
    EXPECT_EQ(drop->getCoinEffect(), nullptr);
    EXPECT_EQ(drop->getLookName(), "drop01");
}

// Two blasts reach the bird 16 frames apart. Both are counted as blows, but the first costs one of
// three lives and starts the blinking, during which the second costs nothing: 3 becomes 2 and
// stays there.
TEST_F(DefaultActorHostTest, BlastHurtsARealBirdOnceWhileItBlinks) {
    Bird* bird = Bird::create();
    world->addChild(bird);
    bird->initBird(1, &noScene);
    bird->setMaxHp(3, true);
    bird->setPosition(240, 400);
    eng::RefPtr<BirdList> targets = BirdList::create();
    targets->add(bird);
    eng::RefPtr<WeaponList> weapons = WeaponList::create();

    for (int blast = 0; blast < 2; ++blast) {
        Weapon* bomb = Weapon::create();
        bomb->setPosition(250, 400);
        // The bomb finds its victims through this list, so it has to be set before blowUp().
        bomb->setTargets(targets);
        bomb->setWeapons(weapons);
        world->addChild(bomb);
        weapons->add(bomb);
        bomb->blowUp();
        step(16);
    }
    EXPECT_EQ(bird->getBombBlowCount(), 2);
    EXPECT_EQ(bird->getHp(), 2) << "the second blast found the bird blinking";
    EXPECT_TRUE(bird->getDamaging());
    EXPECT_EQ(audio().timesPlayed("material/sounds/orang_Bomb.wav"), 2);
}

TEST_F(DefaultActorHostTest, RogueItemCoinSellsTheItemOfTheGlobalList) {
    // The list is shared by the whole process; the reset at the end keeps these three items from
    // reaching later tests.
    auto& items = GlobalData::shareGlobalData()->rougeItemCatalogue().recreate();
    for (int i = 1; i <= 3; ++i) {
        RougeItemDto* item = RougeItemDto::create();
        item->setDesc("item " + std::to_string(i));
        item->setPrice(10 * i);
        item->setType(i + 1);
        items.emplace_back(item);
    }
    Coin* coin = Coin::create();
    // The number given to a rogue coin counts from 1: 2 picks items[1], priced 10 x 2 = 20. With
    // three items, 4 is past the end and leaves the coin without an item.
    coin->initData(ROGUE_ITEM, 2);
    EXPECT_EQ(coin->getRougeItem(), items[1].get());
    EXPECT_STREQ(coin->getDesc(), "item 2");
    EXPECT_EQ(coin->getRoguePrice(), 20);
    EXPECT_EQ(coin->getRogueDisplay(), 0);
    EXPECT_EQ(coin->getRogueReget(), 1);

    Coin* beyond = Coin::create();
    beyond->initData(ROGUE_ITEM, 4);
    EXPECT_EQ(beyond->getRougeItem(), nullptr);
    GlobalData::shareGlobalData()->rougeItemCatalogue().reset();
}

TEST_F(DefaultActorHostTest, EatenCoinCountsForItsItemAndABoxShowsItsItem) {
    eng::RefPtr<ItemDto> item = ItemDto::create();
    item->setUrl("crystal");
    Coin* coin = Coin::create();
    coin->initData(item->getUrl());
    coin->setItem_Dto(item);
    world->addChild(coin);
    coin->collected(true);
    // A second collection must not count again, whatever its flag, so the item's count stays at 1.
    coin->collected(false);
    EXPECT_EQ(item->getEatCount(), 1);

    Jelly* box = Jelly::create();
    box->setAccessory(item);
    bool shown = false;
    for (eng::Node* child : box->getChildren()) {
        auto* effect = dynamic_cast<RoleAnimationLayer*>(child);
        // The effect is recognised by its z-order of 1, which tells it from other children of the
        // box.
        shown = shown || (effect && effect->getZOrder() == 1);
    }
    EXPECT_TRUE(shown) << "the item's effect (\"crystal\") inside the box";
}

TEST_F(DefaultActorHostTest, SoundsFollowTheSoundSwitch) {
    Stair* stone = Stair::create();
    stone->initStair(0, 80, 1);
    stone->setState(STAIR_STONE);
    stone->block();
    // The switch is read at the moment of the bump: the first block() is heard, the second is
    // silent, and the count stays at 1.
    GlobalData::shareGlobalData()->setIsSound(false);
    stone->block();
    EXPECT_EQ(audio().timesPlayed("material/sounds/stoneCloud.wav"), 1);
}

} // namespace
