#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A list of records that GlobalData owns for the life of the process, created lazily: it "does not
// exist" until its init operation creates it. The record classes live in other folders, so the list
// is created (and its destroy and clear operations captured) only where the record type is
// complete; holding, passing and destroying it needs no record definition.
// A number no catalogue has had before (shared by every kind of catalogue).
inline uint64_t nextCatalogueGeneration() {
    static uint64_t last = 0;
    return ++last;
}

template <class Container> class Catalogue {
public:
    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue() { reset(); }

    bool exists() const { return items_ != nullptr; }
    // Changes whenever the list is made anew, emptied or destroyed (not when records are added), so
    // an index of its records can tell that it has to start again.
    uint64_t generation() const { return generation_; }
    Container* get() const { return items_; }
    Container* operator->() const { return items_; }

    // Releases the old list, if any, and starts a new empty one (needs the complete record type).
    Container& recreate() {
        reset();
        items_ = new Container();
        generation_ = nextCatalogueGeneration();
        destroy_ = [](void* p) { delete static_cast<Container*>(p); };
        clear_ = [](void* p) { static_cast<Container*>(p)->clear(); };
        return *items_;
    }
    Container& createIfMissing() { return exists() ? *items_ : recreate(); }
    // Empties the list, keeping it in existence.
    void clear() {
        if (items_) {
            clear_(items_);
            generation_ = nextCatalogueGeneration();
        }
    }
    void reset() {
        if (items_) {
            destroy_(items_);
            items_ = nullptr;
            generation_ = nextCatalogueGeneration();
        }
    }

private:
    Container* items_ = nullptr;
    uint64_t generation_ = nextCatalogueGeneration();
    void (*destroy_)(void*) = nullptr;
    void (*clear_)(void*) = nullptr;
};

template <class T> using RecordList = std::vector<eng::RefPtr<T>>;
template <class T> using RecordCatalogue = Catalogue<RecordList<T>>;
template <class T> using RecordDictionary = Catalogue<std::map<std::string, eng::RefPtr<T>>>;
