/*
 * Tests one bird per call against the stairs of a field and applies the outcome to both sides. The
 * bird's current stair links the frames: while it is set, `check` runs the standing test, and
 * otherwise the rising or falling test by vertical direction. A landing sets that link, a walk off
 * the end moves it to the neighbour or clears it, and a drop through the stair clears it. Rising
 * and falling go through the stairs in list order, so the order in which they were laid decides
 * between two candidates. The listener is called in the middle of a contact, before the remaining
 * changes are made.
 */
#include "play/StairContact.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "play/BirdMotion.h"
#include "play/StairField.h"

#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cmath>
#include <cstdio>

namespace {

// A landing bird snaps down onto a stair from up to this many stair heights above its surface.
constexpr float kSnapRange = 1.75f;
constexpr float kBumpEffectBelow = 25;
constexpr float kLandingStepBack = 10;
// Head bumps an ordinary stone takes before it breaks, and where the stone breaker's crack starts.
constexpr int kStoneBumps = 9;
constexpr int kCrackedByBreaker = 5;
constexpr float kRewardRise = 150;
constexpr float kRewardSeconds = 0.5f;

bool isOpenGate(const Stair* s) {
    return s->getState() == STAIR_STICK && s->getStickOpen();
}

// A stone, or a closed trap gate: both block a rising bird.
bool blocksFromBelow(const Stair* s) {
    // A trap gate counts here only while closed; once open it no longer stops a head.
    return s->getState() == STAIR_STONE ||
           (s->getState() == STAIR_STICK && s->getStickTrap() && !s->getStickOpen());
}

// The bird's head is inside the stair's slab and the stair lies over the bird's middle.
bool headInside(const Bird* bird, const Stair* s) {
    // With a stair 40 high and a bird 60 high, the stair's centre must lie between 20 below and 50
    // above the bird's centre. Both limits are strict, so a bird that only touches the underside
    // is not inside.
    const float dy = s->getPositionY() - bird->getPositionY();
    return std::fabs(s->getPositionX() - bird->getPositionX()) < s->getWidth() / 2 &&
           -s->getHeight() / 2 < dy && dy < bird->getHeight() / 2 + s->getHeight() / 2;
}

// The clouds and stones whose last landing a bird remembers.
bool isPlainOrStone(const Stair* s) {
    return (s->getState() == STAIR_NORMAL || s->getState() == STAIR_STONE) && !s->getFFan();
}

ActorSceneHost* host() {
    return ActorSceneHost::get();
}

} // namespace

void StairContact::Listener::birdLanded(Bird*, Stair*) {}
void StairContact::Listener::magmaBurn(Bird*) {}
void StairContact::Listener::minerReward(Bird*, Stair*) {}
void StairContact::Listener::stoneBroken(Bird*, Stair*) {}

// A null listener is replaced by the silent one, so the calls below need no null test.
StairContact::StairContact(StairField& field, const Rules& rules, Listener* listener)
    : field_(field), rules_(rules), listener_(listener ? listener : &silent_) {}

void StairContact::check(Bird* bird) {
    // A dazzled bird leaves before the first-test flag is touched, so the launch waits for the
    // first bird that is really tested.
    if (bird->getDazzled()) {
        return;
    }
    if (rules_.firstTestLaunches && firstTest_) {
        bird->setFlying(true);
    }
    firstTest_ = false;
    // The stair the bird stood on has left play: the bird falls (its other stairs let go by
    // themselves).
    if (bird->lostCurrentStair()) {
        missLand(bird);
    }
    // A bird thrown by a spring or fan skips the standing and falling tests, or it would be caught
    // again by the stair that launched it. Its head is still tested while it rises.
    const bool launched = bird->getSpring() || bird->getFanned() >= 1;
    // The link is read after `missLand`, which may have changed it, so a bird that just lost its
    // stair goes on to the air tests in this same frame.
    if (Stair* s = bird->getCurrentStair()) {
        if (!launched) {
            checkStanding(bird, s);
        }
    } else if (bird->getDirectionY() != -1) {
        checkRising(bird);
    } else if (!launched) {
        checkFalling(bird);
    }
}

