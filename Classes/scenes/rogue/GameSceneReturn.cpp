#include "scenes/rogue/GameScene.h"

#include "Layers/InstructionLayer.h"

#include "actors/Bird.h"
#include "core/CutinScene.h"
#include "core/GlobalData.h"
#include "core/RogueBests.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

// The return button: outside a running climb it leaves at once; during one it asks first.
void GameScene::retry_callback() {
    playSound("material/sounds/tap.wav");
    if (playState_ != kRunning) {
        instruction_ok_callback();
        return;
    }
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](eng::Ref*) { instruction_ok_callback(); }, "instruction_ok");
    centre->addObserver(
        this, [this](eng::Ref*) { instruction_cancel_callback(); }, "instruction_cancel");
    offerInstruction("info_return_confirm");
}

void GameScene::instruction_ok_callback() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->removeObserver(this, "instruction_ok");
    centre->removeObserver(this, "instruction_cancel");
    // A run left half-way has still reached its height.
    recordBests();
    if (isTouchEnabled()) {
        bird_->stopSoundEffects();
        eng::Audio::get()->stopBackgroundMusic();
        unscheduleTick();
        setTouchEnabled(false);
    }
    if (avatarEffect_) {
        destroyEffect(avatarEffect_.get());
        avatarEffect_ = nullptr;
    }
    bird_->destroyAnimations();
    GlobalData::shareGlobalData()->setInGame(false);
    SavedKeys::setPendingCrystals(0);
    CutinScene::changeScene(NextSceneCode::kBirdSelect);
}

void GameScene::instruction_cancel_callback() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->removeObserver(this, "instruction_ok");
    centre->removeObserver(this, "instruction_cancel");
}

// The instruction pop-up answers by posting "instruction_ok" or "instruction_cancel".
void GameScene::recordBests() {
    const RogueBests::Beaten beaten = RogueBests::runEnded(GlobalData::shareGlobalData()->getPlayerBid(),
                                                           dailyDate_, maxFloor_, startFrame_);
    // The first call is the run's end; a later one (leaving the results) beats nothing new.
    if (!bestsRecorded_) {
        bestsRecorded_ = true;
        bestBird_ = beaten.bird;
        bestDay_ = beaten.day;
    }
}

void GameScene::offerInstruction(const std::string& id) {
    eng::log("GameScene::offerInstruction(): %s", id.c_str());
    offeredInstructions_.push_back(id);
    InstructionLayer::showInstructionBy(id, this, true);
}
