/*
 * Settles what happens when a rising bird strikes a stair from below. bumpStair tests one stair
 * and decides whether the bird passes, bounces or pushes a gate open; bumpEnding then stops the
 * rise and sets the bird under the slab. Only the player's hits wear a stone down, pay out its
 * resources or burn on magma. The wear is kept on the stair as its hit count, so it adds up over
 * separate bumps.
 */
#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A stone, or a closed trap gate: both block a rising bird.
bool blocksFromBelow(const Stair* s) {
    // An open trap gate lets the bird through. A stick that is no trap is not counted here,
    // because bumpStair opens it instead.
    return s->getState() == STAIR_STONE ||
           (s->getState() == STAIR_STICK && s->getStickTrap() && !s->getStickOpen());
}

// The bird's head is inside the stair's slab and the stair lies over the bird's middle.
bool headInside(const Bird* bird, const Stair* s) {
    const float dy = s->getPositionY() - bird->getPositionY();
    // Both limits are strict. With a bird 60 high and a stair 20 high, dy must lie between -10 and
    // 40; at exactly 40 the bird merely touches.
    return std::fabs(s->getPositionX() - bird->getPositionX()) < s->getWidth() / 2 &&
           -s->getHeight() / 2 < dy && dy < bird->getHeight() / 2 + s->getHeight() / 2;
}

} // namespace

// Head bumps: stones crack and break, gates open, and the bird is sent back down.
// A rising bird against one stair; true when the test ends here.
bool GameScene::bumpStair(Bird* bird, Stair* s) {
    // Cool jumping passes stones and closed traps, but the gate check at the end still applies.
    const bool cool = bird->isCoolJumping();
    if (blocksFromBelow(s) && !cool && headInside(bird, s)) {
        // The bird breaks stones on its way without being stopped; false lets the caller go on
        // testing.
        if (bird->getThroughStone()) {
            if (isPlayer(bird)) {
                bird->setHitStoneCount(bird->getHitStoneCount() + 1);
                minerReward(s);
                if (s->getState() == STAIR_STONE) {
                    breakStone(s);
                }
            }
            return false;
        }
        s->block();
        if (isPlayer(bird)) {
            bird->setHitStoneCount(bird->getHitStoneCount() + 1);
            minerReward(s);
            if (s->getState() == STAIR_STONE && !s->getMagma()) {
                if (!bird->getBreakStone()) {
                    // Hits 1 to 8 show pictures 2 to 9, and the ninth breaks the stone.
                    s->setHitCount(s->getHitCount() + 1);
                    if (s->getHitCount() < 9) {
                        char file[48];
                        std::snprintf(file, sizeof file, "material/cloud_stone_%d.png", s->getHitCount() + 1);
                        s->changeImg(file);
                    } else {
                        breakStone(s);
                    }
                } else if (s->getHitCount() < 5) {
                    // A stone-breaking bird needs two hits at most: the first jumps to 5, shown by
                    // picture 6 as in the normal count, and the next one breaks it. A stone
                    // already at 5 or more breaks at once.
                    s->setHitCount(5);
                    s->changeImg("material/cloud_stone_6.png");
                } else {
                    breakStone(s);
                }
            } else if (s->getState() == STAIR_STONE && s->getMagma() && !bird->getDamaging() &&
                       !bird->getAvoidGroundDamage()) {
                burnPlayer();
            }
        }
        playWorldEffect("hit", {bird->getPositionX(), s->getPositionY() - 25}, false);
        // A small push of 15 onward in the direction the bird is facing; bumpEnding changes only
        // the height.
        bird->setPositionX(bird->getPositionX() + bird->getDirectionX() * 15);
        bird->setPreAssault(false);
        bumpEnding(bird, s);
        return true;
    }
    if (s->getState() == STAIR_STICK && !s->getStickTrap() && !s->getStickOpen() && headInside(bird, s)) {
        s->stickOpen();
        bird->setPreAssault(false);
        bumpEnding(bird, s);
        return true;
    }
    return false;
}

void GameScene::bumpEnding(Bird* bird, Stair* s) {
    BirdMotion::endRise(bird);
    // Leaves the head just touching the slab: a stair at 500 with heights 60 and 20 puts the bird
    // at 460. That is the limit headInside excludes, so the same stair does not count as hit again
    // from this position.
    bird->setPositionY(s->getPositionY() - bird->getHeight() / 2 - s->getHeight() / 2);
}

void GameScene::burnPlayer() {
    Bird* b = bird_.get();
    magmaHits_ += 1;
    playSound("material/sounds/magma.wav");
    if (RoleAnimationLayer* burn = b->getBurnEffect()) {
        burn->setVisible(true);
    }
    // A vampire pays double. The floor at 0 matters when it has one point left, since death is
    // tested by equality with 0.
    const int cost = b->getVampire() ? 2 : 1;
    b->setHp(std::max(0, b->getHp() - cost));
    updateHpBox();
    if (b->getHp() == 0) {
        died_actions();
    } else {
        b->damaged();
    }
}

void GameScene::minerReward(Stair* s) {
    // Works on the player's bird, so bumpStair calls it only after isPlayer. Each call takes one
    // resource until none are left.
    if (!bird_->getMiner() || s->getResources() <= 0) {
        return;
    }
    playSound("material/sounds/miner.wav");
    if (eng::Node* effect = createEffect("miner", EffectPlay::Once)) {
        effect->setPosition(s->getPosition());
        effect->setScaleX(bird_->getDirectionX());
        worldLayer_->addChild(effect);
    }
    s->setResources(s->getResources() - 1);
    coinCount_ += 1;
    coinsEarned_ += 1;
    playSound("material/sounds/eat.wav");
    // The star coin's picture, rising out of the stone.
    Coin* coin = Coin::create();
    // Only a picture: it never enters coins_, and the coin was already counted above. The type is
    // set after initData so that DROP is what remains.
    coin->initData("gold01");
    coin->setCoinType(DROP);
    coin->setPosition(s->getPosition());
    worldLayer_->addChild(coin);
    coin->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, {0, 150})}),
         eng::RemoveSelf::create()}));
}

void GameScene::breakStone(Stair* s) {
    playSound("material/sounds/brokenstone.wav");
    playWorldEffect("brokenRock", s->getPosition(), false);
    offerInstruction("info_break_stone_1");
    // Magma gives no dropper. Other stones have one chance in ten per break, and each dropper uses
    // up one of the stair's HPs.
    if (!s->getMagma() && s->getHPs() > 0) {
        if (random() < 0.1f) {
            // The dropper list belongs to the field hazards; the dropper stays in the world.
            Dropper* dropper = Dropper::create();
            dropper->setPosition(s->getPosition());
            worldLayer_->addChild(dropper);
            dropper->showup();
            s->setHPs(s->getHPs() - 1);
        }
    }
    stonesBroken_ += 1;
    // Read before fadeOut, so the picture follows what the stone was when it broke. Both pictures
    // are uncracked ones.
    const bool magma = s->getMagma();
    s->fadeOut();
    s->changeImg(magma ? "material/magma_stone.png" : "material/cloud_stone_1.png");
}
