#include "engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

namespace {
long gLiveRefs = 0;
}

Ref::Ref() { ++gLiveRefs; }

Ref::~Ref() { --gLiveRefs; }

long Ref::liveCount() { return gLiveRefs; }

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (a destructor giving back what it held); keep draining
    // until the pool stays empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace eng
