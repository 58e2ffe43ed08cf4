#pragma once

#include "engine/Sprite.h"

#include <string>

// A cannon ball flying in a straight line, `velocity` points per frame; with a trace effect it leaves
// a mark on its first visible frame and every tenth after.
class Bullet : public eng::Sprite {
public:
    static constexpr int kTraceEvery = 10;

    static Bullet* create();
    bool init() override;

    void fire(eng::Vec2 velocity) { velocity_ = velocity; }
    eng::Vec2 getVelocity() const { return velocity_; }
    void tick();
    void tick_trace();
    void setTraceEffectName(const std::string& name) { traceName_ = name; }
    const std::string& getTraceEffectName() const { return traceName_; }

    // The hit area's size.
    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }

private:
    eng::RefPtr<eng::Sprite> hitArea_;
    eng::RefPtr<eng::Node> effect_;
    eng::RefPtr<eng::Sprite> picture_;
    eng::Vec2 velocity_;
    std::string traceName_;
    int traceCounter_ = kTraceEvery;
};
