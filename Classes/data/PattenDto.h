/*
 * Gathers the settings of one block of rows with three lists of counted references: floors,
 * must-have items and boss targets. The lists can only grow, and they keep the order in which
 * records were added. The scratch values sit in the same record as the loaded ones, so whatever
 * one scene sets there is seen by everyone who holds the pattern.
 */
#pragma once

#include "core/FixedText.h"
#include "data/CommonDto.h"
#include "data/FloorDto.h"
#include "data/NumberDto.h"
#include "engine/Ref.h"

#include <vector>

// A hand-made block of platform rows that the play scenes stack into the climbing world.
// `Level` (1-16) puts an endless pattern into that levelset; `CurId` and `IsFlip` are scratch
// values of the play scenes; `Items` is not read from the files.
class PattenDto : public eng::Ref {
public:
    static PattenDto* create();
    bool init() { return true; }

    const char* getId() const { return id_.c_str(); }
    void setId(const char* text) { id_.set(text); }
    int getLine() const { return line_; }
    void setLine(int v) { line_ = v; }
    int getSwallow() const { return swallow_; }
    void setSwallow(int v) { swallow_ = v; }
    int getLevel() const { return level_; }
    void setLevel(int v) { level_ = v; }
    const char* getLvTag() const { return lvTag_.c_str(); }
    void setLvTag(const char* text) { lvTag_.set(text); }
    int getDropNpc() const { return dropNpc_; }
    void setDropNpc(int v) { dropNpc_ = v; }
    int getBirdId() const { return birdId_; }
    void setBirdId(int v) { birdId_ = v; }
    int getLockId() const { return lockId_; }
    void setLockId(int v) { lockId_ = v; }
    int getBossStyleNum() const { return bossStyleNum_; }
    void setBossStyleNum(int v) { bossStyleNum_ = v; }
    bool getEngage() const { return engage_; }
    void setEngage(bool v) { engage_ = v; }
    int getCurId() const { return curId_; }
    void setCurId(int v) { curId_ = v; }
    bool getIsFlip() const { return isFlip_; }
    void setIsFlip(bool v) { isFlip_ = v; }
    const char* getItems() const { return items_.c_str(); }
    void setItems(const char* text) { items_.set(text); }

    // The list getters return the live vector, so adding a record while looping over it can
    // invalidate the loop.
    const std::vector<eng::RefPtr<NumberDto>>& getMustHave() const { return mustHave_; }
    void addMustHave(NumberDto* item) { mustHave_.emplace_back(item); }
    const std::vector<eng::RefPtr<FloorDto>>& getFloors() const { return floors_; }
    // Adding a floor does not touch the line value, which is set on its own.
    void addFloor(FloorDto* floor) { floors_.emplace_back(floor); }
    const std::vector<eng::RefPtr<CommonDto>>& getBossTargets() const { return bossTargets_; }
    void addBossTarget(CommonDto* target) { bossTargets_.emplace_back(target); }

private:
    FixedText<256> id_;
    int line_ = 0;
    int swallow_ = 0;
    // 0 lies outside the levels 1 to 16, so a pattern without a level belongs to no levelset.
    int level_ = 0;
    FixedText<256> lvTag_;
    // Starts at -1 rather than 0, so a value never set differs from a 0 that was.
    int dropNpc_ = -1;
    int birdId_ = 0;
    std::vector<eng::RefPtr<NumberDto>> mustHave_;
    int lockId_ = -1;
    std::vector<eng::RefPtr<FloorDto>> floors_;
    std::vector<eng::RefPtr<CommonDto>> bossTargets_;
    int bossStyleNum_ = 0;
    bool engage_ = false;
    int curId_ = 0;
    bool isFlip_ = false;
    // Much shorter than the other texts, so a long list of items does not fit.
    FixedText<10> items_;
};
