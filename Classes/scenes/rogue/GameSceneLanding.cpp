#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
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

constexpr float kLeftBound = 0;

bool isOpenGate(const Stair* s) {
    return s->getState() == STAIR_STICK && s->getStickOpen();
}

// A stone, or a closed trap gate: both block a rising bird.
bool blocksFromBelow(const Stair* s) {
    return s->getState() == STAIR_STONE ||
           (s->getState() == STAIR_STICK && s->getStickTrap() && !s->getStickOpen());
}

// The bird's head is inside the stair's slab and the stair lies over the bird's middle.
bool headInside(const Bird* bird, const Stair* s) {
    const float dy = s->getPositionY() - bird->getPositionY();
    return std::fabs(s->getPositionX() - bird->getPositionX()) < s->getWidth() / 2 &&
           -s->getHeight() / 2 < dy && dy < bird->getHeight() / 2 + s->getHeight() / 2;
}

} // namespace

// The player's motion for one frame: the bird keeps its speeds, the scene moves it.
void GameScene::tick_bird() {
    if (zooming_) {
        return;
    }
    Bird* b = bird_.get();
    checkBirdAndCoins(b);
    if (!b->isCoolJumping()) {
        checkBirdAndWeapons(b);
        checkBirdAndWalls(b);
        checkBirdAndJellys(b);
        checkBirdAndStairs(b);
        if (b->getHp() < b->getMaxHp()) {
            checkBirdAndDrops(b);
        }
    }

    const float rightBound = GlobalData::gameWidth();
    const float halfW = b->getWidth() / 2;
    if (b->getPaused()) {
        // Frozen in a bubble, the bird drifts and bounces off the side walls.
        float x = b->getPositionX() + b->getFlyVX() * b->getFanX();
        if (x >= rightBound - halfW) {
            x = rightBound - halfW;
            b->setFanX(-b->getFanX());
        } else if (x <= kLeftBound + halfW) {
            x = kLeftBound + halfW;
            b->setFanX(-b->getFanX());
        }
        b->setPosition(x, b->getPositionY() + b->getFlyVY() * b->getFanY());
        if (!bossAreaActive_ && landPhase_ >= 2) {
            catchUp(false);
        }
        return;
    }
    if (b->getFreeze() && !b->getBirdCannonFire()) {
        return;
    }
    const int fatBefore = b->getFatLevel();
    b->tick();
    if (b->getFatLevel() > fatBefore) {
        zoom_actions();
        return;
    }

    const bool cool = b->isCoolJumping();
    float v = 0;
    if (!b->getFlying()) {
        v = b->getRunVX() * (b->getRunSpeed() + 1);
    } else {
        if (cool) {
            v = 1;
        } else if (b->getHeavyDropSequnce() >= 2) {
            v = 0;
        } else if (b->getIsAssault()) {
            v = b->getRunVX() * 3;
        } else {
            v = b->getFlyVX() * (b->getFlySpeed() + 1);
        }
        if (!b->getSpringDangerZone()) {
            b->setFlyVY(b->getFlyVY() - b->getDirectionY() * b->getAY());
        }
        if (b->getFlyVY() <= 0) {
            // The top of the jump.
            b->setFlyVY(0);
            b->setDirectionY(-1);
            b->setAY(b->getAY0());
            if (cool) {
                flyOrDrop(b);
            }
            if (b->getSpring()) {
                flyOrDrop(b);
                b->setSpring(false);
            }
            if (b->getBurned()) {
                flyOrDrop(b);
                b->setBurned(false);
            }
            if (b->getFanned() == 1) {
                b->setFanned(2);
            } else if (b->getFanned() == 3) {
                flyOrDrop(b);
                b->setFanned(0);
            }
        } else if (b->getFanThrough() && b->getFlyVY() > 8 * b->getFlyVY1()) {
            flyOrDrop(b);
            b->setFanThrough(false);
        }
    }

    bool carried = false;
    if (b->getSpring()) {
        v = b->getFlyVX() * (b->getFlySpeed() + 1);
    } else if (Stair* s = b->getCurrentStair();
               s && !b->getFlying() && s->isColorCloud() && s->getState() == STAIR_MOVE_TURN) {
        // Moves exactly with the cloud under it.
        const float cloudStep =
            s->getSpeedShift() > 0 ? std::ldexp(1.0f, s->getSpeedShift() - 1) : s->getMoveVX();
        v = cloudStep * float(s->getDirection()) / b->getDirectionX();
        carried = true;
    }

    float x = b->getPositionX() + v * speedBoost_ * b->getDirectionX();
    const float y = b->getPositionY() + b->getFlyVY() * b->getDirectionY();
    if (b->getFlyVY() > 0) {
        b->setPreFlyVy(b->getFlyVY());
    }
    if (x >= rightBound - halfW) {
        x = rightBound - halfW;
        if (!carried) {
            b->setDirectionX(-1);
            b->faceLeft();
            b->hit();
        }
    } else if (x <= kLeftBound + halfW) {
        x = kLeftBound + halfW;
        if (!carried) {
            b->setDirectionX(1);
            b->faceRight();
            b->hit();
        }
    }
    b->setPosition(x, y);

    if (GlobalData::shareGlobalData()->getInShop()) {
        if (!shopArrived_ && y > lockY_ + b->getHeight()) {
            // Entering the shop itself belongs to the rogue item draw; the scene tick settles the lock.
            shopArrived_ = true;
            shopLock_ = 1;
            return;
        }
    }

    if (cool) {
        if (!bossAreaActive_ && y > cameraY_) {
            cameraY_ = std::min(cameraY_ + 80, worldTop_);
        }
        return;
    }
    if (b->getSpring()) {
        if (!bossAreaActive_) {
            catchUp(true);
        }
        return;
    }
    if (b->getHeavyDropSequnce() < 1 && b->getFlying() && b->getFanned() == 0 && !b->getFanThrough()) {
        const bool heavyAssault = b->getIsAssault() && b->getFatLevel() == 2;
        if (!b->getHold()) {
            b->setAY(heavyAssault ? 0 : b->getAY0());
        } else if (b->getDirectionY() == -1) {
            if (b->getFatLevel() == 2) {
                b->setAY(b->getAY0());
            } else {
                // Holding while falling glides.
                b->setFlyVY(b->getFlyVY1());
                b->setAY(0);
            }
        } else if (heavyAssault) {
            b->setAY(0);
        }
    }
    if (!bossAreaActive_ && landPhase_ >= 2) {
        catchUp(true);
    }
}

