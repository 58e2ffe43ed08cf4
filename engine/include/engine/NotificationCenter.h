#pragma once

#include "engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Observers by name and target. Observers are not retained; a node removes its own observers when
// it is destroyed. Observers added or removed during a post take effect for the next post (a removed
// observer is never called again, not even later in the same post).
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();

    void addObserver(Ref* target, Callback fn, const std::string& name, Ref* sender = nullptr);
    void removeObserver(const Ref* target, const std::string& name);
    int removeAllObservers(const Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(const Ref* target, const std::string& name) const;
    size_t observerCount() const;

private:
    struct Observer {
        const Ref* target;
        std::string name;
        Ref* sender;
        Callback fn;
        bool dead = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace eng
