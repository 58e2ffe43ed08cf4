/*
 * Keeps a bird's figure, display state, loop sounds and state times in step. After create,
 * initBird measures the body, builds the first figure through initAnimation and starts in STAND.
 * Most state changes go through setDisplayState, which books the time of the state being left,
 * remembers it as the previous one and runs the figure; the caller then stamps a new start time
 * and picks the sound. When a figure reports the end of a jump or hit, the remembered state
 * decides what comes next. Call destroyAnimations to unhook the figures from the bird.
 */
#include "actors/Bird.h"

#include "Animations/AnimationUtil.h"
#include "actors/BirdSceneHost.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/Audio.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kFlyLoop = "material/sounds/fly.wav";
constexpr const char* kRunLoop = "material/sounds/run.wav";
constexpr size_t kFilledLooks = 5;

struct FatRow {
    int level;
    float runVX;
    float flyVX;
};
// Speeds fall as the level rises: level 0 runs at 7 and flies at 5, level 3 at 2 and 1.
constexpr FatRow kFatTable[] = {{0, 7.0f, 5.0f}, {1, 5.0f, 3.0f}, {2, 4.0f, 2.0f}, {3, 2.0f, 1.0f}};

} // namespace

Bird* Bird::create() {
    return eng::createRef<Bird>();
}

bool Bird::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    fatTable_.clear();
    for (const FatRow& row : kFatTable) {
        fatTable_.emplace_back(FatDto::create(row.level, row.runVX, row.flyVX));
    }
    inFans_.clear();
    // The 100 ms step counts whole frames: the integer part of 60 x 0.075.
    trackInterval_ = int(60 * 0.075);
    return true;
}

Bird::~Bird() {
    // The loops belong to the audio engine and would otherwise play on after the bird is gone.
    stopSoundEffects();
}

// ---- The clock and sound ----

int Bird::now() {
    return MathUtil::shareMathUtil()->millisecondNow();
}

// The clock wraps in 32 bits, so differences are taken modulo 2^32.
int Bird::elapsedSince(int then) {
    // If then is INT_MAX and the clock has since wrapped to INT_MIN, the result is 1.
    return int(uint32_t(now()) - uint32_t(then));
}

bool Bird::soundOn() {
    return GlobalData::shareGlobalData()->getIsSound();
}

