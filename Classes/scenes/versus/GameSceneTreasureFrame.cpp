/*
 * Runs one frame of a match: the clock, the coins, the birds and the drawing order. tick() moves
 * each bird and tests it against coins, stairs and walls, and compares the birds with each other
 * only when all have moved. coins_ and coinGrid_ change together: a new coin takes its cell and an
 * eaten one frees it. When the time is up stepClock() ends the match, and tick() drops the rest of
 * that frame.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "actors/TreasureFactory.h"
#include "actors/Wall.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/LabelBMFont.h"
#include "engine/ProgressTimer.h"
#include "play/BirdContact.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int kClockStepMs = 1000;
constexpr int kTimeUpEffectAt = 4;
constexpr int kBellAt = 2;
constexpr int kRaisedCoinValue = 5;
} // namespace

void GameSceneTreasure::tick(float) {
    if (versusState_ != kStateRunning) {
        return;
    }
    int now = MathUtil::shareMathUtil()->millisecondNow();
    if (now - clockMs_ >= kClockStepMs) {
        // Advances by a full second instead of jumping to now, so lateness does not add up: from
        // 5000, a frame at 6016 sets 6000 and the next step is due at 7000. After a long stall the
        // clock catches up by one step per frame.
        clockMs_ += kClockStepMs;
        stepClock();
        // stepClock() may just have ended the match; going on would add coins to the cleared arena
        // and move the birds off the podium.
        if (versusState_ != kStateRunning) {
            return;
        }
    }
    checkAddCoin();
    for (Slot& s : slots_) {
        if (s.bird) {
            tick_bird(s.bird.get());
        }
    }
    for (int a = 0; a < kSlots; ++a) {
        // Starting b after a visits each pair once, six for four slots. Empty slots pass null,
        // which checkBirdHitBird() ignores.
        for (int b = a + 1; b < kSlots; ++b) {
            checkBirdHitBird(slots_[size_t(a)].bird.get(), slots_[size_t(b)].bird.get());
        }
    }
    onSort();
}

void GameSceneTreasure::stepClock() {
    // The match ends one step after the display reaches 0: from 60, sixty steps count down and the
    // next one ends it.
    if (secondsLeft_ < 1) {
        endMatch();
        return;
    }
    if (secondsLeft_ == kTimeUpEffectAt) {
        playEffect("timeUp", {GlobalData::screenWidth() / 2, 0.6f * GlobalData::screenHeight()}, this);
    } else if (secondsLeft_ == kBellAt) {
        playSound("material/sounds/timeUpBell.wav");
    }
    // Shuffles come at 50, 40, 30, 20 and 10 seconds left. The first test skips the full 60, and 0
    // never gets here because of the return above.
    if (secondsLeft_ != secondsTotal_ && secondsLeft_ % kShuffleEvery == 0) {
        refreshStairs();
    }
    secondsLeft_ -= 1;
    timer_->setPercentage(float(secondsLeft_) * 100 / float(secondsTotal_));
}

void GameSceneTreasure::checkAddCoin() {
    if (coins_.size() < size_t(kMaxCoins)) {
        // For draws from 0 to 1 this gives rows 0..3 and columns 1..12, within the grid. Rounding
        // makes the two end values half as likely as the others.
        int row = int(std::lround(3 * randomDraw()));
        int column = int(std::lround(11 * randomDraw())) + 1;
        bool& taken = coinGrid_[size_t(row)][size_t(column)];
        // A taken cell is not drawn again at once; the next frame tries anew, so at most one cell
        // is filled per frame.
        if (!taken) {
            eng::RefPtr<ActorList<Coin>> found =
                TreasureFactory::shareTreasureFactory()->getTreasure(1, row, column);
            for (const auto& coin : *found) {
                coins_.push_back(coin);
            }
            taken = true;
        }
        return;
    }
    if (coins_.size() == size_t(kMaxCoins)) {
        // Only a full set gets a raised coin, and only one at a time. Once it is eaten, the set
        // must fill up again before another is raised.
        bool anyRaised = std::any_of(coins_.begin(), coins_.end(),
                                     [](const eng::RefPtr<Coin>& c) { return c->getValue() > 1; });
        if (!anyRaised) {
            coins_[size_t(std::lround(9 * randomDraw()))]->raiseCoinValue(kRaisedCoinValue);
        }
    }
}

void GameSceneTreasure::tick_bird(Bird* bird) {
    // The bird has to move before the tests, so that they see its place in this frame.
    bird->tick();
    motion_.step(bird);
    checkBirdAndCoins(bird, slotOf(bird));
    checkBirdAndStairs(bird);
    checkBirdAndWalls(bird);
}

void GameSceneTreasure::checkBirdAndCoins(Bird* bird, int slot) {
    eng::Vec2 at = bird->getPosition();
    for (auto it = coins_.begin(); it != coins_.end(); ++it) {
        Coin* coin = it->get();
        float reach = bird->getWidth() / 2 + coin->getWidth() / 2;
        if (MathUtil::distance(at, coin->getPosition()) >= reach) {
            continue;
        }
        // Holds a reference of its own, since erase() drops the list's and ends the use of it. The
        // return below leaves the loop for the same reason, so a bird eats at most one coin per
        // frame.
        eng::RefPtr<Coin> eaten = *it;
        coins_.erase(it);
        eaten->collected(false);
        int row = eaten->getIX();
        int column = eaten->getIY();
        // Frees the cell so that checkAddCoin() can fill it again; the range test guards the array
        // index.
        if (row >= 0 && row < kCoinGridColumns && column >= 0 && column < kCoinGridRows) {
            coinGrid_[size_t(row)][size_t(column)] = false;
        }
        eaten->setPositionX(TreasureFactory::kParkedX);
        bird->setScore(bird->getScore() + eaten->getValue());
        // Reset only after the score has been added: a raised coin pays 5 and then goes back to 1,
        // so it does not return to play with its raised value.
        eaten->setValue(1);
        updateScoreTxt(slot);
        playSound("material/sounds/eat.wav");
        return;
    }
}

void GameSceneTreasure::updateScoreTxt(int slot) {
    Bird* bird = getBird(slot);
    if (!bird) {
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", bird->getScore());
    Slot& s = slots_[size_t(slot - 1)];
    s.shadow->setString(text);
    s.face->setString(text);
}

// Walls (play/HazardField) stop a bird running into them as soon as their edges meet.
void GameSceneTreasure::checkBirdAndWalls(Bird* bird) {
    hazards_.bounceOffWalls(bird, stairs_);
}

// Birds (play/BirdContact) that run into each other turn back: both when they meet head-on, the
// rear one when it catches up.
void GameSceneTreasure::checkBirdHitBird(Bird* a, Bird* b) {
    if (!a || !b) {
        return;
    }
    const BirdContact::Bump bump = BirdContact::bump(a, b);
    if (bump == BirdContact::Bump::None) {
        return;
    }
    // Each test leaves out just the case where only the other bird turns, so a bump that is
    // neither First nor Second turns both.
    if (bump != BirdContact::Bump::Second) {
        BirdContact::turnBack(a);
    }
    if (bump != BirdContact::Bump::First) {
        BirdContact::turnBack(b);
    }
    playEffect("NPCdie_3", (a->getPosition() + b->getPosition()) * 0.5f);
}

// The lowest object in front: the z-order follows the height, from the top down.
void GameSceneTreasure::onSort() {
    // A separate list, so that reordering does not disturb the children being walked. Empty stairs
    // are left out and keep their z-order.
    std::vector<eng::Node*> nodes;
    for (eng::Node* child : playLayer_->getChildren()) {
        if (auto* stair = dynamic_cast<Stair*>(child); stair && stair->getState() == STAIR_EMPTY) {
            continue;
        }
        nodes.push_back(child);
    }
    // The stable sort keeps objects of equal height in their present order, so they do not swap
    // places from frame to frame.
    std::stable_sort(nodes.begin(), nodes.end(), [](const eng::Node* a, const eng::Node* b) {
        return a->getPositionY() > b->getPositionY();
    });
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->getZOrder() != int(i)) {
            playLayer_->reorderChild(nodes[i], int(i));
        }
    }
}

// Versus stairs (play/StairContact): a stone hit from below pushes the bird back, stones shake under
// a landing like clouds, and while the rows change places only the bottom row holds.
StairContact::Rules GameSceneTreasure::contactRules() {
    // Static, because the header's initialiser for contact_ calls it while the scene is still
    // being constructed.
    StairContact::Rules rules;
    rules.bumpPush = -15;
    rules.stonesShake = true;
    return rules;
}

void GameSceneTreasure::checkBirdAndStairs(Bird* bird) {
    // Set before each check, as shuffling_ may have changed since the last one.
    contact_.setOnlyLevel(shuffling_ ? 1 : StairContact::kAnyLevel);
    contact_.check(bird);
}

void GameSceneTreasure::birdLand(Bird* bird) {
    contact_.land(bird);
}

void GameSceneTreasure::birdMissLand(Bird* bird) {
    contact_.missLand(bird);
}

Stair* GameSceneTreasure::checkSideOfStair(Stair* stair, int direction) const {
    return stairs_.sideOf(stair, direction);
}
