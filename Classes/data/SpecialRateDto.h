/*
 * Holds one trigger floor and a complete set of rates that stage play can swap in as a whole. The
 * single-rate getters and setters, getRates() and rates() all reach the same StageRates member, so
 * a value written one way is read back by the others.
 */
#pragma once

#include "data/StageRates.h"
#include "engine/Ref.h"

// A change of a stage's rates: from the random floor after `TriggerFloor` on, stage play draws its
// floors with these twelve rates instead of the stage's own.
class SpecialRateDto : public eng::Ref {
public:
    static SpecialRateDto* create();
    bool init() { return true; }

    // The floor count (a whole number) at which the rates take over.
    float getTriggerFloor() const { return triggerFloor_; }
    // Stored as given: keep it a whole number, since nothing here rounds it.
    void setTriggerFloor(float v) { triggerFloor_ = v; }
    const StageRates& getRates() const { return rates_; }
    // Writable access to the record's own rates, not a copy; the reference must not outlive the
    // record.
    StageRates& rates() { return rates_; }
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
    // A share of the vertical fans, not of all floors: with VFanRate 0.2 and 0.5 here, upward fans
    // come to 0.1.
    void setVFanUpRate(float v) { rates_.vFanUpRate = v; }
    float getHFanRate() const { return rates_.hFanRate; }
    void setHFanRate(float v) { rates_.hFanRate = v; }
    float getHFanRightRate() const { return rates_.hFanRightRate; }
    void setHFanRightRate(float v) { rates_.hFanRightRate = v; }
    float getJellyRate() const { return rates_.jellyRate; }
    void setJellyRate(float v) { rates_.jellyRate = v; }
    float getBalloonRate() const { return rates_.balloonRate; }
    void setBalloonRate(float v) { rates_.balloonRate = v; }

private:
    float triggerFloor_ = 0;
    // A rate that is never set stays 0 and does not fall back to the stage's own.
    StageRates rates_;
};