void StairContact::checkStanding(Bird* bird, Stair* s) {
    if (isPlayer(bird) && s->getState() == STAIR_STONE && s->getMagma() && !bird->getAvoidGroundDamage() &&
        !bird->getDamaging()) {
        listener_->magmaBurn(bird);
    } else if (s->getState() == STAIR_DISAPPEAR) {
        s->meltDown();
    }
    // A trap gate gives way under a bird standing on it, unless it is already rotating.
    const bool trapDrops = s->getState() == STAIR_STICK && s->getStickTrap() && !s->getStickRotating();
    if (s->getState() == STAIR_EMPTY || s->getFFan() || isOpenGate(s) || trapDrops) {
        BirdMotion::fallIntoAir(bird);
        if (trapDrops) {
            s->stickOpen();
        }
        field_.lower(s);
        bird->setLastStair(s);
        // The bird leaves once no part of it overlaps the stair: with widths 60 and 100 that is
        // more than 80 between the centres. It also leaves when its centre is less than half its
        // height above the stair's centre.
        bird->setCurrentStair(nullptr);
    } else if (std::fabs(s->getPositionX() - bird->getPositionX()) >
                   bird->getWidth() / 2 + s->getWidth() / 2 ||
               bird->getPositionY() - s->getPositionY() < bird->getHeight() / 2) {
        missLand(bird);
    }
}

// The stairs in list order; the first that stops the bird ends the test.
void StairContact::checkRising(Bird* bird) {
    // Walks a snapshot, because a bump calls the stair and the listener, and the list may change
    // under the loop.
    for (const auto& s : field_.getList()->snapshot()) {
        if (bump(bird, s.get())) {
            return;
        }
    }
}

void StairContact::checkFalling(Bird* bird) {
    const bool stonesOnly = bird->getFanThrough() || bird->getBossFanThrough();
    const float h = bird->getHeight() / 2;
    // The live list is enough here: `landOn` is followed by a return, so the iterator is not used
    // after a landing has changed anything.
    for (const auto& ref : field_) {
        Stair* s = ref.get();
        if (stonesOnly && s->getState() != STAIR_STONE) {
            continue;
        }
        if (s->getState() == STAIR_EMPTY || s->getFFan() || isOpenGate(s)) {
            continue;
        }
        if (onlyLevel_ != kAnyLevel && s->getLevel() != onlyLevel_) {
            continue;
        }
        // Landing needs the bird's centre over the stair, while standing allows half the bird's
        // width more, so a bird that has landed can walk out past the edge before it falls.
        if (std::fabs(s->getPositionX() - bird->getPositionX()) > s->getWidth() / 2) {
            continue;
        }
        const float d = bird->getPositionY() - s->getPositionY();
        // With h 30 and a stair 40 high, d from 30 to 100 counts as near.
        const bool near = h <= d && d <= h + kSnapRange * s->getHeight();
        // Or it passed the surface during this frame.
        const bool crossed = d < h && d + bird->getPreFlyVy() >= h;
        if (near || crossed) {
            landOn(bird, s);
            return;
        }
    }
}

// A rising bird against one stair; true when the test ends here. A cool jump passes through
// stones and closed trap gates.
bool StairContact::bump(Bird* bird, Stair* s) {
    if (blocksFromBelow(s) && !bird->isCoolJumping() && headInside(bird, s)) {
        // This ability returns false so that the rise goes on and the stairs after this one are
        // tested too. Closed trap gates count as hits for the player, but only stones break.
        if (bird->getThroughStone()) {
            if (isPlayer(bird)) {
                bird->setHitStoneCount(bird->getHitStoneCount() + 1);
                minerReward(bird, s);
                if (s->getState() == STAIR_STONE) {
                    breakStone(bird, s);
                }
            }
            return false;
        }
        s->block();
        if (isPlayer(bird)) {
            bird->setHitStoneCount(bird->getHitStoneCount() + 1);
            minerReward(bird, s);
            crack(bird, s);
        }
        playEffect("hit", {bird->getPositionX(), s->getPositionY() - kBumpEffectBelow}, false);
        bird->setPositionX(bird->getPositionX() + bird->getDirectionX() * rules_.bumpPush);
        bird->setPreAssault(false);
        bumpBack(bird, s);
        return true;
    }
    // An ordinary closed gate opens at the first touch of a head and still ends the rise. Unlike
    // the blocking case above, a cool jump gets no exemption here.
    if (s->getState() == STAIR_STICK && !s->getStickTrap() && !s->getStickOpen() && headInside(bird, s)) {
        s->stickOpen();
        bird->setPreAssault(false);
        bumpBack(bird, s);
        return true;
    }
    return false;
}

