/*
 * Ends a match and shows its result in timed stages. endMatch() empties the arena and lines the
 * birds up, then gameOver() stops the frame tick and schedules showGameOver(), which brings in the
 * backdrop, the overlay and the score bars. From there bird_final_score_callback() repeats, adding
 * one point per call to each count that is still short of its bird's score. Once a call finds
 * nothing left to add, the crown and the result menu appear. The scores are read from the birds,
 * so the birds have to stay when the arena is cleared.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "Animations/AnimationUtil.h"
#include "Layers/GameOverLayer.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "actors/TreasureFactory.h"
#include "actors/Wall.h"
#include "core/GlobalData.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kPodiumLabelY = 250;
constexpr float kPodiumBirdY = 350;
// Percent of the leader's score to height: a full bar lifts its bird 500 above the podium.
constexpr float kRisePerPercent = 5;
constexpr float kCrownAbove = 15;
constexpr float kShowDelay = 0.01f;
constexpr float kBackdropFade = 0.6f;
constexpr float kCountUpDelay = 0.1f;
// About 30 points a second: a score of 60 takes roughly two seconds to count up.
constexpr float kCountUpEvery = 0.033f;
// Shorter than the gap between two counts, so one ride can finish before the next one starts.
constexpr float kBirdRideSeconds = 0.01f;
constexpr int kOverlayZ = 9;
constexpr int kBackdropZ = 10;
// onSort() numbers the play layer's children from 0 up, so the bars lie behind them.
constexpr int kBarZ = -1;
constexpr int kCrownZ = 1000;
} // namespace

// Time up: the arena is cleared and the birds line up on the podium, facing right.
void GameSceneTreasure::endMatch() {
    backMenu_->setVisible(false);
    stairs_.clear();
    for (const auto& coin : coins_) {
        coin->destroyAnimations();
    }
    coins_.clear();
    // checkBirdAndCoins() drops eaten coins from coins_ without detaching them itself, so the pool
    // is searched for any still in the play layer. The parent test leaves alone coins that belong
    // elsewhere.
    if (ActorList<Coin>* pool = TreasureFactory::shareTreasureFactory()->getPool()) {
        for (const auto& coin : *pool) {
            if (coin->getParent() == playLayer_.get()) {
                coin->removeFromParent();
            }
        }
    }
    hazards_.clear();

    int n = 0;
    for (Slot& s : slots_) {
        if (!s.bird) {
            continue;
        }
        ++n;
        // Spaces the birds evenly by their order among the filled slots. Two birds in a 640-wide
        // area stand at about 213 and 427, three at 160, 320 and 480. players_ has to equal the
        // number of birds for this to come out even.
        float x = float(n) / float(players_ + 1) * GlobalData::gameWidth();
        s.pad->setVisible(false);
        s.shadow->setString("0");
        s.face->setString("0");
        s.shadow->setPosition(x, kPodiumLabelY);
        s.face->setPosition(x - 3, kPodiumLabelY + 4);
        if (s.goldBox) {
            s.goldBox->removeFromParent();
            s.goldBox = nullptr;
        }
        Bird* bird = s.bird.get();
        bird->stopAllActions();
        // The stairs were cleared above, so the bird must not keep pointing to the one it stood
        // on.
        bird->setCurrentStair(nullptr);
        bird->setDirectionX(1);
        bird->faceRight();
        bird->fly(false);
        bird->setPosition(x, kPodiumBirdY);
    }
    timer_->setVisible(false);
    timerBg_->setVisible(false);
    gameOver();
}

void GameSceneTreasure::gameOver() {
    // The result is set up once; a second call would schedule it again and restart the music.
    if (overShown_) {
        return;
    }
    overShown_ = true;
    if (GlobalData::shareGlobalData()->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/stageWin.mp3", false);
    }
    unschedule("tick");
    setTouchEnabled(false);
    versusState_ = kStateOver;
    // gameOver() is reached from inside tick(), so the result is built in a callback of its own a
    // moment later.
    scheduleOnce([this](float) { showGameOver(); }, "showGameOver", kShowDelay);
}

void GameSceneTreasure::showGameOver() {
    eng::Sprite* backdrop = eng::Sprite::create("material/VSscere.png");
    backdrop->setAnchorPoint({0.5f, 0});
    backdrop->setPosition(GlobalData::gameWidth() / 2, 0);
    eng::Size size = backdrop->getContentSize();
    // The larger ratio covers the whole screen without distortion: a 640 by 960 picture on a 768
    // by 1024 screen gets 1.2, not 1.07. An empty size would divide by zero.
    if (size.width > 0 && size.height > 0) {
        backdrop->setScale(
            std::max(GlobalData::screenWidth() / size.width, GlobalData::screenHeight() / size.height));
    }
    backdrop->setOpacity(0);
    backdrop->runAction(eng::FadeIn::create(kBackdropFade));
    bgLayer_->addChild(backdrop, kBackdropZ);

    eng::Audio::get()->stopAllEffects();
    frameLayer_->removeAllChildren();
    openResultOverlay();
    showScoreBars();
    // Repeats until bird_final_score_callback() unschedules it under the same name.
    schedule([this](float) { bird_final_score_callback(); }, "finalScore", kCountUpEvery,
             eng::Scheduler::kRepeatForever, kCountUpDelay);
}

// Each bar stands on its bird's label and reaches up to the bird's feet.
void GameSceneTreasure::showScoreBars() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        Slot& s = slots_[size_t(slot - 1)];
        if (!s.bird) {
            continue;
        }
        eng::Sprite* picture = eng::Sprite::create("material/scoreBar.png");
        picture->setColor(slotLook(slot).colour);
        eng::ProgressTimer* bar = eng::ProgressTimer::create(picture);
        bar->setType(eng::ProgressTimer::Type::Bar);
        // With the midpoint at the bottom and change along the height only, the bar fills upward
        // at full width.
        bar->setMidpoint({0.5f, 0});
        bar->setBarChangeRate({0, 1});
        bar->setPercentage(0);
        bar->setColor(slotLook(slot).colour);
        bar->setAnchorPoint({0.5f, 0});
        float full = 100 * kRisePerPercent;
        float h = picture->getContentSize().height;
        // Stretches the picture to 500 high whatever its own height, so one percent of bar equals
        // the 5 units its bird rises per percent.
        bar->setScaleY(h > 0 ? full / h : 1);
        bar->setPosition(s.bird->getPositionX(), kPodiumBirdY - s.bird->getHeight() / 2);
        playLayer_->addChild(bar, kBarZ);
        s.bar = bar;
    }
}

void GameSceneTreasure::bird_final_score_callback() {
    // The best final score is the full scale for all bars, so only the leader's reaches 100.
    int best = 0;
    for (const Slot& s : slots_) {
        if (s.bird) {
            best = std::max(best, s.bird->getScore());
        }
    }
    bool changed = false;
    for (Slot& s : slots_) {
        if (!s.bird || s.shown >= s.bird->getScore()) {
            continue;
        }
        changed = true;
        s.shown += 1;
        char text[16];
        std::snprintf(text, sizeof text, "%d", s.shown);
        s.shadow->setString(text);
        s.face->setString(text);
        // With a best score of 20, a shown count of 10 gives 50 percent and puts the bird at 350 +
        // 5 * 50 = 600. When nobody scored, no bird gets this far and the crown comes on the first
        // call.
        float percent = best > 0 ? float(s.shown) / float(best) * 100 : 0;
        if (s.bar) {
            s.bar->setPercentage(percent);
        }
        Bird* bird = s.bird.get();
        bird->runAction(eng::MoveTo::create(
            kBirdRideSeconds, {bird->getPositionX(), kPodiumBirdY + kRisePerPercent * percent}));
    }
    // The crown waits for a call that changes nothing, which gives the last ride time to end
    // before crownWinner() reads the bird's position.
    if (changed) {
        return;
    }
    unschedule("finalScore");
    crownWinner();
    showResultMenu();
}

// The first of the highest scores wins; bird 1 wins when nobody scored.
void GameSceneTreasure::crownWinner() {
    int winner = 1;
    for (int slot = 2; slot <= kSlots; ++slot) {
        Bird* bird = getBird(slot);
        // The strict comparison keeps the lower slot on a tie: scores of 7, 9 and 9 crown slot 2.
        if (bird && getBird(winner) && bird->getScore() > getBird(winner)->getScore()) {
            winner = slot;
        }
    }
    Bird* bird = getBird(winner);
    if (!bird) {
        return;
    }
    winnerSlot_ = winner;
    crown_ = eng::Sprite::create("material/Crown.png");
    crown_->setAnchorPoint({0.5f, 0});
    crown_->setPosition(bird->getPositionX(), bird->getPositionY() + bird->getHeight() / 2 + kCrownAbove);
    playLayer_->addChild(crown_, kCrownZ);
    playEffect("Energy_baikai", crown_->getPosition());
    playSound("material/sounds/gong.wav");
}

void GameSceneTreasure::openResultOverlay() {
    eng::Node* overlay = AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer");
    if (!overlay) {
        return;
    }
    // The overlay is a child of the scene, not of the play layer, so it takes over that layer's
    // left offset to line up with the arena.
    overlay->setPosition(playLayer_->getPositionX(), 0);
    addChild(overlay, kOverlayZ);
    resultOverlay_ = overlay;
    if (auto* layer = dynamic_cast<GameOverLayer*>(overlay)) {
        layer->initDatas();
    }
}

void GameSceneTreasure::showResultMenu() {
    // Without an overlay the cast of null gives null, and the menu is skipped.
    if (auto* layer = dynamic_cast<GameOverLayer*>(resultOverlay_.get())) {
        layer->showMenu();
    }
}
