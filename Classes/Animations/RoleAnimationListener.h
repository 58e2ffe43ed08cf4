#pragma once

// What a role layer tells the bird that owns it when one of the bird's one-shot sequences ends.
// `Bird` implements it; the role layer keeps a non-owning pointer (the bird outlives its figure).
class RoleAnimationListener {
public:
    virtual ~RoleAnimationListener() = default;
    virtual void jump1AnimationEnd() = 0;
    virtual void jump2AnimationEnd() = 0;
    virtual void hitAnimationEnd() = 0;
    virtual void coolJumpAnimationEnd() = 0;
};
