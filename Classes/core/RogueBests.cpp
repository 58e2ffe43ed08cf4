/*
 * Compares the floor of a finished run with the stored bests of its bird and, for a daily climb,
 * of its date. What was beaten is stored first, and then the keeper, if one is set, is asked for a
 * run file for each record. The old bests are read before any write, so the result can still
 * report them.
 */
#include "core/RogueBests.h"

#include "core/DailyClimb.h"
#include "core/SavedKeys.h"
#include "engine/Log.h"

RogueBests::Keeper RogueBests::keeper_;

std::string RogueBests::birdFileName(int birdId) {
    return "best-" + std::to_string(birdId) + ".run";
}

std::string RogueBests::dayFileName(int date) {
    return "daily-" + DailyClimb::dateText(date) + ".run";
}

RogueBests::Beaten RogueBests::runEnded(int birdId, int date, int floor, uint64_t startFrame) {
    Beaten beaten;
    beaten.previousBird = SavedKeys::getRogueBestFloor(birdId);
    beaten.previousDay = date ? SavedKeys::getDailyBestFloor(date) : 0;
    // Equalling a best does not count: with 12 stored, floor 12 changes nothing and 13 beats it.
    beaten.bird = floor > beaten.previousBird;
    beaten.day = date && floor > beaten.previousDay;
    if (!beaten.bird && !beaten.day) {
        return beaten;
    }
    {
        SavedKeys::Group group;
        if (beaten.bird) {
            SavedKeys::setRogueBestFloor(birdId, floor);
        }
        if (beaten.day) {
            SavedKeys::setDailyBestFloor(date, floor);
        }
    }
    eng::log("RogueBests: floor %d beats bird %d's best %d%s", floor, birdId, beaten.previousBird,
             beaten.day ? " and the day's best" : "");
    if (keeper_) {
        if (beaten.bird) {
            keeper_(birdFileName(birdId), startFrame);
        }
        if (beaten.day) {
            keeper_(dayFileName(date), startFrame);
        }
    }
    return beaten;
}
