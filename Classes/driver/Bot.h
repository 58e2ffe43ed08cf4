#pragma once

#include "driver/InputScript.h"
#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

struct Button;
class Bird;
class BirdSelectScene;
class NpcPool;
class Coin;
class Fan;
class GameScene;
class GameSceneTreasure;
class ItemDto;
class Stair;
class TrainingScene;
class Wall;

// A built-in player. Before each step it looks at the scene as a person would and touches it.
// In rogue play (the stairs on screen, where the bird is heading) it taps: to start, to jump when a
// jump lands on a higher row, and to jump again in the air when that reaches a row the current arc
// misses. In versus play it starts the match with the first pad and presses each joined player's pad
// when that bird can reach a coin or a higher row. Taps go through the engine's touch dispatcher
// like any other touch, so a recorded run holds them as ordinary input. A pop-up is read and
// answered by the button it names (OK, else cancel), found in the screen's buttons; the ability
// roulette is rolled when it can be paid for, else left by its way back.
class Bot {
public:
    // A predicted arc: where it lands (world height of the stair's top), or nothing.
    struct Landing {
        bool lands = false;
        int stairId = -1;
        float stairY = 0;
        float birdY = 0;
        int frames = 0;
        // The coins the arc passes through on its way (when the world lists coins), and of them
        // the prize ones.
        int coins = 0;
        int prizes = 0;
        // The arc passes a fan's reach on its way (when the world lists fans): the wind may take it
        // elsewhere.
        bool uncertain = false;
        // The arc bumps into or lands on a magma stone.
        bool burns = false;
    };

    void beforeStep(uint64_t frame);
    // When a run is over and its results collected, start a new one through the buttons: the
    // results' list button, the bird selection (or the title's rogue button) (long unattended
    // play: soaks, benchmarks).
    void setRetryRuns(bool on) { retryRuns_ = on; }
    int retries() const { return retries_; }

    // Plays with game pads instead of fingers: four pads are plugged in at the start (players 1 to 4
    // of versus), a tap is a press of South, a button is reached with the d-pad's focus and pressed
    // with South. The pads' touches are the ones the fingers would make, so play is the same.
    // (The stage map is still dragged with a finger: a pad does not drag.)
    void setUsePads(bool on) { usePads_ = on; }

    // While held the bot answers pop-ups but does not play (a pattern trial lays its pattern first).
    void setHoldPlay(bool on) { holdPlay_ = on; }
    // Off, the bot only climbs and never stays on a row for coins, goods or the television (the
    // pattern proof asks whether a pattern can be climbed, not how rich the climb makes one).
    void setShopping(bool on) { shopping_ = on; }

    // Every touch the bot made, and those of them that played (not answering a pop-up).
    int taps() const { return taps_; }
    int playTaps() const { return playTaps_; }
    // The pop-up buttons the bot presses, in the order it looks for them: a hint's OK, the roulette's
    // roll while it can be paid for, else the hint's cancel or the roulette's way back.
    // Whether a return question (a pause pop-up) is open: the bot plays on (Continue) rather than quit.
    static bool questionIsOpen();
    static constexpr const char* kAnswers[] = {"ok_btn_callback", "roll_btn_callback", "cancel_btn_callback",
                                               "back_btn_callback"};
    // Modal layers the bot plays as part of their screen rather than answering them.
    static constexpr const char* kPlayedDialogs[] = {"ConfirmLayer"};
    // The highest row (stair level) the bird has stood on.
    int bestLevel() const { return bestLevel_; }

    // The world a climbing bird's arc passes through: the stairs, where the screen is, the play's
    // speed factor, how fast the camera climbs on its own (per frame) and the screen height below
    // which the bird is lost.
    struct World {
        const std::vector<eng::RefPtr<Stair>>* stairs = nullptr;
        float scroll = 0;
        float speedBoost = 1;
        float climbPerFrame = 0;
        float deathLine = -80;
        // When given, the arc turns back at the walls, and a stair a downward fan blows on is no
        // landing (the bird is pushed through it).
        const std::vector<eng::RefPtr<Wall>>* walls = nullptr;
        const std::vector<eng::RefPtr<Fan>>* fans = nullptr;
        // When given, the coins a player goes for on the way up; those of the prize item most.
        const std::vector<eng::RefPtr<Coin>>* coins = nullptr;
        const ItemDto* prize = nullptr;
        // How many frames the bird may wait on a row for a jump up that passes a coin (a prize coin).
        int coinPatience = 0;
        int prizePatience = 0;
        // A climb that has not risen for a while tries any jump that leaves its stair.
        bool explores = false;
        // A bird of one hit point never takes an arc that burns it.
        bool avoidsMagma = false;
        // When given, the non-player birds: the bot keeps out of the way of those that hit back and
        // jumps on those that do not.
        const NpcPool* npcs = nullptr;
    };
    static World worldOf(const GameScene* scene);
    static World worldOf(const TrainingScene* scene);

