#pragma once

#include "engine/Sprite.h"

class RoleAnimationLayer;

// The mother bird that flies across the screen while a scene is being handed over: a 960 x 960
// figure playing its flight effect over and over.
class MumBird : public eng::Sprite {
public:
    static constexpr float kSize = 960;

    static MumBird* create();
    bool init() override;
    ~MumBird() override;

    float getWidth() const { return getContentSize().width; }
    float getHeight() const { return getContentSize().height; }
    // The flight effect; null when its file is missing or after destroyAnimations.
    RoleAnimationLayer* getEffect() const { return effect_.get(); }
    void destroyAnimations();

private:
    eng::RefPtr<eng::Sprite> sizeSprite_;
    eng::RefPtr<RoleAnimationLayer> effect_;
};
