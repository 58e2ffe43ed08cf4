#pragma once

#include "actors/BirdSceneHost.h"
#include "core/PlayPause.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "engine/Types.h"
#include "play/BirdMotion.h"
#include "play/HazardField.h"
#include "play/StairContact.h"
#include "play/StairField.h"

#include <array>
#include <string>
#include <vector>

class Bird;
class Coin;
class Stair;
class Wall;
class GameOverLayer;

namespace eng {
class LabelBMFont;
class LabelTTF;
class Menu;
class MenuItem;
class ProgressTimer;
class Sprite;
} // namespace eng

// Treasure versus: two to four birds on one fixed screen of cloud rows race for 60 seconds to eat
// the most coins. Each player holds a touch pad in a corner of the screen (one touch drives one
// bird); birds bounce off the sides, walls and each other, fall through the bottom and come in at
// the top, and the rows are shuffled every 10 seconds. At time up every score is counted up on a
// bar and the leader is crowned. The birds move, land and bump through the shared play world
// (Classes/play) with versus' own rules.
//
// Units: design units; the arena is the 640-wide game area (x 0..640 in the play layer, which sits
// at the screen's left margin), rows 80 apart with row 1 at height 80. Speeds are per frame.
//
// Slots are numbered 1..4 (bottom-left, bottom-right, top-left, top-right pads).
class GameSceneTreasure : public eng::LayerColor, public BirdSceneHost, public PlayPause {
public:
    static constexpr int kSlots = 4;
    static constexpr int kStateWaiting = 0;
    static constexpr int kStateRunning = 1;
    static constexpr int kStateOver = 4;
    static constexpr int kSecondsTotal = 60;
    static constexpr int kShuffleEvery = 10;
    static constexpr float kFloorHeight = 80;
    static constexpr int kMaxCoins = 10;
    static constexpr int kMaxStones = 3;
    static constexpr int kMaxWalls = 3;
    static constexpr int kCoinGridColumns = 4;
    static constexpr int kCoinGridRows = 13;
    static constexpr int kTimerTag = 900;
    static constexpr int kTimerBgTag = 9001;
    static constexpr int kNoTouch = -1;

    // A new top-level scene holding a new versus layer (untagged).
    static eng::Scene* scene();
    static GameSceneTreasure* create();
    bool init() override;
    ~GameSceneTreasure() override;

    void onEnter() override;
    void onExit() override;

    // Set-up.
    void setViews();

    // Touches. A set may begin and end several touches in one event.
    void ccTouchesBegan(const std::vector<eng::Touch*>& touches);
    void ccTouchesEnded(const std::vector<eng::Touch*>& touches);
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { ccTouchesBegan(touches); }
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override { ccTouchesEnded(touches); }

    // The start sequence.
    void sayCount();
    void ready_end_callback();
    void sayGo();
    void go_end_callback();

    // One frame and its steps.
    void tick(float dt);
    void checkAddCoin();
    void tick_bird(Bird* bird);
    void checkBirdAndStairs(Bird* bird);
    void birdLand(Bird* bird);
    void birdMissLand(Bird* bird);
    // The stair beside `stair` in the list (index - 1 for direction -1, else + 1) when it is a
    // cloud of the same row; null otherwise.
    Stair* checkSideOfStair(Stair* stair, int direction) const;
    void checkBirdAndWalls(Bird* bird);
    void checkBirdHitBird(Bird* a, Bird* b);

    // The shuffle of the rows.
    void refreshStairs();
    void refreshStairs_callback(Stair* stair);

    // The end of the match.
    void gameOver();
    void showGameOver();
    void bird_final_score_callback();
    void updateScoreTxt(int slot);

    // Back to the title (the back button, and "game_retry" from the result overlay).
    void retry_callback(eng::Ref* sender);
    // The return question over the match once its ready count has begun and until time up; Quit
    // goes back to the title.
    bool showPausePopup() override;

    // Birds of this scene make no other birds and fire nothing.
    void addNPC(eng::Vec2, int) override {}
    void addBullet(Bullet*) override {}

    // State (what the headless driver dumps).
    int getVersusState() const { return versusState_; }
    bool getCountdownStarted() const { return countdownStarted_; }
    int getSecondsLeft() const { return secondsLeft_; }
    int getSecondsTotal() const { return secondsTotal_; }
    int getPlayers() const { return players_; }
    bool getShuffling() const { return shuffling_; }
    int getRows() const { return rows_; }
    // The bird of a slot (1..4), or null while the slot is empty.
    Bird* getBird(int slot) const;
    // The touch id holding a slot's pad, or kNoTouch.
    int getTouchId(int slot) const;
    const std::vector<eng::RefPtr<Stair>>& getStairs() const { return stairs_.getStairs(); }
    const std::vector<eng::RefPtr<Coin>>& getCoins() const { return coins_; }
    const std::vector<eng::RefPtr<Wall>>& getWalls() const { return hazards_.getWalls()->items(); }
    bool isCoinCellTaken(int row, int column) const;
    // What a slot shows: its pad, its score face label, its join label (null once gone), the shown
    // count during the count-up and its score bar (null before the end).
    eng::Sprite* getPad(int slot) const;
    eng::LabelBMFont* getScoreLabel(int slot) const;
    eng::LabelBMFont* getScoreShadow(int slot) const;
    eng::Sprite* getGoldBox(int slot) const;
    eng::LabelTTF* getJoinLabel(int slot) const;
    int getShownCount(int slot) const;
    eng::ProgressTimer* getScoreBar(int slot) const;
    // The crowned slot (0 before the count-up ends) and the crown.
    int getWinnerSlot() const { return winnerSlot_; }
    eng::Sprite* getCrown() const { return crown_.get(); }
    eng::Node* getPlayLayer() const { return playLayer_.get(); }
    eng::Node* getBackgroundLayer() const { return bgLayer_.get(); }
    eng::Node* getHudLayer() const { return hudLayer_.get(); }
    eng::ProgressTimer* getTimer() const { return timer_.get(); }
    eng::MenuItem* getBackButton() const { return backItem_.get(); }
    eng::Node* getResultOverlay() const;
    // The background theme now shown (0..4).
    int getTheme() const { return theme_; }