    // Follows the bird's arc from its state after one more push (`jumpNow`: the speed a jump gives)
    // until it lands or falls off the screen; with `pushAt` > 0, a further push at that frame.
    static Landing predict(const World& world, const Bird* bird, bool jumpNow, int pushAt = 0);
    static Landing predict(const GameScene* scene, const Bird* bird, bool jumpNow, int pushAt = 0);
    // A monster that can be struck: whether it hits back, and where it is now and in each of the
    // next frames as the bot reads its course.
    struct Mover {
        bool armed;
        std::vector<std::pair<float, float>> course;
    };
    // The first of the next `frames` frames in which the bird, running on or flying its arc (after a
    // push with `jumpNow`), would touch a monster that hits back; 0 for none. A flight of `frames`
    // frames that ends on a stair may be followed by `thenRun` frames of running on from there
    // (BotMonsters.cpp).
    int armedContact(const World& world, const Bird* bird, bool jumpNow, int frames, int thenRun = 0);
    // The same for a monster that can be beaten without harm (no running on after a landing).
    int calmContact(const World& world, const Bird* bird, bool jumpNow, int frames);

    // A versus arc: the first coin it passes through or the stair it lands on, whichever comes first.
    struct VersusArc {
        bool coin = false;
        bool lands = false;
        float stairY = 0;
        const void* stair = nullptr;
        int frames = 0;
    };
    static VersusArc predictVersus(const GameSceneTreasure* scene, const Bird* bird, bool jumpNow);

private:
    void play(GameScene* scene);
    // The climb itself, in any mode: on a stair, jump when the arc lands on a higher row (maybe with
    // a second push planned on the way); in the air, push again when that reaches a higher row. In
    // rogue play (`rogue`) the bird also stays on a row for its coins and goods and keeps out of the
    // way of the monsters that hit back.
    void climb(const World& world, Bird* bird, GameScene* rogue = nullptr);
    // Jumps off before the bird runs onto a magma stone of its row; true when it took the step.
    bool escapeMagma(const World& world, Bird* bird, const Stair* current);
    // Stage play (BotStage.cpp): start and leave the rests, climb, meet the targets.
    void playStage(TrainingScene* scene);
    // Against the stage's boss: a jump that hits it from below, or out of its way; true when it
    // has decided (BotStageFight.cpp).
    bool fightStageBoss(TrainingScene* scene, Bird* bird);
    // Standing: jumps out of the way of a monster that hits back, or onto one that does not; true
    // when it has decided.
    bool dodge(const World& world, const Bird* bird);
    bool pounce(const World& world, const Bird* bird);
    int contact(const World& world, const Bird* bird, bool jumpNow, int frames, int thenRun, bool armed);
    // The monsters that can be struck and their courses, as read in this frame (BotMonsters.cpp).
    const std::vector<Mover>& movers(const World& world);
    std::vector<Mover> movers_;
    uint64_t moversFrame_ = UINT64_MAX;
    void playVersus(GameSceneTreasure* scene);
    void tap();
    // A one-frame touch: down now, up before the next step.
    void tapAt(float x, float y, int id = 0);
    // Presses the button of that name on the running screen (a one-frame touch at its centre).
    bool tapButton(const char* name, int id = 0);
    // Presses the answer of an open pop-up once it has been read; true while one is open.
    bool answerPopup();
    // On the stage map and the pre-play card: drags the next stage into view and presses it, then
    // the card's start button (BotMenus.cpp). True while one of them is showing.
    bool pressMenus();
    // On the bird selection: the root bird while it can buy its next ability slot, else the first
    // bird of the grid with the least progress against the monkey boss; in its dialog, the slot it
    // can unlock (the first run's guide is that), else OK (BotSelect.cpp).
    bool pressSelection(const BirdSelectScene* select);
    // Touches queued one a frame (a drag), before anything else.
    bool deliverQueued();
    // Among the weapons and in a boss fight (BotFight.cpp): for a bird standing on a stair, a jump
    // now (to hit the boss from below, or to get away from what is coming), no jump now whatever
    // the climb would do (it would lead into harm), or no opinion.
    enum class Verdict { None, Jump, Hold };
    Verdict judgeDangers(GameScene* scene, Bird* bird);
    // In the air among the weapons or in a boss fight: a push now would lead into harm that going
    // on as it is would not.
    bool airJumpWorsens(GameScene* scene, Bird* bird);
    // How the boss moved since the last frame.
    void watchBoss(const GameScene* scene);
    // With pads: South of `pad` down now, up before the next step.
    void padTap(int pad);
    // With pads: the d-pad moves the focus onto the button, then South presses it.
    bool padPressButton(const Button& button);
    // Rogue: keeps running along the row for a coin on it, a good it can pay for or the television
    // that shows hidden goods (BotShop.cpp); for a while only, and ordinary coins only while the
    // bird is high on the screen.
    bool stayForCoins(const GameScene* scene, const Bird* bird, const Stair* current);
    // Rogue: the revive offer and the results (true while the bot is busy with them).
    bool endOfRun(GameScene* scene);
    // Retrying: the title's rogue button (BotMenus.cpp). True while the title shows.
    bool pressTitle();

