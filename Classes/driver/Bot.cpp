#include "driver/Bot.h"

#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "data/InstructionDto.h"
#include "driver/BirdArc.h"
#include "driver/Buttons.h"
#include "driver/InputScript.h"
#include "driver/StateDump.h"
#include "engine/Director.h"
#include "input/PadControl.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "scenes/rogue/GameScene.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif
#if __has_include("scenes/versus/GameSceneTreasure.h")
#include "scenes/versus/GameSceneTreasure.h"
#define TWEEBLOOM_HAS_VERSUS_SCENE 1
#endif

#include <algorithm>
#include <cmath>

namespace {

// Where the bot's finger goes: low in the middle of the screen, clear of every button.
constexpr float kTapX = 427;
constexpr float kTapY = 260;
constexpr int kLookAheadFrames = 240;
// The frames of a jump's arc at which a second push is tried: around the top (a jump rises for
// about 20 frames) and on the way down.
constexpr int kSecondPushFrom = 10;
constexpr int kSecondPushTo = 44;
constexpr float kGameWidth = 640;
// Ten seconds on the end of a run before the next one.
constexpr int kRetryAfterFrames = 600;

} // namespace

void Bot::tap() {
    if (usePads_) {
        padTap(0);
    } else {
        tapAt(kTapX, kTapY);
    }
    ++playTaps_;
}

void Bot::padTap(int pad) {
    eng::Director::getInstance()->getPadDispatcher()->feed(
        {eng::PadEvent::Kind::Pressed, pad, eng::PadButton::South});
    padsDown_.push_back(pad);
    ++taps_;
}

bool Bot::padPressButton(const Button& target) {
    eng::PadDispatcher* pads = eng::Director::getInstance()->getPadDispatcher();
    PadControl* control = PadControl::sharePadControl();
    // A person steps the focus along, a button at a time, the way that closes in most.
    for (int step = 0; step < 16; ++step) {
        Button at;
        if (!control->focused(at)) {
            return false;
        }
        if (at.name == target.name && at.tag == target.tag && at.layer == target.layer) {
            padTap(0);
            return true;
        }
        float dx = target.x - at.x, dy = target.y - at.y;
        bool across = std::fabs(dx) > std::fabs(dy);
        eng::PadButton way = across ? (dx > 0 ? eng::PadButton::Right : eng::PadButton::Left)
                                    : (dy > 0 ? eng::PadButton::Up : eng::PadButton::Down);
        pads->feed({eng::PadEvent::Kind::Pressed, 0, way});
        pads->feed({eng::PadEvent::Kind::Released, 0, way});
        Button moved;
        if (control->focused(moved) && moved.name == at.name && moved.tag == at.tag &&
            moved.layer == at.layer && std::fabs(across ? dy : dx) > 0.5f) {
            // Nothing that way along the main axis: try the other one.
            way = across ? (dy > 0 ? eng::PadButton::Up : eng::PadButton::Down)
                         : (dx > 0 ? eng::PadButton::Right : eng::PadButton::Left);
            pads->feed({eng::PadEvent::Kind::Pressed, 0, way});
            pads->feed({eng::PadEvent::Kind::Released, 0, way});
        }
    }
    return false;
}

void Bot::tapAt(float x, float y, int id) {
    InputScript::Event e;
    e.phase = InputScript::Phase::Down;
    e.x = x;
    e.y = y;
    e.id = id;
    InputScript::deliver(e);
    held_.push_back(Held{id, x, y});
    ++taps_;
}

bool Bot::tapButton(const char* name, int id) {
    std::vector<Button> buttons = Buttons::shareButtons()->list();
    const Button* button = Buttons::find(buttons, name);
    if (!button || !button->pressable()) {
        return false;
    }
    if (usePads_) {
        std::string n = name;
        if (n.size() == 4 && n.compare(0, 3, "pad") == 0) {
            for (int pad : eng::Director::getInstance()->getPadDispatcher()->connectedPads()) {
                if (PadControl::sharePadControl()->playerOf(pad) == n[3] - '0') {
                    padTap(pad);
                    return true;
                }
            }
            return false;
        }
        return padPressButton(*button);
    }
    tapAt(button->x, button->y, id);
    return true;
}