bool GameScene::inStairList(const Stair* stair) const {
    return std::any_of(stairs_.begin(), stairs_.end(), [stair](const auto& s) { return s.get() == stair; });
}

void GameScene::flyOrDrop(Bird* bird) {
    if (bird->getHold() && bird->getFatLevel() != 2) {
        bird->fly(true);
    } else {
        bird->drop(true);
    }
}

void GameScene::fallIntoAir(Bird* bird) {
    bird->setFlying(true);
    bird->setDirectionY(-1);
    bird->setSecJump(true);
    flyOrDrop(bird);
}

// The stair test of any bird: standing, bumping its head, or landing.
void GameScene::checkBirdAndStairs(Bird* bird) {
    if (bird->getDazzled()) {
        return;
    }
    if (firstStairTest_) {
        firstStairTest_ = false;
        bird->setFlying(true);
    }
    if (bird->getCurrentStair() && !inStairList(bird->getCurrentStair())) {
        birdMissLand(bird);
    }
    if (bird->getLastNormalStair() && !inStairList(bird->getLastNormalStair())) {
        bird->setLastNormalStair(nullptr);
    }
    if (bird->getLastStair() && !inStairList(bird->getLastStair())) {
        bird->setLastStair(nullptr);
    }
    if (bird->getNextStair() && !inStairList(bird->getNextStair())) {
        bird->setNextStair(nullptr);
    }

    const bool launched = bird->getSpring() || bird->getFanned() >= 1;
    if (Stair* s = bird->getCurrentStair()) {
        if (launched) {
            return;
        }
        if (isPlayer(bird) && !bird->getAvoidGroundDamage() && !bird->getDamaging() &&
            s->getState() == STAIR_STONE && s->getMagma()) {
            burnPlayer();
        } else if (s->getState() == STAIR_DISAPPEAR) {
            s->meltDown();
        }
        const bool trapDrops = s->getState() == STAIR_STICK && s->getStickTrap() && !s->getStickRotating();
        if (s->getState() == STAIR_EMPTY || s->getFFan() || isOpenGate(s) || trapDrops) {
            fallIntoAir(bird);
            if (trapDrops) {
                s->stickOpen();
            }
            worldLayer_->reorderChild(s, 0);
            bird->setLastStair(s);
            bird->setCurrentStair(nullptr);
        } else if (std::fabs(s->getPositionX() - bird->getPositionX()) >
                       bird->getWidth() / 2 + s->getWidth() / 2 ||
                   bird->getPositionY() - s->getPositionY() < bird->getHeight() / 2) {
            birdMissLand(bird);
        }
        return;
    }

    if (bird->getDirectionY() != -1) {
        for (size_t i = 0; i < stairs_.size(); ++i) {
            eng::RefPtr<Stair> s = stairs_[i];
            if (bumpStair(bird, s.get())) {
                return;
            }
        }
        return;
    }

    if (launched) {
        return;
    }
    const bool stonesOnly = bird->getFanThrough() || bird->getBossFanThrough();
    const float h = bird->getHeight() / 2;
    for (const auto& ref : stairs_) {
        Stair* s = ref.get();
        if (stonesOnly && s->getState() != STAIR_STONE) {
            continue;
        }
        if (s->getState() == STAIR_EMPTY || s->getFFan() || isOpenGate(s)) {
            continue;
        }
        if (std::fabs(s->getPositionX() - bird->getPositionX()) > s->getWidth() / 2) {
            continue;
        }
        const float d = bird->getPositionY() - s->getPositionY();
        const bool near = h <= d && d <= h + 1.75f * s->getHeight();
        const bool crossed = d < h && d + bird->getPreFlyVy() >= h;
        if (near || crossed) {
            landOn(bird, s);
            return;
        }
    }
}

