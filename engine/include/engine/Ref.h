#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// Intrusive reference count. A new object starts with one reference, owned by whoever called `new`;
// factories hand that reference to the current frame's release pool (`autorelease`), so a caller
// that wants to keep the object must `retain` it (or hold it in a RefPtr).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process; tests use it to prove that nothing leaks.
    static long liveCount();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
};

// Objects handed to `autorelease` during a frame; drained (one release each) after the frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Owning pointer that holds one reference.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (p_) {
            T* p = std::exchange(p_, nullptr);
            p->release();
        }
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Two-phase creation: construct, call init(); a failed init() destroys the object and yields null.
// The result is autoreleased.
template <class T, class... Args> T* createRef(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace eng