namespace {

// About how long a person takes to read a hint before pressing its button.
constexpr int kPopupReadFrames = 45;

} // namespace

bool Bot::questionIsOpen() {
    auto* all = GlobalData::shareGlobalData()->getInstructions();
    if (!all) {
        return false;
    }
    auto it = all->find("info_return_confirm");
    return it != all->end() && it->second->getShowing();
}

bool Bot::answerPopup() {
    std::string screen = StateDump::className(StateDump::currentScreen());
    std::vector<Button> buttons = Buttons::shareButtons()->list();
    bool open =
        std::any_of(buttons.begin(), buttons.end(), [&screen](const Button& b) { return b.layer != screen; });
    if (!open) {
        popupFrames_ = 0;
        return false;
    }
    if (++popupFrames_ < kPopupReadFrames) {
        return true;
    }
    // The return question (the pause a lost focus opens) is answered by playing on.
    std::vector<const char*> answers(std::begin(kAnswers), std::end(kAnswers));
    if (questionIsOpen()) {
        answers.insert(answers.begin(), "cancel_btn_callback");
    }
    for (const char* answer : answers) {
        for (const Button& b : buttons) {
            if (b.layer != screen && b.name == answer && b.pressable()) {
                if (usePads_) {
                    padPressButton(b);
                } else {
                    tapAt(b.x, b.y);
                }
                popupFrames_ = 0;
                return true;
            }
        }
    }
    // Open but not answerable now (closing, or another pop-up takes the touch first): wait.
    return true;
}

