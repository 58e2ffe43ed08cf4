/*
 * Judges a stage's targets against the measures of an attempt. score sorts them into three kinds:
 * yes-or-no targets decided by flag, item and boss targets that ask for all, and counted ones
 * whose value from measure is held against the target's lines. It marks earned stars on the
 * targets themselves and returns the totals, while barPercent changes nothing and gives the fill
 * of a target's bar. The item and boss counts are read from the targets, so they must be up to
 * date before either is called.
 */
#include "scenes/stage/StageScoring.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

int eaten(const TargetDto& t) {
    int n = 0;
    for (const auto& item : t.getItems()) {
        n += item->getEatCount();
    }
    return n;
}

int placed(const TargetDto& t) {
    int n = 0;
    for (const auto& item : t.getItems()) {
        n += item->getTotalCount();
    }
    return n;
}

int beaten(const TargetDto& t) {
    int n = 0;
    for (const auto& boss : t.getBosses()) {
        n += boss->getIsKilled() ? 1 : 0;
    }
    return n;
}

// Relies on the enum keeping the yes-or-no types together between these two. A new one needs a
// place inside the range and a case in flag, or score would treat it as a counted target.
bool isFlagType(TargetType type) {
    return type >= SCORE_TYPE_SLIM_CLEAR && type <= SCORE_TYPE_REACH_FLOOR;
}

// Item and boss targets whose StarLine is "FLT_MAX" ask for all of them.
bool asksForAll(const TargetDto& t) {
    return (t.getType() == SCORE_TYPE_ITEM_EAT_COUNT || t.getType() == SCORE_TYPE_BOSS_DEFEAT) &&
           t.getStarLine() == FLT_MAX;
}

// x as a share of `whole`, 0 to 100. Of nothing (a StarLine of 0, no item placed), nothing is all.
float share(float x, float whole) {
    // Written as a negated test so that a NaN also lands here and never reaches the division.
    if (!(whole > 0)) {
        return x <= 0 ? 100.0f : 0.0f;
    }
    return std::clamp(x * 100 / whole, 0.0f, 100.0f);
}

} // namespace

float StageScoring::measure(const TargetDto& t, const StageMeasures& m) {
    switch (t.getType()) {
    case SCORE_TYPE_TOTAL_TIME:
        // Time used, not time left: a limit of 60 with 20 seconds left measures 40.
        return m.timeLimit - float(m.leftSecond);
    case SCORE_TYPE_SEC_JUMP_COUNT:
        return float(m.secJumps);
    case SCORE_TYPE_FLYING_TIME:
        // Cut to whole seconds, so 3999 ms counts as 3 and the comparisons in score work on whole
        // numbers.
        return std::floor(float(m.flyMs) / 1000);
    case SCORE_TYPE_JUMP_COUNT:
        return float(m.jumps);
    case SCORE_TYPE_ULTRA_JUMP_COUNT:
        return float(m.ultraJumps);
    case SCORE_TYPE_SPRING_JUMP_COUNT:
        return float(m.springJumps);
    case SCORE_TYPE_MORPH_COUNT:
        return float(m.morphs);
    case SCORE_TYPE_ITEM_EAT_COUNT:
        return float(eaten(t));
    case SCORE_TYPE_HEAVY_SPRING_JUMP_COUNT:
        return float(m.heavySpringJumps);
    case SCORE_TYPE_BE_SLIM_COUNT:
        return float(m.beSlim);
    case SCORE_TYPE_BE_FAT_COUNT:
        return float(m.beFat);
    case SCORE_TYPE_BOSS_DEFEAT:
        return float(beaten(t));
    case SCORE_TYPE_NPC_NUMBER:
        return float(m.activeNpcs);
    default:
        return 0;
    }
}