void Bird::playSoundEffect(const std::string& path) {
    if (soundOn()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

void Bird::playSoundEffect() {
    if (displayState_ == BirdDisplayState::FLY) {
        startLoop(flyLoopSound_, kFlyLoop);
    } else if (displayState_ == BirdDisplayState::RUN) {
        startLoop(runLoopSound_, kRunLoop);
    }
}

void Bird::startLoop(unsigned& loop, const char* path) {
    // An id of 0 means no loop is playing, so repeated calls never stack a second one. With sound
    // off the id stays 0 and a later call can still start the loop.
    if (loop == 0 && soundOn()) {
        loop = eng::Audio::get()->playEffect(path, true);
    }
}

void Bird::stopLoop(unsigned& loop) {
    if (loop != 0) {
        eng::Audio::get()->stopEffect(loop);
        loop = 0;
    }
}

void Bird::stopSoundEffects() {
    stopLoop(flyLoopSound_);
    stopLoop(runLoopSound_);
}

void Bird::pauseSoundEffects() {
    // The ids are kept while paused, since resumeSoundEffects needs them to find the same loops.
    for (unsigned id : {flyLoopSound_, runLoopSound_}) {
        if (id != 0) {
            eng::Audio::get()->pauseEffect(id);
        }
    }
}

void Bird::resumeSoundEffects() {
    for (unsigned id : {flyLoopSound_, runLoopSound_}) {
        if (id != 0) {
            eng::Audio::get()->resumeEffect(id);
        }
    }
}

// ---- Creation and figure ----

void Bird::initBird(int bid, BirdSceneHost* scene) {
    // The body sprite doubles as the mark of a finished setup. destroyAnimations leaves it in
    // place, so the bird cannot be set up again after that either.
    if (bodySprite_) {
        eng::log("Bird(%d)::initBird(%d): already set up; ignored", bid_, bid);
        return;
    }
    scene_ = scene;
    bid_ = bid;
    char frame[32];
    // Ids from 9 up, such as 999, borrow the first bird's frame. The sprite stays hidden and only
    // supplies the size and centre for the figures.
    if (bid < 9) {
        snprintf(frame, sizeof frame, "Bird%d.png", bid);
    } else {
        snprintf(frame, sizeof frame, "Bird1.png");
    }
    bodySprite_ = eng::Sprite::createWithSpriteFrameName(frame);
    eng::Size size = bodySprite_->getContentSize();
    bodySprite_->setPosition(size.width / 2, size.height / 2);
    bodySprite_->setVisible(false);
    addChild(bodySprite_);
    setContentSize(size);
    // Read only here, so reverse_ must be set before initBird for this flip to happen.
    if (reverse_) {
        setScaleY(-1);
    }
    // Needs the body sprite in place, because createFigure puts the figure at its centre.
    initAnimation();

    bubble_ = eng::Sprite::create("material/bubble.png");
    bubble_->setAnchorPoint({0.5f, 0.5f});
    bubble_->setScale(1.0f);
    bubble_->setPosition(bodyPosition());
    bubble_->setVisible(false);
    addChild(bubble_, 1);

    tenthStepTime_ = now();
}

void Bird::initAnimation() {
    displayState_ = previousDisplayState_ = BirdDisplayState::STAND;
    int layoutId = bid_;
    switch (bid_) {
    case 1:
        layoutId = canDoubleJump_ ? 100101 : 100100;
        break;
    case 2:
        layoutId = 100200;
        break;
    case 3:
        layoutId = 100201;
        break;
    case 4:
        layoutId = 100202;
        break;
    case 999: {
        // round(r x 7): one of the eight NPC looks. The table's last entries are empty (0, which
        // names no figure); those fall back on the filled part of the table.
        const auto& looks = GlobalData::shareGlobalData()->getFriendBirds();
        // A draw of 0.5 gives 3.5, which rounds to index 4. A draw landing on an empty entry 6
        // uses entry 6 % 5 = 1 instead.
        auto index = size_t(std::lround(MathUtil::shareMathUtil()->random01() * 7.0f));
        layoutId = looks[index];
        if (layoutId == 0) {
            layoutId = looks[index % kFilledLooks];
        }
        if (monster_) {
            attack_ = 1;
        }
        break;
    }
    default:
        if (monster_ && attack_ > 0) {
            // A bonus of -0.5 halves the speed: a base of 5 becomes 5 x (1 - 0.5) = 2.5.
            runSpeed_ = flySpeed_ = -0.5f;
        }
        break;
    }
    animation_ = createFigure(layoutId);
    // Both pointers name the same figure at first; destroyAnimations allows for that.
    homeAnimation_ = animation_;
    stand();
}

void Bird::initAlterAnimation(int layoutId) {
    eng::logDebug("Bird(%d)::initAlterAnimation(%d)", bid_, layoutId);
    // An earlier alternate figure is torn down first, so repeated calls do not pile up children.
    // The new one already runs STAND but stays hidden.
    destroyFigure(alterAnimation_);
    alterAnimation_ = createFigure(layoutId);
    runFigure(alterAnimation_, BirdDisplayState::STAND);
    alterAnimation_->setVisible(false);

    destroyFigure(transfigurationEffect_);
    transfigurationEffect_ = AnimationUtil::shareAnimationUtil()->createEffect("transfiguration");
    if (transfigurationEffect_) {
        transfigurationEffect_->setPosition(bodyPosition());
        transfigurationEffect_->setVisible(false);
        addChild(transfigurationEffect_, 1);
    }
}

void Bird::destroyAnimations() {
    // The home figure is destroyed here only when neither other pointer names it; otherwise it
    // would be destroyed twice. The reset below then just drops the extra reference.
    if (homeAnimation_ && homeAnimation_ != animation_ && homeAnimation_ != alterAnimation_) {
        destroyFigure(homeAnimation_);
    }
    homeAnimation_.reset();
    destroyFigure(animation_);
    destroyFigure(alterAnimation_);
    destroyFigure(transfigurationEffect_);
    destroyFigure(yuki_);
    destroyFigure(burnEffect_);
    stopSoundEffects();
}

eng::Vec2 Bird::bodyPosition() const {
    return bodySprite_ ? bodySprite_->getPosition() : eng::Vec2();
}

RoleAnimationLayer* Bird::createFigure(int layoutId) {
    RoleAnimationLayer* figure = AnimationUtil::shareAnimationUtil()->createByRID(layoutId);
    if (!figure) {
        // The file is missing or broken (the reader has said which): keep the bird playable with
        // an empty figure rather than lose it.
        figure = RoleAnimationLayer::create();
    }
    figure->setPosition(bodyPosition());
    figure->setBird(this);
    addChild(figure);
    return figure;
}

void Bird::runFigure(RoleAnimationLayer* figure, BirdDisplayState s) {
    if (figure) {
        figure->run(int(s));
    }
}

void Bird::destroyFigure(eng::RefPtr<RoleAnimationLayer>& figure) {
    if (figure) {
        // Unhook the bird before destroying the figure, so the figure no longer holds a pointer to
        // it.
        figure->setBird(nullptr);
        figure->destroy();
        figure.reset();
    }
}

eng::Vec2 Bird::figureTrackWorldPosition() const {
    return animation_ ? animation_->getTrackWorldPosition() : convertToWorldSpace(bodyPosition());
}

// ---- Display states ----

void Bird::accountTime() {
    if (displayState_ == BirdDisplayState::FLY) {
        flyTime_ += elapsedSince(flyStartTime_);
    } else if (displayState_ == BirdDisplayState::RUN) {
        runTime_ += elapsedSince(runStartTime_);
    }
}

void Bird::setDisplayState(BirdDisplayState next) {
    // Must come before displayState_ changes, because it books time to the state being left.
    accountTime();
    previousDisplayState_ = displayState_;
    displayState_ = next;
    runFigure(animation_, next);
}

// At most one loop is left playing: FLY and RUN each stop the other's, and a loop already on is
// not restarted. The one-shot states and STAND silence both.
void Bird::enterSoundOf(BirdDisplayState s) {
    switch (s) {
    case BirdDisplayState::FLY:
        stopLoop(runLoopSound_);
        startLoop(flyLoopSound_, kFlyLoop);
        break;
    case BirdDisplayState::RUN:
        stopLoop(flyLoopSound_);
        startLoop(runLoopSound_, kRunLoop);
        break;
    case BirdDisplayState::JUMP1:
        stopSoundEffects();
        playSoundEffect("material/sounds/jump1.wav");
        break;
    case BirdDisplayState::JUMP2:
        stopSoundEffects();
        playSoundEffect("material/sounds/jump2.wav");
        break;
    case BirdDisplayState::DROP:
        stopSoundEffects();
        playSoundEffect("material/sounds/drop.wav");
        break;
    case BirdDisplayState::HIT:
        stopSoundEffects();
        playSoundEffect("material/sounds/hit.wav");
        break;
    case BirdDisplayState::STAND:
        stopSoundEffects();
        break;
    case BirdDisplayState::COOL_JUMP:
        break;
    }
}

void Bird::stand() {
    setDisplayState(BirdDisplayState::STAND);
    enterSoundOf(BirdDisplayState::STAND);
}

void Bird::run() {
    setDisplayState(BirdDisplayState::RUN);
    runStartTime_ = now();
    enterSoundOf(BirdDisplayState::RUN);
}

void Bird::fly(bool withSound) {
    setDisplayState(BirdDisplayState::FLY);
    flyStartTime_ = now();
    // Without sound the loops are left as they are, so one already playing goes on.
    if (withSound) {
        enterSoundOf(BirdDisplayState::FLY);
    }
}

void Bird::drop(bool withSound) {
    setDisplayState(BirdDisplayState::DROP);
    if (withSound) {
        enterSoundOf(BirdDisplayState::DROP);
    }
}

void Bird::jump1() {
    setDisplayState(BirdDisplayState::JUMP1);
    enterSoundOf(BirdDisplayState::JUMP1);
}

void Bird::jump2() {
    setDisplayState(BirdDisplayState::JUMP2);
    enterSoundOf(BirdDisplayState::JUMP2);
}

void Bird::coolJump() {
    // Does not use setDisplayState, which would store COOL_JUMP as the previous state on every
    // repeat.
    accountTime();
    // The bounce repeats itself; keep what came before it so its end can return there.
    if (displayState_ != BirdDisplayState::COOL_JUMP) {
        previousDisplayState_ = displayState_;
    }
    displayState_ = BirdDisplayState::COOL_JUMP;
    runFigure(animation_, BirdDisplayState::COOL_JUMP);
}

void Bird::slide() {
    drop(true);
    sliding_ = true;
    slideTicks_ = 10;
}

// A jump begun in flight returns to flight; one begun in any other state ends in a drop.
void Bird::jump1AnimationEnd() {
    if (previousDisplayState_ == BirdDisplayState::FLY) {
        fly(true);
    } else {
        drop(true);
    }
}

void Bird::jump2AnimationEnd() {
    jump1AnimationEnd();
}

// Goes back to what the hit broke into. A jump starts over, and its previous state is then HIT, so
// that jump ends in a drop even if it first began in flight. STAND resumes as RUN, and the states
// not listed end in a drop.
void Bird::hitAnimationEnd() {
    switch (previousDisplayState_) {
    case BirdDisplayState::FLY:
        fly(true);
        break;
    case BirdDisplayState::JUMP1:
        jump1();
        break;
    case BirdDisplayState::JUMP2:
        jump2();
        break;
    case BirdDisplayState::RUN:
    case BirdDisplayState::STAND:
        run();
        break;
    default:
        drop(true);
        break;
    }
}

void Bird::coolJumpAnimationEnd() {
    coolJump();
}

// Books the running span while the state goes on. The fresh stamp keeps a second call, or the next
// state change, from counting that span again.
void Bird::finalCountTime() {
    accountTime();
    if (displayState_ == BirdDisplayState::FLY) {
        flyStartTime_ = now();
    } else if (displayState_ == BirdDisplayState::RUN) {
        runStartTime_ = now();
    }
}

// ---- Stairs ----

Stair* Bird::getCurrentStair() const {
    return currentStair_.get();
}
void Bird::setCurrentStair(Stair* stair) {
    currentStair_ = stair;
}
Stair* Bird::getLastStair() const {
    return lastStair_.get();
}
void Bird::setLastStair(Stair* stair) {
    lastStair_ = stair;
}
Stair* Bird::getLastNormalStair() const {
    return lastNormalStair_.get();
}
void Bird::setLastNormalStair(Stair* stair) {
    lastNormalStair_ = stair;
}
Stair* Bird::getNextStair() const {
    return nextStair_.get();
}
void Bird::setNextStair(Stair* stair) {
    nextStair_ = stair;
}
