#pragma once

#include "engine/Action.h"

#include <unordered_map>
#include <vector>

namespace eng {

class Node;

// Steps every running action once per frame, targets in the order they first got an action.
// A target is retained while it has actions; actions removed during a step are compacted after it.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> index_;
    bool updating_ = false;
};

} // namespace eng
