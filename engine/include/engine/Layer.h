#pragma once

#include "engine/Node.h"
#include "engine/Touch.h"

namespace eng {

// The root of a screen. Its content size is the visible screen; position names its bottom-left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-screen node that can take touches. With touch enabled it registers itself while it is in
// the running scene: one by one (targeted; priority and swallowing settable) or all at once.
class Layer : public Node, public TouchHandler, public MultiTouchHandler {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;
    ~Layer() override;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallows_; }
    // A modal layer (a pop-up) claims every touch that reaches it, so no handler after it in the
    // dispatch order gets one while it takes touches. It says so, for tools that tell which
    // buttons it covers; its onTouchBegan does the claiming.
    void setModal(bool on) { modal_ = on; }
    bool isModal() const { return modal_; }
    // Registered with the touch dispatcher now (touch enabled and in the running scene).
    bool isTakingTouches() const { return registered_; }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch*) override { return false; }

protected:
    virtual void registerWithTouchDispatcher();
    void unregisterFromTouchDispatcher();

private:
    void refreshRegistration();
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
    bool modal_ = false;
    bool registered_ = false;
};

// A layer filled with one colour (drawn under its children).
class LayerColor : public Layer {
public:
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override { return init(Color4B{0, 0, 0, 0}); }
    virtual bool init(Color4B color);
    bool init(Color4B color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color) override;
};

} // namespace eng