bool StageScoring::flag(const TargetDto& t, const StageMeasures& m) {
    switch (t.getType()) {
    case SCORE_TYPE_SLIM_CLEAR:
        return m.clearSlim;
    case SCORE_TYPE_ONE_SLIM_CLEAR:
        return m.clearSlim && m.beSlim == 1;
    case SCORE_TYPE_FAT_CLEAR:
        return !m.clearSlim;
    case SCORE_TYPE_ULTRA_JUMP_CLEAR:
        return m.clearUltraJump;
    case SCORE_TYPE_SPRING_JUMP_CLEAR:
        return m.clearSpringJump;
    case SCORE_TYPE_REACH_FLOOR:
        return float(m.maxBirdLevel) >= t.getStarLine();
    default:
        return false;
    }
}

StageScoring::Result StageScoring::score(const std::vector<eng::RefPtr<TargetDto>>& targets,
                                         const StageMeasures& m) {
    Result result;
    for (const auto& held : targets) {
        TargetDto& t = *held;
        const TargetType type = t.getType();
        if (type == SCORE_TYPE_NONE) {
            continue;
        }
        bool earned = false;
        if (isFlagType(type)) {
            earned = flag(t, m);
        } else if (asksForAll(t)) {
            // These targets add only their star score, not a graded one. With nothing placed, or
            // no boss listed, 0 equals 0 and the star is earned.
            earned = type == SCORE_TYPE_ITEM_EAT_COUNT ? eaten(t) == placed(t)
                                                       : beaten(t) == int(t.getBosses().size());
        } else {
            const float x = measure(t, m);
            const float cl = t.getCountLine(), sl = t.getStarLine(), bl = t.getBestLine(),
                        sr = t.getScoreRate();
            // Equal count and best lines leave no span to grade, so the target is met by hitting
            // StarLine exactly and adds only its star score.
            if (cl == bl) {
                earned = x == sl;
            } else if (type == SCORE_TYPE_TOTAL_TIME || cl > bl) {
                earned = x <= sl;
                // Less is better here, and going below BestLine adds nothing more: with CountLine
                // 60, BestLine 20 and rate 10, a value of 30 adds 300, and 10 adds 400.
                result.score += (cl - std::max(x, bl)) * sr;
            } else {
                earned = x >= sl;
                result.score += (std::min(x, bl) - cl) * sr;
            }
        }
        if (earned) {
            result.score += t.getStarScore();
            // The star is only ever set here, never cleared, so a target keeps one it already had;
            // result.stars counts just those earned in this call.
            t.setStar(true);
            result.stars += 1;
        }
    }
    return result;
}

float StageScoring::barPercent(const TargetDto& t, const StageMeasures& m) {
    switch (t.getType()) {
    case SCORE_TYPE_TOTAL_TIME:
        // This bar drains as time runs out: 15 of 60 seconds left show 25. The clamp turns a
        // negative leftSecond into an empty bar.
        return m.timeLimit > 0 ? std::clamp(float(m.leftSecond) * 100 / m.timeLimit, 0.0f, 100.0f) : 0.0f;
    case SCORE_TYPE_ITEM_EAT_COUNT:
        return share(float(eaten(t)), asksForAll(t) ? float(placed(t)) : t.getStarLine());
    case SCORE_TYPE_BOSS_DEFEAT:
        return share(float(beaten(t)), asksForAll(t) ? float(t.getBosses().size()) : t.getStarLine());
    case SCORE_TYPE_SLIM_CLEAR:
        // The slim and fat bars follow the current fatLevel, whereas flag judges by clearSlim.
        return m.fatLevel == 1 ? 100.0f : 0.0f;
    case SCORE_TYPE_ONE_SLIM_CLEAR:
        return m.fatLevel == 1 && m.beSlim == 1 ? 100.0f : 0.0f;
    case SCORE_TYPE_FAT_CLEAR:
        return m.fatLevel == 2 ? 100.0f : 0.0f;
    case SCORE_TYPE_ULTRA_JUMP_CLEAR:
        return m.clearUltraJump ? 100.0f : 0.0f;
    case SCORE_TYPE_SPRING_JUMP_CLEAR:
        return m.clearSpringJump ? 100.0f : 0.0f;
    case SCORE_TYPE_REACH_FLOOR:
        return share(float(m.maxBirdLevel), t.getStarLine());
    case SCORE_TYPE_NONE:
        return 0;
    default:
        return share(measure(t, m), t.getStarLine());
    }
}
