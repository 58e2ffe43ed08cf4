/*
 * Keeps a tree of retained children, leads them on and off the stage, and draws them with
 * inherited transform, opacity and colour. Entering resumes a node's schedules and actions,
 * exiting pauses them, and cleanup removes them for the whole subtree. Children are sorted lazily
 * by z-order and arrival when getChildren is called. Drawing starts in visit, which handles
 * visibility and on-top nodes, and goes on in visitInPlace, which calls draw between the children
 * with negative z-order and the rest.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// One counter serves all nodes; only the relative order of the numbers among siblings is used.
unsigned gArrival = 0;
long gLiveNodes = 0;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}
} // namespace

Node::Node() {
    ++gLiveNodes;
}

Node::~Node() {
    --gLiveNodes;
    NotificationCenter::getInstance()->removeAllObservers(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its parent pointer must not be left
        // dangling.
        child->parent_ = nullptr;
        child->release();
    }
}

long Node::liveNodeCount() {
    return gLiveNodes;
}

Node* Node::create() {
    return createRef<Node>();
}

bool Node::init() {
    return true;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
}
void Node::setContentSize(Size s) {
    size_ = s;
}
void Node::setScaleX(float s) {
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    scaleY_ = s;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

// ---- Children ----

void Node::addChild(Node* child) {
    // Keeps the child's own z-order. Null passes through here, so the check and its warning stay
    // in the three-argument overload.
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        logWarning("Node::addChild(): null child ignored");
        return;
    }
    // A node sits in one child list at a time; to move it, remove it from its old parent first.
    if (child->parent_) {
        logWarning("Node::addChild(): child already has a parent; ignored");
        return;
    }
    // This reference is given back by removeChild, removeAllChildrenWithCleanup or the destructor.
    child->retain();
    child->parent_ = this;
    child->tag_ = tag;
    insertChild(child, zOrder);
    // Under a parent that is not running, the child enters later, when the parent's onEnter walks
    // its children.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    child->orderOfArrival_ = ++gArrival;
    children_.push_back(child);
    childrenDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the node keeps its actions and schedules, paused by onExit, and goes on with
    // them when added again.
    if (cleanup) {
        child->cleanup();
    }
    child->parent_ = nullptr;
    children_.erase(it);
    // Autorelease instead of release keeps the child valid until the pool drains, so the caller,
    // or the child itself, can go on using it.
    child->autorelease();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied before any call-back runs, so call-backs cannot disturb the loop. A
    // child that removes itself in onExit finds no entry in removeChild, which returns at once.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->parent_ = nullptr;
        child->autorelease();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Direct children only. With duplicate tags the first in drawing order wins: lowest z-order,
    // then earliest arrival.
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    // May reorder the vector even though the method is const. The reference is to the live list,
    // so walk a copy if children may come or go meanwhile.
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenDirty_) {
        return;
    }
    // std::sort is not stable, so the arrival number settles equal z-orders. Children given as (z,
    // arrival) of (0, 5), (0, 7) and (-1, 9) end up as 9, 5, 7.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->zOrder_ = zOrder;
    // A fresh arrival number puts the child after all siblings of the same z-order, even if its
    // z-order did not change.
    child->orderOfArrival_ = ++gArrival;
    childrenDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        zOrder_ = z;
    }
}

// ---- Life in the scene ----

void Node::onEnter() {
    // Set before the children enter: a sibling added by a child's onEnter is then entered by
    // addChild, and, not being in the copy below, is not entered twice.
    running_ = true;
    // A node paused by pauseSchedulerAndActions stays paused on entering, until it is resumed
    // explicitly.
    if (!paused_) {
        scheduler()->resumeTarget(this);
        actionManager()->resumeTarget(this);
    }
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        // A sibling removed by an earlier call-back is still alive through its RefPtr, but no
        // longer belongs here and is skipped.
        if (child->parent_ == this) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // paused_ is left alone, so the next onEnter can tell this pause from an explicit one.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    running_ = false;
    std::vector<RefPtr<Node>> kids(getChildren().begin(), getChildren().end());
    for (auto& child : kids) {
        if (child->parent_ == this) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    // The Scheduler retains a target for each live entry, so a node with schedules left is not
    // destroyed when its other owners let go. Removing them here gives those references back.
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids) {
        child->cleanup();
    }
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarning("Node::runAction(): null action ignored");
        return nullptr;
    }
    // Added paused when the node is off stage or paused; onEnter or resumeSchedulerAndActions sets
    // it going.
    actionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager()->numberOfRunningActionsInTarget(this);
}

// ---- Schedules ----

void Node::scheduleUpdateWithPriority(int priority) {
    // The captured this stays valid because the Scheduler retains the node as long as the entry
    // lives.
    scheduler()->scheduleUpdate(this, priority, !running_ || paused_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(ScheduleFn fn, const std::string& key, float interval, unsigned repeat, float delay) {
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, !running_ || paused_);
}

void Node::scheduleOnce(ScheduleFn fn, const std::string& key, float delay) {
    scheduler()->scheduleOnce(std::move(fn), this, key, delay, !running_ || paused_);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}
void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    paused_ = true;
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    // Off stage, clearing the flag is enough, since onEnter does the resuming.
    if (running_) {
        scheduler()->resumeTarget(this);
        actionManager()->resumeTarget(this);
    }
}

// ---- Transforms ----

AffineTransform Node::nodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // Adding the anchor here cancels its subtraction below, so an unscaled, unrotated node has its
    // lower left corner at position_. With an anchor of (50, 25) points and position (10, 20), x
    // and y become 60 and 45, and tx and ty come back to 10 and 20.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // Clockwise degrees.
        float rad = -degreesToRadians(rotation_);
        c = std::cos(rad);
        s = std::sin(rad);
    }
    AffineTransform t;
    // Scale is applied first and rotation after it, both about the anchor.
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Chosen so that the anchor lands on (x, y). At scale 2 without rotation, anchor (50, 25) and
    // target (100, 100) give tx = 0 and ty = 50, and the anchor maps to 2*50 + 0 and 2*25 + 50.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The ancestor goes on the left, so its transform applies after those nearer to the node.
        t = p->nodeToParentTransform().concat(t);
    }
    return t;
}

Rect Node::boundingBox() const {
    // In the parent's coordinates, from this node's own size; children that stick out are not
    // counted.
    return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

// ---- Drawing ----

namespace {

// The on-top nodes met while visiting under a gathering node, with what they inherit.
struct OnTop {
    Node* node;
    AffineTransform parentToWorld;
    uint8_t opacity;
    Color3B color;
};
// Set while a gathering node visits its subtree. When null, on-top nodes are drawn where they are
// met.
std::vector<OnTop>* gathering = nullptr;

} // namespace

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                 Color3B parentColor) {
    // Hides the whole subtree, since children are reached only from visitInPlace.
    if (!visible_) {
        return;
    }
    if (drawnOnTop_ && gathering) {
        // The inherited values are kept too, so drawing later changes only the order, not the
        // place or tint.
        gathering->push_back({this, parentToWorld, parentOpacity, parentColor});
        return;
    }
    if (!gathersOnTop_) {
        visitInPlace(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    std::vector<OnTop> onTop;
    // Gathering nodes can be nested: an inner one collects and draws its own on-top nodes, and the
    // outer list is put back for the siblings that follow.
    std::vector<OnTop>* outer = gathering;
    gathering = &onTop;
    visitInPlace(renderer, parentToWorld, parentOpacity, parentColor);
    // Drawn in place now, in the order met; anything on top inside them goes with them.
    gathering = nullptr;
    for (const OnTop& t : onTop) {
        t.node->visitInPlace(renderer, t.parentToWorld, t.opacity, t.color);
    }
    gathering = outer;
}

void Node::visitInPlace(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                        Color3B parentColor) {
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    // 255 counts as full: 255 over 255 stays 255, and 128 over 128 gives 16384 / 255 = 64, rounded
    // down.
    auto opacity = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    Color3B color{uint8_t(unsigned(color_.r) * parentColor.r / 255),
                  uint8_t(unsigned(color_.g) * parentColor.g / 255),
                  uint8_t(unsigned(color_.b) * parentColor.b / 255)};
    // Without cascading, children start again from full opacity, so what the ancestors passed down
    // is dropped as well.
    uint8_t childOpacity = cascadeOpacity_ ? opacity : 255;
    Color3B childColor = cascadeColor_ ? color : Color3B{};
    // A reference to the live list, so drawing must not add, remove or reorder this node's
    // children.
    const std::vector<Node*>& kids = getChildren();
    size_t i = 0;
    // The list is sorted, so negative z-orders come first. The second loop goes on from the same
    // i, after the node itself is drawn.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) {
        kids[i]->visit(renderer, toWorld, childOpacity, childColor);
    }
    draw(renderer, toWorld, opacity, color);
    for (; i < kids.size(); ++i) {
        kids[i]->visit(renderer, toWorld, childOpacity, childColor);
    }
}

void Node::draw(Renderer&, const AffineTransform&, uint8_t, Color3B) {}

} // namespace eng