// The player's head against a stone: an ordinary stone cracks picture by picture and breaks at the
// ninth bump (the stone breaker cracks it at once and breaks it at the next), a magma stone burns.
void StairContact::crack(Bird* bird, Stair* s) {
    // Closed trap gates reach this point as well, and they do not crack.
    if (s->getState() != STAIR_STONE) {
        return;
    }
    if (s->getMagma()) {
        if (!bird->getDamaging() && !bird->getAvoidGroundDamage()) {
            listener_->magmaBurn(bird);
        }
        return;
    }
    if (!bird->getBreakStone()) {
        s->setHitCount(s->getHitCount() + 1);
        // The first bump makes the count 1 and shows picture 2, the eighth makes it 8 and shows
        // picture 9, and the ninth breaks the stone.
        if (s->getHitCount() < kStoneBumps) {
            char file[48];
            std::snprintf(file, sizeof file, "material/cloud_stone_%d.png", s->getHitCount() + 1);
            s->changeImg(file);
        } else {
            breakStone(bird, s);
        }
    } else if (s->getHitCount() < kCrackedByBreaker) {
        s->setHitCount(kCrackedByBreaker);
        s->changeImg("material/cloud_stone_6.png");
    } else {
        breakStone(bird, s);
    }
}

// The rise ends under the stair.
void StairContact::bumpBack(Bird* bird, Stair* s) {
    BirdMotion::endRise(bird);
    // Puts the head exactly at the stair's underside. `headInside` excludes that limit, so the
    // same stair does not stop the bird again from this position.
    bird->setPositionY(s->getPositionY() - bird->getHeight() / 2 - s->getHeight() / 2);
}

// Places the bird on the surface and links it to the stair before calling `land`, because `land`
// passes the current stair to the listener. The stair's own reaction comes last, so the listener
// hears of the landing before any spring, melt or burn, and a spring acts on a bird already put
// into the standing state.
void StairContact::landOn(Bird* bird, Stair* s) {
    newPictureVariant(s);
    bird->setPositionY(s->getPositionY() + bird->getHeight() / 2 + s->getHeight() / 2);
    playEffect("hit", {bird->getPositionX(), s->getPositionY()}, true);
    if (bird->getRunVX() > 0) {
        bird->setPositionX(bird->getPositionX() - bird->getDirectionX() * kLandingStepBack);
    }
    if (Stair* old = bird->getCurrentStair()) {
        bird->setLastStair(old);
    }
    bird->setCurrentStair(s);
    if (isPlainOrStone(s)) {
        bird->setLastNormalStair(s);
    }
    field_.raise(s);
    land(bird);

    switch (s->getState()) {
    case STAIR_SPRING:
        if (isPlayer(bird) && bird->getNoSpring()) {
            // For a spring-proof player the spring only shakes like a cloud.
            s->shake(false);
        } else if (s->shake(true)) {
            bird->birdSpringDown();
        }
        break;
    case STAIR_DISAPPEAR:
        s->meltDown();
        break;
    case STAIR_STONE:
        // Stones are the only stairs that stop a bird falling in a fan-through state, so landing
        // on one is where that state ends.
        bird->setFanThrough(false);
        bird->setBossFanThrough(false);
        burnIfUnprotected(bird, s);
        if (rules_.stonesShake) {
            s->shake(false);
        }
        break;
    case STAIR_EMPTY:
        break;
    default:
        s->shake(false);
        break;
    }
}

void StairContact::burnIfUnprotected(Bird* bird, const Stair* s) {
    if (isPlayer(bird) && s->getMagma() && !bird->getAvoidGroundDamage() && !bird->getDamaging()) {
        listener_->magmaBurn(bird);
    }
}

// Clears what is left of the flight: vertical speed, the second and third jump, and any changed
// acceleration, which returns to its base value. `run` is called only for a bird not yet running,
// so a running one is not restarted.
void StairContact::land(Bird* bird) {
    bird->setFlying(false);
    bird->setFlyVY(0);
    bird->setSecJump(false);
    bird->setTriJump(false);
    bird->setAY(bird->getAY0());
    if (!bird->isRunning()) {
        bird->run();
    }
    listener_->birdLanded(bird, bird->getCurrentStair());
}

