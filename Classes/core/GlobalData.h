#pragma once

#include "core/Catalogue.h"
#include "core/FixedText.h"
#include "core/GroupDto.h"
#include "core/PointDto.h"
#include "core/StarAwardDto.h"
#include "engine/Node.h"
#include "engine/Types.h"

#include <array>
#include <string>
#include <vector>

class Bird;
class RougeDefDisplay;
class AvatarDto;
class StageDto;
class PattenDto;
class InstructionDto;
class RougeItemDto;
class RpgDto;
class TrophyDto;
class MonsterDto;
class AchievementDto;
class LevelBlockerDto;

// Rogue item types and experience types are plain integers; their values are listed with the rogue
// item registry and with the experience records.
using RogueItemType = int;
using RpgType = int;

// The one process-wide state object: the values that scenes hand to each other, the tunables and
// texts of the global data file, and the catalogues of records loaded from the data files. Created
// on first use and never destroyed while the game runs; only the game loop thread touches it.
//
// Catalogues are created lazily by their init operations and are null until then. The operations
// that fill the catalogues of other record families are defined next to those records (the data
// loaders, the rogue item registry, the experience records); the rest is defined in GlobalData.cpp.
class GlobalData {
public:
    static constexpr int kPlayModeStage = 0;
    static constexpr int kPlayModeTreasure = 1;
    static constexpr int kPlayModeRogue = 2;

    static constexpr int kWaveRows = 6;
    static constexpr int kWaveColumns = 50;
    static constexpr int kLevelsetCount = 16;
    static constexpr int kMonsterBirdCount = 20;
    static constexpr int kFriendBirdCount = 8;
    // Stage files have four-digit numbers.
    static constexpr int kMaxStageFiles = 9999;

    static GlobalData* shareGlobalData();
    // Drops the shared object so that the next shareGlobalData() builds a fresh one (tests).
    static void purgeGlobalData();

    GlobalData(const GlobalData&) = delete;
    GlobalData& operator=(const GlobalData&) = delete;

    // Screen metrics, in design units. The visible height is always 1138; the width follows the
    // display's aspect ratio.
    static float screenWidth();
    static float screenHeight();
    static float gameWidth() { return 640.0f; }
    static float gameHeight() { return 1138.0f; }
    static float gameScreenScale() { return screenWidth() / gameWidth(); }
    // Frames per second assumed by time-based counters.
    static float frame() { return 60.0f; }

    // Navigation and run values.
    bool getCacheOk() const { return cacheOk_; }
    void setCacheOk(bool v) { cacheOk_ = v; }
    int getPlayingStage() const { return playingStage_; }
    void setPlayingStage(int v) { playingStage_ = v; }
    float getFinalPercent() const { return finalPercent_; }
    void setFinalPercent(float v) { finalPercent_ = v; }
    float getFinalScore() const { return finalScore_; }
    void setFinalScore(float v) { finalScore_ = v; }
    int getNextScene() const { return nextScene_; }
    void setNextScene(int v) { nextScene_ = v; }
    bool getClearSlim() const { return clearSlim_; }
    void setClearSlim(bool v) { clearSlim_ = v; }
    bool getClearUltraJump() const { return clearUltraJump_; }
    void setClearUltraJump(bool v) { clearUltraJump_ = v; }
    bool getClearSpringJump() const { return clearSpringJump_; }
    void setClearSpringJump(bool v) { clearSpringJump_ = v; }
    int getLeftSecond() const { return leftSecond_; }
    void setLeftSecond(int v) { leftSecond_ = v; }
    Bird* getCurrentBird() const { return currentBird_; }
    void setCurrentBird(Bird* v) { currentBird_ = v; }
    int getMaxBirdLevel() const { return maxBirdLevel_; }
    void setMaxBirdLevel(int v) { maxBirdLevel_ = v; }
    bool getGameOver() const { return gameOver_; }
    void setGameOver(bool v) { gameOver_ = v; }
    bool getGameClear() const { return gameClear_; }
    void setGameClear(bool v) { gameClear_ = v; }
    float getMenuPosition() const { return menuPosition_; }
    void setMenuPosition(float v) { menuPosition_ = v; }
    bool getIsDevVersion() const { return isDevVersion_; }
    void setIsDevVersion(bool v) { isDevVersion_ = v; }
    bool getIsBgm() const { return isBgm_; }
    void setIsBgm(bool v) { isBgm_ = v; }
    bool getIsSound() const { return isSound_; }
    // Layout files play their timeline sounds only while this is on.
    void setIsSound(bool v);
    bool getIsStageLock() const { return isStageLock_; }
    void setIsStageLock(bool v) { isStageLock_ = v; }
    int getPlayMode() const { return playMode_; }
    void setPlayMode(int v) { playMode_ = v; }
    bool getInGame() const { return inGame_; }
    void setInGame(bool v) { inGame_ = v; }
    bool getInShop() const { return inShop_; }
    void setInShop(bool v) { inShop_ = v; }
    bool getInInshop() const { return inInshop_; }
    void setInInshop(bool v) { inInshop_ = v; }
    int getPlayerBid() const { return playerBid_; }
    void setPlayerBid(int v) { playerBid_ = v; }
    int getCrystalNum() const { return crystalNum_; }
    void setCrystalNum(int v) { crystalNum_ = v; }
    int getBirdStar() const { return birdStar_; }
    void setBirdStar(int v) { birdStar_ = v; }
    bool getJustOpenGame() const { return justOpenGame_; }
    void setJustOpenGame(bool v) { justOpenGame_ = v; }
    RogueItemType getItemSelected() const { return itemSelected_; }
    void setItemSelected(RogueItemType v) { itemSelected_ = v; }
    int getItemSlot() const { return itemSlot_; }
    void setItemSlot(int v) { itemSlot_ = v; }
    eng::Vec2 getItemSlotPos() const { return itemSlotPos_; }
    void setItemSlotPos(eng::Vec2 v) { itemSlotPos_ = v; }
    int getSlotPrice() const { return slotPrice_; }
    void setSlotPrice(int v) { slotPrice_ = v; }
    // Abilities the slot re-roll may draw from: registry items, not owned (the registry lives as
    // long as the process).
    const std::vector<RougeItemDto*>& getMainAbilityPool() const { return mainAbilityPool_; }
    void setMainAbilityPool(std::vector<RougeItemDto*> v) { mainAbilityPool_ = std::move(v); }
    std::vector<RougeItemDto*>& mainAbilityPool() { return mainAbilityPool_; }
    int getBossTest() const { return bossTest_; }
    void setBossTest(int v) { bossTest_ = v; }