// A rising bird against one stair; true when the test ends here.
bool GameScene::bumpStair(Bird* bird, Stair* s) {
    const bool cool = bird->isCoolJumping();
    if (blocksFromBelow(s) && !cool && headInside(bird, s)) {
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
                    s->setHitCount(s->getHitCount() + 1);
                    if (s->getHitCount() < 9) {
                        char file[48];
                        std::snprintf(file, sizeof file, "material/cloud_stone_%d.png", s->getHitCount() + 1);
                        s->changeImg(file);
                    } else {
                        breakStone(s);
                    }
                } else if (s->getHitCount() < 5) {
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
    const bool cool = bird->isCoolJumping();
    bird->setFlyVY(0);
    bird->setDirectionY(-1);
    bird->setAY(bird->getAY0());
    if (cool) {
        flyOrDrop(bird);
    }
    if (bird->getSpring()) {
        bird->setSpring(false);
        flyOrDrop(bird);
    }
    if (bird->getBurned()) {
        bird->setBurned(false);
        flyOrDrop(bird);
    }
    if (bird->getFanned() == 1) {
        bird->setFanned(2);
    } else if (bird->getFanned() == 3) {
        flyOrDrop(bird);
        bird->setFanned(0);
    }
    bird->setPositionY(s->getPositionY() - bird->getHeight() / 2 - s->getHeight() / 2);
}

void GameScene::burnPlayer() {
    Bird* b = bird_.get();
    magmaHits_ += 1;
    playSound("material/sounds/magma.wav");
    if (RoleAnimationLayer* burn = b->getBurnEffect()) {
        burn->setVisible(true);
    }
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
    playSound("material/sounds/coin.wav");
    // The coin shown is the star coin's picture, rising out of the stone.
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameName("gold01.png");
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
    const bool magma = s->getMagma();
    s->fadeOut();
    s->changeImg(magma ? "material/magma_stone.png" : "material/cloud_stone_1.png");
}

void GameScene::newPictureVariant(Stair* s) {
    if (s->getState() != STAIR_NORMAL || s->getStairType() == 0 || !s->getImg()) {
        return;
    }
    const int k = s->getStairType() % 3 + 1;
    char frame[32];
    std::snprintf(frame, sizeof frame, "cloud0%d_%d.png", k, randomBetweenInt(0, 3));
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->spriteFrameByName(frame)) {
        s->getImg()->setDisplayFrame(f);
    }
    s->setStairType(k);
}

