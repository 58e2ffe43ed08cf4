#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <functional>
#include <vector>

namespace eng {

// One finger (or the mouse, id 0) from its start to its end. Locations are in design units,
// Y up, origin at the bottom-left of the visible screen.
class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    bool init(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

// A handler that takes touches one at a time: it claims a touch by returning true from
// onTouchBegan and then gets that touch's moves and end.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }
};

// A handler that gets every touch of an event as one set (versus play steers four birds at once).
class MultiTouchHandler {
public:
    virtual ~MultiTouchHandler() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>&) {}
    virtual void onTouchesMoved(const std::vector<Touch*>&) {}
    virtual void onTouchesEnded(const std::vector<Touch*>&) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }
};

// A raw touch fed in by a backend, the input file or a test.
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

// Delivers touches: targeted handlers first, by priority (lower first; ties in order of
// registration), then the multi-touch handlers with the touches no swallowing handler took.
// Handlers may be added or removed from inside a call-back; the change applies to the next event.
class TouchDispatcher {
public:
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void addMultiTouchHandler(MultiTouchHandler* handler, int priority);
    void removeHandler(const void* handler);
    void removeAllHandlers();
    void setPriority(const void* handler, int priority);
    bool hasHandler(const void* handler) const;

    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    // Sees every event fed in through the four calls above, before it is delivered (the driver
    // records runs with it); `kind` is 0 began, 1 moved, 2 ended, 3 cancelled. Null to stop.
    void setFeedObserver(std::function<void(int kind, const std::vector<TouchPoint>&)> observer) {
        feedObserver_ = std::move(observer);
    }
    // Ends every touch still down (the window lost focus), as cancelled touches the feed observer
    // sees too.
    void cancelAll();
    size_t activeTouchCount() const { return active_.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Targeted {
        TouchHandler* handler;
        int priority;
        bool swallows;
        unsigned order;
        bool dead;
        std::vector<int> claimed; // touch ids
    };
    struct Multi {
        MultiTouchHandler* handler;
        int priority;
        unsigned order;
        bool dead;
    };
    void dispatch(Phase phase, const std::vector<TouchPoint>& points);
    void sortHandlers();
    void compact();
    Touch* findTouch(int id) const;

    std::vector<Targeted> targeted_;
    std::vector<Multi> multi_;
    std::vector<RefPtr<Touch>> active_;
    unsigned nextOrder_ = 0;
    bool enabled_ = true;
    bool dispatching_ = false;
    bool needsSort_ = false;
    std::function<void(int, const std::vector<TouchPoint>&)> feedObserver_;
};

} // namespace eng
