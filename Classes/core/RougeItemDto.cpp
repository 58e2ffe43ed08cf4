/*
 * Applies a rogue item to a bird, takes it off again, and decides whether it may be offered.
 * Putting on and taking off are two switches over the item's id that write straight to the bird's
 * flags and numbers, so a permanent ability needs matching cases in both. One-round and recovery
 * items have no case in reverseBird, which only logs them as "default". The offer rule looks at
 * counts of held items and the links between items, not at the bird.
 */
#include "core/RougeItemDto.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/RougeItemRegistry.h"
#include "engine/Audio.h"
#include "engine/Log.h"

#include <cstdio>

namespace {

// Added by flushBird and subtracted by reverseBird for run speed, fly speed and coin rate, so both
// directions must share it: three items raise a value by 0.3 and three reversals take that off
// again, apart from float rounding.
constexpr float kStep = 0.1f;
constexpr float kScrollSlowed = -0.25f;
// flushBird tests the bird's speed for exact equality with this, so the bird has to hand back the
// value just as it was set.
constexpr float kScrollStopped = -0.5f;
constexpr int kHundredCoins = 100;

void logFlush(RogueItemType type) {
    eng::log("RougeItemDto::flushBird(): %s", RougeItemRegistry::builtinDesc(type));
}

void logReverse(const char* desc) {
    eng::log("RougeItemDto::reverseBird(): %s", desc);
}

// The sound and the sparkle of a recovery, at the middle of the bird.
void showRecovery(Bird* bird) {
    // The setting silences only the sound; the sparkle is shown either way.
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/recoverhp.wav");
    }
    RoleAnimationLayer* effect = AnimationUtil::shareAnimationUtil()->createEffect("recoverHP");
    if (effect) {
        // The effect becomes a child of the bird, so its position is in the bird's own space and
        // half the content size is the centre.
        eng::Size box = bird->getContentSize();
        effect->setPosition(eng::Vec2(box.width / 2, box.height / 2));
        bird->addChild(effect, 1);
        effect->playEffect(0);
    }
}

} // namespace

RougeItemDto* RougeItemDto::create() {
    return eng::createRef<RougeItemDto>();
}

void RougeItemDto::setDesc(const std::string& desc) {
    // Longer text is cut and still ends in a zero byte. Passing it as an argument keeps a percent
    // sign in the text from being read as a format.
    std::snprintf(desc_, sizeof desc_, "%s", desc.c_str());
}

// Sets price and kind together. 35.9 gives a permanent ability at 35, and 0.5 one at price 0,
// because the test comes before the fraction is dropped; 0 or -3 gives a one-round item at 0.
void RougeItemDto::setPriceFromFile(double price) {
    if (price > 0) {
        // The comparison must come before the cast, since converting a double beyond the int range
        // is undefined; larger prices end up at kNoLimit.
        price_ = price < kNoLimit ? static_cast<int>(price) : kNoLimit;
        type_ = RogueItem::KindPermanent;
    } else {
        price_ = 0;
        type_ = RogueItem::KindOneRound;
    }
}

// With the registry's links, ThroughStones (13) needs BreakStones (12). Holding one 12 and no 13
// passes every test; once 13 is held its limit of 1 refuses it, and 12 is then refused as well
// because 13 is among its overwrites.
bool RougeItemDto::canOffer(std::span<const int> heldByType) const {
    auto held = [&](RogueItemType t) {
        return t >= 0 && static_cast<size_t>(t) < heldByType.size() ? heldByType[static_cast<size_t>(t)] : 0;
    };
    // A limit of 0, which a newly created item has, refuses the item even when none is held.
    if (held(rid_) >= maxToken_) {
        return false;
    }
    for (const RougeItemDto* d : depends_) {
        if (held(d->getRid()) <= 0) {
            return false;
        }
    }
    for (const RougeItemDto* o : overwrites_) {
        if (held(o->getRid()) > 0) {
            return false;
        }
    }
    return true;
}

