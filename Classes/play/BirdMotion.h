#pragma once

class Bird;

// The bird's motion for one frame, the same for every play scene: the horizontal speed (running,
// flying, the cool jump, the heavy drop, the assault, the spring launch, a moving cloud carrying the
// bird), gravity and the top of a jump, the new position, the side walls of the arena and, where a
// mode has one, the vertical wrap. The bird keeps its speeds (Bird); this moves it. Positions are
// world units, speeds units per frame and accelerations units per frame per frame, at 60 frames per
// second. The scene calls the bird's own `tick` before `move`, and decides what the frame's arc
// means for its camera.
class BirdMotion {
public:
    // What differs between the modes and between birds.
    struct Rules {
        // The side walls: the bird's centre stays half its width inside them.
        float left = 0;
        float right = 640;
        // In the air the bird flies at its fly speed plus its fly-speed bonus; non-player birds fly
        // at their plain fly speed.
        bool flySpeedBonus = true;
        // A vertical wrap: a bird that rises above `wrapTop` comes in at `wrapBottom`, and one that
        // falls below `wrapBottom` comes in at `wrapTop`. No wrap while wrapTop <= wrapBottom.
        float wrapBottom = 0;
        float wrapTop = 0;
    };

    // How a frame's motion ended, which decides the camera's rule for it.
    enum class Arc {
        Normal,   // running, or flying under gravity
        CoolJump, // the bird was in a cool jump when the frame began
        Spring,   // the bird is in a spring launch
    };

    BirdMotion() = default;
    explicit BirdMotion(const Rules& rules) : rules_(rules) {}
    const Rules& rules() const { return rules_; }
    Rules& rules() { return rules_; }

    // Moves the bird one frame. `speedBoost` multiplies the horizontal step; `holdStill` keeps a
    // standing bird in place (a run that waits for its next touch).
    Arc move(Bird* bird, float speedBoost = 1, bool holdStill = false) const;

    // The gravity that the held touch gives the next frame, for a flying bird outside a fan, a heavy
    // drop, a cool jump and a spring launch: without a touch, normal gravity, or none during a heavy
    // bird's assault; holding while falling, a heavy bird keeps falling and any other glides at its
    // slow fall speed; holding while rising, only a heavy bird's assault switches gravity off.
    static void applyHold(Bird* bird);

    // `move`, then `applyHold` unless the frame is a cool jump or a spring launch: the whole motion
    // of a bird whose scene has nothing to do in between.
    Arc step(Bird* bird, float speedBoost = 1) const;

    // A bird frozen in a bubble drifts by its fan speeds and bounces off the side walls.
    void drift(Bird* bird) const;

    // The endings of a rise, shared with the stair contacts. The top of a jump (or a head bump):
    // the bird starts to fall with normal gravity, and a cool jump, a spring or fire launch and a
    // fan launch end.
    static void endRise(Bird* bird);
    // The bird leaves the ground or a launch: it flies on when it holds the touch (unless it is fat),
    // else it drops.
    static void flyOrDrop(Bird* bird);
    // The bird loses its floor and falls, with its double jump used up.
    static void fallIntoAir(Bird* bird);

private:
    // Keeps x inside the side walls; a bird that reaches one turns back from it, unless `carried`.
    float keepInside(Bird* bird, float x, bool carried) const;
    float wrap(float y) const;

    Rules rules_;
};
