/*
 * Decides, for one bird at a time, whether it keeps its stair, moves to the neighbour, drops, hits
 * a stone from below or lands. checkBirdAndStairs is the entry: a bird with a current stair is
 * tested for leaving it, one without is tested against stairs_ according to whether it rises or
 * falls. landOn and birdMissLand hand over the current, last and last normal stair together with
 * the draw depths, so these have to change together. The move to a neighbour relies on stairs_
 * holding each row's stairs side by side.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/MathUtil.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr float kStoneHitBelow = 25;
constexpr float kStonePushBack = 15;
constexpr float kLandingStepBack = 10;
constexpr float kSnapRange = 1.75f;
// initBird adds birds 1 and 2 at depth 1, so a stair at 2 is drawn in front of them; a stair that
// is left goes back to 0, behind them.
constexpr int kLandedDepth = 2;

bool isPlainOrStone(const Stair* s) {
    return (s->getState() == STAIR_NORMAL || s->getState() == STAIR_STONE) && !s->getFFan();
}
} // namespace

Stair* GameSceneTreasure::checkSideOfStair(Stair* stair, int direction) const {
    if (!stair) {
        return nullptr;
    }
    auto it = std::find_if(stairs_.begin(), stairs_.end(),
                           [stair](const eng::RefPtr<Stair>& s) { return s.get() == stair; });
    if (it == stairs_.end()) {
        return nullptr;
    }
    // Any direction but -1 means the following stair. The level test below rejects a step across a
    // row's end: from index 3, the last of row 1, index 4 is already in row 2.
    long index = long(it - stairs_.begin()) + (direction == -1 ? -1 : 1);
    if (index < 0 || index >= long(stairs_.size())) {
        return nullptr;
    }
    Stair* side = stairs_[size_t(index)].get();
    if (side->getState() == STAIR_EMPTY || side->getLevel() != stair->getLevel()) {
        return nullptr;
    }
    return side;
}

// Plain clouds change colour under every landing: the next of the three colours, a new variant.
void GameSceneTreasure::cycleCloudColour(Stair* stair) {
    if (stair->getState() != STAIR_NORMAL || stair->getStairType() == 0 || !stair->getImg()) {
        return;
    }
    // 1 becomes 2, 2 becomes 3 and 3 wraps to 1. The new type is stored even when no frame has the
    // built name, so the cycle goes on with the old picture.
    int type = stair->getStairType() % 3 + 1;
    char name[32];
    std::snprintf(name, sizeof name, "cloud0%d_%d.png", type,
                  MathUtil::shareMathUtil()->randomBetweenInt(0, 3));
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
        stair->getImg()->setDisplayFrame(frame);
    }
    stair->setStairType(type);
}

void GameSceneTreasure::checkBirdAndStairs(Bird* bird) {
    if (bird->getDazzled()) {
        return;
    }
    // This puts the bird on a neighbour or leaves it without a stair; in the second case a falling
    // bird can still land during the same call.
    if (bird->lostCurrentStair()) {
        birdMissLand(bird);
    }

    bool springOrFan = bird->getSpring() || bird->getFanned() >= 1;
    float halfW = bird->getWidth() / 2;
    float halfH = bird->getHeight() / 2;

    if (Stair* stair = bird->getCurrentStair()) {
        if (springOrFan) {
            return;
        }
        if (stair->getState() == STAIR_DISAPPEAR) {
            stair->meltDown();
        }
        if (stair->getState() == STAIR_EMPTY || stair->getFFan()) {
            BirdMotion::fallIntoAir(bird);
            playLayer_->reorderChild(stair, 0);
            bird->setLastStair(stair);
            bird->setCurrentStair(nullptr);
        } else if (std::fabs(stair->getPositionX() - bird->getPositionX()) > halfW + stair->getWidth() / 2 ||
                   bird->getPositionY() - stair->getPositionY() < halfH) {
            // The bird is off once its edge has passed the stair's edge: 60 wide on a stair 160
            // wide, that is more than 30 + 80 = 110 between the centres. landOn places it half a
            // stair height above the vertical limit.
            birdMissLand(bird);
        }
        return;
    }

    if (bird->getDirectionY() != -1) {
        // Rising: clouds let the bird through; stones stop it, unless it bounces high off a bird.
        if (bird->isCoolJumping()) {
            return;
        }
        for (const auto& s : stairs_) {
            Stair* stair = s.get();
            if (stair->getState() != STAIR_STONE) {
                continue;
            }
            // A stone blocks from where the bird's top reaches its underside until the bird's
            // centre is above its top. bumpStone then sets dy to halfH + halfS, which the strict
            // comparison no longer takes for a hit.
            float dy = stair->getPositionY() - bird->getPositionY();
            float halfS = stair->getHeight() / 2;
            if (std::fabs(stair->getPositionX() - bird->getPositionX()) < stair->getWidth() / 2 &&
                -halfS < dy && dy < halfH + halfS) {
                bumpStone(bird, stair);
                return;
            }
        }
        return;
    }

    if (springOrFan) {
        return;
    }
    bool throughFan = bird->getFanThrough() || bird->getBossFanThrough();
    for (const auto& s : stairs_) {
        Stair* stair = s.get();
        if (stair->getState() == STAIR_EMPTY || stair->getFFan()) {
            continue;
        }
        // While the rows change places only the bottom row holds.
        if (shuffling_ && stair->getLevel() != 1) {
            continue;
        }
        // With either flag set the bird falls past everything but stones; landing on a stone
        // clears both flags in landOn.
        if (throughFan && stair->getState() != STAIR_STONE) {
            continue;
        }
        if (std::fabs(stair->getPositionX() - bird->getPositionX()) > stair->getWidth() / 2) {
            continue;
        }
        float d = bird->getPositionY() - stair->getPositionY();
        bool onSurface = halfH <= d && d <= halfH + kSnapRange * stair->getHeight();
        // Catches a bird that dropped below the band in one step: with halfH 40, d 30 and
        // getPreFlyVy 15, 30 + 15 = 45 was still above 40, so it lands.
        bool crossed = d < halfH && d + bird->getPreFlyVy() >= halfH;
        if (onSurface || crossed) {
            landOn(bird, stair);
            return;
        }
    }
}

void GameSceneTreasure::landOn(Bird* bird, Stair* stair) {
    cycleCloudColour(stair);
    bird->setPositionY(stair->getPositionY() + bird->getHeight() / 2 + stair->getHeight() / 2);
    if (eng::Node* hit = playEffect("hit", {bird->getPositionX(), stair->getPositionY()})) {
        hit->setScaleY(-1);
    }
    if (bird->getRunVX() > 0) {
        bird->setPositionX(bird->getPositionX() - bird->getDirectionX() * kLandingStepBack);
    }
    if (bird->getCurrentStair()) {
        bird->setLastStair(bird->getCurrentStair());
    }
    bird->setCurrentStair(stair);
    if (isPlainOrStone(stair)) {
        bird->setLastNormalStair(stair);
    }
    playLayer_->reorderChild(stair, kLandedDepth);
    // Comes before the switch, so that a spring acts on a bird already reset to its landed state.
    birdLand(bird);
    switch (stair->getState()) {
    case STAIR_SPRING:
        if (stair->shake(true)) {
            bird->birdSpringDown();
        }
        break;
    case STAIR_DISAPPEAR:
        stair->meltDown();
        break;
    case STAIR_STONE:
        bird->setFanThrough(false);
        bird->setBossFanThrough(false);
        stair->shake(false);
        break;
    default:
        stair->shake(false);
        break;
    }
}

void GameSceneTreasure::birdLand(Bird* bird) {
    bird->setFlying(false);
    bird->setFlyVY(0);
    bird->setSecJump(false);
    bird->setTriJump(false);
    bird->setAY(bird->getAY0());
    if (!bird->isRunning()) {
        bird->run();
    }
}

void GameSceneTreasure::bumpStone(Bird* bird, Stair* stair) {
    stair->block();
    playEffect("hit", {bird->getPositionX(), stair->getPositionY() - kStoneHitBelow});
    bird->setPositionX(bird->getPositionX() - bird->getDirectionX() * kStonePushBack);
    bird->setPreAssault(false);
    // The rise ends before the bird is placed with its top against the stone's underside.
    BirdMotion::endRise(bird);
    bird->setPositionY(stair->getPositionY() - bird->getHeight() / 2 - stair->getHeight() / 2);
}

void GameSceneTreasure::birdMissLand(Bird* bird) {
    Stair* current = bird->getCurrentStair();
    // A neighbour that is not empty takes the bird over without a fall. A null current stair has
    // no neighbour, so that bird goes on to fallIntoAir.
    Stair* side = checkSideOfStair(current, int(bird->getDirectionX()));
    if (side) {
        bird->setLastStair(current);
        bird->setCurrentStair(side);
        if (isPlainOrStone(side)) {
            bird->setLastNormalStair(side);
        }
        playLayer_->reorderChild(side, kLandedDepth);
        cycleCloudColour(side);
        if (side->getState() == STAIR_SPRING && !side->isColorCloud()) {
            if (side->shake(true)) {
                bird->birdSpringDown();
            }
        } else {
            side->shake(false);
        }
        return;
    }
    BirdMotion::fallIntoAir(bird);
    // The stair may have left the layer by now, and reordering is meant for the layer's own
    // children.
    if (current && current->getParent() == playLayer_.get()) {
        playLayer_->reorderChild(current, 0);
    }
    bird->setLastStair(current);
    bird->setCurrentStair(nullptr);
}