    // Eaten-coin memory of the current stage attempt; emptied by initStages().
    RecordList<PointDto>* getCoinArray() const { return coinArray_.get(); }
    void addPoint(float x, float y);
    // True when a point with exactly these coordinates was added.
    bool hasPoint(float x, float y) const;
    // Starts a new, empty eaten-coin memory.
    void resetCoinArray();

    // Values of the global data file.
    int getStageNum() const { return stageNum_; }
    void setStageNum(int v) { stageNum_ = v; }
    int getPattenNum() const { return pattenNum_; }
    void setPattenNum(int v) { pattenNum_ = v; }
    int getInfPattenNum() const { return infPattenNum_; }
    void setInfPattenNum(int v) { infPattenNum_ = v; }
    int getSkill1Cooldown() const { return skillCooldown_[0]; }
    void setSkill1Cooldown(int v) { skillCooldown_[0] = v; }
    int getSkill2Cooldown() const { return skillCooldown_[1]; }
    void setSkill2Cooldown(int v) { skillCooldown_[1] = v; }
    int getSkill3Cooldown() const { return skillCooldown_[2]; }
    void setSkill3Cooldown(int v) { skillCooldown_[2] = v; }
    int getSkill4Cooldown() const { return skillCooldown_[3]; }
    void setSkill4Cooldown(int v) { skillCooldown_[3] = v; }
    int getSkill5Cooldown() const { return skillCooldown_[4]; }
    void setSkill5Cooldown(int v) { skillCooldown_[4] = v; }
    float getFatBirdMaxPoint() const { return fatBirdMaxPoint_; }
    void setFatBirdMaxPoint(float v) { fatBirdMaxPoint_ = v; }
    float getSlimBirdStartPoint() const { return slimBirdStartPoint_; }
    void setSlimBirdStartPoint(float v) { slimBirdStartPoint_ = v; }
    float getSlimBirdToFatPoint() const { return slimBirdToFatPoint_; }
    void setSlimBirdToFatPoint(float v) { slimBirdToFatPoint_ = v; }

    // Stage wave table: row `row` is filled from a text of integers separated by "|" (empty
    // pieces skipped, pieces trimmed, at most 50 taken). Rows outside 0..5 are not stored.
    void setStageWave(int row, const char* text);
    // The entry at (row, index). Outside the table the nearest entry is used (a log line says so),
    // so a run that outlasts the table keeps its last difficulty step.
    int getStageLevelByProcess(int row, int index) const;

