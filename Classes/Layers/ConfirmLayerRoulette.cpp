/*
 * Runs the purchase and the rolls of the root bird's ability slots. unlock_callback() pays for a
 * slot and goes straight on into gambleAbility(), which also serves the re-roll buttons. The
 * result is settled there, before the wheel is shown, and handed on through GlobalData as slot,
 * price, item and target point. roulette_callback() then books that result, while
 * roulette_cancel_callback() gives it up. A drawn ability stays out of the shared pool until it is
 * cancelled or replaced in its slot.
 */
#include "Layers/ConfirmLayer.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Layers/InstructionLayer.h"
#include "Layers/RouletteLayer.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "core/RpgDto.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kRoot = SlotRules::kRootBird;
// Where the drawn ability flies to, from the slot's re-roll button.
const eng::Vec2 kSlotPointOffset{-225, 30};

} // namespace

// The tag gives the slot (102 is slot 2) and the button's user object is the record to update. A
// slot already unlocked is refused, so a repeated call cannot charge twice.
void ConfirmLayer::unlock_callback(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::MenuItemSprite*>(sender);
    auto* record = button ? dynamic_cast<RpgDto*>(button->getUserObject()) : nullptr;
    const int i = button ? button->getTag() - kUnlockTagBase : -1;
    if (!record || i < 0 || i >= count_ || slots_[size_t(i)].unlocked) {
        return;
    }
    GlobalData* g = GlobalData::shareGlobalData();
    Slot& slot = slots_[size_t(i)];
    // The first price label's tag holds the amount; SlotRules is asked only when the slot has no
    // label.
    const int price = slot.prices[0] ? slot.prices[0]->getTag() : SlotRules::unlockPrice(i);
    {
        // The slot and its price are one change: a kill of the process keeps both or neither.
        SavedKeys::Group group;
        record->rpgToken(i);
        g->checkTrophys(kRoot);
        SavedKeys::setCrystals(SavedKeys::getCrystals() - price);
    }
    slot.unlocked = true;
    eng::log("ConfirmLayer::unlock_callback(): slot %d for %d crystals", i, price);
    if (g->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/new_skill_open.wav", false);
    }
    pendingUnlock_ = button;
    // Stopping the wiggle midway can leave the button tilted, hence the reset of the rotation.
    button->stopAllActions();
    button->setRotation(0);
    button->setEnabled(false);
    slot.reroll->setVisible(true);
    if (slot.skill) {
        slot.skill->setEnabled(false);
    }
    // Must be set before gambleAbility(), which reads it for the tap sound and the price and then
    // clears it.
    prepaid_ = true;
    // GlobalData's copy of the balance is refreshed before the notification, so that a listener
    // reading it finds the new amount.
    g->setCrystalNum(SavedKeys::getCrystals());
    eng::NotificationCenter::getInstance()->postNotification(kCrystalNotification);
    gambleAbility(slot.reroll);
}

// Nothing is charged or saved here: the price is only noted for roulette_callback(), so a
// cancelled re-roll costs nothing. An empty pool starts no roulette.
void ConfirmLayer::gambleAbility(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    const int slot = button ? button->getTag() - kRerollTagBase : -1;
    GlobalData* g = GlobalData::shareGlobalData();
    std::vector<RougeItemDto*>& pool = g->mainAbilityPool();
    if (slot < 0 || slot >= count_ || pool.empty()) {
        return;
    }
    if (!prepaid_ && g->getIsSound()) {
        // A press of the button itself (an unlock goes on into its roll without one).
        eng::Audio::get()->playEffect("material/sounds/tap.wav", false);
    }
    RougeItemDto* drawn = nullptr;
    const TrophyDto* root = g->getTrophyByBirdID(kRoot);
    if (root && root->getFinalCount() == 1 && !SavedKeys::getFirstRouletteDone()) {
        // The first roulette of a new player always gives the miner.
        drawn = g->getRougeItemById(std::string(kFirstDraw));
    }
    // Also reached when the fixed first ability cannot be found, so there is still something to
    // draw.
    if (!drawn) {
        drawn = pool[SlotRules::drawIndex(MathUtil::shareMathUtil()->random01(), pool.size())];
    }
    // Taken out at once, so that the same ability cannot be drawn again while it is on the wheel
    // or in a slot.
    pool.erase(std::remove(pool.begin(), pool.end(), drawn), pool.end());

    // The price has to be worked out before the flag is cleared on the next line; otherwise the
    // roll after an unlock would be priced like an ordinary one.
    const int price = SlotRules::rerollPrice(prepaid_, SavedKeys::getCrystals());
    prepaid_ = false;
    g->setSlotPrice(price);
    g->setItemSlot(slot);
    g->setItemSlotPos(button->convertToWorldSpaceAR({0, 0}) + kSlotPointOffset);
    g->setItemSelected(drawn->getRid());
    eng::log("ConfirmLayer::gambleAbility(): slot %d draws %d for %d", slot, drawn->getRid(), price);
    addChild(RouletteLayer::create(), 9);
}

