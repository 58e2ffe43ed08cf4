#pragma once

#include "engine/Ref.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace eng {

using ScheduleFn = std::function<void(float)>;

// Runs per-frame updates and interval timers, in a fixed order so that a run replays exactly:
// updates by priority (lower first, ties in order of scheduling), then timers in order of scheduling.
// Each scheduled target is retained while it has an entry; entries removed during an update are
// compacted after it, and the target's reference is given back through the release pool, so a
// target may unschedule itself (or be removed from the scene) from inside its own call-back.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;
    // Times are compared with this tolerance so that n fixed steps reach n/60 s exactly.
    static constexpr double kTimeEpsilon = 1e-6;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Ref* target, int priority, bool paused, ScheduleFn fn);
    void unscheduleUpdate(Ref* target);

    // A timer named `key` on `target`. interval 0 fires every frame. It fires once after `delay`
    // (or after `interval` when delay is 0), then `repeat` more times (kRepeatForever: without end).
    // Scheduling an existing key again only changes its interval.
    void schedule(ScheduleFn fn, Ref* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void scheduleOnce(ScheduleFn fn, Ref* target, const std::string& key, float delay, bool paused) {
        schedule(std::move(fn), target, key, 0, 0, delay, paused);
    }
    void unschedule(const std::string& key, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const Ref* target) const;
    bool hasUpdate(const Ref* target) const;

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

private:
    struct UpdateEntry {
        Ref* target;
        int priority;
        bool paused;
        bool dead;
        ScheduleFn fn;
    };
    struct Timer {
        Ref* target;
        std::string key;
        double interval;
        double delay;
        unsigned repeat;
        unsigned timesFired;
        double elapsed;
        bool useDelay;
        bool paused;
        bool dead;
        ScheduleFn fn;
    };

    void fireTimer(size_t index, float dt);
    void compact();
    void setPaused(const Ref* target, bool paused);

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

} // namespace eng
