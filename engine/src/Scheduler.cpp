/*
 * Calls per-frame updates in priority order and then keyed timers, once for each call of update. A
 * live entry holds one reference to its target, given back when the entry is marked dead. While
 * update runs, entries are only marked and appended, because its loops go by index; compact erases
 * and sorts afterwards. Pausing sets a flag on the entries that exist at that moment, so a later
 * entry brings its own.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace eng {

Scheduler::~Scheduler() { unscheduleAll(); }

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, ScheduleFn fn) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target && !e.dead) {
            // The existing entry keeps its paused state, and the list is put in order for the new
            // priority only by the next compact.
            e.priority = priority;
            e.fn = std::move(fn);
            return;
        }
    }
    target->retain();
    UpdateEntry entry{target, priority, paused, false, std::move(fn)};
    // Keep the list ordered by priority; equal priorities stay in order of scheduling.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    if (updating_) {
        // Inserting would shift entries under the running loop; append and re-sort after it.
        updates_.push_back(std::move(entry));
    } else {
        updates_.insert(at, std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target && !e.dead) {
            e.dead = true;
            // Autorelease, because the target may be the very object whose call-back is running;
            // it must live until that returns.
            e.target->autorelease();
        }
    }
    if (!updating_) {
        compact();
    }
}

void Scheduler::schedule(ScheduleFn fn, Ref* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    for (Timer& t : timers_) {
        if (t.target == target && t.key == key && !t.dead) {
            // A live timer with this key only gets the new interval. Its call-back, repeat count,
            // delay, paused state and elapsed time stay as they were.
            t.interval = interval;
            return;
        }
    }
    target->retain();
    // useDelay is set only for a positive delay; otherwise the first firing waits for one
    // interval.
    timers_.push_back(Timer{target, key, interval, delay, repeat, 0, 0.0, delay > 0, paused, false, std::move(fn)});
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (Timer& t : timers_) {
        if (t.target == target && t.key == key && !t.dead) {
            t.dead = true;
            t.target->autorelease();
        }
    }
    if (!updating_) {
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (Timer& t : timers_) {
        if (t.target == target && !t.dead) {
            t.dead = true;
            t.target->autorelease();
        }
    }
    // Also erases the timers marked above, through its call to compact, unless an update is
    // running.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) {
        if (!t.dead) {
            t.dead = true;
            t.target->autorelease();
        }
    }
    for (UpdateEntry& e : updates_) {
        if (!e.dead) {
            e.dead = true;
            e.target->autorelease();
        }
    }
    if (!updating_) {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key && !t.dead; });
}

bool Scheduler::hasUpdate(const Ref* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& e) { return e.target == target && !e.dead; });
}

void Scheduler::setPaused(const Ref* target, bool paused) {
    for (UpdateEntry& e : updates_) {
        if (e.target == target) {
            e.paused = paused;
        }
    }
    for (Timer& t : timers_) {
        if (t.target == target) {
            t.paused = paused;
        }
    }
}

void Scheduler::pauseTarget(Ref* target) { setPaused(target, true); }

void Scheduler::resumeTarget(Ref* target) { setPaused(target, false); }

bool Scheduler::isTargetPaused(const Ref* target) const {
    // The first live entry answers for the target; a target without entries counts as not paused.
    for (const UpdateEntry& e : updates_) {
        if (e.target == target && !e.dead) {
            return e.paused;
        }
    }
    for (const Timer& t : timers_) {
        if (t.target == target && !t.dead) {
            return t.paused;
        }
    }
    return false;
}

void Scheduler::fireTimer(size_t index, float dt) {
    Timer& t = timers_[index];
    t.elapsed += dt;
    double due = t.useDelay ? t.delay : t.interval;
    // The tolerance lets a sum of frame times that falls a hair short still count as due.
    if (t.elapsed + kTimeEpsilon < due) {
        return;
    }
    float passed = float(t.elapsed);
    // The excess carries over, so the rate does not drift: with an interval of 1 and frames of
    // 0.4, the timer fires at 1.2 and keeps 0.2. It fires at most once per frame. max covers a
    // firing slightly early within the tolerance, and an interval of 0 fires each frame.
    t.elapsed = due > 0 ? std::max(0.0, t.elapsed - due) : 0.0;
    t.useDelay = false;
    // repeat counts the firings after the first: 0 fires once, 2 fires three times.
    bool last = t.repeat != kRepeatForever && t.timesFired >= t.repeat;
    ++t.timesFired;
    if (last) {
        // Marked before the call so that a call-back that schedules the same key again gets a new timer.
        t.dead = true;
        t.target->autorelease();
    }
    // The call-back may add timers (moving the vector) or replace this one: call a copy, touch nothing after.
    ScheduleFn fn = t.fn;
    fn(passed);
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // The count is fixed beforehand, so updates added by a call-back wait for the next frame.
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!updates_[i].dead && !updates_[i].paused) {
            // Called through a copy, since the call-back may append an entry and move the vector.
            ScheduleFn fn = updates_[i].fn;
            fn(dt);
        }
    }
    // Counted after the updates have run, so a timer they add already gets this frame's dt.
    n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!timers_[i].dead && !timers_[i].paused) {
            fireTimer(i, dt);
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
                   updates_.end());
    // Sorts in entries that were appended or given a new priority. It must be stable to keep equal
    // priorities in their order of scheduling.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
}

} // namespace eng
