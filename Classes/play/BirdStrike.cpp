/*
 * Resolves a meeting between two birds into a slash, a bump or a strike, and applies what follows.
 * `meet` filters out pairs that cannot interact, then hands hits to `strike`, which may split the
 * struck bird into pooled clones, damage it, move it, or pass it to `cashIn` when its hit points
 * reach 0. `counterHit` then lets an armed bird hurt the player. Coins, hearts and hit-point
 * changes are reported to the listener, while beaten and split birds go back to the pool by
 * parking.
 */
#include "play/BirdStrike.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "play/BirdContact.h"
#include "play/NpcPool.h"

#include "engine/Action.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPunch = "material/sounds/punch.wav";
constexpr const char* kCoin = "material/sounds/eat.wav";
// How far a shadow kick slides the kicked bird past the player, and in what time (s).
constexpr float kKickSlide = 100;
constexpr float kKickTime = 0.2f;

ActorSceneHost* host() {
    return ActorSceneHost::get();
}

eng::Vec2 midpoint(const Bird* a, const Bird* b) {
    return (a->getPosition() + b->getPosition()) * 0.5f;
}

} // namespace

void BirdStrike::Listener::coinsEarned(int, eng::Vec2, float) {}
void BirdStrike::Listener::npcBeaten(Bird*) {}
void BirdStrike::Listener::heartDropped(eng::Vec2) {}
void BirdStrike::Listener::playerHpChanged(Bird*) {}

// Without a listener the pointer goes to the member `silent_`, whose callbacks do nothing, so the
// calls below need no null check.
BirdStrike::BirdStrike(NpcPool& pool, const Rules& rules, Listener* listener)
    : pool_(pool), rules_(rules), listener_(listener ? listener : &silent_) {}

// Without a layer, or when the host returns no effect, nothing is shown and the strike goes on
// unchanged.
void BirdStrike::playEffect(const char* name, eng::Vec2 at, float scaleX, float scaleY) {
    if (!layer_) {
        return;
    }
    if (eng::Node* effect = host()->createEffect(name, ActorSceneHost::EffectPlay::Once)) {
        effect->setPosition(at);
        effect->setScaleX(scaleX);
        effect->setScaleY(scaleY);
        layer_->addChild(effect);
    }
}

void BirdStrike::meet(Bird* a, Bird* b) {
    if (!a || !b || a == b || a->getDied() || b->getDied() || !b->getNpcActived() || pool_.isFriend(b) ||
        pool_.isFriend(a)) {
        return;
    }
    const bool aIsPlayer = a == player_;
    const bool touching = BirdContact::touching(a, b);
    if (!touching) {
        // Parting clears the memory, so the next slash through the same bird counts again.
        if (b->getSlashTarget() == a) {
            b->setSlashTarget(nullptr);
            eng::log("Out Slash bird %d", b->getBid());
        }
        return;
    }
    if (aIsPlayer && a->getSlash()) {
        // One slash per pass: the target is remembered until the birds part.
        if (b->getSlashTarget() == a) {
            return;
        }
        b->setSlashTarget(a);
        eng::log("Slash bird %d", b->getBid());
        host()->playSound("material/sounds/slash.wav");
        playEffect("slash", midpoint(a, b), a->getDirectionX() < 0 ? -1.0f : 1.0f);
        // A bird already at 0 still gets the sound and effect, but no second strike that would
        // cash it in again.
        if (b->getHp() >= 1) {
            strike(a, b, false);
        }
        return;
    }
    const BirdContact::Meeting m = BirdContact::meet(a, b, aIsPlayer);
    if (m.firstTurns) {
        BirdContact::turnBack(a);
    }
    if (m.secondTurns) {
        BirdContact::turnBack(b);
    }
    if (m.strike && b->getHp() >= 1) {
        strike(a, b, true);
    }
}

// Applies one hit. `punchDue` asks for the plain punch effect; the slash passes false, and
// abilities with an effect of their own clear it. Cashing in comes near the end because it parks
// the bird, whose position the earlier effects use.
void BirdStrike::strike(Bird* p, Bird* b, bool punchDue) {
    const eng::Vec2 mid = midpoint(p, b);
    // Clones are never split again, and the random draw is made only for a player that has the
    // ability.
    if (p->getSpliter() && b->getBid() != kCloneId && host()->random() < rules_.splitChance) {
        if (rules_.splitHonoursImmunity && b->getImmuneSkill()) {
            host()->playSound("material/sounds/spliter.wav");
            playEffect("spliter", b->getPosition());
            return;
        }
        // When no clone was free, the code falls through to the ordinary hit only if the rules
        // allow it. A completed split does no damage and pays nothing.
        const bool splitDone = split(b);
        if (splitDone || !rules_.strikeWithoutFreeClone) {
            if (rules_.counterHitAfterSplit) {
                counterHit(p, b);
            }
            return;
        }
    }

    const int hpBefore = b->getHp();
    if (!b->isInvincible()) {
        // Clamped at 0 so that the exact test for 0 below also catches overkill: 1 hit point
        // against attack 3 leaves 0, not -2.
        b->setHp(std::max(0, b->getHp() - p->getAttack()));
        if (b->getHp() > 0 && b->getMonster()) {
            playEffect(b->getAttack() >= 1 ? "NPCdie_2" : "NPCdie_1", b->getPosition());
        }
    }

    if (p->getGoldFinger()) {
        host()->playSound("material/sounds/goldenfist.wav");
        playEffect("goldenFist", mid);
        host()->playSound(kCoin);
        listener_->coinsEarned(1, b->getPosition(), 1);
        punchDue = false;
    }

    // A slash never kicks or throws, and with both abilities the shadow kick wins over the upper
    // fist.
    if (!p->getSlash()) {
        if (p->getShadowKick() && !b->getImmuneSkill()) {
            shadowKick(p, b);
            punchDue = false;
        } else if (p->getUpperFist() && !b->getImmuneSkill()) {
            upperFist(p, b);
            punchDue = false;
        }
    }

    // The bite succeeds half the time and then replaces the punch effect; a failed bite falls back
    // to the punch when one is due.
    if (p->getVampire() && host()->random() < 0.5f) {
        p->setHp(std::min(p->getMaxHp(), p->getHp() + 1));
        playEffect("vampire", p->getPosition());
        listener_->heartDropped(b->getPosition());
        listener_->playerHpChanged(p);
    } else if (punchDue) {
        host()->playSound(kPunch);
        const int attack = p->getAttack();
        if (attack < 2) {
            playEffect("bounce", mid);
        } else {
            // Grows by 0.05 per attack point: attack 2 gives 0.75 and attack 5 gives 0.9.
            const float scale = 0.7f + float(attack - 1) * 0.05f;
            playEffect("punch", mid, scale, scale);
        }
    }

    if (b->getHp() == 0) {
        // A gold finger pays the hit points the bird had before this hit, on top of the coin
        // already paid above. A bird beaten at 3 of 10 pays 3 here with it and 10 without.
        cashIn(b, p->getGoldFinger() ? hpBefore : b->getMaxHp(), 1);
        p->setKillNpc(p->getKillNpc() + 1);
    }
    counterHit(p, b);
}

