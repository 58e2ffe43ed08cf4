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

bool isOpenGate(const Stair* s) {
    return s->getState() == STAIR_STICK && s->getStickOpen();
}

} // namespace

bool GameScene::inStairList(const Stair* stair) const {
    const int id = stair ? stair->getId() : -1;
    return id >= 0 && id < int(stairs_.size()) && stairs_[size_t(id)].get() == stair;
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
    // The stair the bird stood on has left play: the bird falls (the other links let go by themselves).
    if (bird->lostCurrentStair()) {
        birdMissLand(bird);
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
            BirdMotion::fallIntoAir(bird);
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
    BirdMotion::fallIntoAir(bird);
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
