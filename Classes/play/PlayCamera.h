#pragma once

#include "engine/Node.h"

#include <vector>

// The camera of a scrolling play world. `cameraY` is the world height to bring to the centre of
// the screen; each frame the world layer eases toward it (`follow`), the layers that move with the
// world take its position (`scrollOffset`, 0 at the start and negative as the world scrolls up:
// a world height y is on screen at y + scrollOffset) and the backgrounds move by a part of each
// step. Birds that climb well above the camera raise it at once (`catchUp`). A screen lock holds
// the world still at a lock line while the scene settles something there (a boss, a shop): the
// lock's state and a touch-up that waits for its release live here too. World units; steps per
// frame.
class PlayCamera {
public:
    // A lock of the screen at a line.
    struct Lock {
        // The world height of the line (the bottom row of the pattern being laid).
        float lineY = 0;
        bool locked = false;
        // A touch ended while locked: the scene delivers it when the lock is released.
        bool touchUpPending = false;
        // A pattern that asks for the lock has begun; the lock closes when the bird passes the line.
        bool engagePending = false;
    };

    // The layer of the world (its y is the camera's measure) and the layers drawn with it (held).
    void setWorld(eng::Node* world) { world_ = world; }
    void addWorldLayer(eng::Node* layer) { withWorld_.emplace_back(layer); }
    // A background that moves by `rate` of each step.
    void addBackground(eng::Node* layer, float rate);

    // The start: nothing scrolled, the camera at the centre height `base` of the world layer, and
    // no scrolling past it until the world grows.
    void reset(float base);

    float getScrollOffset() const { return scrollOffset_; }
    void setScrollOffset(float v) { scrollOffset_ = v; }
    float getCameraY() const { return cameraY_; }
    void setCameraY(float v) { cameraY_ = v; }
    float getCameraBase() const { return cameraBase_; }
    // The largest scroll, as a world height: the top of what has been laid.
    float getWorldTop() const { return worldTop_; }
    void setWorldTop(float v) { worldTop_ = v; }
    // The step of the last frame.
    float getScrollStep() const { return scrollStep_; }
    // The smoothing multiplier of the step.
    float getFollowRate() const { return followRate_; }
    void setFollowRate(float v) { followRate_ = v; }
    Lock& lock() { return lock_; }
    const Lock& lock() const { return lock_; }

    // A world height on the screen.
    float screenY(float worldY) const { return worldY + scrollOffset_; }
    // The world has scrolled as far as it has been laid.
    bool atTop() const;
    // The camera climbs on its own by `speed` this frame.
    void autoScroll(float speed) { cameraY_ += speed; }
    // The world eases toward the camera: 5 % of the way (times the follow rate) this frame.
    void follow();
    // The step `follow` would make this frame (negative: the world is above the camera's aim).
    float easeStep() const;
    // Moves the world layers up by `step` and the backgrounds by their part of it.
    void scrollBy(float step);
    // A bird this high raises the camera by two rows at once when it is more than two rows above
    // it; `limited`: never past the top of the world.
    void catchUp(float birdY, bool limited);
    // A bird in a cool jump raises the camera by a row whenever it is above it.
    void coolJumpCatchUp(float birdY);
    // Brings the camera to just above a lock line.
    void aimAtLine(float lineY);
    // Holds the world exactly at a lock line, with the camera there.
    void holdAt(float lineY);

private:
    struct Background {
        eng::RefPtr<eng::Node> layer;
        float rate;
    };

    eng::RefPtr<eng::Node> world_;
    std::vector<eng::RefPtr<eng::Node>> withWorld_;
    std::vector<Background> backgrounds_;
    float scrollOffset_ = 0;
    float cameraY_ = 0;
    float cameraBase_ = 0;
    float worldTop_ = 0;
    float scrollStep_ = 0;
    float followRate_ = 1;
    Lock lock_;
};
