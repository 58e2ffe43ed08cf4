/*
 * Picks the next pattern of the endless climb, one call of next() at a time. The running count and
 * the boss stage decide the kind: bosses, shops and final stages are looked up directly, while a
 * normal pattern first moves the difficulty on and is then drawn from the filterset of that level.
 * After the draw it may block its own level and tag. Counters, last level and recent draws carry
 * over from call to call until reset() puts them back.
 */
#include "scenes/rogue/PattenCycle.h"

#include "actors/Bird.h"
#include "core/Filterset.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/TrophyDto.h"
#include "data/PattenDto.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kBossPattens[] = {
    "BOSS_MONKEY_NEW_PHASE_0", "BOSS_MONKEY_NEW_PHASE_2", "BOSS_MONKEY_NEW_PHASE_4",
    "BOSS_MONKEY_NEW_PHASE_6", "BOSS_MONKEY_NEW_PHASE_8", "BOSS_MONKEY_NEW_PHASE_999",
    "BOSS_MONKEY_NEW_PHASE_9",
};

PattenDto* catalogueEntry(size_t index) {
    const RecordList<PattenDto>* all = GlobalData::shareGlobalData()->getInfPattens();
    return all && index < all->size() ? (*all)[index].get() : nullptr;
}

} // namespace

// The boss stage is tested first, so from stage 6 on the place in the cycle no longer counts.
// Below it the count wraps at nine: 12 % 9 = 3 is a second shop again, and 17 % 9 = 8 a boss.
PattenCycle::Kind PattenCycle::kindFor(int patternCount, int bossStage) {
    if (bossStage >= kFinalBossStage) {
        return Kind::Final;
    }
    switch (patternCount % kCycle) {
    case 8:
        return Kind::Boss;
    case 3:
        return Kind::SecondShop;
    case 7:
        return Kind::Shop;
    default:
        return Kind::Normal;
    }
}

const char* PattenCycle::bossPattenId(int bossStage) {
    return kBossPattens[std::clamp(bossStage, 0, kFinalBossStage)];
}

std::string PattenCycle::finalStageId(float r) {
    // Rounding leaves the end values half a step each: r = 0.1 gives 1 + lround(0.3) = 1, r = 0.4
    // gives 1 + lround(1.2) = 2, and r = 0.9 gives 1 + lround(2.7) = 4.
    long k = std::clamp(1 + std::lround(r * 3.0f), 1L, 4L);
    return "final_stage00" + std::to_string(k);
}

float PattenCycle::followRateFor(int bossStage) {
    if (bossStage <= 0) {
        return 0.5f;
    }
    return bossStage >= 5 ? 1.0f : 0.5f + 0.1f * float(bossStage);
}

// Assigning a fresh object also puts lastLevel_ back to -1 and the pattern count to 0, so a run
// that starts at a later boss stage still opens with normal patterns, unless that stage is the
// final one.
void PattenCycle::reset(int bossStage, int process) {
    *this = PattenCycle();
    bossStage_ = std::clamp(bossStage, 0, kFinalBossStage);
    process_ = std::max(0, process);
    followRate_ = followRateFor(bossStage_);
}

PattenCycle::Choice PattenCycle::next(const Bird* bird, bool firstBlood) {
    GlobalData* g = GlobalData::shareGlobalData();
    Choice choice;
    choice.kind = kindFor(patternCount_, bossStage_);
    ++patternCount_;
    switch (choice.kind) {
    case Kind::Final:
        choice.id = finalStageId(MathUtil::shareMathUtil()->random01());
        choice.patten = g->getInfPattenById(choice.id);
        break;
    case Kind::Boss:
        choice.id = bossPattenId(bossStage_);
        choice.patten = g->getInfPattenById(choice.id);
        // The id above belongs to the stage being met, so the stage moves on only afterwards. The
        // sixth boss takes it from 5 to 6, and kindFor() then answers Final.
        bossStage_ = std::min(bossStage_ + 1, kFinalBossStage);
        ++segmentCount_;
        followRate_ = followRateFor(bossStage_);
        break;
    case Kind::SecondShop:
    case Kind::Shop:
        // Shops are found by their place in the catalogue, not by id, so the order of its first
        // two entries matters.
        choice.patten = catalogueEntry(choice.kind == Kind::Shop ? 0 : 1);
        choice.id = choice.patten ? choice.patten->getId() : "";
        break;
    case Kind::Normal:
        chooseNormal(bird, firstBlood, choice);
        break;
    }
    if (choice.patten == nullptr) {
        eng::log("tick_stair(): no patten [%s] in the endless catalogue", choice.id.c_str());
    }
    return choice;
}