// Tries the neighbour on the side the bird faces, where a direction of -1 means the previous stair
// in the list and any other value the next. A null current stair has no neighbour, so the bird
// falls. Stepping across does not call `land` or the listener, and the bird keeps its height. Only
// empty stairs are refused as neighbours: an open gate or a fan is accepted here, and the next
// standing test drops the bird through it.
void StairContact::missLand(Bird* bird) {
    Stair* old = bird->getCurrentStair();
    Stair* next = field_.sideOf(old, int(bird->getDirectionX()));
    if (next) {
        bird->setLastStair(old);
        bird->setCurrentStair(next);
        if (isPlainOrStone(next)) {
            bird->setLastNormalStair(next);
        }
        field_.raise(next);
        newPictureVariant(next);
        // A coloured spring cloud only shakes when a bird walks onto it, although `landOn` makes
        // no such distinction.
        const bool springs = next->getState() == STAIR_SPRING && !next->isColorCloud() &&
                             !(isPlayer(bird) && bird->getNoSpring());
        if (springs) {
            if (next->shake(true)) {
                bird->birdSpringDown();
            }
        } else {
            next->shake(false);
        }
        return;
    }
    BirdMotion::fallIntoAir(bird);
    if (old) {
        field_.lower(old);
    }
    bird->setLastStair(old);
    bird->setCurrentStair(nullptr);
}

void StairContact::minerReward(Bird* bird, Stair* s) {
    // Each bump takes one unit of resources, so a stone with 2 gives two coins and then nothing.
    if (!bird->getMiner() || s->getResources() <= 0) {
        return;
    }
    host()->playSound("material/sounds/miner.wav");
    if (eng::Node* effect = host()->createEffect("miner", ActorSceneHost::EffectPlay::Once)) {
        effect->setPosition(s->getPosition());
        effect->setScaleX(bird->getDirectionX());
        field_.getLayer()->addChild(effect);
    }
    // Lowered before the listener is called, which therefore sees what remains.
    s->setResources(s->getResources() - 1);
    listener_->minerReward(bird, s);
    // The coin rises out of the stone and fades.
    Coin* coin = Coin::create();
    coin->initData(rules_.rewardLook.c_str());
    coin->setCoinType(DROP);
    coin->setPosition(s->getPosition());
    field_.getLayer()->addChild(coin);
    // The fade and the rise share the same half second. The removal must follow them, or an
    // invisible coin would stay in the layer.
    coin->runAction(
        eng::Sequence::create({eng::Spawn::create({eng::FadeOut::create(kRewardSeconds),
                                                   eng::MoveBy::create(kRewardSeconds, {0, kRewardRise})}),
                               eng::RemoveSelf::create()}));
}

// The listener runs before the fade, while the stone is still in place. The picture then goes back
// to the uncracked one. Magma stones get here only through the pass-through ability, since `crack`
// returns before breaking them.
void StairContact::breakStone(Bird* bird, Stair* s) {
    host()->playSound("material/sounds/brokenstone.wav");
    playEffect("brokenRock", s->getPosition(), false);
    listener_->stoneBroken(bird, s);
    const bool magma = s->getMagma();
    s->fadeOut();
    s->changeImg(magma ? "material/magma_stone.png" : "material/cloud_stone_1.png");
}

// A plain cloud with a colour turns to the next of the three colours, in a new variant.
void StairContact::newPictureVariant(Stair* s) {
    if (s->getState() != STAIR_NORMAL || s->getStairType() == 0 || !s->getImg()) {
        return;
    }
    // Types 1, 2 and 3 become 2, 3 and 1. Type 0 has no colour and was turned away above.
    const int k = s->getStairType() % 3 + 1;
    char frame[32];
    std::snprintf(frame, sizeof frame, "cloud0%d_%d.png", k, host()->randomBetweenInt(0, 3));
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->spriteFrameByName(frame)) {
        s->getImg()->setDisplayFrame(f);
    }
    // The type advances even when the frame is not found; the cloud then keeps its old picture.
    s->setStairType(k);
}

// An effect that could not be created is skipped. `flipY` turns the picture upside down, so
// landings and head bumps can share one effect.
void StairContact::playEffect(const char* name, eng::Vec2 at, bool flipY) {
    if (eng::Node* effect = host()->createEffect(name, ActorSceneHost::EffectPlay::Once)) {
        effect->setPosition(at);
        if (flipY) {
            effect->setScaleY(-1);
        }
        field_.getLayer()->addChild(effect);
    }
}
