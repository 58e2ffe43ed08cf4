#pragma once

#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/Types.h"

#include <string>
#include <vector>

namespace eng {

class Action;
class Renderer;

// A node of the scene graph. Position is in the parent's space; the anchor is a fraction of the
// content size (0..1); rotation is in degrees, clockwise; opacity 0..255 and colour multiply into the
// children when cascading (on by default). Children are kept in z-order, then in order of arrival.
//
// Nodes that are not part of the running scene keep their actions and schedules paused; they start
// when the node enters the scene (onEnter) and pause again when it leaves (onExit).
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Transform properties.
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    // Uniform scale; reads the x scale.
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // When set, the position names where the anchor-less corner (0, 0) goes, while scale and
    // rotation still turn around the anchor. Layers and scenes work this way.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Look.
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Drawing above the siblings of an ancestor: a node marked on top is drawn, with its children,
    // after everything else under its nearest ancestor that gathers on-top nodes (a world layer,
    // whose actors are sorted by depth, can so keep the price tags of its goods in front of all
    // its clouds). With no such ancestor it is drawn in place. Not for nodes under a clipping
    // ancestor below the gathering one: they would be drawn outside that clip.
    void setDrawnOnTop(bool on) { drawnOnTop_ = on; }
    bool isDrawnOnTop() const { return drawnOnTop_; }
    void setGathersOnTop(bool on) { gathersOnTop_ = on; }
    bool isGatheringOnTop() const { return gathersOnTop_; }
    // Mirrors the node's own content (not its children) when drawn.
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // Identity.
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // A non-owning pointer for the owner's use.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // An owned object for the owner's use (retained).
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Removes the child; with `cleanup` its actions and schedules (and its children's) stop.
    // The parent's reference is given back through the release pool, so a node may remove itself
    // from inside its own call-back.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by z-order, then arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void reorderChild(Node* child, int zOrder);
    int getZOrder() const { return zOrder_; }
    // Changes the z-order within the parent (re-sorting it).
    void setZOrder(int z);
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

    // Life in the scene.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and schedule of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions (see Action.h); the node runs them through the director's action manager.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Schedules. `update(float)` is the per-frame one; named timers call a function.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(ScheduleFn fn, const std::string& key, float interval = 0,
                  unsigned repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(ScheduleFn fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    // Pauses or resumes this node's schedules and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isPaused() const { return paused_; }

    // Transforms. Node space: origin at the bottom-left of the content.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const {
        return convertToNodeSpace(world) - getAnchorPointInPoints();
    }
    Vec2 convertToWorldSpaceAR(Vec2 local) const {
        return convertToWorldSpace(local + getAnchorPointInPoints());
    }
    // The content rectangle in the parent's space (the axis-aligned box around it).
    Rect boundingBox() const;

    // Drawing: children with z < 0, the node itself, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                       Color3B parentColor);
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, Color3B color);

    // Number of nodes alive (a soak test watches it).
    static long liveNodeCount();

    Node();

protected:
    void sortChildren() const;
    void visitInPlace(Renderer& renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity,
                      Color3B parentColor);
    void insertChild(Node* child, int z);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = false;
    bool flipX_ = false, flipY_ = false;
    bool drawnOnTop_ = false;
    bool gathersOnTop_ = false;
    int tag_ = -1;
    int zOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr; // non-owning: the parent owns its children
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace eng