void PattenCycle::updateDifficulty(const Bird* bird, bool firstBlood, Choice& choice) {
    GlobalData* g = GlobalData::shareGlobalData();
    const TrophyDto* trophy = bird ? g->getTrophyByBirdID(bird->getBid()) : nullptr;
    int row = trophy ? trophy->getFinalCount() : 0;
    int level = g->getStageLevelByProcess(row, process_);
    ++process_;
    // Level 9 is replaced by the level last used, so the comparison below finds no change. On the
    // first normal pattern there is no last level yet, and 9 stands.
    if (bird && bird->getBid() == kRootBird && level == kBirdLevel && lastLevel_ > 0) {
        level = lastLevel_;
    }
    difficultyLevel_ = level;
    // With lastLevel_ at -1 the first normal pattern of a run loads its filterset here. The recent
    // draws are indices into the old filterset, so they have to go with it.
    if (level != lastLevel_) {
        g->updateFilterset(bird, level - 1, firstBlood);
        clearRecent();
        eng::log("tick_stair(): update difficuteLevel [%d -> %d]", lastLevel_, level);
        lastLevel_ = level;
        choice.filtersetChanged = true;
    }
    eng::log("tick_stair(): te_lv[%d] patten_process[%d] difficuteLevel[%d]", row, process_,
             difficultyLevel_);
}

void PattenCycle::chooseNormal(const Bird* bird, bool firstBlood, Choice& choice) {
    updateDifficulty(bird, firstBlood, choice);
    const RecordList<PattenDto>* filterset = GlobalData::shareGlobalData()->getFilterset();
    int n = filterset ? int(filterset->size()) : 0;
    choice.candidates = n;
    if (n == 0) {
        eng::log("tick_stair(): the filterset of level %d is empty", difficultyLevel_);
        return;
    }
    choice.index = drawIndex(n);
    eng::log("tick_stair(): random patten index = %d from total %d", choice.index, n);
    PattenDto* patten = (*filterset)[size_t(choice.index)].get();
    // The filterset may shrink below; the pattern stays alive through the catalogue.
    choice.patten = patten;
    choice.id = patten->getId();
    // The flag sits on the shared pattern object, so a mirror from an earlier draw must be
    // cleared.
    patten->setIsFlip(false);
    ++segmentCount_;
    blockLevel(*patten);
    // The random number is taken only for levels above 0; swapping the two tests would shift all
    // later draws.
    if (patten->getLevel() > 0 && MathUtil::shareMathUtil()->random01() < 0.5f) {
        patten->setIsFlip(true);
    }
}

void PattenCycle::blockLevel(const PattenDto& patten) {
    GlobalData* g = GlobalData::shareGlobalData();
    if (Filterset::addBlocker(g->levelBlockerCatalogue(), patten.getLevel(), patten.getLvTag())) {
        eng::log("==================>> tick_stair(): Block Level[%d] Tag[%s]", patten.getLevel(),
                 patten.getLvTag());
        g->flushFiltersetByLvTag();
    }
}

bool PattenCycle::isRecent(int index) const {
    return std::find(recent_.begin(), recent_.end(), index) != recent_.end();
}

int PattenCycle::drawIndex(int n) {
    MathUtil* m = MathUtil::shareMathUtil();
    // Rounding over n - 1 makes the first and last index half as likely as the others; n = 1 gives
    // 0 each time.
    auto draw = [m, n] { return int(std::lround(m->random01() * float(n - 1))); };
    int index = draw();
    for (int tries = 1; isRecent(index) && tries < kDrawTries; ++tries) {
        index = draw();
    }
    // Five remembered indices can't cover six candidates, so the walk ends. With n at 5 or less it
    // might not, and a repeat is accepted instead.
    if (isRecent(index) && n > kRecent) {
        // The draws kept hitting recent patterns although fresh ones exist: take the next fresh one.
        while (isRecent(index)) {
            index = (index + 1) % n;
        }
    }
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
    recent_.back() = index;
    return index;
}

std::string PattenCycle::describe(const Choice& choice) const {
    char text[512];
    if (choice.kind != Kind::Normal) {
        std::snprintf(text, sizeof text, "[%s]", choice.id.c_str());
    } else {
        bool flip = choice.patten && choice.patten->getIsFlip();
        std::snprintf(text, sizeof text, "Speed[%.1f]\nProcess[%d]:Level[%d]:Role[%d/%d]:[%s][%s]",
                      double(followRate_), process_, difficultyLevel_, choice.index, choice.candidates,
                      choice.id.c_str(), flip ? "MIRROR" : "NORMAL");
    }
    return text;
}