    // Localized texts, each truncated to its capacity minus one byte.
    const char* getLoading() const { return loading_.c_str(); }
    void setLoading(const char* v) { loading_.set(v); }
    const char* getNewRecord() const { return newRecord_.c_str(); }
    void setNewRecord(const char* v) { newRecord_.set(v); }
    const char* getToBest() const { return toBest_.c_str(); }
    void setToBest(const char* v) { toBest_.set(v); }
    const char* getToBestTail() const { return toBestTail_.c_str(); }
    void setToBestTail(const char* v) { toBestTail_.set(v); }
    const char* getLocalAbility() const { return localAbility_.c_str(); }
    void setLocalAbility(const char* v) { localAbility_.set(v); }
    const char* getLocalForever() const { return localForever_.c_str(); }
    void setLocalForever(const char* v) { localForever_.set(v); }
    const char* getLocalUnlocked() const { return localUnlocked_.c_str(); }
    void setLocalUnlocked(const char* v) { localUnlocked_.set(v); }
    const char* getLocalReward() const { return localReward_.c_str(); }
    void setLocalReward(const char* v) { localReward_.set(v); }
    const char* getLocalFirstBlood() const { return localFirstBlood_.c_str(); }
    void setLocalFirstBlood(const char* v) { localFirstBlood_.set(v); }
    const char* getLocalSelectHero() const { return localSelectHero_.c_str(); }
    void setLocalSelectHero(const char* v) { localSelectHero_.set(v); }
    const char* getLocalCollect() const { return localCollect_.c_str(); }
    void setLocalCollect(const char* v) { localCollect_.set(v); }
    const char* getLocalRevive() const { return localRevive_.c_str(); }
    void setLocalRevive(const char* v) { localRevive_.set(v); }
    const char* getLocalMissed() const { return localMissed_.c_str(); }
    void setLocalMissed(const char* v) { localMissed_.set(v); }
    const char* getLocalGameover() const { return localGameover_.c_str(); }
    void setLocalGameover(const char* v) { localGameover_.set(v); }
    const char* getLocalReviveTitle() const { return localReviveTitle_.c_str(); }
    void setLocalReviveTitle(const char* v) { localReviveTitle_.set(v); }
    const char* getLocalReviveNotification() const { return localReviveNotification_.c_str(); }
    void setLocalReviveNotification(const char* v) { localReviveNotification_.set(v); }
    const char* getLocalStageClear() const { return localStageClear_.c_str(); }
    void setLocalStageClear(const char* v) { localStageClear_.set(v); }
    const char* getLocalGetReward() const { return localGetReward_.c_str(); }
    void setLocalGetReward(const char* v) { localGetReward_.set(v); }
    const char* getLocalGetStars() const { return localGetStars_.c_str(); }
    void setLocalGetStars(const char* v) { localGetStars_.set(v); }
    const char* getLocalTips() const { return localTips_.c_str(); }
    void setLocalTips(const char* v) { localTips_.set(v); }
    const char* getLocalOK() const { return localOK_.c_str(); }
    void setLocalOK(const char* v) { localOK_.set(v); }
    const char* getLocalNotOK() const { return localNotOK_.c_str(); }
    void setLocalNotOK(const char* v) { localNotOK_.set(v); }
    const char* getLocalQuit() const { return localQuit_.c_str(); }
    void setLocalQuit(const char* v) { localQuit_.set(v); }
    const char* getLocalContinue() const { return localContinue_.c_str(); }
    void setLocalContinue(const char* v) { localContinue_.set(v); }
    const char* getVersion() const { return version_.c_str(); }
    void setVersion(const char* v) { version_.set(v); }
    // Device language code (for example "JPN"). Pictures carrying words are drawn in it too: their
    // "_JPN" versions where there are some (eng::FileUtils::setPictureLanguage).
    const char* getLanguage() const { return language_.c_str(); }
    void setLanguage(const char* v);
    // Base address of the asset-update server.
    const char* getDataUrl() const { return dataUrl_.c_str(); }
    void setDataUrl(const char* v) { dataUrl_.set(v); }

    // Resource ids of the non-player birds.
    const std::array<int, kMonsterBirdCount>& getMonsterBirds() const { return monsterBirds_; }
    const std::array<int, kFriendBirdCount>& getFriendBirds() const { return friendBirds_; }

    // Loading. initGlobal() recreates the global catalogues and reads the global data file, the
    // instruction, monster and achievement files; initStages() and initPattens() load their files
    // once per process (initStages() also starts a new eaten-coin memory); initInfPattens() loads
    // the endless patterns and their levelsets once.
    void initGlobal();
    void initStages();
    void initPattens();
    void initInfPattens();
    // Empties the stage check-point list.
    void initCheckPoints();
    void initAvatars();
    void initRpgs();
    void initRougeItems();
    void initTrophys();

