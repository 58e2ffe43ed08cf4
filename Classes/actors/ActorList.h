#pragma once

#include "actors/ActorLink.h"
#include "engine/Ref.h"

#include <algorithm>
#include <utility>
#include <vector>

// One of the play scene's actor lists (stairs, walls, weapons, birds). The list holds its actors;
// the actors that look at it (a bomb's blast walks the stairs and walls and takes itself out of the
// weapons) only link to it, so a list and its actors never keep each other alive, and an actor
// whose scene has let go of the list sees none. A blast can change the weapons list while the scene
// walks it, so walkers that let actors act should walk a copy (`snapshot`).
template <class T> class ActorList : public eng::Ref, public LinkTarget {
public:
    static ActorList* create() { return eng::createRef<ActorList>(); }
    bool init() { return true; }

    void add(T* item) { items_.emplace_back(item); }
    // Removes every entry of the item; true when there was one.
    bool remove(const T* item) {
        auto it = std::remove_if(items_.begin(), items_.end(),
                                 [item](const eng::RefPtr<T>& p) { return p.get() == item; });
        bool found = it != items_.end();
        items_.erase(it, items_.end());
        return found;
    }
    bool contains(const T* item) const {
        return std::any_of(items_.begin(), items_.end(),
                           [item](const eng::RefPtr<T>& p) { return p.get() == item; });
    }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(size_t i) const { return items_[i].get(); }
    std::vector<eng::RefPtr<T>> snapshot() const { return items_; }
    const std::vector<eng::RefPtr<T>>& items() const { return items_; }
    // Removes every item for which `drop` is true, keeping the order of the others.
    template <class Pred> void removeIf(Pred drop) { std::erase_if(items_, drop); }
    // Exchanges the places of two items.
    void swap(size_t a, size_t b) { std::swap(items_[a], items_[b]); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<eng::RefPtr<T>> items_;
};
