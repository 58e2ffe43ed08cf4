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
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/rogue/RogueResults.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif
#if __has_include("scenes/versus/GameSceneTreasure.h")
#include "scenes/versus/GameSceneTreasure.h"
#define TWEEBLOOM_HAS_VERSUS_SCENE 1
#endif

#include <algorithm>
#include <cmath>
#include <iterator>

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
// About how long a person looks at the results before pressing on.
constexpr int kResultsLookFrames = 90;
// The revive is taken a second after it is offered.
constexpr int kReviveAfterFrames = 60;
// How far ahead a monster that hits back is watched for (frames), and when a jump is made to get
// away from it whatever the landing.
constexpr int kDodgeLookAhead = 30;
constexpr int kDodgeLastMoment = 6;
// A landing is clear of a monster when the run from there meets none for this many frames.
constexpr int kClearAfterLanding = 24;
// A jump meets a monster from above once it has risen past the top of its arc.
constexpr int kPounceFromFrame = 20;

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
    auto popup = [&screen](const Button& b) {
        return b.layer != screen && std::find(std::begin(kPlayedDialogs), std::end(kPlayedDialogs),
                                              b.layer) == std::end(kPlayedDialogs);
    };
    bool open = std::any_of(buttons.begin(), buttons.end(), popup);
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
            if (popup(b) && b.name == answer && b.pressable()) {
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
    if (scene && endOfRun(scene)) {
        return;
    }
    if (retryRuns_ && pressTitle()) {
        return;
    }
    if (scene) {
        play(scene);
    }
#else
    (void)screen;
#endif
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

namespace {

// Where a moving cloud will be in `frames` frames: it turns at the sides (state 2) or wraps around
// the screen (state 3), as it moves itself.
float stairXAfter(const Stair* s, int frames) {
    int state = s->getState();
    float x = s->getPositionX();
    if (state != STAIR_MOVE_TURN && state != STAIR_MOVE_WRAP) {
        return x;
    }
    int shift = s->getSpeedShift();
    float step = (shift > 0 ? std::ldexp(1.0f, shift - 1) : s->getMoveVX()) * float(s->getDirection());
    float at = x + step * float(frames);
    if (state == STAIR_MOVE_WRAP) {
        const float span = kGameWidth + Stair::kWidth;
        float t = std::fmod(at + Stair::kWidth / 2, span);
        return (t < 0 ? t + span : t) - Stair::kWidth / 2;
    }
    const float lo = Stair::kWidth / 2, hi = kGameWidth - Stair::kWidth / 2, run = hi - lo;
    float t = std::fmod(at - lo, 2 * run);
    t = t < 0 ? t + 2 * run : t;
    return t <= run ? lo + t : hi - (t - run);
}

// Frames until a bird running along its row walks off the row's end.
int framesToRowEnd(GameScene* scene, const Bird* bird) {
    Stair* s = bird->getCurrentStair();
    const float dir = bird->getDirectionX() < 0 ? -1.0f : 1.0f;
    if (!s) {
        return 0;
    }
    for (int n = 0; n < 4; ++n) {
        Stair* next = scene->checkSideOfStair(s, int(dir));
        if (!next) {
            break;
        }
        s = next;
    }
    const float edge = s->getPositionX() + dir * (s->getWidth() / 2 + bird->getWidth() / 2);
    const float v = bird->getRunVX() * (bird->getRunSpeed() + 1) * scene->getSpeedBoost();
    return v > 0 ? int((edge - bird->getPositionX()) * dir / v) : kLookAheadFrames;
}

} // namespace

Bot::Landing Bot::predict(const GameScene* scene, const Bird* bird, bool jumpNow, int pushAt) {
    Landing result;
    if (!jumpNow && !bird->getFlying()) {
        return result; // standing: no arc
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * scene->getSpeedBoost());
    if (jumpNow) {
        arc.push();
    }
    const float scroll = scene->getScrollOffset();
    const float h = arc.halfHeight;
    const auto& stairs = scene->getStairs();
    for (int k = 1; k <= kLookAheadFrames; ++k) {
        if (k == pushAt) {
            arc.push();
        }
        arc.step();
        for (const auto& ref : stairs) {
            const Stair* s = ref.get();
            int state = s->getState();
            // A cloud already fading away (a monster on it melts it too) holds no one.
            if (state == 0 || state == 8 || s->getFFan() || (state == 7 && s->getStickOpen()) ||
                (state == STAIR_DISAPPEAR && s->isBusy())) {
                continue;
            }
            float dx = std::fabs(stairXAfter(s, k) - arc.x);
            float sh = s->getHeight();
            float sy = s->getPositionY();
            if (arc.dirY > 0) {
                bool blocks = state == 5 || (state == 7 && !s->getStickOpen());
                float d = sy - arc.y;
                if (blocks && dx < s->getWidth() / 2 && -sh / 2 < d && d < h + sh / 2) {
                    arc.stopRise();
                    arc.y = sy - h - sh / 2;
                    break;
                }
                continue;
            }
            if (dx > s->getWidth() / 2) {
                continue;
            }
            float d = arc.y - sy;
            if ((h <= d && d <= h + 1.75f * sh) || (d < h && d + arc.preVy >= h)) {
                result.lands = true;
                result.stairId = s->getId();
                result.stairY = sy;
                result.birdY = sy + h + sh / 2;
                result.frames = k;
                return result;
            }
        }
        // The camera keeps climbing while the bird is in the air.
        if (arc.y + scroll - 0.5f * float(k) < GameScene::kDeathLine) {
            return result;
        }
    }
    return result;
}

void Bot::play(GameScene* scene) {
    Bird* bird = scene->getPlayerBird();
    if (!bird || !scene->getIntroDone()) {
        return;
    }
    int state = scene->getPlayState();
    if (state == GameScene::kReviveOffer || state == GameScene::kOver) {
        return;
    }
    if (scene->getBubbleRescue()) {
        if (scene->getBubbleTouchable()) {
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
        if (current->getLevel() > bestLevel_) {
            bestLevel_ = current->getLevel();
            failedJumps_.clear();
        }
        if (jumped_ && current->getLevel() <= jumpedLevel_) {
            failedJumps_.insert(jumpedFrom_);
        }
        jumped_ = false;
        if (dodge(scene, bird) || pounce(scene, bird)) {
            return;
        }
        const Spot spot{current->getId(), int(std::floor(bird->getPositionX() / 16)),
                        int(bird->getDirectionX())};
        if (failedJumps_.count(spot) || stayForCoins(scene, bird, current)) {
            return;
        }
        const float here = current->getPositionY() + 1;
        Landing jump = predict(scene, bird, true);
        // Not up into a monster that hits back: wait until the way is clear, unless the bird is about
        // to run off the end of its row.
        bool higher = jump.lands && jump.stairY > here &&
                      (armedContact(scene, bird, true, jump.frames, kClearAfterLanding) == 0 ||
                       framesToRowEnd(scene, bird) <= kDodgeLastMoment);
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
    const bool intoMonster =
        now.lands && armedContact(scene, bird, false, now.frames, kClearAfterLanding) > 0;
    if (again.lands && (!now.lands || again.stairY > now.stairY + 1 || intoMonster) &&
        armedContact(scene, bird, true, again.frames, kClearAfterLanding) == 0) {
        tap();
    }
}

namespace {

InputScript::Event dragEvent(InputScript::Phase phase, float x, float y) {
    InputScript::Event e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

// The end of a run: the revive is taken when offered; on the results every crystal is collected,
// the run's first, then each reward (the list is scrolled to a button it hides); then, retrying,
// the list button leaves for the next run.
bool Bot::endOfRun(GameScene* scene) {
    const int state = scene->getPlayState();
    if (state == GameScene::kReviveOffer) {
        if (++endFrames_ >= kReviveAfterFrames && tapButton("cancelGameOver")) {
            endFrames_ = 0;
        }
        return true;
    }
    const RogueResults* results = scene->getResults();
    if (state != GameScene::kOver || !results) {
        endFrames_ = 0;
        return state == GameScene::kOver;
    }
    if (results->isCollecting() || ++endFrames_ < kResultsLookFrames) {
        return true;
    }
    endFrames_ = kResultsLookFrames / 2;
    if (tapButton("collect_callback")) {
        return true;
    }
    for (const RogueResults::Line& line : results->getLines()) {
        if (!line.button || !line.button->isVisible()) {
            continue;
        }
        std::vector<Button> buttons = Buttons::shareButtons()->list();
        auto shown = std::find_if(buttons.begin(), buttons.end(), [&line](const Button& b) {
            return b.name == "displayFinalInfo_callback" && b.tag == line.button->getTag() && b.pressable();
        });
        if (shown != buttons.end()) {
            if (usePads_) {
                padPressButton(*shown);
            } else {
                tapAt(shown->x, shown->y);
            }
            return true;
        }
        // Hidden below the window of the list: drag the list up by the distance, a window at most.
        const eng::ScrollView* view = results->getScrollView();
        const float viewTop = view->getPositionY() + view->getViewSize().height;
        const float viewMid = view->getPositionY() + view->getViewSize().height / 2;
        const eng::Vec2 at = line.button->convertToWorldSpace({0, 0});
        const float dy = std::clamp(viewMid - at.y, -view->getViewSize().height, view->getViewSize().height);
        const float x = view->getViewSize().width / 2;
        const float y = dy > 0 ? view->getPositionY() + 100 : viewTop - 100;
        const int steps = 1 + int(std::fabs(dy) / 10);
        queued_.push_back(dragEvent(InputScript::Phase::Down, x, y));
        for (int k = 1; k <= steps; ++k) {
            queued_.push_back(dragEvent(InputScript::Phase::Move, x, y + dy * float(k) / float(steps)));
        }
        // Held still before the release, so that the list does not glide on.
        queued_.push_back(dragEvent(InputScript::Phase::Move, x, y + dy));
        queued_.push_back(dragEvent(InputScript::Phase::Up, x, y + dy));
        return true;
    }
    if (retryRuns_ && tapButton("playBtnCallback")) {
        ++retries_;
        endFrames_ = 0;
    }
    return true;
}

bool Bot::pounce(GameScene* scene, const Bird* bird) {
    const Stair* current = bird->getCurrentStair();
    Landing jump = predict(scene, bird, true);
    // Down onto it from above, landing no lower than here and clear of any that hits back.
    const int hit = calmContact(scene, bird, true, jump.lands ? jump.frames : kLookAheadFrames);
    if (hit == 0 || hit < kPounceFromFrame || !jump.lands || jump.stairY + 1 < current->getPositionY() ||
        armedContact(scene, bird, true, jump.frames, kClearAfterLanding) > 0) {
        return false;
    }
    tap();
    return true;
}

bool Bot::dodge(GameScene* scene, const Bird* bird) {
    const int contact = armedContact(scene, bird, false, kDodgeLookAhead);
    if (contact == 0) {
        return false;
    }
    // Any landing clear of it will do, even on the same row; with none, a jump at the last moment.
    Landing jump = predict(scene, bird, true);
    if ((jump.lands && armedContact(scene, bird, true, jump.frames, kClearAfterLanding) == 0) ||
        contact <= kDodgeLastMoment) {
        tap();
    }
    return true;
}

#else

Bot::Landing Bot::predict(const GameScene*, const Bird*, bool, int) {
    return {};
}
void Bot::play(GameScene*) {}
bool Bot::endOfRun(GameScene*) {
    return false;
}

#endif