// Books the roll that gambleAbility() left in GlobalData. Ability, price and first-run flag are
// saved as one group; the views are updated after it.
void ConfirmLayer::roulette_callback() {
    GlobalData* g = GlobalData::shareGlobalData();
    const int i = g->getItemSlot();
    if (i < 0 || i >= count_) {
        return;
    }
    Slot& slot = slots_[size_t(i)];
    RougeItemDto* item = g->getRougeItemById(g->getItemSelected());
    const int price = g->getSlotPrice();
    {
        SavedKeys::Group group;
        if (item) {
            RougeItemDto* old = g->getRougeItemById(SavedKeys::getRootBirdSlot(i));
            // The replaced ability can be drawn again, except for these two ids, which are kept
            // out of the pool.
            if (old && old->getRid() != RogueItem::MainSpecial && old->getRid() != RogueItem::None) {
                returnToPool(old);
            }
            SavedKeys::setRootBirdSlot(i, item->getRid());
            if (TrophyDto* root = g->getTrophyByBirdID(kRoot)) {
                root->setSlotItem(i, item->getRid());
            }
            slot.item = item->getRid();
        }
        if (price >= 1) {
            SavedKeys::setCrystals(SavedKeys::getCrystals() - price);
        }
        if (firstRun_) {
            SavedKeys::setFirstRouletteDone(true);
        }
    }
    if (item) {
        slot.desc->setString(item->getDesc());
        // The skill button belongs to one ability, so it is rebuilt instead of changed. The old
        // one leaves the menu before its pointer is overwritten.
        if (slot.skill) {
            slot.skill->removeFromParent();
        }
        slot.skill = makeSkillButton(i, item);
        slot.skill->setTag(kUnlockTagBase + i);
    }
    endPendingUnlock();
    if (price >= 1) {
        g->setCrystalNum(SavedKeys::getCrystals());
        eng::NotificationCenter::getInstance()->postNotification(kCrystalNotification);
    }

    // The next slots' unlock buttons follow the crystals that are left.
    const int crystals = SavedKeys::getCrystals();
    // Each later slot that has become too dear is switched off, but only the direct neighbour can
    // be switched on. After a roll in slot 1, slot 2 may wake, while slot 3 stays as it is even if
    // the crystals would cover it.
    for (int j = i + 1; j < count_; ++j) {
        eng::MenuItemSprite* unlock = slots_[size_t(j)].unlock;
        if (!unlock || !unlock->isVisible() || slots_[size_t(j)].unlocked) {
            continue;
        }
        if (SlotRules::crystalsShort(j, crystals)) {
            setUnlockCrystals(j, "material/crystal_bg_not.png");
            if (unlock->isEnabled()) {
                unlock->stopAllActions();
                unlock->setRotation(0);
                unlock->setEnabled(false);
            }
        } else if (j == i + 1 && !unlock->isEnabled()) {
            wiggle(unlock);
            unlock->setEnabled(true);
        }
    }

    // The first roll is over: OK gets its full colour back and the focus ring moves onto it.
    if (firstRun_) {
        firstRun_ = false;
        ok_->getNormalImage()->getChildren().front()->setColor(kEnabled);
        ok_->setEnabled(true);
        if (focus_) {
            focus_->setPosition(ok_->getPosition());
        }
    }
    InstructionLayer::showInstructionBy("info_rogueitem_" + std::to_string(g->getItemSelected()), this,
                                        false);
}

// The saved slot and the crystals stay untouched. After an unlock the slot remains bought, since
// unlock_callback() has already saved it, so its unlock button is still removed from view.
void ConfirmLayer::roulette_cancel_callback() {
    GlobalData* g = GlobalData::shareGlobalData();
    returnToPool(g->getRougeItemById(g->getItemSelected()));
    endPendingUnlock();
}

// Does nothing visible after a plain re-roll, where no unlock button is pending. The burst is
// optional: without it the button is still hidden and the slot's description shown.
void ConfirmLayer::endPendingUnlock() {
    if (!pendingUnlock_ || !pendingUnlock_->isVisible()) {
        pendingUnlock_ = nullptr;
        return;
    }
    if (RoleAnimationLayer* burst = AnimationUtil::shareAnimationUtil()->createEffect("Energy_baikai")) {
        burst->setPosition(pendingUnlock_->getPosition());
        board_->addChild(burst, 3);
        burst->playEffect(0);
    }
    pendingUnlock_->setVisible(false);
    const int i = pendingUnlock_->getTag() - kUnlockTagBase;
    if (i >= 0 && i < count_) {
        slots_[size_t(i)].desc->setVisible(true);
    }
    pendingUnlock_ = nullptr;
}

// The search keeps each ability in the pool at most once; a duplicate would raise its chance of
// being drawn. Null is ignored.
void ConfirmLayer::returnToPool(RougeItemDto* item) {
    std::vector<RougeItemDto*>& pool = GlobalData::shareGlobalData()->mainAbilityPool();
    if (item && std::find(pool.begin(), pool.end(), item) == pool.end()) {
        pool.push_back(item);
    }
}