    // Stage-map groups and star awards of the global data file, in file order.
    void addGroup(int nums, const char* background);
    void addStarAward(int starNum, int award);
    RecordList<GroupDto>* getGroups() const { return groups_.get(); }
    RecordList<StarAwardDto>* getStarAwards() const { return starAwards_.get(); }

    // Look-ups: linear search, first match, a log line when found, null when absent.
    PattenDto* getPattenById(const std::string& id) const;
    PattenDto* getInfPattenById(const std::string& id) const;
    RpgDto* getRpgByType(RpgType type) const;
    RpgDto* getRpgByType(const std::string& name) const;
    TrophyDto* getTrophyByBirdID(int bid) const;
    // The rogue item type named in data files, 0 for any other text.
    static RogueItemType getRougeItemTypeByName(const std::string& name);

    // Bird abilities. checkTrophys re-reads the bird's experience into its ability set and tells
    // whether every ability is taken; setBirdAbility puts the taken ones on the bird, each one the
    // scene agrees to show, and flushBirdAbility takes them off again.
    bool checkTrophys(int bid);
    void setBirdAbility(Bird* bird, RougeDefDisplay* scene, bool quiet);
    void flushBirdAbility(Bird* bird, RougeDefDisplay* scene);

    // Filtersets: rebuilds the candidates of the next endless pattern from levelset `index` for the
    // bird, and drops the candidates that a level blocker of this run blocks.
    void updateFilterset(const Bird* bird, int index, bool ownOnly);
    void flushFiltersetByLvTag();
    RougeItemDto* getRougeItemById(RogueItemType type) const;
    RougeItemDto* getRougeItemById(const std::string& name) const;
    MonsterDto* getMonsterById(const std::string& id) const;

    // Start of every stage attempt: clears the stage targets, the clock, the bird and the result.
    void refreshFlags();
    // Start of every rogue run: empties the level-blocker list.
    void InGameInit();

    // The catalogues, for the operations that create and fill them. Each is null until created.
    RecordCatalogue<AvatarDto>& avatarCatalogue() { return avatars_; }
    RecordList<AvatarDto>* getAvatars() const { return avatars_.get(); }
    // The current avatar: an element of the avatar list, not owned.
    AvatarDto* getCurrentAvatar() const { return currentAvatar_; }
    void setCurrentAvatar(AvatarDto* v) { currentAvatar_ = v; }
    RecordCatalogue<StageDto>& stageCatalogue() { return stages_; }
    RecordList<StageDto>* getStages() const { return stages_.get(); }
    RecordCatalogue<PattenDto>& pattenCatalogue() { return pattens_; }
    RecordList<PattenDto>* getPattens() const { return pattens_.get(); }
    RecordCatalogue<PattenDto>& infPattenCatalogue() { return infPattens_; }
    RecordList<PattenDto>* getInfPattens() const { return infPattens_.get(); }
    // Levelset i (0..15): endless patterns shared with the endless list; null outside the range.
    RecordCatalogue<PattenDto>* levelsetCatalogue(int i);
    RecordList<PattenDto>* getLevelset(int i) const;
    RecordCatalogue<PattenDto>& filtersetCatalogue() { return filterset_; }
    RecordList<PattenDto>* getFilterset() const { return filterset_.get(); }
    // Stage play's check-point markers.
    std::vector<eng::RefPtr<eng::Node>>& getCheckPoints() { return checkPoints_; }
    RecordDictionary<InstructionDto>& instructionCatalogue() { return instructions_; }
    std::map<std::string, eng::RefPtr<InstructionDto>>* getInstructions() const {
        return instructions_.get();
    }
    RecordCatalogue<RougeItemDto>& rougeItemCatalogue() { return rougeItems_; }
    RecordList<RougeItemDto>* getRougeItems() const { return rougeItems_.get(); }
    RecordCatalogue<RpgDto>& rpgCatalogue() { return rpgs_; }
    RecordList<RpgDto>* getRpgs() const { return rpgs_.get(); }
    RecordCatalogue<TrophyDto>& trophyCatalogue() { return trophys_; }
    RecordList<TrophyDto>* getTrophys() const { return trophys_.get(); }
    RecordCatalogue<MonsterDto>& monsterCatalogue() { return monsters_; }
    RecordList<MonsterDto>* getMonsters() const { return monsters_.get(); }
    RecordCatalogue<AchievementDto>& achievementCatalogue() { return achievements_; }
    RecordList<AchievementDto>* getAchievements() const { return achievements_.get(); }
    RecordCatalogue<LevelBlockerDto>& levelBlockerCatalogue() { return levelBlockers_; }
    RecordList<LevelBlockerDto>* getLevelBlockers() const { return levelBlockers_.get(); }

private:
    GlobalData();
    ~GlobalData() = default;

