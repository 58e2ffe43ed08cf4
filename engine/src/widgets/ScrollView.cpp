/*
 * Scrolls a container node inside a fixed rectangle by changing the container's position, which is
 * the content offset. Touches drag it directly; after release, update glides on with the last
 * velocity and then springs back inside the limits. An animated setContentOffset uses the same
 * update. dragging_, animating_ and velocity_ decide which motion applies, and moving_ records
 * whether update is scheduled. Changes of offset pass through moveContainer, which locks the axis
 * and reports the scroll.
 */
#include "engine/ScrollView.h"

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Per 1/60 s step.
constexpr float kGlideKeep = 0.92f;
// Serves both as the speed below which a glide ends and as the distance at which a spring snaps to
// its goal.
constexpr float kStopSpeed = 0.5f;
// The share of the remaining distance covered in one step.
constexpr float kSpringRate = 0.25f;
constexpr float kOvershootResistance = 0.5f;
} // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = new ScrollView();
    v->init(viewSize, container);
    v->autorelease();
    return v;
}

bool ScrollView::init(Size viewSize, Node* container) {
    Layer::init();
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) {
        return;
    }
    if (container_) {
        removeChild(container_, true);
    }
    container_ = container;
    // With the anchor at the corner and in effect, the container's position is where its lower
    // left corner lies, as the offset limits assume.
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

// A view 100 wide over content 300 wide gives -200. Content smaller than the view gives 0, so it
// cannot scroll, and the lower limit never exceeds the upper one, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) {
        return {};
    }
    Size c = container_->getContentSize();
    return {std::min(0.0f, viewSize_.width - c.width * container_->getScaleX()),
            std::min(0.0f, viewSize_.height - c.height * container_->getScaleY())};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0, 0};
}

Vec2 ScrollView::clamped(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::moveContainer(Vec2 offset) {
    if (!container_) {
        return;
    }
    // The locked axis keeps its present value before the comparison, so a purely sideways request
    // to a vertical view neither moves it nor calls onScroll_.
    if (direction_ == Direction::Vertical) {
        offset.x = container_->getPositionX();
    } else if (direction_ == Direction::Horizontal) {
        offset.y = container_->getPositionY();
    }
    if (offset == container_->getPosition()) {
        return;
    }
    container_->setPosition(offset);
    if (onScroll_) {
        onScroll_(this);
    }
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!bounceable_) {
        offset = clamped(offset);
    }
    if (!animated) {
        animating_ = false;
        moveContainer(offset);
        return;
    }
    target_ = offset;
    animating_ = true;
    // Without this, an old glide would resume once the animation reached its target.
    velocity_ = {};
    startMoving();
}

void ScrollView::startMoving() {
    if (!moving_) {
        moving_ = true;
        scheduleUpdate();
    }
}

// Menu::onTouchMoved also calls this, in the middle of a gesture, to hand its touch over. A
// refusal changes nothing; accepting stops a running animation or glide, so the content is caught
// under the finger.
bool ScrollView::onTouchBegan(Touch* touch) {
    if (dragging_ || !isVisible() || !container_) {
        return false;
    }
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) {
        return false;
    }
    dragging_ = true;
    animating_ = false;
    touchId_ = touch->getId();
    velocity_ = {};
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_) {
        return;
    }
    // Both points are converted before subtracting, so the delta is in this node's units even when
    // the view is scaled.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::Vertical) {
        delta.x = 0;
    } else if (direction_ == Direction::Horizontal) {
        delta.y = 0;
    }
    Vec2 now = getContentOffset();
    Vec2 next = now + delta;
    if (bounceable_) {
        // Past an edge the content follows the finger at half speed.
        Vec2 c = clamped(next);
        // Judged for each axis alone: at offset 0 a pull of 10 past the edge moves the content by
        // 5.
        if (c.x != next.x) {
            next.x = now.x + delta.x * kOvershootResistance;
        }
        if (c.y != next.y) {
            next.y = now.y + delta.y * kOvershootResistance;
        }
    } else {
        next = clamped(next);
    }
    // The distance moved by the latest event becomes the glide speed per step after release.
    velocity_ = next - now;
    moveContainer(next);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_) {
        return;
    }
    dragging_ = false;
    touchId_ = -1;
    // Needed even after a drag that ended at rest, since the content may have been left past an
    // edge.
    startMoving();
}

void ScrollView::update(float) {
    if (dragging_ || !container_) {
        return;
    }
    Vec2 offset = getContentOffset();
    if (animating_) {
        // From 0 towards 100 the steps reach 25, then 43.75, slowing until the rest is under
        // kStopSpeed.
        Vec2 next = offset + (target_ - offset) * kSpringRate;
        if ((target_ - next).length() < kStopSpeed) {
            next = target_;
            // Cleared before moveContainer, so an animation started from onScroll_ is not
            // cancelled.
            animating_ = false;
        }
        moveContainer(next);
    } else if (velocity_.length() >= kStopSpeed) {
        Vec2 next = offset + velocity_;
        velocity_ = velocity_ * kGlideKeep;
        Vec2 c = clamped(next);
        if (!(c == next)) {
            if (bounceable_) {
                // Past an edge the speed falls to 0.92 * 0.5 = 0.46 of itself per step, so the
                // overshoot dies out quickly.
                velocity_ = velocity_ * kOvershootResistance;
            } else {
                next = c;
                velocity_ = {};
            }
        }
        moveContainer(next);
    } else {
        velocity_ = {};
        // Too slow to glide: content inside the limits ends the updates, anything outside is drawn
        // back to the nearest limit.
        Vec2 c = clamped(offset);
        if (c == offset) {
            moving_ = false;
            unscheduleUpdate();
            return;
        }
        Vec2 next = offset + (c - offset) * kSpringRate;
        if ((c - next).length() < kStopSpeed) {
            next = c;
        }
        moveContainer(next);
    }
}

void ScrollView::onExit() {
    // A drag cut short by leaving would otherwise make onTouchBegan refuse later touches.
    dragging_ = false;
    touchId_ = -1;
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!isVisible()) {
        return;
    }
    if (!clipping_) {
        Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The clip is set in world coordinates and so needs this node's own transform, while
    // Layer::visit is given the parent's.
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    renderer.pushClip(toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

} // namespace eng
