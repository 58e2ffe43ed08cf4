#pragma once

#include "core/FixedText.h"
#include "data/BossDto.h"
#include "data/ItemDto.h"
#include "data/StageTypes.h"
#include "engine/Ref.h"

#include <vector>

// One star target of a stage: what is measured (`Type`), the value that earns the star
// (`StarLine`), and the score it adds: `StarScore` for the star, `ScoreRate` per unit between
// `CountLine` and the value reached, up to `BestLine`. Item targets count the eaten `Items`, boss
// targets the beaten `Bosses` (both records of the same stage). `Star` is set by the scoring of an
// attempt; `Description` is what the pre-play card and the results show.
class TargetDto : public eng::Ref {
public:
    static constexpr size_t kDescriptionCapacity = 256;

    static TargetDto* create();
    bool init() { return true; }

    TargetType getType() const { return type_; }
    void setType(TargetType v) { type_ = v; }
    float getStarScore() const { return starScore_; }
    void setStarScore(float v) { starScore_ = v; }
    float getCountLine() const { return countLine_; }
    void setCountLine(float v) { countLine_ = v; }
    float getStarLine() const { return starLine_; }
    void setStarLine(float v) { starLine_ = v; }
    float getBestLine() const { return bestLine_; }
    void setBestLine(float v) { bestLine_ = v; }
    float getScoreRate() const { return scoreRate_; }
    void setScoreRate(float v) { scoreRate_ = v; }
    bool getStar() const { return star_; }
    void setStar(bool v) { star_ = v; }
    const char* getDescription() const { return description_.c_str(); }
    void setDescription(const char* text) { description_.set(text); }

    const std::vector<eng::RefPtr<ItemDto>>& getItems() const { return items_; }
    void addItem(ItemDto* item) { items_.emplace_back(item); }
    const std::vector<eng::RefPtr<BossDto>>& getBosses() const { return bosses_; }
    void addBoss(BossDto* boss) { bosses_.emplace_back(boss); }

private:
    TargetType type_ = SCORE_TYPE_NONE;
    float starScore_ = 0;
    float countLine_ = 0;
    float starLine_ = 0;
    float bestLine_ = 0;
    float scoreRate_ = 0;
    bool star_ = false;
    FixedText<kDescriptionCapacity> description_;
    std::vector<eng::RefPtr<ItemDto>> items_;
    std::vector<eng::RefPtr<BossDto>> bosses_;
};