    // Navigation and run values.
    bool cacheOk_ = false;
    int playingStage_ = 1;
    float finalPercent_ = 0;
    float finalScore_ = 0;
    int nextScene_ = 0;
    bool clearSlim_ = false;
    bool clearUltraJump_ = false;
    bool clearSpringJump_ = false;
    int leftSecond_ = 0;
    Bird* currentBird_ = nullptr; // not owned: the bird of the running play scene
    int maxBirdLevel_ = 0;
    bool gameOver_ = false;
    bool gameClear_ = false;
    float menuPosition_ = 0;
    bool isDevVersion_ = false;
    bool isBgm_ = false;
    bool isSound_ = false;
    // Stages open one by one as the one before is cleared; with it off every stage is open.
    bool isStageLock_ = true;
    int playMode_ = kPlayModeStage;
    RecordCatalogue<PointDto> coinArray_;
    bool inGame_ = false;
    bool inShop_ = false;
    bool inInshop_ = false;
    int playerBid_ = 100101;
    int crystalNum_ = 0;
    int birdStar_ = 0;
    bool justOpenGame_ = true;
    RogueItemType itemSelected_ = 0;
    int itemSlot_ = 0;
    eng::Vec2 itemSlotPos_;
    int slotPrice_ = 0;
    std::vector<RougeItemDto*> mainAbilityPool_; // not owned: registry items
    int bossTest_ = 0;

    // Global data file values.
    int stageNum_ = 0;
    int pattenNum_ = 0;
    int infPattenNum_ = 0;
    std::array<int, 5> skillCooldown_{};
    float fatBirdMaxPoint_ = 0;
    float slimBirdStartPoint_ = 0;
    float slimBirdToFatPoint_ = 0;
    int stageWave_[kWaveRows][kWaveColumns];

    // Texts.
    FixedText<64> loading_;
    FixedText<64> newRecord_;
    FixedText<64> toBest_;
    FixedText<64> toBestTail_;
    FixedText<64> localAbility_;
    FixedText<128> localForever_;
    FixedText<128> localUnlocked_;
    FixedText<128> localReward_;
    FixedText<128> localFirstBlood_;
    FixedText<128> localSelectHero_;
    FixedText<16> localCollect_;
    FixedText<16> localRevive_;
    FixedText<16> localMissed_;
    FixedText<16> localGameover_;
    FixedText<1024> localReviveTitle_;
    FixedText<1024> localReviveNotification_;
    FixedText<64> localStageClear_;
    FixedText<128> localGetReward_;
    FixedText<128> localGetStars_;
    FixedText<64> localTips_{"Tips"};
    FixedText<64> localOK_{"OK"};
    FixedText<64> localNotOK_{"NO"};
    FixedText<64> localQuit_;
    FixedText<64> localContinue_;
    FixedText<32> version_{"V1.14"};
    FixedText<8> language_;
    FixedText<1024> dataUrl_;

    std::array<int, kMonsterBirdCount> monsterBirds_{100300, 100301, 100302, 100303, 100304, 100305, 100306,
                                                     100307, 100308, 100309, 100301, 100300, 100305, 100306,
                                                     100307, 100302, 100303, 100304, 0,      0};
    std::array<int, kFriendBirdCount> friendBirds_{100049, 100050, 100051, 100052, 100055, 0, 0, 0};

    // Catalogues.
    RecordCatalogue<AvatarDto> avatars_;
    AvatarDto* currentAvatar_ = nullptr; // not owned: an element of avatars_
    RecordCatalogue<StageDto> stages_;
    RecordCatalogue<PattenDto> pattens_;
    RecordCatalogue<PattenDto> infPattens_;
    std::array<RecordCatalogue<PattenDto>, kLevelsetCount> levelsets_;
    RecordCatalogue<PattenDto> filterset_;
    std::vector<eng::RefPtr<eng::Node>> checkPoints_;
    RecordCatalogue<GroupDto> groups_;
    RecordCatalogue<StarAwardDto> starAwards_;
    RecordDictionary<InstructionDto> instructions_;
    RecordCatalogue<RougeItemDto> rougeItems_;
    RecordCatalogue<RpgDto> rpgs_;
    RecordCatalogue<TrophyDto> trophys_;
    RecordCatalogue<MonsterDto> monsters_;
    RecordCatalogue<AchievementDto> achievements_;
    RecordCatalogue<LevelBlockerDto> levelBlockers_;
};
