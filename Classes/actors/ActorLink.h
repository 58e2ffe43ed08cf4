#pragma once

#include <algorithm>
#include <vector>

// Non-owning links between actors that clear themselves when the actor they point at leaves play or
// is destroyed. A stair and the coin, monster, balloon, bomb or fan on it point at each other, and a
// bird at the stairs it stands on and came from; either can leave play first, and neither may keep
// the other alive (that would be a reference cycle, or a released stair kept in play). An actor that
// can be linked to derives from LinkTarget; a holder keeps an ActorLink<T>, which also tells whether
// its actor went away (`lost`), so the holder can react instead of searching a list for it.
class LinkTarget;

class ActorLinkBase {
protected:
    ActorLinkBase() = default;
    ~ActorLinkBase();
    void attach(LinkTarget* target);

    LinkTarget* target_ = nullptr;
    bool lost_ = false;

private:
    friend class LinkTarget;
};

class LinkTarget {
public:
    LinkTarget() = default;
    LinkTarget(const LinkTarget&) = delete;
    LinkTarget& operator=(const LinkTarget&) = delete;

protected:
    ~LinkTarget() { cutLinks(); }

    // Every link to this actor lets go of it and reports it lost: the actor has left play.
    void cutLinks() {
        for (ActorLinkBase* link : links_) {
            link->target_ = nullptr;
            link->lost_ = true;
        }
        links_.clear();
    }

private:
    friend class ActorLinkBase;
    std::vector<ActorLinkBase*> links_;
};

inline ActorLinkBase::~ActorLinkBase() {
    attach(nullptr);
}

inline void ActorLinkBase::attach(LinkTarget* target) {
    lost_ = false;
    if (target_ == target) {
        return;
    }
    if (target_) {
        auto& links = target_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    target_ = target;
    if (target_) {
        target_->links_.push_back(this);
    }
}

// T derives from LinkTarget.
template <class T> class ActorLink : private ActorLinkBase {
public:
    ActorLink() = default;
    ActorLink(T* p) { set(p); }
    ActorLink(const ActorLink& o) : ActorLinkBase() { set(o.get()); }
    ActorLink& operator=(const ActorLink& o) {
        set(o.get());
        return *this;
    }
    ActorLink& operator=(T* p) {
        set(p);
        return *this;
    }

    void set(T* p) { attach(p); }
    T* get() const { return target_ ? static_cast<T*>(target_) : nullptr; }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return target_ != nullptr; }
    // The actor it pointed at left play (or was destroyed) after it was last set.
    bool lost() const { return lost_; }
};
