/*
 * Takes a record list through its absent, filled, recreated, emptied and destroyed states, using
 * the count of live engine objects to show when its records are released.
 */
#include "core/Catalogue.h"

#include <gtest/gtest.h>

namespace {

class Record : public eng::Ref {
public:
    static Record* create() { return eng::createRef<Record>(); }
    bool init() { return true; }
};

TEST(CatalogueTest, ListsExistOnlyOnceCreatedAndReleaseTheirRecords) {
    long before = eng::Ref::liveCount();
    {
        RecordCatalogue<Record> list;
        EXPECT_FALSE(list.exists());
        EXPECT_EQ(list.get(), nullptr);
        list.clear(); // nothing to clear

        list.createIfMissing().push_back(Record::create());
        list.createIfMissing().push_back(Record::create());
        // Draining drops the pool's own references, so the count below reflects what the list
        // holds.
        eng::AutoreleasePool::current().drain();
        EXPECT_EQ(list->size(), 2u);
        EXPECT_EQ(eng::Ref::liveCount(), before + 2);

        // Recreating releases the old records first.
        list.recreate().push_back(Record::create());
        eng::AutoreleasePool::current().drain();
        EXPECT_EQ(list->size(), 1u);
        EXPECT_EQ(eng::Ref::liveCount(), before + 1);

        list.clear();
        // Clearing releases the records but leaves the list existing, unlike its state before the
        // first creation.
        EXPECT_TRUE(list.exists());
        EXPECT_EQ(eng::Ref::liveCount(), before);

        list.createIfMissing().push_back(Record::create());
        eng::AutoreleasePool::current().drain();
    }
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

} // namespace
