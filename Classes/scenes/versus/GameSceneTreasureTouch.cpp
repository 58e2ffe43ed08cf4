/*
 * Turns touches into bird control and leads the round from waiting to running. The first touch
 * starts the countdown, and touches on the sides of slots 3 and 4 let those players join until it
 * ends. ready_end_callback then shows GO!, and go_end_callback starts the clock and the birds.
 * From there each slot follows one finger by its touch id.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
constexpr float kPadPressedScale = 1.25f;
constexpr float kPadSeconds = 0.05f;
constexpr int kReadyCounts = 3;
constexpr float kGoStartScale = 0.1f;
constexpr float kGoEndScale = 2.0f;
constexpr float kGoSeconds = 0.5f;
constexpr uint8_t kBackButtonOpacity = 100;
} // namespace

void GameSceneTreasure::ccTouchesBegan(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
        // The screen halves are those of this layer, which covers the screen from its corner.
        int slot = slotAt(convertToNodeSpace(touch->getLocation()));
        if (versusState_ == kStateWaiting) {
            if (!countdownStarted_) {
                startCountdown();
            }
            // The join label doubles as the mark of a free slot: joinPlayer clears it, so a second
            // touch cannot add another bird.
            if (slot > 2 && slots_[size_t(slot - 1)].joinLabel) {
                joinPlayer(slot);
            }
            continue;
        }
        if (versusState_ != kStateRunning) {
            continue;
        }
        Slot& s = slots_[size_t(slot - 1)];
        // A second finger on the same side is ignored until the first one lifts.
        if (!s.bird || s.touchId != kNoTouch) {
            continue;
        }
        s.touchId = touch->getId();
        s.bird->touchBegan();
        s.pad->runAction(eng::ScaleTo::create(kPadSeconds, kPadPressedScale));
    }
}

void GameSceneTreasure::ccTouchesEnded(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
        for (Slot& s : slots_) {
            // Matched by id and not by place, so a finger that slid to another side still releases
            // its own bird. The game state is not asked, so a press also ends after the round has
            // stopped running.
            if (s.touchId == kNoTouch || s.touchId != touch->getId()) {
                continue;
            }
            s.touchId = kNoTouch;
            if (s.bird) {
                s.bird->touchEnd();
            }
            s.pad->runAction(eng::ScaleTo::create(kPadSeconds, 1.0f));
        }
    }
}

void GameSceneTreasure::startCountdown() {
    countdownStarted_ = true;
    playEffect("readyGo", {GlobalData::gameWidth() / 2, 0.6f * GlobalData::gameHeight()}, hudLayer_.get());
    std::vector<eng::FiniteTimeAction*> steps;
    // Three counts a second apart, then ready_end_callback at 3 seconds; GO! takes another 0.5
    // before play begins.
    for (int i = 0; i < kReadyCounts; ++i) {
        steps.push_back(eng::CallFunc::create([this] { sayCount(); }));
        steps.push_back(eng::DelayTime::create(1.0f));
    }
    steps.push_back(eng::CallFunc::create([this] { ready_end_callback(); }));
    readyLabel_->runAction(eng::Sequence::create(steps));
}

void GameSceneTreasure::sayCount() {
    playSound("material/sounds/hit.wav");
}

void GameSceneTreasure::joinPlayer(int slot) {
    Slot& s = slots_[size_t(slot - 1)];
    initBird(slot);
    standOnFirstRow(s.bird.get());
    s.goldBox->setVisible(true);
    s.shadow->setVisible(true);
    s.face->setVisible(true);
    ++players_;
    // The endless pulse has to stop first, or it would go on changing the scale just reset and
    // disturb the press animation.
    s.pad->stopAllActions();
    s.pad->setScale(1.0f);
    s.joinLabel->removeFromParent();
    s.joinLabel = nullptr;
}

void GameSceneTreasure::ready_end_callback() {
    readyLabel_->removeFromParent();
    goLabel_ = eng::LabelBMFont::create("GO!", "material/Font/BC_txt_01.fnt");
    goLabel_->setScale(kGoStartScale);
    goLabel_->setPosition(GlobalData::gameWidth() / 2, 0.6f * GlobalData::gameHeight());
    hudLayer_->addChild(goLabel_, 3);
    sayGo();
    goLabel_->runAction(eng::Sequence::create(
        {eng::Spawn::create(
             {eng::ScaleTo::create(kGoSeconds, kGoEndScale), eng::FadeOut::create(kGoSeconds)}),
         eng::CallFunc::create([this] { go_end_callback(); }), eng::RemoveSelf::create()}));
}

void GameSceneTreasure::sayGo() {
    playSound("material/sounds/jump1.wav");
}

void GameSceneTreasure::go_end_callback() {
    versusState_ = kStateRunning;
    // Taken now, so that waiting and countdown do not count as playing time.
    clockMs_ = MathUtil::shareMathUtil()->millisecondNow();
    // The birds set off along their row.
    for (Slot& s : slots_) {
        if (s.bird && !s.bird->getFlying()) {
            s.bird->run();
        }
    }
    // Closes the places nobody took: without a bird the slot ignores touches, and its pad
    // disappears.
    for (int slot = 3; slot <= kSlots; ++slot) {
        Slot& s = slots_[size_t(slot - 1)];
        if (s.bird) {
            continue;
        }
        if (s.joinLabel) {
            s.joinLabel->removeFromParent();
            s.joinLabel = nullptr;
        }
        s.pad->stopAllActions();
        s.pad->setVisible(false);
    }
    backItem_->setOpacity(kBackButtonOpacity);
    if (GlobalData::shareGlobalData()->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/bossStage1.mp3", true);
    }
}