bool BirdStrike::split(Bird* b) {
    Bird* clones[2] = {nullptr, nullptr};
    int found = 0;
    // Takes up to two inactive clone slots. One is enough for a split, which then makes only the
    // left clone.
    for (size_t s = 0; s < pool_.size() && found < 2; ++s) {
        if (pool_.kind(s) == NpcPool::Kind::Clone && !pool_.isActive(s)) {
            clones[found++] = pool_.bird(s);
        }
    }
    if (found == 0) {
        return false;
    }
    // Rounded up so an odd maximum does not lose a point: 5 gives each clone 3.
    const int hp = rules_.cloneMaxHp > 0 ? rules_.cloneMaxHp : int(std::ceil(float(b->getMaxHp()) * 0.5f));
    const float y = b->getPositionY();
    for (int i = 0; i < found; ++i) {
        Bird* c = clones[i];
        const float side = i == 0 ? -1.0f : 1.0f;
        pool_.place(c, {b->getPositionX() + side * b->getWidth() / 2, y}, side);
        c->setMaxHp(hp, true);
        // The level is the nearest floor: with the default floor height of 80, y 250 gives 3.
        c->setStartLevel(int(std::lround(y / rules_.floorHeight)));
        c->invincible();
        c->setShellId(b->getBid());
        if (BirdAgent* agent = pool_.agent(size_t(pool_.slotOf(c)))) {
            agent->refresh();
        }
    }
    host()->playSound("material/sounds/spliter.wav");
    playEffect("spliter", b->getPosition());
    // The clones replace the struck bird, so it is parked without `cashIn`: no coins and no
    // npcBeaten call.
    pool_.park(b);
    return true;
}

// The kicked bird lands behind the player and slides on away from it.
void BirdStrike::shadowKick(Bird* p, Bird* b) {
    // The side is opposite to the one the bird stood on. With the player at 300 and 60 wide, a
    // bird on the right lands at 240 and slides to 140; the slide's end is clamped to the game
    // width.
    const float side = b->getPositionX() >= p->getPositionX() ? -1.0f : 1.0f;
    const float x = p->getPositionX() + side * p->getWidth();
    b->setPositionX(x);
    const float to = std::clamp(x + side * kKickSlide, 0.0f, host()->gameWidth());
    b->runAction(eng::MoveTo::create(kKickTime, {to, b->getPositionY()}));
    host()->playSound(kPunch);
    playEffect("shadowKick", b->getPosition(), side);
}

// The struck bird is thrown up from above the player's head, on its own side.
void BirdStrike::upperFist(Bird* p, Bird* b) {
    const float side = b->getPositionX() >= p->getPositionX() ? 1.0f : -1.0f;
    b->setPosition(p->getPositionX() + side * p->getWidth(), p->getPositionY() + p->getHeight());
    // The bird is now in the air, so it must not stay tied to the stair it stood on.
    b->setCurrentStair(nullptr);
    b->birdCoolJump(false);
    host()->playSound(kPunch);
    playEffect("upperFist", b->getPosition());
}

// Costs the player 1 hit point, or 2 with the vampire ability. An unarmed bird, a player that
// avoids the damage and one still in its damaged state are left out.
void BirdStrike::counterHit(Bird* p, const Bird* b) {
    if (b->getAttack() <= 0 || p->getAvoidNpcDamage() || p->getDamaging()) {
        return;
    }
    const int cost = p->getVampire() ? 2 : 1;
    p->setHp(std::max(0, p->getHp() - cost));
    // At 0 the damaged reaction is skipped; the listener learns of the 0 and decides what it
    // means.
    if (p->getHp() == 0) {
        host()->playSound(kPunch);
    } else {
        p->damaged();
    }
    listener_->playerHpChanged(p);
}

void BirdStrike::cashIn(Bird* b, int coins, float labelScale) {
    // Copied first, because the listener runs before the coins and the effect need the place.
    const eng::Vec2 at = b->getPosition();
    listener_->npcBeaten(b);
    host()->playSound(kCoin);
    listener_->coinsEarned(coins, at, labelScale);
    playEffect(b->getMonster() ? "NPCdie_3" : "Energy_baikai", at);
    pool_.park(b);
}
