#pragma once

#include "data/TargetDto.h"

#include <vector>

// What a stage attempt measured, for its targets: the seconds used, the bird's counters (flying
// time in milliseconds), the clear flags the attempt ended with, the highest floor, the rival birds
// still in play, and the bird's shape now (1 slim, 2 round), which the target bars show.
struct StageMeasures {
    float timeLimit = 0;
    int leftSecond = 0;
    int secJumps = 0;
    long flyMs = 0;
    int jumps = 0;
    int ultraJumps = 0;
    int springJumps = 0;
    int morphs = 0;
    int heavySpringJumps = 0;
    int beSlim = 0;
    int beFat = 0;
    bool clearSlim = false;
    bool clearUltraJump = false;
    bool clearSpringJump = false;
    int maxBirdLevel = 0;
    int activeNpcs = 0;
    int fatLevel = 1;
};

// The scoring of a stage's targets, and the bars that show them while the stage is played. A score
// starts at 30; each target met adds its star score and earns a star; a counted target adds its rate
// bonus, ScoreRate per unit between CountLine and the value reached (up to BestLine), on either side
// of CountLine; a time target always counts less as better. A target whose CountLine is its BestLine
// is met only at exactly its StarLine. "FLT_MAX" as the StarLine of an item or boss target asks for
// every item placed eaten, every boss beaten.
class StageScoring {
public:
    static constexpr float kBaseScore = 30;

    struct Result {
        float score = kBaseScore;
        int stars = 0;
    };

    // The measured value of a counted target (its item or boss count for those targets); 0 for a
    // flag target.
    static float measure(const TargetDto& target, const StageMeasures& m);
    // Whether a flag target (types 12 to 17) holds.
    static bool flag(const TargetDto& target, const StageMeasures& m);
    // Scores the targets in order, setting the star flag of each one met (never clearing one).
    static Result score(const std::vector<eng::RefPtr<TargetDto>>& targets, const StageMeasures& m);
    // How full a target's bar is, 0 to 100.
    static float barPercent(const TargetDto& target, const StageMeasures& m);
};
