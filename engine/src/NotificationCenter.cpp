/*
 * Delivers named notifications to registered call-backs at once, inside the post call. An observer
 * is identified by target and name together. Entries are shared pointers, so a post can walk its
 * snapshot while call-backs add or remove observers, with the dead flag marking those removed
 * meanwhile.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(Ref* target, Callback fn, const std::string& name, Ref* sender) {
    // A second registration for the same target and name is ignored, even with another call-back
    // or sender; remove the first one to change it.
    if (hasObserver(target, name)) {
        return;
    }
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->name = name;
    o->sender = sender;
    o->fn = std::move(fn);
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->dead = true;
            // Erasing invalidates the iterator, so the loop ends here. addObserver lets in no
            // second match.
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(const Ref* target) {
    int removed = 0;
    for (auto& o : observers_) {
        if (o->target == target) {
            // Marked as well as erased, because a post in progress may still hold the entry in its
            // snapshot.
            o->dead = true;
            ++removed;
        }
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return o->dead; }),
                     observers_.end());
    return removed;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // A snapshot: observers added now wait for the next post; removed ones are skipped by their flag.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_) {
        // An observer without a sender hears every post of its name, and a post without an object
        // reaches even observers bound to a sender.
        if (o->name == name && (!o->sender || !object || o->sender == object)) {
            snapshot.push_back(o);
        }
    }
    for (const auto& o : snapshot) {
        if (!o->dead) {
            Callback fn = o->fn;
            fn(object);
        }
    }
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

size_t NotificationCenter::observerCount() const { return observers_.size(); }

} // namespace eng