void GameScene::playWorldEffect(const std::string& name, eng::Vec2 at, bool flipY) {
    if (eng::Node* effect = createEffect(name, EffectPlay::Once)) {
        effect->setPosition(at);
        if (flipY) {
            effect->setScaleY(-1);
        }
        worldLayer_->addChild(effect);
    }
}

void GameScene::landOn(Bird* bird, Stair* s) {
    newPictureVariant(s);
    bird->setPositionY(s->getPositionY() + bird->getHeight() / 2 + s->getHeight() / 2);
    playWorldEffect("hit", {bird->getPositionX(), s->getPositionY()}, true);
    if (bird->getRunVX() > 0) {
        bird->setPositionX(bird->getPositionX() - bird->getDirectionX() * 10);
    }
    if (Stair* old = bird->getCurrentStair()) {
        bird->setLastStair(old);
    }
    bird->setCurrentStair(s);
    if ((s->getState() == STAIR_NORMAL || s->getState() == STAIR_STONE) && !s->getFFan()) {
        bird->setLastNormalStair(s);
    }
    worldLayer_->reorderChild(s, 2);
    birdLand(bird);

    switch (s->getState()) {
    case STAIR_SPRING:
        if (isPlayer(bird) && bird->getNoSpring()) {
            s->shake(false);
        } else if (s->shake(true)) {
            bird->birdSpringDown();
        }
        break;
    case STAIR_DISAPPEAR:
        s->meltDown();
        break;
    case STAIR_STONE:
        bird->setFanThrough(false);
        bird->setBossFanThrough(false);
        if (isPlayer(bird) && s->getMagma() && !bird->getAvoidGroundDamage() && !bird->getDamaging()) {
            burnPlayer();
        }
        break;
    case STAIR_EMPTY:
        break;
    default:
        s->shake(false);
        break;
    }
}

void GameScene::birdLand(Bird* bird) {
    if (isPlayer(bird) && landPhase_ == 0) {
        landPhase_ = 1;
        generationOpen_ = true;
        if (returnButton_) {
            returnButton_->setVisible(true);
        }
        if (GlobalData::shareGlobalData()->getIsBgm()) {
            eng::Audio::get()->playBackgroundMusic("material/sounds/normalStage1.mp3", true);
        }
    }
    bird->setFlying(false);
    bird->setFlyVY(0);
    bird->setSecJump(false);
    bird->setTriJump(false);
    bird->setAY(bird->getAY0());
    if (!bird->isRunning()) {
        bird->run();
    }
    Stair* s = bird->getCurrentStair();
    if (isPlayer(bird) && s && s->isColorCloud()) {
        bird->stand();
        if (s->getState() != STAIR_MOVE_TURN) {
            playState_ = kReady;
        }
    }
}

void GameScene::birdMissLand(Bird* bird) {
    eng::RefPtr<Stair> old = bird->getCurrentStair();
    Stair* next = old ? checkSideOfStair(old.get(), int(bird->getDirectionX())) : nullptr;
    if (next) {
        bird->setLastStair(old.get());
        bird->setCurrentStair(next);
        if ((next->getState() == STAIR_NORMAL || next->getState() == STAIR_STONE) && !next->getFFan()) {
            bird->setLastNormalStair(next);
        }
        worldLayer_->reorderChild(next, 2);
        newPictureVariant(next);
        if (next->getState() == STAIR_SPRING && !(isPlayer(bird) && bird->getNoSpring())) {
            if (next->shake(true)) {
                bird->birdSpringDown();
            }
        } else {
            next->shake(false);
        }
        return;
    }
    fallIntoAir(bird);
    if (old && old->getParent() == worldLayer_.get()) {
        worldLayer_->reorderChild(old.get(), 0);
    }
    bird->setLastStair(old.get());
    bird->setCurrentStair(nullptr);
}

Stair* GameScene::checkSideOfStair(Stair* stair, int direction) {
    if (!stair || !inStairList(stair)) {
        return nullptr;
    }
    const int index = stair->getId() + (direction == -1 ? -1 : 1);
    if (index < 0 || index >= int(stairs_.size())) {
        return nullptr;
    }
    Stair* side = stairs_[size_t(index)].get();
    if (side->getState() == STAIR_EMPTY || side->getLevel() != stair->getLevel()) {
        return nullptr;
    }
    return side;
}