// Branches that only set a flag can be repeated without further effect. Speeds, attack, coin rate
// and max HP grow with each call, so every call counts as one more copy of the item.
int RougeItemDto::flushBird(Bird* bird, bool /*quiet*/) {
    using namespace RogueItem;
    switch (rid_) {
    case JumpPlus:
        bird->setCanDoubleJump(true);
        if (bird->getOneRoundDj()) {
            // The one-round jump becomes the third one; the double jump is now the bird's own and
            // must survive the end of the round.
            bird->setCanTribleJump(true);
            bird->setOneRoundDj(false);
        }
        break;
    case OneRoundJumpPlus:
        // A bird that can already double jump gets the third jump. Otherwise it gets the double
        // jump marked as one-round, and JumpPlus and reverseBird rely on that mark to tell a lent
        // jump from an owned one.
        if (bird->getCanDoubleJump()) {
            bird->setCanTribleJump(true);
        } else {
            bird->setCanDoubleJump(true);
            bird->setOneRoundDj(true);
        }
        break;
    case RunSpeedPlus:
        bird->setRunSpeed(bird->getRunSpeed() + kStep);
        break;
    case CanFly:
        bird->setCanFly(true);
        break;
    case FlySpeedPlus:
        bird->setFlySpeed(bird->getFlySpeed() + kStep);
        break;
    case AttackPlus1:
    case AttackPlus2:
    case AttackPlus3:
        // Id 6 adds 1, id 7 adds 2 and id 8 adds 3.
        bird->setAttack(bird->getAttack() + (rid_ - AttackPlus1 + 1));
        break;
    case ScrollSlow:
        // A full stop outranks slowing: a bird at -0.5 keeps it when this item comes later, while
        // ScrollStop replaces -0.25 in either order.
        if (bird->getScrollSpeed() != kScrollStopped) {
            bird->setScrollSpeed(kScrollSlowed);
        }
        break;
    case ScrollStop:
        bird->setScrollSpeed(kScrollStopped);
        break;
    case DoubleCoin:
        bird->setCoinRate(bird->getCoinRate() + kStep);
        break;
    case BreakStones:
        bird->setBreakStone(true);
        break;
    case ThroughStones:
        bird->setThroughStone(true);
        break;
    case NoMoreSpring:
        bird->setNoSpring(true);
        break;
    case MaxHpPlus:
        bird->plusMaxHpBy(1);
        break;
    case OneRoundSmallBody:
        bird->setScale(0.5f);
        break;
    case OneRoundAutoCollectCoins:
        bird->setBlackHole(true);
        break;
    case OneRoundAvoidBomb:
        bird->setAvoidBombDamage(true);
        break;
    case OneRoundAvoidGround:
        bird->setAvoidGroundDamage(true);
        break;
    case OneRoundAvoidNpc:
        bird->setAvoidNpcDamage(true);
        break;
    case OneRoundDoubleCoin:
        bird->setRDoubleCoin(true);
        break;
    case Recover1Hp:
        // The check keeps HP from passing the maximum; at full health the sound and sparkle still
        // play.
        if (bird->getHp() < bird->getMaxHp()) {
            bird->setHp(bird->getHp() + 1);
        }
        showRecovery(bird);
        break;
    case RecoverAllHp:
        bird->setHp(bird->getMaxHp());
        // Counts full recoveries taken, including those at full health.
        bird->setEatHpRecoverAll(bird->getEatHpRecoverAll() + 1);
        showRecovery(bird);
        break;
    case ShadowKick:
        bird->setShadowKick(true);
        break;
    case UpperFist:
        bird->setUpperFist(true);
        break;
    case Slash:
        bird->setSlash(true);
        break;
    case GoldFinger:
        bird->setGoldFinger(true);
        break;
    case Vampire:
        bird->setVampire(true);
        break;
    case Miner:
        bird->setMiner(true);
        break;
    case Spliter:
        bird->setSpliter(true);
        break;
    case Yukihime:
        bird->setYukihime(true);
        break;
    case DoubleCrystal:
        bird->setDoubleCrystal(true);
        break;
    case OneRound100Coin:
        // This case returns early and skips the log call after the switch, so it logs for itself.
        logFlush(rid_);
        return kHundredCoins;
    case RandomOneRound:
        eng::log("RougeItemDto::flushBird(): Random 1 round item");
        return -1;
    default:
        eng::log("RougeItemDto::flushBird(): default");
        return -1;
    }
    logFlush(rid_);
    return -1;
}

void RougeItemDto::reverseBird(Bird* bird) {
    using namespace RogueItem;
    const char* desc = RougeItemRegistry::builtinDesc(rid_);
    switch (rid_) {
    case JumpPlus:
        // Undoes the merge made in flushBird. JumpPlus plus a one-round jump gave the triple jump
        // with no one-round mark; taking JumpPlus away leaves the double jump marked as one-round,
        // the same state as if only the one-round item had been used.
        if (bird->getCanTribleJump()) {
            bird->setCanDoubleJump(true);
            bird->setOneRoundDj(true);
            bird->setCanTribleJump(false);
        } else if (bird->getCanDoubleJump() && !bird->getOneRoundDj()) {
            bird->setCanDoubleJump(false);
        }
        break;
    case RunSpeedPlus:
        bird->setRunSpeed(bird->getRunSpeed() - kStep);
        break;
    case FlySpeedPlus:
        bird->setFlySpeed(bird->getFlySpeed() - kStep);
        break;
    case DoubleCoin:
        bird->setCoinRate(bird->getCoinRate() - kStep);
        break;
    case CanFly:
        bird->setCanFly(false);
        break;
    case AttackPlus1:
        bird->setAttack(bird->getAttack() - 1);
        desc = "attack +1";
        break;
    case AttackPlus2:
        bird->setAttack(bird->getAttack() - 2);
        desc = "attack +2";
        break;
    case AttackPlus3:
        bird->setAttack(bird->getAttack() - 3);
        desc = "attack +3";
        break;
    case ScrollSlow:
    case ScrollStop:
        // Either item goes back to 0; the speed that was set before it is not remembered.
        bird->setScrollSpeed(0);
        break;
    case BreakStones:
        bird->setBreakStone(false);
        break;
    case ThroughStones:
        bird->setThroughStone(false);
        break;
    case NoMoreSpring:
        bird->setNoSpring(false);
        break;
    case MaxHpPlus:
        bird->reduceMaxHpBy(1);
        break;
    case ShadowKick:
        bird->setShadowKick(false);
        break;
    case UpperFist:
        bird->setUpperFist(false);
        break;
    case Slash:
        bird->setSlash(false);
        break;
    case GoldFinger:
        bird->setGoldFinger(false);
        break;
    case Vampire:
        bird->setVampire(false);
        break;
    case Miner:
        bird->setMiner(false);
        break;
    case Spliter:
        bird->setSpliter(false);
        break;
    case Yukihime:
        bird->setYukihime(false);
        break;
    case DoubleCrystal:
        bird->setDoubleCrystal(false);
        break;
    default:
        desc = "default";
        break;
    }
    logReverse(desc);
}
