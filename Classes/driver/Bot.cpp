#include "driver/Bot.h"

#include "core/GlobalData.h"
#include "core/PlayPause.h"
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
#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/rogue/RogueResults.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif
#include "scenes/stage/TrainingScene.h"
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
// About how long a person looks at the results before pressing on.
constexpr int kResultsLookFrames = 90;
// The revive is taken a second after it is offered.
constexpr int kReviveAfterFrames = 60;
// Frames the bot watches the ending roll before it taps it away.
constexpr int kEndingLookFrames = 180;
// Coins up to this many rows above the bird's are worth waiting for.
constexpr float kCoinRowsAbove = 2.5f;
// Eight seconds without a new best row is a climb that is stuck.
constexpr int kStuckFrames = 480;
// Long enough to run a stair to its end and back.
constexpr int kRunToAndFro = 70;
constexpr int kVisitDelay = 7;
// A bird this many frames of running from a magma stone jumps off.
constexpr float kMagmaEscapeFrames = 10;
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
    // A pad's press has no side of the screen: a tap that must land on one is a finger's.
    if (usePads_ && tapX_ <= 0) {
        padTap(0);
    } else {
        tapAt(tapX_ > 0 ? tapX_ : kTapX, kTapY);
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
    for (const char* id : {PlayPause::kReturnQuestion, PlayPause::kStageReturnQuestion}) {
        auto it = all->find(id);
        if (it != all->end() && it->second->getShowing()) {
            return true;
        }
    }
    return false;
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
    if (auto* stage = dynamic_cast<TrainingScene*>(screen)) {
        playStage(stage);
        return;
    }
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

// How long to wait on a row for a jump that eats: as long as a coin (a prize coin) is in the rows just
// above; no waiting otherwise.
int coinPatience(const Bot::World& world, const Stair* current) {
    int patience = 0;
    const float low = current->getPositionY();
    for (const auto& coin : *world.coins) {
        const float y = coin->getPositionY();
        if (!coin->isVisible() || !coin->getEatAble() || y <= low || y > low + kCoinRowsAbove * 80) {
            continue;
        }
        const bool prize = world.prize && coin->getItem_Dto() == world.prize;
        patience = std::max(patience, prize ? world.prizePatience : world.coinPatience);
    }
    return patience;
}

// Whether the arc is within a fan's reach: the wind from the side, over its picture's height; the lift
// or the push of a fan in a stair's place, over the stair's width.
bool inFanReach(const BirdArc& arc, const std::vector<eng::RefPtr<Fan>>& fans) {
    for (const auto& fan : fans) {
        const FanDirection direction = fan->getDirection();
        if (const auto* carrier = dynamic_cast<const Stair*>(fan->getParent())) {
            if (std::fabs(carrier->getPositionX() - arc.x) > carrier->getWidth() / 2) {
                continue;
            }
            const float dy = arc.y - carrier->getPositionY();
            if ((direction == FAN_UP && dy > 0 && dy < fan->getFanRangeY()) ||
                (direction == FAN_DOWN && dy < 0 && -dy < fan->getFanRangeY())) {
                return true;
            }
            continue;
        }
        const float half =
            fan->getImg() ? fan->getImg()->getContentSize().height / 2 : fan->getContentSize().height / 2;
        if (std::fabs(fan->getPositionY() - arc.y) > half) {
            continue;
        }
        const float dx = arc.x - fan->getPositionX();
        if ((direction == FAN_RIGHT && dx > 0 && dx < fan->getFanRangeX()) ||
            (direction == FAN_LEFT && dx < 0 && -dx < fan->getFanRangeX())) {
            return true;
        }
    }
    return false;
}

// A downward fan blows on the stairs of its column below it, within its reach.
bool underDownFan(const Stair* s, const std::vector<eng::RefPtr<Fan>>& fans) {
    for (const auto& fan : fans) {
        const auto* carrier = dynamic_cast<const Stair*>(fan->getParent());
        if (fan->getDirection() != FAN_DOWN || !carrier) {
            continue;
        }
        const float below = carrier->getPositionY() - s->getPositionY();
        if (std::fabs(carrier->getPositionX() - s->getPositionX()) < 1 && below > 0 &&
            below < fan->getFanRangeY()) {
            return true;
        }
    }
    return false;
}

// Frames until a bird running along its row walks off the row's end (the clouds of a row stand next
// to each other in the list).
int framesToRowEnd(const Bot::World& world, const Bird* bird) {
    const Stair* s = bird->getCurrentStair();
    const float dir = bird->getDirectionX() < 0 ? -1.0f : 1.0f;
    if (!s || !world.stairs) {
        return 0;
    }
    const auto& stairs = *world.stairs;
    for (int n = 0; n < 4; ++n) {
        const int next = s->getId() + int(dir);
        if (next < 0 || next >= int(stairs.size())) {
            break;
        }
        const Stair* side = stairs[size_t(next)].get();
        if (side->getState() == STAIR_EMPTY || side->getLevel() != s->getLevel()) {
            break;
        }
        s = side;
    }
    const float edge = s->getPositionX() + dir * (s->getWidth() / 2 + bird->getWidth() / 2);
    const float v = bird->getRunVX() * (bird->getRunSpeed() + 1) * world.speedBoost;
    return v > 0 ? int((edge - bird->getPositionX()) * dir / v) : kLookAheadFrames;
}

} // namespace

