#pragma once

#include "core/FixedText.h"
#include "data/BackgroundDto.h"
#include "data/BossDto.h"
#include "data/ItemDto.h"
#include "data/OpedDto.h"
#include "data/PattenDto.h"
#include "data/ScreenLockDto.h"
#include "data/SpecialRateDto.h"
#include "data/StageRates.h"
#include "data/StageTypes.h"
#include "data/TargetDto.h"
#include "data/WallSetDto.h"
#include "engine/Ref.h"

#include <map>
#include <string>
#include <vector>

// One stage of stage mode, read from "data/Stage_%04d.xml": its climbing rules (the rates of its
// random floors, its height in floors, its clock in seconds, the abilities and rival birds it
// brings), how an attempt is finished, its star targets, its coins, bosses, wall sets, screen
// locks, backgrounds and stories, and the hand-made patterns laid at chosen floors. Stage play
// keeps its counts of the attempt in the child records; `resetData` clears them.
class StageDto : public eng::Ref {
public:
    static constexpr size_t kTitleCapacity = 64;
    static constexpr size_t kCommentCapacity = 256;
    static constexpr size_t kFinTargetIdCapacity = 256;

    static StageDto* create();
    bool init() { return true; }

    // The file number.
    int getStageId() const { return stageId_; }
    void setStageId(int v) { stageId_ = v; }
    // Who plays: 0 "BOTH" (the two halves of the screen make the bird fat or slim), 1 "1P", 2 "2P".
    int getDefaultPlayer() const { return defaultPlayer_; }
    void setDefaultPlayer(int v) { defaultPlayer_ = v; }
    // The rival birds: how many, their hit points and attack, and their look (a bird layout id).
    int getNPCNumber() const { return npcNumber_; }
    void setNPCNumber(int v) { npcNumber_ = v; }
    int getNPCHP() const { return npcHp_; }
    void setNPCHP(int v) { npcHp_ = v; }
    int getNPCAttack() const { return npcAttack_; }
    void setNPCAttack(int v) { npcAttack_ = v; }
    int getNPCAvatar() const { return npcAvatar_; }
    void setNPCAvatar(int v) { npcAvatar_ = v; }
    // Rogue item names of the abilities the bird starts the stage with.
    const std::vector<std::string>& getTrainingSkills() const { return trainingSkills_; }
    void addTrainingSkill(const std::string& name) { trainingSkills_.push_back(name); }

    float getBaseScore() const { return baseScore_; }
    void setBaseScore(float v) { baseScore_ = v; }
    // Seconds on the stage clock.
    float getTimeLimit() const { return timeLimit_; }
    void setTimeLimit(float v) { timeLimit_ = v; }
    // The stage's height in floors: no coin is placed from floor TotalFloor - 1 up.
    int getTotalFloor() const { return totalFloor_; }
    void setTotalFloor(int v) { totalFloor_ = v; }
    // Every RestFloorGap + 1 floors a floor of colour clouds where the clock stops (0: none).
    int getRestFloorGap() const { return restFloorGap_; }
    void setRestFloorGap(int v) { restFloorGap_ = v; }

    // The rates of the random floors (stage play replaces them from a special rate's floor on).
    const StageRates& getRates() const { return rates_; }
    void setRates(const StageRates& v) { rates_ = v; }
    float getFloorRate() const { return rates_.cloudRateByFloor; }
    float getCloudRateByFloor() const { return rates_.cloudRateByFloor; }
    void setCloudRateByFloor(float v) { rates_.cloudRateByFloor = v; }
    float getColorCloudRate() const { return rates_.colorCloudRate; }
    void setColorCloudRate(float v) { rates_.colorCloudRate = v; }
    float getWallRate() const { return rates_.wallRate; }
    void setWallRate(float v) { rates_.wallRate = v; }
    float getMoveCloudRate() const { return rates_.moveCloudRate; }
    void setMoveCloudRate(float v) { rates_.moveCloudRate = v; }
    float getSpringCloudRate() const { return rates_.springCloudRate; }
    void setSpringCloudRate(float v) { rates_.springCloudRate = v; }
    float getThunderCloudRate() const { return rates_.thunderCloudRate; }
    void setThunderCloudRate(float v) { rates_.thunderCloudRate = v; }
    float getVFanRate() const { return rates_.vFanRate; }
    void setVFanRate(float v) { rates_.vFanRate = v; }
    float getVFanUpRate() const { return rates_.vFanUpRate; }
    void setVFanUpRate(float v) { rates_.vFanUpRate = v; }
    float getHFanRate() const { return rates_.hFanRate; }
    void setHFanRate(float v) { rates_.hFanRate = v; }
    float getHFanRightRate() const { return rates_.hFanRightRate; }
    void setHFanRightRate(float v) { rates_.hFanRightRate = v; }
    float getJellyRate() const { return rates_.jellyRate; }
    void setJellyRate(float v) { rates_.jellyRate = v; }
    float getBalloonRate() const { return rates_.balloonRate; }
    void setBalloonRate(float v) { rates_.balloonRate = v; }

    // Whether the bird may fly and double-jump here (> 0: yes).
    int getCanFly() const { return canFly_; }
    void setCanFly(int v) { canFly_ = v; }
    int getCanDoubleJump() const { return canDoubleJump_; }
    void setCanDoubleJump(int v) { canDoubleJump_ = v; }
    int getNewItem1() const { return newItem_[0]; }
    void setNewItem1(int v) { newItem_[0] = v; }
    int getNewItem2() const { return newItem_[1]; }
    void setNewItem2(int v) { newItem_[1] = v; }
    int getNewItem3() const { return newItem_[2]; }
    void setNewItem3(int v) { newItem_[2] = v; }

