#pragma once

#include "actors/ActorList.h"
#include "actors/Weapon.h"
#include "data/StageRates.h"
#include "engine/Node.h"

#include <cfloat>

class CoinField;
class FloorLayer;
class HazardField;
class ItemDto;
class PattenDto;
class PlayCamera;
class StageDto;
class Stair;
class StairField;

// The world of a stage attempt, built floor by floor from its stage record. A floor is one row of
// four stair columns at height floor number x 80. The patterns the stage places at a floor are laid
// there row by row (a pattern may stop when the world is full and go on in a later frame); every
// other floor is drawn at random with the stage's rates (a moving cloud alone, or one to three
// clouds of which some are springs or melting clouds, some carry a fan or a jelly or hang a bubble,
// with a wall and a side fan now and then), which a special-rate record replaces from its floor on.
// Every few floors a rest floor of colour clouds; wall sets stand columns of walls on the random
// floors; coins come from the stage's item table. The fields are not owned and must outlive this.
class StageFloors {
public:
    static constexpr float kFloorHeight = 80;
    // Floors are added while fewer than this many rows (stairs / 4) are in the world.
    static constexpr int kRowLimit = 16;
    // The smallest positive float: no finish height has been set yet.
    static constexpr float kUnset = FLT_MIN;

    // What the play scene adds to the floors; every call defaults to nothing.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The pattern about to be laid, or none (a random floor): a boss aims at its targets.
        virtual void currentPattern(PattenDto* patten);
        // A pattern that belongs to a later screen lock than `lockIndex` waits while this holds (a
        // boss that guards the screens one by one is in play).
        virtual bool patternWaits(const PattenDto* patten, int lockIndex);
        // The first row of a pattern that starts a screen lock has been laid.
        virtual void engaged();
        // A bubble hanging under a cloud of a random floor, a balloon under one of a pattern row.
        virtual void hangBubble(Stair* stair);
        virtual void hangBalloon(Stair* stair);
        // A stair of a pattern's row `row` (its index in the pattern's floor list) has been laid.
        virtual void patternStairLaid(PattenDto* patten, int row, int column, Stair* stair);
    };

    StageFloors(StairField& stairs, HazardField& hazards, CoinField& coins, FloorLayer& layer);

    // The stage the floors are drawn for (not owned); its rates are copied, so that a special
    // stretch lasts for the attempt without changing the record.
    void setStage(StageDto* stage);
    void setListener(Listener* listener) { listener_ = listener ? listener : &silent_; }
    // Where the bombs and banana peels of pattern rows go, and the birds a bomb's blast hurts (not
    // owned); without them, rows lay none.
    void setWeapons(ActorList<Weapon>* weapons, ActorList<eng::Node>* bombTargets) {
        weapons_ = weapons;
        bombTargets_ = bombTargets;
    }

    // Fills the world at the start until it holds kRowLimit rows. `lockIndex` is the next screen lock:
    // a pattern of a later lock stops the filling.
    void initStairs(int lockIndex);
    // One frame: the stairs move, those below `deathLine` on screen leave, and one floor is added
    // when the world has room for it.
    void tick(const PlayCamera& camera, float deathLine, int lockIndex);
    // One random floor.
    void addStair();
    // Lays the rows of a pattern from where it stopped; false when the world was full first.
    bool addStairPatten(PattenDto* patten);
    // Lays the wall set that starts at that floor.
    void checkAddWallSet(int floor);
    // Maybe stands a coin on the stair; `force` skips the floor rules and draws until an item
    // comes up. A coin that comes back after being eaten does so `revival` times.
    bool checkAddCoin(Stair* stair, bool force, int revival);

    int getFloorCount() const { return floorCount_; }
    int getRowBudget() const { return rowBudget_; }
    // The finish of a floor-count stage: the world height above the finish floor (kUnset until it
    // has been laid).
    float getFinishHeight() const { return finishHeight_; }
    bool hasFinishHeight() const { return finishHeight_ != kUnset; }
    PattenDto* getPendingPattern() const { return pendingPattern_.get(); }
    PattenDto* getLastPattern() const { return lastPattern_.get(); }
    const StageRates& getRates() const { return rates_; }

private:
    // The next floor: the pattern of this floor (or the one still pending), else a random floor.
    // False when a waiting pattern stops it.
    bool chooseNext(int lockIndex, bool filling);
    void newFloor();
    void addMovingFloor(int n);
    void layPatternRow(PattenDto* patten, int row, int n);
    void layItem(Stair* stair, char code, int value);
    ItemDto* drawItem(bool force) const;
    float random() const;

    StairField& stairs_;
    HazardField& hazards_;
    CoinField& coins_;
    FloorLayer& layer_;
    Listener silent_;
    Listener* listener_ = &silent_;               // not owned
    StageDto* stage_ = nullptr;                   // not owned: a record of the global stage list
    ActorList<Weapon>* weapons_ = nullptr;        // not owned
    ActorList<eng::Node>* bombTargets_ = nullptr; // not owned
    StageRates rates_;
    int floorCount_ = 0;
    int rowBudget_ = 0;
    float finishHeight_ = kUnset;
    eng::RefPtr<PattenDto> pendingPattern_;
    eng::RefPtr<PattenDto> lastPattern_;
};