Bot::World Bot::worldOf(const GameScene* scene) {
    World w;
    w.stairs = &scene->getStairs();
    w.scroll = scene->getScrollOffset();
    w.speedBoost = scene->getSpeedBoost();
    // The camera keeps climbing while the bird is in the air.
    w.climbPerFrame = 0.5f;
    w.deathLine = GameScene::kDeathLine;
    w.npcs = &scene->getNpcPool();
    return w;
}

Bot::Landing Bot::predict(const GameScene* scene, const Bird* bird, bool jumpNow, int pushAt) {
    return predict(worldOf(scene), bird, jumpNow, pushAt);
}

Bot::Landing Bot::predict(const World& world, const Bird* bird, bool jumpNow, int pushAt) {
    Landing result;
    if (!jumpNow && !bird->getFlying()) {
        return result; // standing: no arc
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * world.speedBoost);
    arc.walls = world.walls;
    if (jumpNow) {
        arc.push();
    }
    const float scroll = world.scroll;
    const float h = arc.halfHeight;
    const auto& stairs = *world.stairs;
    std::vector<const Coin*> passed;
    for (int k = 1; k <= kLookAheadFrames; ++k) {
        if (k == pushAt) {
            arc.push();
        }
        arc.step();
        if (world.fans && !result.uncertain) {
            result.uncertain = inFanReach(arc, *world.fans);
        }
        if (world.coins) {
            for (const auto& coin : *world.coins) {
                if (!coin->isVisible() || !coin->getEatAble() ||
                    std::find(passed.begin(), passed.end(), coin.get()) != passed.end()) {
                    continue;
                }
                const float dx = coin->getPositionX() - arc.x, dy = coin->getPositionY() - arc.y;
                const float reach = arc.halfWidth + coin->getWidth() / 2;
                if (dx * dx + dy * dy <= reach * reach) {
                    passed.push_back(coin.get());
                    result.coins += 1;
                    result.prizes += world.prize && coin->getItem_Dto() == world.prize ? 1 : 0;
                }
            }
        }
        for (const auto& ref : stairs) {
            const Stair* s = ref.get();
            int state = s->getState();
            // A cloud already fading away (a monster on it melts it too) holds no one.
            if (state == 0 || state == 8 || s->getFFan() || (state == 7 && s->getStickOpen()) ||
                (state == STAIR_DISAPPEAR && s->isBusy())) {
                continue;
            }
            if (world.fans && underDownFan(s, *world.fans)) {
                continue;
            }
            float dx = std::fabs(BirdArc::stairXAfter(s, k) - arc.x);
            float sh = s->getHeight();
            float sy = s->getPositionY();
            if (arc.dirY > 0) {
                bool blocks = state == 5 || (state == 7 && !s->getStickOpen());
                float d = sy - arc.y;
                if (blocks && dx < s->getWidth() / 2 && -sh / 2 < d && d < h + sh / 2) {
                    result.burns = result.burns || s->getMagma();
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
                result.burns = result.burns || (state == 5 && s->getMagma());
                result.stairId = s->getId();
                result.stairY = sy;
                result.birdY = sy + h + sh / 2;
                result.frames = k;
                return result;
            }
        }
        if (arc.y + scroll - world.climbPerFrame * float(k) < world.deathLine) {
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
    if (state == GameScene::kReady) {
        if (!scene->isTouchEnabled()) {
            return;
        }
        tap();
        cooldown_ = 2;
        return;
    }
    climb(worldOf(scene), bird, scene);
}

// The bird runs toward a magma stone of its row: it jumps off before it gets there, anywhere but on
// that stone, sooner than burn.
bool Bot::escapeMagma(const World& world, Bird* bird, const Stair* current) {
    const auto& stairs = *world.stairs;
    const int next = current->getId() + (bird->getDirectionX() < 0 ? -1 : 1);
    if (next < 0 || size_t(next) >= stairs.size()) {
        return false;
    }
    const Stair* ahead = stairs[size_t(next)].get();
    if (ahead->getLevel() != current->getLevel() || ahead->getState() != STAIR_STONE || !ahead->getMagma()) {
        return false;
    }
    const float end = current->getPositionX() + bird->getDirectionX() * current->getWidth() / 2;
    const float frames = std::fabs(end - bird->getPositionX()) / std::max(1.0f, bird->getRunVX());
    if (frames > kMagmaEscapeFrames) {
        return false;
    }
    auto safe = [&](const Landing& l) { return l.lands && !l.burns && l.stairId != ahead->getId(); };
    Landing jump = predict(world, bird, true);
    int plan = 0;
    for (int k = kSecondPushFrom; !safe(jump) && bird->getCanDoubleJump() && k <= kSecondPushTo; k += 2) {
        if (safe(predict(world, bird, true, k))) {
            plan = k;
            break;
        }
    }
    if (!safe(jump) && plan == 0) {
        return false; // no way over from here (yet)
    }
    pushPlan_ = plan;
    tap();
    jumped_ = true;
    jumpedLevel_ = current->getLevel();
    jumpFrame_ = frame_;
    return true;
}

void Bot::climb(const World& world, Bird* bird, GameScene* rogue) {
    const Stair* current = bird->getCurrentStair();
    if (!bird->getFlying() && current) {
        pushPlan_ = 0;
        if (current->getLevel() > bestLevel_) {
            bestLevel_ = current->getLevel();
            bestFrame_ = frame_;
            coinWait_ = 0;
            failedJumps_.clear();
            visits_.clear();
        } else if (rogue && rogue->getBossAreaActive()) {
            // In a boss area the bird goes up and down the same rows: every jump may be tried again.
            failedJumps_.clear();
            failedJumps_.clear();
            visits_.clear();
        }
        const bool stuck = world.explores && frame_ - bestFrame_ > uint64_t(kStuckFrames);
        if (jumped_ && current->getLevel() <= jumpedLevel_) {
            failedJumps_.insert(jumpedFrom_);
        }
        jumped_ = false;
        if (current->getId() != standingOn_) {
            standingFrames_ = 0;
            ++visits_[current->getTotalId()];
        } else {
            ++standingFrames_;
        }
        standingOn_ = current->getId();
        if (world.npcs && dodge(world, bird)) {
            return;
        }
        switch (rogue ? judgeDangers(rogue, bird) : Verdict::None) {
        case Verdict::Jump:
            tap();
            return;
        case Verdict::Hold:
            return;
        case Verdict::None:
            break;
        }
        if (world.npcs && pounce(world, bird)) {
            return;
        }
        const Spot spot{current->getId(), int(std::floor(bird->getPositionX() / 16)),
                        int(bird->getDirectionX())};
        if (world.avoidsMagma && escapeMagma(world, bird, current)) {
            return;
        }
        if ((failedJumps_.count(spot) && !stuck) || (rogue && stayForCoins(rogue, bird, current))) {
            return;
        }
        const float here = current->getPositionY() + 1;
        Landing jump = predict(world, bird, true);
        // An arc through a fan's wind is taken only by a climb that is stuck.
        auto up = [&](const Landing& l) {
            return l.lands && l.stairY > here && (!l.uncertain || stuck) && !(world.avoidsMagma && l.burns);
        };
        // Not up into a monster that hits back: wait until the way is clear, unless the bird is about
        // to run off the end of its row.
        bool higher = up(jump) &&
                      (!world.npcs || armedContact(world, bird, true, jump.frames, kClearAfterLanding) == 0 ||
                       framesToRowEnd(world, bird) <= kDodgeLastMoment);
        Landing chosen = jump;
        // A row out of one jump's reach may be in reach of a second push on the way: the plan says
        // when, and the push is made in the air when it is due.
        for (int k = kSecondPushFrom; !higher && bird->getCanDoubleJump() && k <= kSecondPushTo; k += 2) {
            Landing twice = predict(world, bird, true, k);
            higher = up(twice);
            pushPlan_ = higher ? k : 0;
            chosen = twice;
        }
        if (higher && world.coins && chosen.coins == 0 && coinWait_ < coinPatience(world, current)) {
            // A jump up from further along the row may pass a coin: run on a little first.
            ++coinWait_;
            pushPlan_ = 0;
            return;
        }
        // Stuck: a jump to any other stair, to find another way; each visit of a stair waits a little
        // longer before it, so that the same round is not run again and again.
        const int delay = (visits_[current->getTotalId()] * kVisitDelay) % kRunToAndFro;
        if (!higher && stuck && standingFrames_ >= delay && jump.lands && jump.stairId != current->getId() &&
            !(world.avoidsMagma && jump.burns)) {
            higher = true;
        }
        if (higher) {
            coinWait_ = 0;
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
            if (rogue && airJumpWorsens(rogue, bird)) {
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
    Landing now = predict(world, bird, false);
    Landing again = predict(world, bird, true);
    const bool burnsNow = world.avoidsMagma && now.burns;
    const bool intoMonster =
        world.npcs && now.lands && armedContact(world, bird, false, now.frames, kClearAfterLanding) > 0;
    if (again.lands && !(world.avoidsMagma && again.burns) &&
        (!now.lands || burnsNow || intoMonster || again.stairY > now.stairY + 1) &&
        (!world.npcs || armedContact(world, bird, true, again.frames, kClearAfterLanding) == 0) &&
        !(rogue && airJumpWorsens(rogue, bird))) {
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
    if (scene->getEndingRoll()) {
        // The ending roll stays until a touch: the bot watches it a little, then taps.
        if (++endFrames_ >= kEndingLookFrames) {
            endFrames_ = 0;
            tap();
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
        eng::log("bot: run %d is over (floor %d), on to the next", retries_, results->getRun().floor);
    }
    return true;
}

bool Bot::pounce(const World& world, const Bird* bird) {
    const Stair* current = bird->getCurrentStair();
    Landing jump = predict(world, bird, true);
    // Down onto it from above, landing no lower than here and clear of any that hits back.
    const int hit = calmContact(world, bird, true, jump.lands ? jump.frames : kLookAheadFrames);
    if (hit == 0 || hit < kPounceFromFrame || !jump.lands || jump.stairY + 1 < current->getPositionY() ||
        armedContact(world, bird, true, jump.frames, kClearAfterLanding) > 0) {
        return false;
    }
    tap();
    return true;
}

bool Bot::dodge(const World& world, const Bird* bird) {
    const int contact = armedContact(world, bird, false, kDodgeLookAhead);
    if (contact == 0) {
        return false;
    }
    // Any landing clear of it will do, even on the same row; with none, a jump at the last moment.
    Landing jump = predict(world, bird, true);
    if ((jump.lands && armedContact(world, bird, true, jump.frames, kClearAfterLanding) == 0) ||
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
void Bot::climb(const World&, Bird*, GameScene*) {}

#endif
