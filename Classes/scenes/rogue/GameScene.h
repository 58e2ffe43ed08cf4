#pragma once

#include "actors/ActorList.h"
#include "actors/ActorSceneHost.h"
#include "actors/BirdSceneHost.h"
#include "actors/Boss.h"
#include "actors/BossSceneHost.h"
#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Wall.h"
#include "actors/Weapon.h"
#include "core/BasicScene.h"
#include "core/RougeDefDisplay.h"
#include "data/ItemDto.h"
#include "data/PattenDto.h"
#include "play/Backdrop.h"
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
#include "scenes/rogue/FloorMeter.h"
#include "scenes/rogue/ItemPanel.h"
#include "scenes/rogue/PattenCycle.h"
#include "scenes/rogue/ShopGoods.h"

#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

#include <array>
#include <string>
#include <vector>

class Bird;
class Bullet;
class GameOverLayer;
class RogueResults;
class CastDto;
class MonsterDto;
class RougeItemDto;
class Stair;
class RoleAnimationLayer;
namespace eng {
class LabelBMFont;
class LabelTTF;
class Touch;
} // namespace eng

// The rogue play screen: an endless climb up rows of cloud stairs while the camera scrolls upward
// on its own. The scene owns its layers and the pieces of its play world (Classes/play: the birds'
// motion and stair contact, the camera, the stairs, coins and hazards), keeps the run's play state
// and rogue play's own rules, and runs one frame of play in `tick`, a fixed order of named steps
// (see GameSceneFrame.cpp). World heights grow upward; a world height y is on screen at
// y + scrollOffset. Speeds are per frame at 60 frames per second.
class GameScene : public BasicScene,
                  public BirdSceneHost,
                  public ActorSceneHost,
                  public RougeDefDisplay,
                  public StairContact::Listener,
                  public BossSceneHost,
                  public WeaponField::Listener,
                  public BirdStrike::Listener {
public:
    static constexpr float kFloorHeight = 80.0f;
    static constexpr float kDeathLine = -80.0f;
    static constexpr float kFirstFollowRate = 0.5f;
    static constexpr int kRowLimit = 50;
    static constexpr int kMonsterSlots = 30;
    static constexpr int kNpcSlots = 36;
    static constexpr int kFriendSlots = 6;

    // Play states.
    static constexpr int kReady = 0;
    static constexpr int kRunning = 1;
    static constexpr int kReviveOffer = 3;
    static constexpr int kOver = 4;

    // A top-level scene holding a new play layer (z 0, tag 100).
    static eng::Scene* scene();
    static GameScene* create();
    bool init() override;
    ~GameScene() override;

    void onEnter() override;
    void onExit() override;

    // Construction.
    void setViews();
    void realSetViews();
    void initBackgroundLayer();
    void initCoin();
    void initBird();
    void initNpcBird();
    void initStairs();
    void initButtons();

    // One frame of play.
    void tick(float dt) override;
    void pause() override;
    // The return question, as the return button asks it, while a climb runs or the revive offer
    // counts down.
    bool isPlayUnderWay() const override { return playState_ == kRunning || playState_ == kReviveOffer; }
    void leavePlay() override { instruction_ok_callback(); }

    // The camera and the background.
    void tick_layer();
    void tick_bg();
    void renderBackground(int which);
    void turnBackground(bool boss);
    void onSort();
    void zoom_actions();

    // Stairs. `addStairRow` lays one row of a floor text (positions 3, 5, 7, 9 the stair columns,
    // position 2 the row kind) at level `level`, height (level + 1) x 80; the row generator and
    // tests lay rows through it. Returns the number of stairs laid.
    void tick_stair();
    int addStairRow(int level, const std::string& floorText, const std::string& speedText = "");
    void releaseStairs(float y);

    // The player's motion and the stair test shared by every bird.
    void tick_bird();
    void checkBirdAndStairs(Bird* bird);
    void birdLand(Bird* bird);
    void birdMissLand(Bird* bird);
    Stair* checkSideOfStair(Stair* stair, int direction);

    // Touches (a targeted handler, priority 1, swallowing what it accepts).
    bool ccTouchBegan(eng::Touch* touch);
    void ccTouchMoved(eng::Touch* touch);
    void ccTouchEnded(eng::Touch* touch);
    bool onTouchBegan(eng::Touch* touch) override { return ccTouchBegan(touch); }
    void onTouchMoved(eng::Touch* touch) override { ccTouchMoved(touch); }
    void onTouchEnded(eng::Touch* touch) override { ccTouchEnded(touch); }
    void start();
    // Ends a screen lock: a held touch-up is delivered, the non-player birds leave.
    void releaseScreenLock();

    // The bubble rescue after a survived fall.
    void finalAnswer();

    void displayNotification(const std::string& text, float heightFraction);

    // The return button and its confirmation.
    void retry_callback();
    void instruction_ok_callback();
    void instruction_cancel_callback();
    // Offers an instruction pop-up by its id (the one place that shows them).
    void offerInstruction(const std::string& id) override;

    // Steps filled by the coin, hazard, boss, item, death and non-player bird code.
    void updateDisplayInfo();
    void updateHpBox();
    void tick_bullets();
    void tick_boss();
    void tick_jelly();
    void tick_fan(Bird* bird);
    void tick_walls();
    void tick_drop();
    void tick_friendbird(Bird* bird);
    void tick_npcbird(Bird* bird);
    void tick_weapons();
    void tick_coin();
    void checkBirdHitBird(Bird* a, Bird* b);
    void checkBirdAndCoins(Bird* bird);
    void checkBirdAndWeapons(Bird* bird);
    void checkBirdAndWalls(Bird* bird);
    void checkBirdAndJellys(Bird* bird);
    void checkBirdAndDrops(Bird* bird);
    void monkeyShowIn();
    void monkeyShowOut();
    void boss_over_callback();
    void switch_cannon();
    void story010_end_loop();
    void kill_all_npcbird();

    // Death, revive and the end of a run (GameSceneDeath.cpp). A killing blow zooms on the bird and
    // throws it off the screen (`died_actions`, for the player when `bird` is null); then
    // `gameOver` offers the run's one revive for 8 seconds, or closes the run (`kariGameOver`:
    // experience saved), plays the game-over picture or, after the final boss, the ending roll,
    // and `realGameOver` opens the result overlay and the results screen (RogueResults).
    void died_actions(Bird* bird = nullptr);
    void died_actions_callback(Bird* bird);
    void moveWithParabola(Bird* bird, eng::Vec2 from, eng::Vec2 to, float seconds);
    void moveWithParabola_over(Bird* bird);
    void die_hard();
    void gameOver(bool win);
    // The revive button.
    void cancelGameOver(eng::Ref* sender = nullptr);
    // The sender is the give-up button, or null when the scene itself closes the run.
    void kariGameOver(eng::Ref* sender = nullptr);
    void realGameOver();
    void showGameOver();
    void showShadow();
    void die_gameover_play();
    void die_gameover_play_over();
    void ending_roll_play();
    void ending_roll_play_over();
    // Builds the ending roll's cast under `holder`; returns the height its last line ("YOU") ends at.
    float buildCast(eng::Node* holder) const;
    // Adds this run's counts to the stored experience counters of `birdId` (0: all birds).
    void saveBirdExp(int birdId);
    // This run's count for an achievement id (0 for an id no run counts).
    int getNumByAchievementId(const std::string& id) const;
    // What this run adds to the experience counter "RPG_EXP_" + `id` (0 for an id no run counts).
    double runAmount(const std::string& id) const;
    void displayFinalInfo();

    bool getDying() const { return dying_; }
    bool getReviveAvailable() const { return reviveAvailable_; }
    float getReviveSeconds() const { return reviveSeconds_; }
    bool getResultsPending() const { return resultsPending_; }
    bool getEndingRoll() const { return endingRoll_; }
    eng::Node* getRevivePanel() const { return revivePanel_.get(); }
    eng::MenuItem* getReviveButton() const { return reviveButton_.get(); }
    eng::Node* getEndPicture() const { return endPicture_.get(); }
    eng::Node* getCastHolder() const { return castHolder_.get(); }
    GameOverLayer* getResultOverlay() const;
    RogueResults* getResults() const;
    // What the run beat, once it has ended.
    bool getBestsRecorded() const { return bestsRecorded_; }

    // BirdSceneHost.
    void addNPC(eng::Vec2 point, int level) override;
    void addBullet(Bullet* bullet) override;
    // The rogue item draw (GameSceneItems.cpp): the goods of the shops, the item panel and what the
    // television shows. `role_a_item` draws a good of kind `kindA` or `kindB` for the pattern being
    // laid (0: none is eligible). `displayRouge` shows a bought good flying in from `from` (screen
    // units); `displayRougeDef` puts one of the bird's own abilities into the panel (RougeDefDisplay).
    // `flush_item_list`: 0 re-lays the panel, 1 ends a round (one-round goods leave), 2 a blow from
    // the boss (a lasting good may be taken away).
    int role_a_item(int kindA, int kindB);
    void displayRouge(int type, eng::Vec2 from);
    bool displayRougeDef(RogueItemType type, eng::Vec2 from, bool count) override;
    void flush_item_list(int mode);
    // The shop branch of tick_layer: the world holds at the shop's lock line; its first frame opens
    // the shop.
    void shopArrival();
    const ItemPanel& getItemPanel() const { return itemPanel_; }
    ItemPanel& getItemPanel() { return itemPanel_; }
    const ShopGoods& getGoods() const { return goods_; }
    bool getAdCoinPending() const { return adCoinPending_; }

    // Stair generation (GameSceneStairs.cpp). `addStairPatten` lays the rows of a pattern from its
    // bottom floor up, and returns false when the row budget stopped it (it goes on next frame).
    bool addStairPatten(PattenDto* patten, bool fadeIn);
    // True when the shop being laid or visited is the second shop.
    bool getSecondShop() const { return secondShop_; }
    // Steps of the bosses that the generator calls (the non-player birds' are below).
    int randomExchangeBird();
    const PattenCycle& getPattenCycle() const { return pattenCycle_; }
    PattenDto* getPendingPattern() const { return pendingPattern_.get(); }
    int getFloorCount() const { return floorCount_; }
    int getRowBudget() const { return rowBudget_; }
    int getTotalStairs() const { return floors_.getTotalStairs(); }
    float getReleaseLine() const { return stairs_.getReleaseLine(); }
    float getForceReleaseLine() const { return stairs_.getForceReleaseLine(); }
    void setGenerationOpen(bool v) { generationOpen_ = v; }
    void setLandPhase(int v) { landPhase_ = v; }
    void setScrollOffset(float v) { camera_.setScrollOffset(v); }
    void setRowBudget(int v) { rowBudget_ = v; }
    // A pattern chosen to be laid next (its monster drops counted from none).
    void setPendingPattern(PattenDto* patten) {
        pendingPattern_ = patten;
        npcDropCount_ = 0;
    }

    // Coins and counters (GameSceneCoins.cpp).
    bool checkAddCoin(Stair* stair, bool force, int revival);
    void eatCoin();
    void addItem(const char* url, const char* id);
    ItemDto* getItemById(const char* id) const;
    void countItemEaten(eng::Ref* item) override;
    int getCoinsEarned() const { return coinsEarned_; }
    int getCrystalGain() const { return crystalGain_; }
    void setCrystalGain(int v) { crystalGain_ = v; }
    int getItemBuyCount(int type) const { return goods_.count(type); }
    void setCoinCount(int v) { coinCount_ = v; }
    Coin* getTvCoin() const { return tvCoin_.get(); }
    // The HP box: heart frames shown and full hearts among them.
    int getHpFrameCount() const { return int(hpFrames_.size()); }
    int getHeartCount() const;
    // The final boss is beaten: stage-win markers no longer open the next pattern.
    bool finalBossBeaten() const { return boss_ && boss_->getHp() <= 0; }

    // Field hazards (GameSceneHazards.cpp).
    void stone_meltdown();

    // The actor lists.
    ActorList<Coin>* getCoins() const { return coins_.getList(); }
    ActorList<Fan>* getFans() const { return hazards_.getFans(); }
    ActorList<Wall>* getWalls() const { return hazards_.getWalls(); }
    ActorList<Jelly>* getJellys() const { return hazards_.getJellys(); }
    ActorList<Dropper>* getDrops() const { return hazards_.getDrops(); }
    ActorList<Weapon>* getWeapons() const { return weaponField_.getWeapons(); }
    const std::vector<eng::RefPtr<Bullet>>& getBullets() const { return weaponField_.getBullets(); }

    // The height to beat: the daily climb's date (YYYYMMDD, 0 for an ordinary run), the best floor
    // to beat as the run began (the bird's, or the day's in a daily climb), and the frame the run
    // began at.
    int getDailyDate() const { return dailyDate_; }
    int getBestFloor() const { return bestFloor_; }
    uint64_t getStartFrame() const { return startFrame_; }
    // The run ends or is left: a floor above the bests is stored, and its climb kept.
    void recordBests();

    // State, read by tests and the state dump.
    int getPlayState() const { return playState_; }
    bool getIntroDone() const { return introDone_; }
    bool getZooming() const { return zooming_; }
    float getScrollOffset() const { return camera_.getScrollOffset(); }
    float getCameraY() const { return camera_.getCameraY(); }
    float getCameraBase() const { return camera_.getCameraBase(); }
    float getWorldTop() const { return camera_.getWorldTop(); }
    float getLockY() const { return camera_.lock().lineY; }
    int getMaxFloor() const { return maxFloor_; }
    int getCoinCount() const { return coinCount_; }
    int getLandPhase() const { return landPhase_; }
    bool getScreenLocked() const { return camera_.lock().locked; }
    float getSpeedBoost() const { return speedBoost_; }
    bool getBubbleRescue() const { return bubbleRescue_; }
    bool getBubbleTouchable() const { return bubbleTouchable_; }
    bool getGenerationOpen() const { return generationOpen_; }
    int getStonesBroken() const { return stonesBroken_; }
    int getMagmaHits() const { return magmaHits_; }
    long getPlayedMs() const { return playedMs_; }
    Bird* getPlayerBird() const { return bird_.get(); }
    // The non-player birds (GameSceneNpc.cpp): monsters in slots 0-29 (kind = slot mod 10),
    // clones in 30-35, and six friends.
    const NpcPool& getNpcPool() const { return npcs_; }
    NpcPool& npcPool() { return npcs_; }
    // Drops up to `count` monsters at a height, within the pending pattern's limit.
    void trick_npc(float height, int count);
    // A monster of the catalogue at a point (its body class names the monster kind), or none.
    Bird* set_npc(MonsterDto* monster, float x, float y);
    void trick_friend(Bird* npc);
    // The monster of the first slot whose agent is of that kind; whether an active one has a
    // spawning (BA4) agent.
    Bird* getNpcBy(int agentKind) const override;
    bool hasBirdAgent4() const;
    // Monsters dropped into the pattern being laid. Drops can be held off (a pattern tried alone).
    int getNpcDropCount() const { return npcDropCount_; }
    void setMonsterDrops(bool on) { monsterDrops_ = on; }
    // Every bird that left the run, in the order they left (the ending roll's cast).
    const std::vector<eng::RefPtr<CastDto>>& getCastList() const { return npcs_.getCastList(); }
    int getBossStage() const { return bossStage_; }
    int getDifficultyLevel() const { return difficultyLevel_; }
    // The run's difficulty step: normal patterns drawn so far (the level table is read at it).
    int getProcess() const { return pattenCycle_.getProcess(); }
    int getPatternCount() const { return pattenCycle_.getPatternCount(); }
    const std::vector<eng::RefPtr<Stair>>& getStairs() const { return stairs_.getStairs(); }
    eng::Layer* getWorldLayer() const { return worldLayer_.get(); }
    eng::Layer* getHudLayer() const { return hudLayer_.get(); }
    eng::Node* getTotalGoldBox() const { return totalGoldBox_.get(); }
    eng::Node* getAvatarEffect() const { return avatarEffect_.get(); }
    eng::MenuItem* getReturnButton() const { return returnButton_.get(); }
    const std::vector<std::string>& getOfferedInstructions() const { return offeredInstructions_; }

    // Values a later step or a test sets.
    void setWorldTop(float v) { camera_.setWorldTop(v); }
    void setLockY(float v) { camera_.lock().lineY = v; }
    void setSpeedBoost(float boost, int seconds) {
        speedBoost_ = boost;
        speedBoostSeconds_ = seconds;
    }

    // How rogue play's stairs treat its birds, and what its strikes on birds do.
    static StairContact::Rules contactRules();
    static BirdStrike::Rules strikeRules();

    // The boss battles (GameSceneBoss.cpp): the one monkey of the run, fought at every boss pattern.
    void initBoss();
    void displayMonkeyBlock(bool unblock);
    Boss* getBoss() const { return boss_.get(); }
    bool getBossAreaActive() const { return bossAreaActive_; }
    void setBossAreaActive(bool v) { bossAreaActive_ = v; }
    int getBossHitCount() const { return bossHitCount_; }
    int getBananaSlipCount() const { return bananaSlipCount_; }
    bool getFirstBlood() const { return firstBlood_; }
    bool getMonkeyShown() const { return monkeyShown_; }
    eng::Node* getMonkeyPeek() const { return monkeyPeek_.get(); }
    // BossSceneHost (getNpcBy above).
    eng::Node* getBossOverlay() override;

private:
    eng::Layer* makeLayer(int z);
    void runIntro();
    void mum_fly_overcall();
    void fallTest();
    void abilityStep();
    void lockArrival();
    void releaseLines();
    void speedBoostClock();
    void endBubbleRescue();
    void zoomFinished();
    void scheduleTick();
    void unscheduleTick();

    // StairContact::Listener: what rogue play adds to the stair contacts (GameSceneLanding.cpp).
    void birdLanded(Bird* bird, Stair* stair) override;
    void magmaBurn(Bird* bird) override;
    void minerReward(Bird* bird, Stair* stair) override;
    void stoneBroken(Bird* bird, Stair* stair) override;

    // WeaponField::Listener: what rogue play makes of the weapons' touches (GameSceneBoss.cpp).
    void bananaSlipped(Bird* bird) override;
    void deadlyTouch(Bird* bird) override;
    void bulletHit(Bird* bird) override;
    // The boss area's part of the camera step: true while nothing else may move this frame.
    bool tickBossArea();
    void engageBoss();
    void passEncounter();
    void storeBossProgress(bool offerFirstBlood);
    void stopBossLoop();
    // The boss's body or a bullet reached the player: it loses a heart (two with the vampire
    // ability), and the last one ends the run.
    void hurtByBoss(Bird* bird);
    std::string stageClearNotice() const;
    // The item panel's icons with their items (the rogue item draw lists them).
    std::vector<std::pair<eng::Node*, const RougeItemDto*>> itemPanelIcons() const;

    // BirdStrike::Listener: what beating and being hit by birds means in rogue play
    // (GameSceneNpc.cpp).
    void coinsEarned(int n, eng::Vec2 at, float scale) override;
    void npcBeaten(Bird* npc) override;
    void heartDropped(eng::Vec2 at) override;
    void playerHpChanged(Bird* player) override;
    void activateMonster(size_t slot, eng::Vec2 at, float scale, int maxHp, int startLevel);
    void freezeNearbyNpcs();

    bool isPlayer(const Bird* bird) const { return bird == bird_.get(); }
    void playWorldEffect(const std::string& name, eng::Vec2 at, bool flipY);

    // The play world (Classes/play): each piece owns its part of the world's state.
    BirdMotion motion_;
    PlayCamera camera_;
    StairField stairs_;
    CoinField coins_;
    HazardField hazards_;
    FloorLayer floors_{stairs_, hazards_};
    StairContact contact_{stairs_, contactRules(), this};
    NpcPool npcs_;
    BirdStrike strike_{npcs_, strikeRules(), this};
    // The non-player birds fly at their plain speed.
    BirdMotion npcMotion_;
    DepthSort depth_;
    Backdrop nearTiles_, farTiles_;

    // Play state.
    int playState_ = kReady;
    bool introDone_ = false;
    bool zooming_ = false;
    bool tickScheduled_ = false;

    float leftMargin_ = 0;

    // Screen locks: the shop's and the boss area's parts of them.
    int shopLock_ = 0;
    bool shopArrived_ = false;
    bool bossAreaActive_ = false;

    float speedBoost_ = 1.0f;
    int speedBoostSeconds_ = 0;
    int frameCounter_ = 60;

    int landPhase_ = 0;
    bool generationOpen_ = false;
    int floorCount_ = 1;
    int bossStage_ = 0;
    int difficultyLevel_ = 1;

    bool bubbleRescue_ = false;
    bool bubbleTouchable_ = false;

    bool reviveAvailable_ = true;
    float reviveSeconds_ = 0;
    bool resultsPending_ = false;
    bool immediateResults_ = false;
    bool adCoinPending_ = false;
    bool endingRoll_ = false;
    bool dying_ = false;
    int resultsRequestMs_ = 0;
    bool bestsRecorded_ = false;
    bool bestBird_ = false, bestDay_ = false;
    int passedBossStage_ = 0;
    void initRevivePanel();
    void showReviveCount();
    void pausePlayLayers(bool paused);
    eng::RefPtr<eng::Node> revivePanel_;
    eng::RefPtr<eng::MenuItem> reviveButton_, giveUpButton_;
    std::vector<eng::RefPtr<eng::LabelBMFont>> reviveCounts_;
    eng::RefPtr<eng::Sprite> endPicture_;
    eng::RefPtr<eng::Node> castHolder_;
    eng::RefPtr<eng::Node> resultsHolder_;
    eng::RefPtr<eng::Node> shadow_;
    eng::RefPtr<eng::Node> resultOverlay_;
    eng::RefPtr<eng::Node> results_;

    int segmentStartMs_ = 0;
    long playedMs_ = 0;
    bool pausedToggle_ = false;
    int abilityStepMs_ = 0;

    int maxFloor_ = 0;
    int dailyDate_ = 0;
    int bestFloor_ = 0;
    uint64_t startFrame_ = 0;
    int coinCount_ = 0;
    int coinsEarned_ = 0;
    int stonesBroken_ = 0;
    int magmaHits_ = 0;
    int storedCrystals_ = 0;

    // Layers (children of this layer; held so that a step never reaches a removed one).
    eng::RefPtr<eng::Layer> farLayer_, nearLayer_, backLayer_, effectLayer_, worldLayer_;
    eng::RefPtr<eng::Layer> introLayer_, hudLayer_, overlayLayer_, frameLayer_;
    eng::RefPtr<eng::Node> totalGoldBox_;
    eng::RefPtr<eng::LabelBMFont> coinLabel_;
    eng::RefPtr<FloorMeter> floorMeter_;
    eng::RefPtr<eng::LabelTTF> devLabel_;
    eng::RefPtr<eng::Menu> returnMenu_;
    eng::RefPtr<eng::MenuItem> returnButton_;
    eng::RefPtr<eng::Node> avatarEffect_;

    // Actors.
    eng::RefPtr<Bird> bird_;
    int npcDropCount_ = 0;
    bool monsterDrops_ = true;
    std::vector<eng::RefPtr<Bird>> playerBirds_;

    std::vector<std::string> offeredInstructions_;

    // Stair generation.
    void chooseNextPatten();
    void layFloor(PattenDto* patten, int i, const std::string& floorText, const std::string& speedText,
                  float h, int level, bool fadeIn);
    void layItem(PattenDto* patten, Stair* stair, char code, int value);
    void topUpNpcBirds(bool finished);
    void releaseWorld(float y);
    PattenCycle pattenCycle_;
    eng::RefPtr<PattenDto> pendingPattern_;
    int rowBudget_ = 1;
    int fadeCount_ = 0;
    float stageWinTop_ = -1;
    bool firstBlood_ = false;
    bool secondShop_ = false;
    // Price tags stand beside hidden goods in the world layer.
    std::vector<std::pair<eng::RefPtr<Coin>, eng::RefPtr<eng::Node>>> priceTags_;
    void dropPriceTag(Coin* coin);

    // The rogue item draw: what the run holds and shows.
    void resetRunItems();
    void layGood(PattenDto* patten, Stair* stair);
    void revealGoods();
    void endExchange();
    void exchangeBird(Coin* box);
    ShopGoods goods_;
    ItemPanel itemPanel_;

    // Coins and counters.
    int crystalGain_ = 0;
    eng::RefPtr<Coin> tvCoin_;
    int adCoinMs_ = 0;
    std::vector<eng::RefPtr<ItemDto>> items_;
    std::vector<eng::RefPtr<eng::Sprite>> hpFrames_;
    void floatUpLabel(eng::Vec2 at, const std::string& text, float scale = 1);

    // The birds a bomb on a stair hurts: the player.
    eng::RefPtr<ActorList<eng::Node>> bombTargets_;

    // The boss battles.
    WeaponField weaponField_;
    eng::RefPtr<Boss> boss_;
    eng::RefPtr<BossDto> bossDto_;
    eng::RefPtr<eng::Layer> bossOverlay_;
    eng::RefPtr<eng::Node> monkeyPeek_;
    bool monkeyShown_ = false;
    int bossHitCount_ = 0;
    int bananaSlipCount_ = 0;
};
