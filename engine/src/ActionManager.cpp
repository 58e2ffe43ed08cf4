/*
 * Runs the actions of many nodes, one entry per target, with index_ for lookup and entries_ for
 * the running order. An entry retains its target until it is retired. Call-backs may add or remove
 * actions while update() is walking the lists, so a removal then only empties a slot or marks an
 * entry dead, and compact() clears these up after the walk.
 */
#include "engine/ActionManager.h"

#include "engine/Node.h"

#include <algorithm>

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// paused counts only when the target gets a new entry; an existing entry keeps its own state. The
// action starts at once, so it reads the node's values now and not at the next update(). Both
// pointers must be non-null.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    Entry* e = find(target);
    if (!e) {
        e = new Entry{target, {}, paused, false};
        target->retain();
        entries_.push_back(e);
        index_[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Removing a target's actions may compact the entry list, so walk a copy of the targets.
    std::vector<Node*> targets;
    for (Entry* e : entries_) {
        if (!e->dead) {
            targets.push_back(e->target);
        }
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) {
        return;
    }
    // Removing an entry gives back the target; detach it from the index first so that a
    // destructor running later cannot find it.
    index_.erase(target);
    e->dead = true;
    std::vector<RefPtr<Action>> actions;
    // Empties the entry in one move. An update() loop now on this entry tests dead before it
    // indexes the vector again.
    actions.swap(e->actions);
    for (auto& a : actions) {
        if (a) {
            a->cancel();
        }
    }
    // A deferred release, so a call-back that removes its own target's actions can go on using the
    // node.
    e->target->autorelease();
    // During update() the entry must stay in entries_, which is being walked by index; the
    // compact() at its end deletes it.
    if (!updating_) {
        compact();
    }
    // `actions` goes out of scope here; the actions die after the entry is detached.
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Entry* e = find(action->getTarget());
    if (!e) {
        return;
    }
    for (auto& a : e->actions) {
        if (a.get() == action) {
            a->cancel();
            // The slot is emptied and not erased, because update() may be walking this vector by
            // index. An entry left with empty slots only goes at the next compact().
            a.reset();
            break;
        }
    }
}

// Removes the first match only; other actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) {
        return;
    }
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            a->cancel();
            a.reset();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) {
        return nullptr;
    }
    for (const auto& a : e->actions) {
        if (a && a->getTag() == tag) {
            return a.get();
        }
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) {
        return 0;
    }
    // Emptied slots may wait for compact(), so size() would count too many.
    return size_t(std::count_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry there is nothing to pause, and an action added later follows its own paused
    // argument.
    if (Entry* e = find(target)) {
        e->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) {
        e->paused = false;
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Fixing the count leaves targets added by call-backs for the next update. Access by index
    // stays valid if entries_ grows.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i];
        if (e->dead || e->paused) {
            continue;
        }
        // Actions added during this step start moving on the next one.
        size_t count = e->actions.size();
        for (size_t k = 0; k < count && !e->dead; ++k) {
            // Holds the action through its own step, as a call-back may empty its slot.
            RefPtr<Action> action = e->actions[k];
            if (!action) {
                continue;
            }
            action->step(dt);
            if (e->dead) {
                break;
            }
            if (action->isDone()) {
                action->stop();
                // The call-backs may have removed it already, or moved the vector.
                for (auto& slot : e->actions) {
                    if (slot.get() == action.get()) {
                        slot.reset();
                        break;
                    }
                }
            }
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (Entry* e : entries_) {
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(), [](const RefPtr<Action>& a) { return !a; }),
                         e->actions.end());
        // Entries already dead gave back their target when they were marked, so this test prevents
        // a second release.
        if (!e->dead && e->actions.empty()) {
            index_.erase(e->target);
            e->dead = true;
            e->target->autorelease();
        }
    }
    // A partition keeps the dead pointers intact at the back, where remove_if would leave
    // unspecified values, and the stable form keeps the running order of the rest.
    auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry* e) { return !e->dead; });
    std::vector<Entry*> gone(dead, entries_.end());
    entries_.erase(dead, entries_.end());
    for (Entry* e : gone) {
        delete e;
    }
}

} // namespace eng