    // In the loader's language.
    const char* getTitle() const { return title_.c_str(); }
    void setTitle(const char* text) { title_.set(text); }
    const char* getComment() const { return comment_.c_str(); }
    void setComment(const char* text) { comment_.set(text); }

    FinishType getFinType() const { return finType_; }
    void setFinType(FinishType v) { finType_ = v; }
    const char* getFinTargetId() const { return finTargetId_.c_str(); }
    void setFinTargetId(const char* text) { finTargetId_.set(text); }
    float getFinLine() const { return finLine_; }
    void setFinLine(float v) { finLine_ = v; }

    // Not in the file: set by the screens.
    int getStageType() const { return stageType_; }
    void setStageType(int v) { stageType_ = v; }
    bool getStageLock() const { return stageLock_; }
    void setStageLock(bool v) { stageLock_ = v; }
    // The last stage of the map.
    bool getIsFinal() const { return isFinal_; }
    void setIsFinal(bool v) { isFinal_ = v; }
    bool getReturnToList() const { return returnToList_; }
    void setReturnToList(bool v) { returnToList_ = v; }

    // The child records, in file order (the backgrounds in reverse file order).
    const std::vector<eng::RefPtr<TargetDto>>& getTargets() const { return targets_; }
    void addTarget(TargetDto* v) { targets_.emplace_back(v); }
    const std::vector<eng::RefPtr<ItemDto>>& getItems() const { return items_; }
    void addItem(ItemDto* v) { items_.emplace_back(v); }
    const std::vector<eng::RefPtr<WallSetDto>>& getWallSet() const { return wallSet_; }
    void addWallSet(WallSetDto* v) { wallSet_.emplace_back(v); }
    const std::vector<eng::RefPtr<BossDto>>& getBosses() const { return bosses_; }
    void addBoss(BossDto* v) { bosses_.emplace_back(v); }
    const std::vector<eng::RefPtr<BackgroundDto>>& getBackGrounds() const { return backGrounds_; }
    // Puts the background in front of the others.
    void addBackGroundFirst(BackgroundDto* v);
    const std::vector<eng::RefPtr<ScreenLockDto>>& getScreenLocks() const { return screenLocks_; }
    void addScreenLock(ScreenLockDto* v) { screenLocks_.emplace_back(v); }
    const std::vector<eng::RefPtr<OpedDto>>& getOpeds() const { return opeds_; }
    void addOped(OpedDto* v) { opeds_.emplace_back(v); }
    const std::vector<eng::RefPtr<SpecialRateDto>>& getSpecialRates() const { return specialRates_; }
    void addSpecialRate(SpecialRateDto* v) { specialRates_.emplace_back(v); }
    // The hand-made patterns by the floor they are laid at (ordinary patterns, shared with the
    // pattern catalogue); a floor may have several, of which play draws one.
    const std::multimap<int, eng::RefPtr<PattenDto>>& getFloorPattens() const { return floorPattens_; }
    void addFloorPatten(int floor, PattenDto* patten) { floorPattens_.emplace(floor, patten); }

    // The first item of that id. The star coin always shows the gold coin: its picture becomes
    // "gold01" when it is looked up.
    ItemDto* getItemById(const std::string& id) const;
    // The first boss of that id that is not beaten yet.
    BossDto* getBossById(const std::string& id) const;
    BossDto* getBossByAppearAt(int floor) const;
    int getBossKillCountById(const std::string& id) const;
    // One of the patterns laid at exactly that floor, drawn from the game's random stream (the first
    // and last of three or more come half as often); null when none is.
    PattenDto* getPattenByFloor(int floor) const;
    PattenDto* getPattenById(const std::string& id) const;
    // How many of the first three targets have their star.
    int getStarCount() const;
    // Start of an attempt: without `keepProgress` the stars of the first three targets, the item
    // counts and the beaten bosses are cleared; the patterns always start again from their first row.
    void resetData(bool keepProgress);

private:
    int stageId_ = 0;
    int defaultPlayer_ = 0;
    int npcNumber_ = 0;
    int npcHp_ = 2;
    int npcAttack_ = 0;
    int npcAvatar_ = 100301;
    std::vector<std::string> trainingSkills_;
    float baseScore_ = 0;
    float timeLimit_ = 0;
    int totalFloor_ = 0;
    int restFloorGap_ = 0;
    StageRates rates_;
    int canFly_ = 1;
    int canDoubleJump_ = 1;
    int newItem_[3] = {};
    FixedText<kTitleCapacity> title_;
    FixedText<kCommentCapacity> comment_;
    FinishType finType_ = FINISH_TYPE_FLOOR_COUNT;
    FixedText<kFinTargetIdCapacity> finTargetId_;
    float finLine_ = 0;
    int stageType_ = 0;
    bool stageLock_ = false;
    bool isFinal_ = false;
    bool returnToList_ = false;

    std::vector<eng::RefPtr<TargetDto>> targets_;
    std::vector<eng::RefPtr<ItemDto>> items_;
    std::vector<eng::RefPtr<WallSetDto>> wallSet_;
    std::vector<eng::RefPtr<BossDto>> bosses_;
    std::vector<eng::RefPtr<BackgroundDto>> backGrounds_;
    std::vector<eng::RefPtr<ScreenLockDto>> screenLocks_;
    std::vector<eng::RefPtr<OpedDto>> opeds_;
    std::vector<eng::RefPtr<SpecialRateDto>> specialRates_;
    std::multimap<int, eng::RefPtr<PattenDto>> floorPattens_;
};
