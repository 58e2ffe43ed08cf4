#pragma once

#include "actors/ActorList.h"
#include "actors/BirdSceneHost.h"
#include "actors/Boss.h"
#include "actors/BossSceneHost.h"
#include "actors/Weapon.h"
#include "core/BasicScene.h"
#include "play/Backdrop.h"
#include "play/BalloonField.h"
#include "play/BirdMotion.h"
#include "play/BirdStrike.h"
#include "play/CoinField.h"
#include "play/DepthSort.h"
#include "play/FloorLayer.h"
#include "play/HazardField.h"
#include "play/NpcPool.h"
#include "play/PlayCamera.h"
#include "play/StairContact.h"
#include "play/StairField.h"
#include "play/WeaponField.h"
#include "scenes/stage/StageClock.h"
#include "scenes/stage/StageFloors.h"
#include "scenes/stage/StageScoring.h"

#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

class Bird;
class StageDto;
class TargetDto;
namespace eng {
class ProgressTimer;
class Touch;
} // namespace eng

// Stage play (next-scene code 6): one attempt at the stage GlobalData's PlayingStage names. The bird
// climbs a world built floor by floor from the stage record (StageFloors) against the stage clock,
// stops on rest floors until the next touch, and finishes when the stage's finish is met: a height
// landed on, a time survived, items eaten or bosses beaten. A fall below the screen, a death, the
// give-up button or the end of the clock ends the attempt on the pre-play card; a finish that earns
// a star is a clear, which stores the stars, unlocks the next stage and opens the result overlay.
//
// The scene holds the pieces of a play world (Classes/play) with stage play's rules: no camera that
// climbs by itself, screen locks by floor, the stage touch control (in a stage played by "BOTH" the
// left half of the screen makes the bird round, the right half slim). One frame is `tick`, a fixed
// order of named steps (TrainingSceneFrame.cpp). World heights grow upward; a world height y is on
// screen at y + scrollOffset. Speeds are per frame at 60 frames per second.
class TrainingScene : public BasicScene,
                      public BirdSceneHost,
                      public StairContact::Listener,
                      public StageFloors::Listener,
                      public BirdStrike::Listener,
                      public BossSceneHost,
                      public WeaponField::Listener {
public:
    static constexpr int kPlayLayerTag = 101;
    static constexpr float kFloorHeight = 80.0f;
    static constexpr float kDeathLine = -80.0f;
    static constexpr int kNpcSlots = 16;
    static constexpr int kMenuTag = 10000;
    // The clock's and the coin count's labels in their boxes, and the three target bars.
    static constexpr int kLabelTag = 5000;
    static constexpr int kFirstBarTag = 101;

    // A stage played by "BOTH" (its DefaultPlayer), and the bird's shapes in it (its fat level).
    static constexpr int kBoth = 0;
    static constexpr int kSlim = 1;
    static constexpr int kRound = 2;

    // Play states.
    static constexpr int kResting = 0;
    static constexpr int kRunning = 1;
    static constexpr int kOver = 4;

    // A top-level scene holding a new stage play layer (z 0, tag 101).
    static eng::Scene* scene();
    static TrainingScene* create();
    bool init() override;
    ~TrainingScene() override;

    void onEnter() override;
    void onExit() override;

    // Construction (TrainingScene.cpp).
    void setViews();
    void initBackgroundLayer();
    void renderBackground();
    void initBird();
    void initNpcBird();
    void initStairs();
    void initButtons();
    void initBoss();

    // One frame of play (TrainingSceneFrame.cpp).
    void tick(float dt) override;
    void tick_layer();
    void tick_bg();
    void tick_stair();
    void updateDisplayInfo();
    void onSort();
    // Gives the attempt up, as the retry button does. The application calls this on rogue play's layer
    // only (tag 100): a lost focus here asks the return question instead (isPlayUnderWay, below).
    void pause() override;

    // The player, the stairs, coins and hazards (TrainingSceneContacts.cpp).
    void tick_bird();
    void checkBirdAndStairs(Bird* bird);
    void birdLand(Bird* bird);
    void birdMissLand(Bird* bird);
    void checkBirdAndCoins(Bird* bird);
    void checkBirdAndWalls(Bird* bird);
    void checkBirdAndJellys(Bird* bird);
    void tick_jelly();
    void tick_fan(Bird* bird);
    void tick_walls();
    void tick_coin();
    void stone_meltdown();
    // Steps of the stage's boss (TrainingSceneBoss.cpp), its rival birds and its balloons and
    // bubbles (TrainingSceneActors.cpp).
    void tick_boss();
    // A curved jump of the boss from `from` to `to` by its phase (TrainingSceneBoss.cpp).
    void moveWithParabola(eng::Node* sprite, eng::Vec2 from, eng::Vec2 to, float seconds);
    void moveWithParabola_over(eng::Node* sprite);
    void warning_callback();
    void tick_balloon();
    void tick_weapons();
    void tick_npcbird(Bird* bird);
    void checkBirdAndBalloons(Bird* bird);
    void checkBirdAndWeapons(Bird* bird);
    void checkBirdHitBird(Bird* a, Bird* b);
    void trick_npc(float y, int count);

    // Stage floors (StageFloors).
    void addStair() { floors_.addStair(); }
    bool addStairPatten(PattenDto* patten) { return floors_.addStairPatten(patten); }
    void checkAddWallSet(int floor) { floors_.checkAddWallSet(floor); }
    bool checkAddCoin(Stair* stair, bool force, int revival) {
        return floors_.checkAddCoin(stair, force, revival);
    }

    // Touches (a targeted handler, priority 1, swallowing what it accepts; TrainingSceneTouch.cpp).
    bool ccTouchBegan(eng::Touch* touch);
    void ccTouchMoved(eng::Touch* touch);
    void ccTouchEnded(eng::Touch* touch);
    bool onTouchBegan(eng::Touch* touch) override { return ccTouchBegan(touch); }
    void onTouchMoved(eng::Touch* touch) override { ccTouchMoved(touch); }
    void onTouchEnded(eng::Touch* touch) override { ccTouchEnded(touch); }
    // Leaves the resting state: the clock runs again.
    void start();
    void zoom_actions();

    // Buttons and notifications.
    void pause_btn_callback();
    void retry_callback();
    void resume_btn_callback();
    void oped_skip_callback();
    void died_actions();

    // The end of the attempt, the stars and the target bars (TrainingSceneResults.cpp).
    void gameOver(bool won);
    int deal_stars();
    eng::ProgressTimer* targetInfo(TargetDto* target, int tag);
    void showGameOver();
    void timeup_callback();
    // What the attempt has measured so far.
    StageMeasures measures() const;

    // BirdSceneHost.
    void addNPC(eng::Vec2 point, int level) override;
    void addBullet(Bullet* bullet) override;

    // State, read by the bot, the dumps and tests.
    StageDto* getStage() const { return stage_.get(); }
    int getStageNumber() const { return stageNumber_; }
    int getPlayState() const { return playState_; }
    int getLeftSecond() const { return clock_.getLeftSecond(); }
    int getSecondTicker() const { return clock_.getSecondTicker(); }
    int getEatenCoins() const { return eatenCoins_; }
    int getMaxFloor() const { return maxFloor_; }
    float getFinishHeight() const { return floors_.getFinishHeight(); }
    bool hasFinishHeight() const { return floors_.hasFinishHeight(); }
    int getLockIndex() const { return lockIndex_; }
    bool getScreenLocked() const { return camera_.lock().locked; }
    bool getEngagePending() const { return camera_.lock().engagePending; }
    bool getFrozen() const { return frozen_; }
    float getScrollOffset() const { return camera_.getScrollOffset(); }
    float getCameraY() const { return camera_.getCameraY(); }
    float getCameraBase() const { return camera_.getCameraBase(); }
    // Stage play has no speed boost.
    float getSpeedBoost() const { return 1.0f; }
    int getFloorCount() const { return floors_.getFloorCount(); }
    int getRowBudget() const { return floors_.getRowBudget(); }
    const StageFloors& getFloors() const { return floors_; }
    Bird* getPlayerBird() const { return bird_.get(); }
    const NpcPool& getNpcPool() const { return npcs_; }
    NpcPool& npcPool() { return npcs_; }
    // The rival birds in play (of the sixteen).
    int getActiveNpcCount() const;
    const BalloonField& getBalloons() const { return balloons_; }
    const std::vector<eng::RefPtr<Stair>>& getStairs() const { return stairs_.getStairs(); }
    ActorList<Coin>* getCoins() const { return coins_.getList(); }
    ActorList<Fan>* getFans() const { return hazards_.getFans(); }
    ActorList<Wall>* getWalls() const { return hazards_.getWalls(); }
    ActorList<Jelly>* getJellys() const { return hazards_.getJellys(); }
    eng::Layer* getWorldLayer() const { return worldLayer_.get(); }
    eng::Node* getCountdownBox() const { return countdownBox_.get(); }
    eng::Node* getStarsBox() const { return starsBox_.get(); }
    eng::Menu* getMenu() const { return menu_.get(); }
    eng::Node* getResultOverlay() const { return resultOverlay_.get(); }
    // The label text of a box (the clock's or the coin count's).
    std::string getClockText() const;
    std::string getCoinText() const;

    // How stage play's stairs and hazards treat its birds.
    static StairContact::Rules contactRules();
    static HazardField::Rules hazardRules();
    static BirdStrike::Rules strikeRules();
    static WeaponField::Rules weaponRules();

    // The stage's boss (null without boss records), and whether its lock has woken it.
    Boss* getBoss() const { return boss_.get(); }
    bool getBossAwake() const { return bossAwake_; }
    float getBossScrollFactor() const { return bossScrollFactor_; }
    bool hasBoss(BossType type) const;
    // Where the boss will be in `frames` frames: along the curved jump it is making, else where it
    // is now.
    eng::Vec2 bossPlaceAfter(int frames) const;
    ActorList<Weapon>* getWeapons() const { return weaponField_.getWeapons(); }
    const std::vector<eng::RefPtr<Bullet>>& getBullets() const { return weaponField_.getBullets(); }

    // BossSceneHost.
    Bird* getNpcBy(int agentKind) const override;
    void offerInstruction(const std::string& id) override;
    eng::Node* getBossOverlay() override;

protected:
    // A lost focus (or Escape) stops the climb behind the return question while the clock runs: not
    // before the first touch, on a rest, or once the attempt is over. Its Quit leaves for the stage
    // map, as the list button does.
    bool isPlayUnderWay() const override { return playState_ == kRunning && !leaving_; }
    void leavePlay() override { retry_callback(); }
    const char* pauseQuestion() const override { return kStageReturnQuestion; }

private:
    eng::Layer* makeLayer(int z);
    void scheduleTick();
    void unscheduleTick();
    void playMusic();
    void loadStage();
    void grantSkills();
    void showSkillIcon(const std::string& skill, int index);
    eng::Node* makeBox(const char* picture, const std::string& text, eng::Color3B faceColour);
    void setBoxText(eng::Node* box, const std::string& text);

    // The frame's steps (TrainingSceneFrame.cpp).
    void closeScreenLock();
    // The lock being passed in the camera step; true when the camera holds still this frame.
    bool passScreenLock();
    void releaseHold();
    void clockStep();
    void npcStep();
    void npcMeetings();
    void abilityStep();
    void failureAndFinish();
    void recordClearFlags();
    void refreshTargetBars();

    // Touch control of a stage played by "BOTH": a change of shape (and the close-up), or nothing.
    bool changeShape(eng::Touch* touch);
    void died_actions_callback();
    void die_hard();

    // StairContact::Listener: stage play's landings, burns and rewards (TrainingSceneContacts.cpp).
    void birdLanded(Bird* bird, Stair* stair) override;
    void magmaBurn(Bird* bird) override;
    void minerReward(Bird* bird, Stair* stair) override;
    // StageFloors::Listener.
    void engaged() override;
    void hangBubble(Stair* stair) override;
    void hangBalloon(Stair* stair) override;
    void currentPattern(PattenDto* patten) override;
    bool patternWaits(const PattenDto* patten, int lockIndex) override;
    void patternStairLaid(PattenDto* patten, int row, int column, Stair* stair) override;

    // BirdStrike::Listener: what beating a rival earns in stage play (TrainingSceneActors.cpp).
    void coinsEarned(int n, eng::Vec2 at, float scale) override;
    void npcBeaten(Bird* npc) override;
    void heartDropped(eng::Vec2 at) override;
    void playerHpChanged(Bird* player) override;
    void playEffectOn(Bird* bird, const char* name);

    // WeaponField::Listener.
    void deadlyTouch(Bird* bird) override;
    void bulletHit(Bird* bird) override;

    // The boss fight (TrainingSceneBoss.cpp).
    void driveBoss();
    void driveHippo(eng::Vec2 player, float scroll);
    void driveDragon(eng::Vec2 player, float scroll);
    void bossBodyContact();
    void hippoSweep();
    void killedByBoss();
    void engageBoss();
    void stopBossLoop();
    void nextArena();
    void showWarning(bool dragon);
    void dragonLeaveCheck();
    bool dragonLanding(Stair* s);
    float dragonChaseStep() const;
    // The lock of unlock type 1 while the boss lives; true when the camera holds still.
    bool holdForBoss();

    // The end of the attempt (TrainingSceneResults.cpp).
    void clearStage();
    void showTimeOver();
    void backToCard();
    void storeClearedCheckPoint();

    bool isPlayer(const Bird* bird) const { return bird == bird_.get(); }

    // The play world (Classes/play), with stage play's rules.
    BirdMotion motion_;
    PlayCamera camera_;
    StairField stairs_;
    CoinField coins_;
    HazardField hazards_{hazardRules()};
    FloorLayer rows_{stairs_, hazards_};
    StageFloors floors_{stairs_, hazards_, coins_, rows_};
    StairContact contact_{stairs_, contactRules(), this};
    DepthSort depth_;
    Backdrop backdrop_;
    StageClock clock_;

    eng::RefPtr<StageDto> stage_;
    int stageNumber_ = 0;
    std::string backgroundPicture_;

    // Play state.
    int playState_ = kResting;
    bool frozen_ = false;
    bool dying_ = false;
    bool tickScheduled_ = false;
    bool started_ = false;
    bool leaving_ = false;
    int eatenCoins_ = 0;
    int maxFloor_ = 0;
    int lockIndex_ = 0;
    float bossScrollFactor_ = 1.0f;
    int abilityStepMs_ = 0;
    int pulsedAt_ = -1;
    // The bird's falling speed as this frame's contacts began (a crash through a cloud keeps part).
    float landingSpeed_ = 0;
    // The time-over picture has been shown; the second end of the attempt takes it back to the card.
    bool timeUpDue_ = false;
    float leftMargin_ = 0;

    // Layers (children of this layer; held so that a step never reaches a removed one).
    eng::RefPtr<eng::Layer> backgroundLayer_, backLayer_, worldLayer_, hudLayer_, frameLayer_;
    eng::RefPtr<eng::Node> countdownBox_, goldBox_, starsBox_;
    eng::RefPtr<eng::ProgressTimer> bars_[3];
    std::vector<eng::RefPtr<eng::Node>> hudIcons_;
    eng::RefPtr<eng::Menu> menu_;
    eng::RefPtr<eng::MenuItem> retryButton_, listButton_;
    eng::RefPtr<eng::Node> resultOverlay_;

    // Actors.
    eng::RefPtr<Bird> bird_;
    NpcPool npcs_;
    BirdStrike strike_{npcs_, strikeRules(), this};
    BirdMotion npcMotion_;
    BalloonField balloons_;
    WeaponField weaponField_{weaponRules()};
    eng::RefPtr<Boss> boss_;
    eng::RefPtr<eng::Layer> bossOverlay_;
    bool bossAwake_ = false;
    // The boss's curved jump under way.
    struct Leap {
        bool active = false;
        eng::Vec2 from;
        eng::BezierConfig curve;
        float seconds = 0;
        int startMs = 0;
    };
    Leap bossLeap_;
    // The birds a bomb on a stair hurts: the player.
    eng::RefPtr<ActorList<eng::Node>> bombTargets_;
};