    struct Held {
        int id;
        float x, y;
    };
    bool retryRuns_ = false;
    bool usePads_ = false;
    bool padsPlugged_ = false;
    std::vector<int> padsDown_;
    bool holdPlay_ = false;
    bool shopping_ = true;
    int retries_ = 0;
    int endFrames_ = 0;
    std::vector<Held> held_;
    // Where a playing tap goes across the screen (0: the middle); stage play's touch control makes a
    // side of the screen change the bird's shape.
    float tapX_ = 0;
    int cooldown_ = 0;
    int popupFrames_ = 0;
    int taps_ = 0;
    int playTaps_ = 0;
    int bestLevel_ = -1;
    // Frames spent on a row waiting for a jump that passes a coin, and the frame of the last new
    // best row (a climb that has stopped rising tries any jump that leaves its row).
    int coinWait_ = 0;
    // The stage attempt being played (a new one starts the bot's climb afresh).
    const void* attempt_ = nullptr;
    int standingOn_ = -1;
    int standingFrames_ = 0;
    // How often the bird has come to each stair (by its running number) since its last new best row.
    std::map<int, int> visits_;
    uint64_t bestFrame_ = 0;
    // Rogue: jumps that came back to their row (a gate turned the bird, a wall pushed it), by stair,
    // spot on it (16-unit steps) and direction; not tried again until the bird climbs higher.
    // The jump made last, until the bird stands again.
    using Spot = std::tuple<int, int, int>;
    std::set<Spot> failedJumps_;
    bool jumped_ = false;
    // A second push planned with the jump: at that frame of its arc (0: none).
    int pushPlan_ = 0;
    // The boss's place in the frame before, for its motion.
    bool bossSeen_ = false;
    eng::Vec2 bossLast_;
    uint64_t jumpFrame_ = 0;
    uint64_t frame_ = 0;
    Spot jumpedFrom_{};
    int jumpedLevel_ = 0;
    // Versus: how long each slot's bird has run along one row, and that row.
    int standFrames_[4] = {0, 0, 0, 0};
    int standLevel_[4] = {-1, -1, -1, -1};
    int menuFrames_ = 0;
    // Rogue: the row the bird is staying on for a coin, and for how long.
    int stayLevel_ = -1;
    int stayFrames_ = 0;
    std::vector<InputScript::Event> queued_;
    // Where the boss was last frame and how it moved since.
    float lastBossX_ = 0, lastBossY_ = 0;
    float bossVx_ = 0, bossVy_ = 0;
    // Frames it has hung in one place.
    int bossStillFrames_ = 0;
};
