/*
 * Builds the treasure versus scene, takes it down on the way out and answers questions about its
 * four slots. scene() wraps a new layer whose init() hands over to setViews(), and onEnter() and
 * onExit() bracket the time in which "game_retry" is heard. That notification and the quit
 * question both end in retry_callback(), which stops a match before the scene changes. The slot
 * getters read slots_ by numbers from 1 to 4, and the helpers at the end play effects and sounds
 * for the other steps of the match.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "core/CutinScene.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/SceneRegistry.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"

#include <algorithm>

namespace {
// Nothing uses this object by name: it exists for its constructor, which receives the scene code
// and the function that builds the scene.
SceneRegistration registration(NextSceneCode::kTreasure, &GameSceneTreasure::scene);

// The order is the slot order, as slotLook() indexes by slot - 1. Start places mirror each other
// about the middle of the 640-wide arena (40 and 600, 226 and 414), and each bird faces inward.
const GameSceneTreasure::SlotLook kSlotLooks[GameSceneTreasure::kSlots] = {
    {100101, 40, 1, "material/tuch/tuch1.png", 0.05f, 0.12f, 40, {255, 247, 153}},
    {2, 600, -1, "material/tuch/tuch2.png", 0.95f, 0.12f, 213, {241, 158, 194}},
    {3, 226, 1, "material/tuch/tuch3.png", 0.05f, 0.62f, 387, {0, 252, 255}},
    {4, 414, -1, "material/tuch/tuch4.png", 0.95f, 0.62f, 560, {154, 255, 56}},
};
} // namespace

const GameSceneTreasure::SlotLook& GameSceneTreasure::slotLook(int slot) {
    // Out-of-range numbers take the nearest slot, so 0 gives slot 1 and 7 gives slot 4; the
    // getters below give null instead.
    return kSlotLooks[std::clamp(slot, 1, kSlots) - 1];
}

eng::Scene* GameSceneTreasure::scene() {
    eng::Scene* scene = eng::Scene::create();
    GameSceneTreasure* layer = create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

GameSceneTreasure* GameSceneTreasure::create() {
    return eng::createRef<GameSceneTreasure>();
}

bool GameSceneTreasure::init() {
    if (!eng::LayerColor::init(eng::Color4B{255, 255, 255, 255})) {
        return false;
    }
    setViews();
    return true;
}

GameSceneTreasure::~GameSceneTreasure() {
    // The observer's lambda holds a bare this, so no registration may outlive the layer.
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

void GameSceneTreasure::onEnter() {
    eng::LayerColor::onEnter();
    // Registered on entering and removed under the same name in onExit(), so a scene that is off
    // the stage does not react.
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Ref*) { retry_callback(nullptr); }, "game_retry");
}

void GameSceneTreasure::onExit() {
    eng::NotificationCenter::getInstance()->removeObserver(this, "game_retry");
    eng::LayerColor::onExit();
}

void GameSceneTreasure::retry_callback(eng::Ref*) {
    // After time up gameOver() has already stopped the tick and the touches. Leaving earlier has
    // to do it here, before the birds' animations are destroyed.
    if (versusState_ != kStateOver) {
        unschedule("tick");
        setTouchEnabled(false);
        versusState_ = kStateOver;
    }
    for (Slot& s : slots_) {
        if (s.bird) {
            s.bird->destroyAnimations();
            s.bird->stopSoundEffects();
        }
    }
    eng::Audio::get()->stopBackgroundMusic();
    CutinScene::changeScene(NextSceneCode::kLoading);
}

bool GameSceneTreasure::showPausePopup() {
    // Waiting alone is not enough: before the ready count there is no match to quit. When nothing
    // is under way the && skips the question and false is returned.
    bool underWay = versusState_ == kStateRunning || (versusState_ == kStateWaiting && countdownStarted_);
    return underWay && askToQuitOrContinue(this, [this] { retry_callback(nullptr); });
}

Bird* GameSceneTreasure::getBird(int slot) const {
    // Slots count from 1 and the array from 0, so slot 4 is element 3. An empty slot and a number
    // outside 1..4 both give null.
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].bird.get() : nullptr;
}

int GameSceneTreasure::getTouchId(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].touchId : kNoTouch;
}

eng::Sprite* GameSceneTreasure::getPad(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].pad.get() : nullptr;
}

eng::LabelBMFont* GameSceneTreasure::getScoreLabel(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].face.get() : nullptr;
}

eng::LabelBMFont* GameSceneTreasure::getScoreShadow(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].shadow.get() : nullptr;
}

eng::Sprite* GameSceneTreasure::getGoldBox(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].goldBox.get() : nullptr;
}

eng::LabelTTF* GameSceneTreasure::getJoinLabel(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].joinLabel.get() : nullptr;
}

int GameSceneTreasure::getShownCount(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].shown : 0;
}

eng::ProgressTimer* GameSceneTreasure::getScoreBar(int slot) const {
    return slot >= 1 && slot <= kSlots ? slots_[size_t(slot - 1)].bar.get() : nullptr;
}

eng::Node* GameSceneTreasure::getResultOverlay() const {
    return resultOverlay_.get();
}

bool GameSceneTreasure::isCoinCellTaken(int row, int column) const {
    // The first index runs over 0..3 and the second over 0..12, matching how coinGrid_ is
    // declared. Cell (3, 12) is the last; (4, 0) is outside and counts as free.
    if (row < 0 || row >= kCoinGridColumns || column < 0 || column >= kCoinGridRows) {
        return false;
    }
    return coinGrid_[size_t(row)][size_t(column)];
}

int GameSceneTreasure::slotAt(eng::Vec2 p) {
    // Height grows upward. On a 640 by 960 screen the point (100, 700) is left and top, so slot 3;
    // a point exactly on a middle line counts as right or bottom.
    bool left = p.x < GlobalData::screenWidth() / 2;
    bool top = p.y > GlobalData::screenHeight() / 2;
    if (top) {
        return left ? 3 : 4;
    }
    return left ? 1 : 2;
}

int GameSceneTreasure::slotOf(const Bird* bird) const {
    for (int i = 0; i < kSlots; ++i) {
        // Compares pointers, so bird must not be null: an empty slot holds null too and would
        // match.
        if (slots_[size_t(i)].bird.get() == bird) {
            return i + 1;
        }
    }
    return 0;
}

eng::Node* GameSceneTreasure::playEffect(const std::string& name, eng::Vec2 at, eng::Node* parent) {
    RoleAnimationLayer* effect = AnimationUtil::shareAnimationUtil()->createEffect(name);
    if (!effect) {
        return nullptr;
    }
    effect->setPosition(at);
    (parent ? parent : playLayer_.get())->addChild(effect, 10);
    effect->playEffect(0);
    return effect;
}

void GameSceneTreasure::playSound(const char* path) {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

float GameSceneTreasure::randomDraw() {
    return MathUtil::shareMathUtil()->random01();
}
