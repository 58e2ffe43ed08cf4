/*
 * Checks the dialog that sells and rolls a bird's ability slots, first its price rules as plain
 * functions and then the dialog on the shipped data. player() writes crystals, trained birds and
 * slots to the store and rebuilds the trophies from them; open() then chooses the bird and shows
 * the dialog, so player() has to run first. The tests press buttons by name, step the scene and
 * compare the store, GlobalData, the ability pool and the posted notifications. A roulette opens
 * as a child of the dialog and is stepped until it has gone.
 */
#include "../core/CoreSceneFixture.h"

#include "Animations/RoleAnimationLayer.h"
#include "Layers/ConfirmLayer.h"
#include "Layers/InstructionLayer.h"
#include "Layers/RouletteLayer.h"
#include "Layers/SlotRules.h"
#include "core/GameLabel.h"
#include "core/RougeItemDto.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"
#include "core/TrophyRegistry.h"
#include "data/XMLLoader.h"
#include "driver/Buttons.h"
#include "driver/TitleData.h"

#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kRoot = SlotRules::kRootBird;

// The rules on their own: what a slot costs and when it can be bought or rolled again.
TEST(SlotRulesTest, PricesAndThresholds) {
    // previous is what the slot before holds, 0 if it was never filled. usable needs a filled
    // predecessor, except for slot 0, and enough crystals. crystalsShort looks at the price alone,
    // so slot 1 with 5000 crystals and previous 0 is neither usable nor short.
    struct Unlock {
        int slot, previous, crystals;
        int price;
        bool usable, crystalsShort;
    };
    for (const Unlock& c : {
             Unlock{0, 0, 500, 500, true, false},
             Unlock{0, 0, 499, 500, false, true},
             Unlock{1, 0, 5000, 1000, false, false}, // slot 0 never filled
             Unlock{1, 34, 1000, 1000, true, false},
             Unlock{1, 34, 999, 1000, false, true},
             Unlock{2, 63, 1500, 1500, true, false}, // an empty ability still counts as filled
             Unlock{5, 26, 3000, 3000, true, false},
             Unlock{5, 26, 2999, 3000, false, true},
         }) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " with " + std::to_string(c.crystals));
        // In these rows the price is 500 times slot + 1: 1500 for slot 2 and 3000 for slot 5.
        EXPECT_EQ(SlotRules::unlockPrice(c.slot), c.price);
        EXPECT_EQ(SlotRules::unlockUsable(c.slot, c.previous, c.crystals), c.usable);
        EXPECT_EQ(SlotRules::crystalsShort(c.slot, c.crystals), c.crystalsShort);
    }
    // A prepaid roll costs 0 whatever the balance. Otherwise the price is 100, and -1 says that it
    // cannot be paid, as with 99 crystals.
    struct Reroll {
        bool prepaid;
        int crystals, price;
    };
    for (const Reroll& c : {Reroll{true, 0, 0}, Reroll{true, 5000, 0}, Reroll{false, 100, 100},
                            Reroll{false, 150, 100}, Reroll{false, 99, -1}, Reroll{false, 0, -1}}) {
        EXPECT_EQ(SlotRules::rerollPrice(c.prepaid, c.crystals), c.price) << c.prepaid << " " << c.crystals;
    }
    // Slot i's threshold is 2 i + 1 trained birds; only the root bird's slots have thresholds.
    struct Threshold {
        int trained;
        int reached; // slots 0 .. reached - 1
    };
    // Ten trained birds meet the thresholds 1, 3, 5, 7 and 9, so five slots are reached; the
    // eleventh bird reaches the last slot, and 40 add nothing.
    for (const Threshold& c : {Threshold{0, 0}, Threshold{1, 1}, Threshold{2, 1}, Threshold{3, 2},
                               Threshold{4, 2}, Threshold{10, 5}, Threshold{11, 6}, Threshold{40, 6}}) {
        for (int slot = 0; slot < SlotRules::kSlots; ++slot) {
            EXPECT_EQ(SlotRules::thresholdReached(kRoot, slot, c.trained), slot < c.reached)
                << c.trained << " trained, slot " << slot;
        }
    }
    // Eleven trained birds are enough for each root slot, so here the other bird id alone decides.
    EXPECT_FALSE(SlotRules::thresholdReached(100044, 0, 11));
    // A draw picks round(r (n - 1)): the two ends half as often.
    EXPECT_EQ(SlotRules::drawIndex(0.0f, 5), 0u);
    // With five entries r is multiplied by 4: 0.124 gives 0.496 and rounds to 0, 0.126 gives 0.504
    // and rounds to 1. 0.99 gives 3.96, which rounds to 4, the last valid index.
    EXPECT_EQ(SlotRules::drawIndex(0.124f, 5), 0u);
    EXPECT_EQ(SlotRules::drawIndex(0.126f, 5), 1u);
    EXPECT_EQ(SlotRules::drawIndex(0.99f, 5), 4u);
    EXPECT_EQ(SlotRules::drawIndex(0.5f, 1), 0u);
}

