/*
 * Routes touch points, matched by finger id, to two kinds of handler. A phase first updates the
 * set of active touches, then offers each touch to the targeted handlers in ascending priority,
 * and passes those that were not swallowed to the multi-touch handlers as one batch. A targeted
 * handler hears of later phases only for touches it claimed by returning true from onTouchBegan.
 * Call-backs may add, remove or reorder handlers: entries are appended or flagged at once, while
 * erasing and sorting wait for the end of the dispatch.
 */
#include "engine/Touch.h"

#include <algorithm>

namespace eng {

Touch* Touch::create(int id, Vec2 location) {
    return createRef<Touch>(id, location);
}

bool Touch::init(int id, Vec2 location) {
    id_ = id;
    // A new touch has not moved yet, so its current, previous and start positions agree.
    location_ = previous_ = start_ = location;
    return true;
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    // Entries marked dead do not count here, so a handler removed and added again within one
    // dispatch gets a fresh entry while the old one waits for compact().
    if (hasHandler(handler)) {
        return;
    }
    // The running order number breaks ties, so handlers of equal priority are called in the order
    // they were added.
    targeted_.push_back({handler, priority, swallows, nextOrder_++, false, {}});
    needsSort_ = true;
    // Sorting now would move entries under the indices that dispatch() is walking.
    if (!dispatching_) {
        sortHandlers();
    }
}

void TouchDispatcher::addMultiTouchHandler(MultiTouchHandler* handler, int priority) {
    if (hasHandler(handler)) {
        return;
    }
    multi_.push_back({handler, priority, nextOrder_++, false});
    needsSort_ = true;
    if (!dispatching_) {
        sortHandlers();
    }
}

// Marks entries as dead rather than erasing them, because dispatch() may be holding an index into
// these lists. It skips dead entries, so the handler gets no further calls from the moment it is
// removed.
void TouchDispatcher::removeHandler(const void* handler) {
    for (Targeted& t : targeted_) {
        if (t.handler == handler) {
            t.dead = true;
        }
    }
    for (Multi& m : multi_) {
        if (m.handler == handler) {
            m.dead = true;
        }
    }
    if (!dispatching_) {
        compact();
    }
}

void TouchDispatcher::removeAllHandlers() {
    for (Targeted& t : targeted_) {
        t.dead = true;
    }
    for (Multi& m : multi_) {
        m.dead = true;
    }
    if (!dispatching_) {
        compact();
    }
}

// Changes the rank but keeps the order number, so among handlers of the same new priority the one
// added first still goes first.
void TouchDispatcher::setPriority(const void* handler, int priority) {
    for (Targeted& t : targeted_) {
        if (t.handler == handler) {
            t.priority = priority;
        }
    }
    for (Multi& m : multi_) {
        if (m.handler == handler) {
            m.priority = priority;
        }
    }
    needsSort_ = true;
    if (!dispatching_) {
        sortHandlers();
    }
}

bool TouchDispatcher::hasHandler(const void* handler) const {
    return std::any_of(targeted_.begin(), targeted_.end(),
                       [&](const Targeted& t) { return t.handler == handler && !t.dead; }) ||
           std::any_of(multi_.begin(), multi_.end(),
                       [&](const Multi& m) { return m.handler == handler && !m.dead; });
}

void TouchDispatcher::sortHandlers() {
    if (!needsSort_) {
        return;
    }
    // Lower numbers are called first. Entries (priority 0, order 3), (-1, 7) and (0, 1) end up as
    // (-1, 7), (0, 1), (0, 3).
    std::stable_sort(targeted_.begin(), targeted_.end(), [](const Targeted& a, const Targeted& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    std::stable_sort(multi_.begin(), multi_.end(), [](const Multi& a, const Multi& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
    needsSort_ = false;
}

void TouchDispatcher::compact() {
    targeted_.erase(
        std::remove_if(targeted_.begin(), targeted_.end(), [](const Targeted& t) { return t.dead; }),
        targeted_.end());
    multi_.erase(std::remove_if(multi_.begin(), multi_.end(), [](const Multi& m) { return m.dead; }),
                 multi_.end());
}

Touch* TouchDispatcher::findTouch(int id) const {
    for (const auto& t : active_) {
        if (t->getId() == id) {
            return t.get();
        }
    }
    return nullptr;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    // The observer gets the raw points before any filtering, even when dispatching is off. The
    // phases are numbered 0 began, 1 moved, 2 ended, 3 cancelled.
    if (feedObserver_) {
        feedObserver_(0, points);
    }
    dispatch(Phase::Began, points);
}
void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    if (feedObserver_) {
        feedObserver_(1, points);
    }
    dispatch(Phase::Moved, points);
}
void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    if (feedObserver_) {
        feedObserver_(2, points);
    }
    dispatch(Phase::Ended, points);
}
void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    if (feedObserver_) {
        feedObserver_(3, points);
    }
    dispatch(Phase::Cancelled, points);
}

// Ends the active touches as if the system had cancelled them, each at its last known location.
// The points are copied out first because dispatch() removes touches from active_ as it works.
void TouchDispatcher::cancelAll() {
    std::vector<TouchPoint> points;
    for (const auto& t : active_) {
        points.push_back({t->getId(), t->getLocation()});
    }
    if (!points.empty()) {
        // Seen as any cancel is, so that a recorded run holds the touches a lost focus ended.
        if (feedObserver_) {
            feedObserver_(3, points);
        }
        // Dispatching is forced on for this one call so that handlers holding a claim hear of the
        // cancel even while events are switched off; the former setting is put back afterwards.
        bool was = enabled_;
        enabled_ = true;
        dispatch(Phase::Cancelled, points);
        enabled_ = was;
    }
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchPoint>& points) {
    // Keep the set of active touches right even while dispatching is off, so that a touch that began
    // during a transition does not reach a handler half-way.
    std::vector<RefPtr<Touch>> touches;
    // Maps points to Touch objects. A begin creates one, and the other phases move an existing
    // one; a move or end for an unknown id is dropped, since no handler saw it begin.
    for (const TouchPoint& p : points) {
        Touch* t = findTouch(p.id);
        if (phase == Phase::Began) {
            if (t) {
                continue; // a second begin for a finger already down
            }
            RefPtr<Touch> fresh(Touch::create(p.id, p.location));
            active_.push_back(fresh);
            touches.push_back(fresh);
        } else if (t) {
            t->moveTo(p.location);
            // This reference keeps the touch alive through the call-backs even after it leaves
            // active_ below.
            touches.push_back(RefPtr<Touch>(t));
        }
    }
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        // Ended touches leave the active set before handlers run, so the id is free for a new
        // begin.
        for (const auto& t : touches) {
            active_.erase(std::remove(active_.begin(), active_.end(), t), active_.end());
        }
    }
    if (!enabled_ || touches.empty()) {
        // No handler is called here, but claims on finished touches must still go. Otherwise a
        // later finger with the same id would look claimed by a handler that never accepted it.
        for (Targeted& h : targeted_) {
            if (phase == Phase::Ended || phase == Phase::Cancelled) {
                for (const auto& t : touches) {
                    h.claimed.erase(std::remove(h.claimed.begin(), h.claimed.end(), t->getId()),
                                    h.claimed.end());
                }
            }
        }
        return;
    }

    dispatching_ = true;
    std::vector<Touch*> forMulti;
    // Fixed before the loop, so a handler added by a call-back does not receive the event in
    // progress.
    size_t handlerCount = targeted_.size();
    for (const auto& touch : touches) {
        bool swallowed = false;
        for (size_t i = 0; i < handlerCount && !swallowed; ++i) {
            // Indexing: a call-back may add handlers (appended, not sorted in until the dispatch ends).
            if (targeted_[i].dead) {
                continue;
            }
            TouchHandler* handler = targeted_[i].handler;
            int id = touch->getId();
            if (phase == Phase::Began) {
                if (handler->onTouchBegan(touch.get())) {
                    // The handler may have removed itself during the call. It then gets no claim,
                    // though its swallow setting still applies to this touch.
                    if (!targeted_[i].dead) {
                        targeted_[i].claimed.push_back(id);
                    }
                    swallowed = targeted_[i].swallows;
                }
                continue;
            }
            // Past the begin, only a handler that claimed this id is called; the others let the
            // touch pass on.
            auto& claimed = targeted_[i].claimed;
            auto it = std::find(claimed.begin(), claimed.end(), id);
            if (it == claimed.end()) {
                continue;
            }
            // Copied before the call-back, which may add a handler and so reallocate targeted_,
            // leaving references into it invalid.
            bool swallows = targeted_[i].swallows;
            if (phase == Phase::Moved) {
                handler->onTouchMoved(touch.get());
            } else {
                // The claim is dropped before the call-back for the same reason: claimed and it
                // may not be valid afterwards.
                claimed.erase(it);
                if (phase == Phase::Ended) {
                    handler->onTouchEnded(touch.get());
                } else {
                    handler->onTouchCancelled(touch.get());
                }
            }
            // A claim without swallowing lets the touch go on: if handler A claims touch 7 and
            // does not swallow, B can claim it too and multi-touch handlers still get it. If A
            // swallows, neither sees it.
            swallowed = swallows;
        }
        if (!swallowed) {
            forMulti.push_back(touch.get());
        }
    }
    if (!forMulti.empty()) {
        // As with the targeted list, the count is taken first so that handlers added meanwhile
        // wait for the next event.
        size_t n = multi_.size();
        for (size_t i = 0; i < n; ++i) {
            if (multi_[i].dead) {
                continue;
            }
            MultiTouchHandler* h = multi_[i].handler;
            switch (phase) {
            case Phase::Began:
                h->onTouchesBegan(forMulti);
                break;
            case Phase::Moved:
                h->onTouchesMoved(forMulti);
                break;
            case Phase::Ended:
                h->onTouchesEnded(forMulti);
                break;
            case Phase::Cancelled:
                h->onTouchesCancelled(forMulti);
                break;
            }
        }
    }
    dispatching_ = false;
    // Applies what the call-backs put off: dead entries go first, then the lists are sorted if an
    // add or a priority change asked for it.
    compact();
    sortHandlers();
}

} // namespace eng