    // What each slot starts with: the bird id, its start x (its feet on the bottom row) and facing, its pad
    // (place as fractions of the game area's width and the screen height), the score label's x and colour.
    struct SlotLook {
        int bid;
        float startX;
        float facing;
        const char* pad;
        float padX;
        float padY;
        float labelX;
        eng::Color3B colour;
    };
    static const SlotLook& slotLook(int slot);

    // The slot of a touch point on the screen: 1 bottom-left, 2 bottom-right, 3 top-left,
    // 4 top-right.
    static int slotAt(eng::Vec2 screenPoint);

    // How versus stairs treat the birds.
    static StairContact::Rules contactRules();

private:
    struct Slot {
        eng::RefPtr<Bird> bird;
        int touchId = kNoTouch;
        eng::RefPtr<eng::Sprite> pad;
        eng::RefPtr<eng::LabelTTF> joinLabel;
        eng::RefPtr<eng::LabelBMFont> shadow;
        eng::RefPtr<eng::LabelBMFont> face;
        eng::RefPtr<eng::Sprite> goldBox;
        eng::RefPtr<eng::ProgressTimer> bar;
        int shown = 0;
    };

    // Set-up steps.
    void applyTheme(int theme);
    void initBackground();
    void initFrame();
    void initTouchSPs();
    void initBird(int slot);
    void standOnFirstRow(Bird* bird);
    void initStairs();
    void addStair(int row);
    Stair* makeStair(int column, int row, int state);
    void initBackButton();
    void initTimer();
    void initScoreLabels(int slot);

    // Start and joining.
    void startCountdown();
    void joinPlayer(int slot);

    // Frame steps.
    void stepClock();
    void checkBirdAndCoins(Bird* bird, int slot);
    void onSort();

    // End steps.
    void endMatch();
    void showScoreBars();
    void crownWinner();
    // The result overlay: opened over the play and its menu shown after the count-up.
    void openResultOverlay();
    void showResultMenu();

    // Effects from layout files, played once in the play layer (a missing effect is skipped).
    eng::Node* playEffect(const std::string& name, eng::Vec2 at, eng::Node* parent = nullptr);
    static void playSound(const char* path);
    static float randomDraw();
    static int slotColourIndex(int slot) { return slot - 1; }
    int slotOf(const Bird* bird) const;

    // The arena's sides and its vertical wrap: a bird leaving the top or the bottom comes in at the
    // other end.
    BirdMotion motion_;
    StairField stairs_;
    StairContact contact_{stairs_, contactRules()};
    // The walls between the columns.
    HazardField hazards_{HazardField::Rules{.wallsStopAtEdges = true}};

    int versusState_ = kStateWaiting;
    bool countdownStarted_ = false;
    int players_ = 2;
    int secondsTotal_ = kSecondsTotal;
    int secondsLeft_ = kSecondsTotal;
    int rows_ = 14;
    bool shuffling_ = false;
    int stones_ = 0;
    int wallCount_ = 0;
    int theme_ = 0;
    int clockMs_ = 0;
    bool overShown_ = false;
    int winnerSlot_ = 0;
    float margin_ = 0;
    std::array<std::array<bool, kCoinGridRows>, kCoinGridColumns> coinGrid_{};

    std::array<Slot, kSlots> slots_;
    std::vector<eng::RefPtr<Coin>> coins_;

    eng::RefPtr<eng::Layer> bgLayer_;
    eng::RefPtr<eng::Layer> playLayer_;
    eng::RefPtr<eng::Layer> hudLayer_;
    eng::RefPtr<eng::Layer> padLayer_;
    eng::RefPtr<eng::Layer> frameLayer_;
    eng::RefPtr<eng::Sprite> bgLow_;
    eng::RefPtr<eng::Sprite> bgHigh_;
    eng::RefPtr<eng::Menu> backMenu_;
    eng::RefPtr<eng::MenuItem> backItem_;
    eng::RefPtr<eng::Sprite> timerBg_;
    eng::RefPtr<eng::ProgressTimer> timer_;
    eng::RefPtr<eng::LabelTTF> readyLabel_;
    eng::RefPtr<eng::LabelBMFont> goLabel_;
    eng::RefPtr<eng::Sprite> crown_;
    eng::RefPtr<eng::Node> resultOverlay_;
};