// The dialog over a plain screen, opened as the bird selection opens it, on the shipped data.
class ConfirmLayerTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        // The loader is shared between tests, so its language is put back in TearDown.
        savedLanguage_ = XMLLoader::shareXMLLoader()->getLanguage();
        // The result is an error text; empty means that the data was loaded.
        ASSERT_EQ(TitleData::loadFor(NextSceneCode::kBirdSelect), "");
        XMLLoader::shareXMLLoader()->setLanguage("ENG");
        screen = eng::Layer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(screen);
        eng::Director::getInstance()->runWithScene(scene);
        step();
        auto* centre = eng::NotificationCenter::getInstance();
        for (const char* name : {ConfirmLayer::kOkNotification, ConfirmLayer::kNotOkNotification,
                                 ConfirmLayer::kCrystalNotification}) {
            // The observer is a node of its own and not the dialog, so notes still arrive while
            // the dialog is closing.
            centre->addObserver(
                observer.get(), [this, name](eng::Ref*) { posted.push_back(name); }, name);
        }
    }
    void TearDown() override {
        for (const char* name : {ConfirmLayer::kOkNotification, ConfirmLayer::kNotOkNotification,
                                 ConfirmLayer::kCrystalNotification}) {
            // The call-backs capture this fixture, so they must be gone before it is.
            eng::NotificationCenter::getInstance()->removeObserver(observer.get(), name);
        }
        XMLLoader::shareXMLLoader()->setLanguage(savedLanguage_.c_str());
        CoreSceneFixture::TearDown();
    }

    // The store of a player past the first roulette: `trained` other birds complete (the main
    // ability pool filled by every bird's check), slot values and taken slots of the root bird.
    static void player(int crystals, int trained, std::vector<int> slots = {}, int taken = 0) {
        GlobalData* g = GlobalData::shareGlobalData();
        SavedKeys::setFirstRouletteDone(true);
        SavedKeys::setCrystals(crystals);
        // slots holds the ability in each slot and taken the number of slots marked as bought,
        // both counted from slot 0. {34, 26} with taken 2 means that slots 0 and 1 are bought and
        // filled.
        for (size_t i = 0; i < slots.size(); ++i) {
            SavedKeys::setRootBirdSlot(int(i), slots[i]);
        }
        for (int i = 0; i < taken; ++i) {
            SavedKeys::setExpToken(kRoot, "RPG_EXP_MAIN_SPECIAL", i, true);
        }
        // The trained count is an integer under the same name as the tokens per slot set above.
        SavedKeys::setExpInt(kRoot, "RPG_EXP_MAIN_SPECIAL", trained);
        // The sets read the stored slots once per process: as a new process would.
        TrophyRegistry::createTrophys(g->trophyCatalogue().recreate(), g->getRougeItems());
        for (int bid : {100044, 100501, 100039, 100040, 100036}) {
            g->checkTrophys(bid);
        }
        g->checkTrophys(kRoot);
    }
    ConfirmLayer* open(int bid, int stars = 0) {
        GlobalData* g = GlobalData::shareGlobalData();
        g->setPlayerBid(bid);
        g->setBirdStar(stars);
        // Copies the stored balance into GlobalData before the dialog is created, so both start
        // out equal. Later changes to the store need another copy.
        g->setCrystalNum(SavedKeys::getCrystals());
        dialog = ConfirmLayer::create();
        screen->addChild(dialog.get(), 9);
        step();
        return dialog.get();
    }
    // The pointer leads into buttons, which the next call replaces, so it must be used at once.
    const Button* button(const std::string& name) {
        buttons = Buttons::shareButtons()->list();
        return Buttons::find(buttons, name);
    }
    // A failed ASSERT returns from this helper only, and the calling test goes on. Where a refusal
    // is expected, the tests call Buttons::press() themselves.
    static void press(const std::string& name) {
        std::string why;
        ASSERT_TRUE(Buttons::press(name, why)) << why;
        step();
    }
    // Looks at direct children only. Null means that no roulette is open, which the tests also
    // read as the sign that it has closed.
    static RouletteLayer* roulette(const eng::Node* under) {
        for (eng::Node* child : under->getChildren()) {
            if (auto* r = dynamic_cast<RouletteLayer*>(child)) {
                return r;
            }
        }
        return nullptr;
    }
    // Steps until the roulette over the dialog is gone (a roll takes about eleven seconds).
    void untilRouletteEnds() {
        for (int frame = 0; roulette(dialog.get()); ++frame) {
            // The limit is 1200 frames, about twenty seconds, so a roulette that never closes
            // fails the test and does not hang it.
            ASSERT_LT(frame, 60 * 20) << "the roulette never ended";
            step();
        }
    }
    // Gives "" for a slot without a crystal icon, so a comparison fails where a null icon would
    // crash.
    static std::string iconOf(const ConfirmLayer::Slot& slot) {
        return slot.crystals[0] ? slot.crystals[0]->getTexture()->getPath() : "";
    }
    // Follows an ability through a draw: it leaves the pool when drawn and returns when it is
    // replaced or the roulette is left.
    static bool pooled(int type) {
        const auto& pool = GlobalData::shareGlobalData()->getMainAbilityPool();
        return std::any_of(pool.begin(), pool.end(),
                           [type](const RougeItemDto* i) { return i->getRid() == type; });
    }

    eng::Layer* screen = nullptr;
    // Holds the dialog after it has left the screen, so that a test can still ask for its parent.
    eng::RefPtr<ConfirmLayer> dialog;
    eng::RefPtr<eng::Ref> observer{eng::Node::create()};
    std::vector<std::string> posted;
    std::vector<Button> buttons;
    std::string savedLanguage_;
};

