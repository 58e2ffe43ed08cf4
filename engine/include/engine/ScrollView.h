#pragma once

#include "engine/Layer.h"

#include <functional>

namespace eng {

// A window onto a larger container node. Dragging inside the view moves the container (along the
// allowed direction); released, it glides on and slows down, and springs back when it was pulled past
// an edge (when bounceable; otherwise it stops at the edges). What lies outside the view is clipped.
// The content offset is the container's position; it runs from viewSize - container size (scaled)
// up to 0 on each axis. The view takes single touches at priority 0 and lets them through to others.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override { return init(Size(200, 200), nullptr); }
    bool init(Size viewSize, Node* container);

    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    void setViewSize(Size size);
    Size getViewSize() const { return viewSize_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }

    // With `animated`, the container glides there over a few frames.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    bool isDragging() const { return dragging_; }
    // Still moving on its own (gliding, springing back or animating).
    bool isMoving() const { return moving_; }

    // Called whenever the offset changes.
    void setScrollCallback(std::function<void(ScrollView*)> cb) { onScroll_ = std::move(cb); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override { onTouchEnded(touch); }
    void update(float dt) override;
    void onExit() override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    Vec2 clamped(Vec2 offset) const;
    void moveContainer(Vec2 offset);
    void startMoving();

    Node* container_ = nullptr; // a child of this view
    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool moving_ = false;
    bool animating_ = false;
    int touchId_ = -1;
    Vec2 velocity_;
    Vec2 target_;
    std::function<void(ScrollView*)> onScroll_;
};

} // namespace eng
