#pragma once

#include <string>
#include <vector>

class StarAwardDto;

// The stage map's rules on the stored progress, apart from any screen: which stages are locked,
// how many stars a stage shows, and where the star awards stand.
namespace StageMapRules {

// A stage is locked only while stage locking is in force and its key does not open it.
bool isLocked(bool stageLockInForce, int stageId);
// The stars a stage shows: how many of "stage_%d_stars_1" to "_3" are stored true.
int starsOf(int stageId);
bool allStarsOf(int stageId);

// The award the map offers next: its stars and crystals, whether it can be collected now, and the
// bar's fill in percent. After the last award the bar measures the stars against every star there
// is (three a stage) and nothing can be collected.
struct Award {
    int step = 0;
    int needed = 0;
    int reward = 0;
    bool collectable = false;
    float percent = 0;
    bool allCollected = false;
};
Award awardFor(int totalStars, int step, const std::vector<const StarAwardDto*>& awards, int stageCount);

// The award text: below the award's stars, `getStars` ("Collect|more stars") cut at its first "|"
// around the number still missing; at or above it, `getReward`.
std::string awardText(const Award& award, int totalStars, const std::string& getStars,
                      const std::string& getReward);

} // namespace StageMapRules