// Four trained birds reach slots 0 and 1 (thresholds 1 and 3); the others show their experience.
TEST_F(ConfirmLayerTest, ReachedSlotsOfTheRootBirdAreForSaleAndTheOthersShowTheirExperience) {
    player(700, 4);
    ConfirmLayer* d = open(kRoot);
    ASSERT_EQ(d->getSlotCount(), 6);
    for (int i = 0; i < 2; ++i) {
        const ConfirmLayer::Slot& slot = d->getSlot(i);
        ASSERT_NE(slot.unlock, nullptr) << i;
        // The tag carries the slot and is also the suffix of the button name: slot 1 is pressed as
        // "unlock_callback:101", and its reroll as "gambleAbility:201".
        EXPECT_EQ(slot.unlock->getTag(), 100 + i);
        EXPECT_EQ(slot.prices[0]->getTag(), 500 * i + 500);
        EXPECT_FALSE(slot.reroll->isVisible()) << "a slot not bought is not rolled";
        EXPECT_FALSE(slot.skill->isEnabled());
        EXPECT_FLOAT_EQ(slot.progress, 100);
    }
    // 700 crystals: slot 0 can be bought and wiggles; slot 1 cannot (slot 0 is empty, and 700 is
    // below 1000), and its crystals say they are too few.
    EXPECT_TRUE(d->getSlot(0).unlock->isEnabled());
    EXPECT_GT(d->getSlot(0).unlock->getNumberOfRunningActions(), 0);
    EXPECT_EQ(iconOf(d->getSlot(0)), "material/crystal_bg.png");
    EXPECT_FALSE(d->getSlot(1).unlock->isEnabled());
    EXPECT_EQ(iconOf(d->getSlot(1)), "material/crystal_bg_not.png");
    for (int i = 2; i < 6; ++i) {
        const ConfirmLayer::Slot& slot = d->getSlot(i);
        EXPECT_EQ(slot.unlock, nullptr) << i;
        // Progress is trained birds over threshold, in percent. Slot 2 needs 5, so 4 of 5 shows 80
        // and the text ends in "( 4 / 5 )"; slot 5 needs 11 and shows about 36.4.
        EXPECT_FLOAT_EQ(slot.progress, 400.0f / float(2 * i + 1)) << i;
        EXPECT_EQ(slot.desc->getString(),
                  std::string(GlobalData::shareGlobalData()->getRpgByType(15)->getRawDesc()) + "\n( 4 / " +
                      std::to_string(2 * i + 1) + " )");
    }
    std::vector<Button> all = Buttons::shareButtons()->list();
    // One such button is expected for each of the slots 2 to 5, which are not reached.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Button& b) { return b.tag == 400; }), 4);
    // The question marks do nothing.
    const std::string storeBefore = std::to_string(SavedKeys::getCrystals());
    press("special_callback");
    EXPECT_EQ(roulette(d), nullptr);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(std::to_string(SavedKeys::getCrystals()), storeBefore);
}