void Bot::beforeStep(uint64_t frame) {
    frame_ = frame;
    eng::PadDispatcher* pads = eng::Director::getInstance()->getPadDispatcher();
    if (usePads_ && !padsPlugged_) {
        padsPlugged_ = true;
        for (int pad = 0; pad < PadControl::kPlayers; ++pad) {
            pads->feed({eng::PadEvent::Kind::Connected, pad, eng::PadButton::South});
        }
    }
    if (!padsDown_.empty()) {
        for (int pad : padsDown_) {
            pads->feed({eng::PadEvent::Kind::Released, pad, eng::PadButton::South});
        }
        padsDown_.clear();
        return;
    }
    if (!held_.empty()) {
        // A tap is one frame long: the bird jumps on the touch and must not glide on a held one.
        for (const Held& h : held_) {
            InputScript::Event e;
            e.phase = InputScript::Phase::Up;
            e.x = h.x;
            e.y = h.y;
            e.id = h.id;
            InputScript::deliver(e);
        }
        held_.clear();
        return;
    }
    if (deliverQueued() || answerPopup() || holdPlay_ || pressMenus()) {
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    eng::Node* screen = const_cast<eng::Node*>(StateDump::currentScreen());
#ifdef TWEEBLOOM_HAS_VERSUS_SCENE
    if (auto* versus = dynamic_cast<GameSceneTreasure*>(screen)) {
        playVersus(versus);
        return;
    }
#endif
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    auto* scene = dynamic_cast<GameScene*>(screen);
    if (retryRuns_) {
        overFrames_ = scene && scene->getPlayState() >= GameScene::kReviveOffer ? overFrames_ + 1 : 0;
        if (overFrames_ > kRetryAfterFrames && !eng::Director::getInstance()->getNextScene()) {
            overFrames_ = 0;
            ++retries_;
            GlobalData::shareGlobalData()->setNextScene(NextSceneCode::kGame);
            if (eng::Scene* next = SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kGame)) {
                eng::Director::getInstance()->replaceScene(next);
            }
            return;
        }
    }
    if (scene) {
        play(scene);
    }
#else
    (void)screen;
#endif
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

Bot::Landing Bot::predict(const GameScene* scene, const Bird* bird, bool jumpNow, int pushAt) {
    Landing result;
    if (!jumpNow && !bird->getFlying()) {
        return result; // standing: no arc
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * scene->getSpeedBoost());
    if (const ActorList<Wall>* walls = scene->getWalls()) {
        arc.walls = &walls->items();
    }
    if (jumpNow) {
        arc.push();
    }
    const float scroll = scene->getScrollOffset();
    const auto& stairs = scene->getStairs();
    for (int k = 1; k <= kLookAheadFrames; ++k) {
        if (k == pushAt) {
            arc.push();
        }
        arc.step();
        if (const Stair* s = arc.meet(stairs, k)) {
            result.lands = true;
            result.stairId = s->getId();
            result.stairY = s->getPositionY();
            result.birdY = arc.y;
            result.frames = k;
            return result;
        }
        // The camera keeps climbing while the bird is in the air.
        if (arc.y + scroll - 0.5f * float(k) < GameScene::kDeathLine) {
            return result;
        }
    }
    return result;
}

void Bot::play(GameScene* scene) {
    watchBoss(scene);
    Bird* bird = scene->getPlayerBird();
    if (!bird || !scene->getIntroDone()) {
        return;
    }
    int state = scene->getPlayState();
    if (state == GameScene::kReviveOffer || state == GameScene::kOver) {
        return;
    }
    if (scene->getBubbleRescue()) {
        // The bubble rises on its own: it is popped (and the bird jumps) once that jump lands on a
        // row, not over the faded rows at the foot of the screen (the ride's end pops it anyway).
        if (scene->getBubbleTouchable() && predict(scene, bird, true).lands) {
            tap();
            cooldown_ = 30;
        }
        return;
    }
    if (scene->getScreenLocked()) {
        return;
    }
    const Stair* current = bird->getCurrentStair();
    if (state == GameScene::kReady) {
        if (!scene->isTouchEnabled()) {
            return;
        }
        tap();
        cooldown_ = 2;
        return;
    }
    if (!bird->getFlying() && current) {
        pushPlan_ = 0;
        // In a boss area the bird goes up and down the same rows: every jump may be tried again.
        if (current->getLevel() > bestLevel_ || scene->getBossAreaActive()) {
            bestLevel_ = std::max(bestLevel_, current->getLevel());
            failedJumps_.clear();
        }
        if (jumped_ && current->getLevel() <= jumpedLevel_) {
            failedJumps_.insert(jumpedFrom_);
        }
        jumped_ = false;
        switch (judgeDangers(scene, bird)) {
        case Verdict::Jump:
            tap();
            return;
        case Verdict::Hold:
            return;
        case Verdict::None:
            break;
        }
        const Spot spot{current->getId(), int(std::floor(bird->getPositionX() / 16)),
                        int(bird->getDirectionX())};
        if (failedJumps_.count(spot) || stayForCoins(scene, bird, current)) {
            return;
        }
        const float here = current->getPositionY() + 1;
        Landing jump = predict(scene, bird, true);
        bool higher = jump.lands && jump.stairY > here;
        // A row out of one jump's reach may be in reach of a second push on the way: the plan says
        // when, and the push is made in the air when it is due.
        for (int k = kSecondPushFrom; !higher && bird->getCanDoubleJump() && k <= kSecondPushTo; k += 2) {
            Landing twice = predict(scene, bird, true, k);
            higher = twice.lands && twice.stairY > here;
            pushPlan_ = higher ? k : 0;
        }
        if (higher) {
            tap();
            jumped_ = true;
            jumpedFrom_ = spot;
            jumpedLevel_ = current->getLevel();
            jumpFrame_ = frame_;
        }
        return;
    }
    if (pushPlan_ > 0) {
        // The arc's frame k runs in the step k - 1 frames after the jump's.
        if (frame_ - jumpFrame_ + 1 >= uint64_t(pushPlan_)) {
            pushPlan_ = 0;
            if (airJumpWorsens(scene, bird)) {
                return;
            }
            tap();
        }
        return;
    }
    bool extraJump = (bird->getCanDoubleJump() && !bird->getSecJump()) ||
                     (bird->getCanTribleJump() && bird->getSecJump() && !bird->getTriJump());
    if (!extraJump || bird->getDirectionY() > 0) {
        return;
    }
    // Falling: jump again when the arc from here misses every stair, or when a second push reaches a
    // higher row than this arc does.
    Landing now = predict(scene, bird, false);
    Landing again = predict(scene, bird, true);
    if (again.lands && (!now.lands || again.stairY > now.stairY + 1) && !airJumpWorsens(scene, bird)) {
        tap();
    }
}

#else

Bot::Landing Bot::predict(const GameScene*, const Bird*, bool, int) {
    return {};
}
void Bot::play(GameScene*) {}

#endif