TEST_F(ConfirmLayerTest, AnUnlockWithTooFewCrystalsIsRefusedAndAPaidUnlockCostsItsPriceOnce) {
    player(700, 4);
    ConfirmLayer* d = open(kRoot);
    std::string why;
    // Calls the driver directly, since press() would fail the test on a refusal.
    EXPECT_FALSE(Buttons::press("unlock_callback:101", why));
    EXPECT_EQ(why, "button 'unlock_callback:101' is disabled");
    EXPECT_EQ(SavedKeys::getCrystals(), 700);
    EXPECT_FALSE(SavedKeys::getExpToken(kRoot, "RPG_EXP_MAIN_SPECIAL", 1));

    GlobalData::shareGlobalData()->setIsSound(true);
    // Drops earlier sounds, so the count below covers this one press.
    audio()->clearEvents();
    press("unlock_callback:100");
    // 700 - 500 = 200, and the copy in GlobalData must follow the store.
    EXPECT_EQ(SavedKeys::getCrystals(), 200);
    EXPECT_EQ(GlobalData::shareGlobalData()->getCrystalNum(), 200);
    EXPECT_TRUE(SavedKeys::getExpToken(kRoot, "RPG_EXP_MAIN_SPECIAL", 0));
    EXPECT_EQ(GlobalData::shareGlobalData()->getTrophyByBirdID(kRoot)->getFinalCount(), 1);
    EXPECT_EQ(posted, std::vector<std::string>{"update_crystal"});
    EXPECT_EQ(audio()->timesPlayed("material/sounds/new_skill_open.wav"), 1);
    RouletteLayer* r = roulette(d);
    ASSERT_NE(r, nullptr) << "the slot goes straight into the roulette";
    // A prepaid roll is priced 0 and is already rolling, whereas the paid reroll in the next test
    // waits for the roll button.
    EXPECT_EQ(r->getPrice(), 0);
    EXPECT_TRUE(r->isRolling());
    // The result is fixed while the roulette still rolls, so it can be read now and compared with
    // the stored slot later.
    const int drawn = r->getSelectedType();
    EXPECT_FALSE(pooled(drawn)) << "the drawn ability leaves the pool";

    untilRouletteEnds();
    EXPECT_EQ(SavedKeys::getCrystals(), 200) << "the roll was paid with the unlock";
    EXPECT_EQ(SavedKeys::getRootBirdSlot(0), drawn);
    EXPECT_EQ(GlobalData::shareGlobalData()->getTrophyByBirdID(kRoot)->getSlotItem(0), drawn);
    const ConfirmLayer::Slot& slot0 = d->getSlot(0);
    EXPECT_FALSE(slot0.unlock->isVisible());
    EXPECT_TRUE(slot0.reroll->isVisible());
    EXPECT_EQ(slot0.skill->getTag(), 100);
    EXPECT_EQ(slot0.desc->getString(),
              GlobalData::shareGlobalData()->getRougeItemById(RogueItemType(drawn))->getDesc());
    // Slot 0 holds an ability now, but 200 is still below slot 1's 1000.
    EXPECT_FALSE(d->getSlot(1).unlock->isEnabled());
    EXPECT_EQ(iconOf(d->getSlot(1)), "material/crystal_bg_not.png");
    EXPECT_EQ(posted, std::vector<std::string>{"update_crystal"}) << "nothing more was paid";
}

TEST_F(ConfirmLayerTest, ARerollIsPaidWhenTheRouletteIsAcceptedAndNotWhenItIsLeft) {
    // Eleven trained birds reach all six slots, and the first two are bought and filled. 150
    // crystals pay for one reroll at 100 but not for a second.
    player(150, 11, {34, 26}, 2);
    ConfirmLayer* d = open(kRoot);
    ASSERT_TRUE(d->getSlot(1).reroll->isVisible());
    // The next slot (1500) cannot be paid with 150.
    EXPECT_FALSE(d->getSlot(2).unlock->isEnabled());

    press("gambleAbility:201");
    RouletteLayer* r = roulette(d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getPrice(), 100);
    const int drawn = r->getSelectedType();
    // Pressing the roll button accepts the price, which leaves 150 - 100 = 50 once the roll has
    // ended.
    press("roll_btn_callback");
    untilRouletteEnds();
    EXPECT_EQ(SavedKeys::getCrystals(), 50);
    EXPECT_EQ(SavedKeys::getRootBirdSlot(1), drawn);
    EXPECT_TRUE(pooled(26)) << "the ability it replaced goes back into the pool";
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "update_crystal"), 1);

    // 50 left: the roulette can only be left, and that costs nothing.
    std::string why;
    ASSERT_TRUE(Buttons::press("ok_btn_callback", why)) << why; // the new ability's pop-up
    // Gives the pop-up time to go before the dialog is used again.
    step(40);
    press("gambleAbility:201");
    r = roulette(d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getPrice(), -1);
    EXPECT_FALSE(button("roll_btn_callback")->pressable());
    // An ability is drawn even when the roll cannot be paid. Leaving must return it to the pool,
    // while slot 1 keeps the result of the first roll.
    const int second = r->getSelectedType();
    press("back_btn_callback");
    EXPECT_EQ(roulette(d), nullptr);
    EXPECT_EQ(SavedKeys::getCrystals(), 50);
    EXPECT_EQ(SavedKeys::getRootBirdSlot(1), drawn);
    EXPECT_TRUE(pooled(second));
}

TEST_F(ConfirmLayerTest, AnotherBirdShowsItsOwnAbilitiesAndItsFirstClearReward) {
    player(0, 11);
    ConfirmLayer* d = open(100084, 4);
    ASSERT_EQ(d->getSlotCount(), 5);
    // The expected abilities in slot order. Unlike the root bird's slots, they come unlocked and
    // offer neither a purchase nor a reroll, even though this player has no crystals.
    const int items[] = {15, 1, 12, 24, 40};
    for (int i = 0; i < 5; ++i) {
        const ConfirmLayer::Slot& slot = d->getSlot(i);
        EXPECT_EQ(slot.item, items[i]);
        EXPECT_FLOAT_EQ(slot.progress, 100);
        EXPECT_TRUE(slot.unlocked);
        EXPECT_EQ(slot.unlock, nullptr);
        EXPECT_FALSE(slot.reroll->isVisible());
        EXPECT_EQ(slot.desc->getString(),
                  GlobalData::shareGlobalData()->getRougeItemById(items[i])->getDesc());
    }
    ASSERT_NE(d->getFirstBloodPanel(), nullptr);
    // Collects the labels in child order, so the comparison below also fixes the order in which
    // the panel adds them.
    std::vector<std::string> texts;
    for (eng::Node* child : d->getFirstBloodPanel()->getChildren()) {
        if (auto* label = dynamic_cast<GameLabel*>(child)) {
            texts.push_back(label->getString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Reward 200", "First clear bonus"}));
    // One child for each of the 4 stars passed to open().
    EXPECT_EQ(d->getStarRow()->getChildren().size(), 4u);
    EXPECT_TRUE(button("btn_callback:300")->pressable());

    // An ability's button tells about it.
    press("skill_callback");
    EXPECT_EQ(InstructionLayer::showingInstructionCount(), 1);
    press("ok_btn_callback");
    // Lets the instruction close before the dialog's own button is pressed.
    step(40);
    // Button 301 declines: it posts confirm_not_ok and takes the dialog off the screen. Button 300
    // was only checked for being pressable.
    press("btn_callback:301");
    EXPECT_EQ(posted, std::vector<std::string>{"confirm_not_ok"});
    EXPECT_EQ(d->getParent(), nullptr);
}

} // namespace
