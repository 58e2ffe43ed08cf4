/*
 * Checks the calendar and date handling of the daily climb, and the best floors kept per bird and
 * per day. Finished runs go in through RogueBests::runEnded, which stores a beaten best and calls
 * the keeper for it; the results are read back through SavedKeys and from the store file. The last
 * test writes a recorded session to a run file, loads it again, and then makes a second write
 * fail. The keeper is a static hook shared between tests, so the fixture clears it on teardown.
 */
#include "ProgressTestSupport.h"

#include "core/DailyClimb.h"
#include "core/RogueBests.h"
#include "driver/SessionRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

TEST(DailyClimbTest, DaysComeFromTheUtcCalendarAndDatesAreRealOnes) {
    struct Day {
        int64_t seconds;
        int date;
    };
    // Dates are packed as year * 10000 + month * 100 + day. The rows sit on day edges: 86399 is
    // the last second of the first day and 86400 opens the next, 1709164800 and 1709251199 are the
    // two ends of 2024-02-29. A time of -1 has to fall back to 1969-12-31, so the division into
    // days must round down and not toward zero.
    const Day days[] = {
        {0, 19700101},          {86399, 19700101},      {86400, 19700102},
        {1429980005, 20150425}, {1709164800, 20240229}, {1709251199, 20240229},
        {951868800, 20000301},  {4102444799, 20991231}, {-1, 19691231},
    };
    for (const Day& d : days) {
        EXPECT_EQ(DailyClimb::dateOf(d.seconds), d.date) << d.seconds;
    }
    struct Text {
        const char* text;
        int date; // 0: not a date
    };
    // 2000 is a leap year because 400 divides it, 2100 is not. The form is strict as well: a month
    // without its leading zero and a trailing blank are refused, and so is 1999-12-31 although
    // that day exists.
    const Text texts[] = {
        {"2026-03-15", 20260315}, {"2024-02-29", 20240229}, {"2000-02-29", 20000229}, {"2026-02-29", 0},
        {"2100-02-29", 0},        {"2026-13-01", 0},        {"2026-04-31", 0},        {"2026-3-15", 0},
        {"1999-12-31", 0},        {"2026-03-15 ", 0},       {"abcd-ef-gh", 0},        {"", 0},
    };
    for (const Text& t : texts) {
        int date = 0;
        EXPECT_EQ(DailyClimb::parseDate(t.text, date), t.date != 0) << t.text;
        if (t.date) {
            EXPECT_EQ(date, t.date) << t.text;
            EXPECT_EQ(DailyClimb::dateText(date), t.text);
        }
    }
    EXPECT_NE(DailyClimb::seedFor(20260315), DailyClimb::seedFor(20260316));
    // The date waits in static state until takeNext hands it out and clears it; 0 then means that
    // the run is not a daily climb.
    DailyClimb::setNext(20260315);
    EXPECT_EQ(DailyClimb::takeNext(), 20260315);
    EXPECT_EQ(DailyClimb::takeNext(), 0) << "only the one run is the daily climb";
}

class RogueBestsTest : public ProgressStoreTest {
protected:
    void TearDown() override {
        // The keeper set by the test captures a local vector by reference, so it must not outlive
        // the test body.
        RogueBests::setKeeper(nullptr);
        ProgressStoreTest::TearDown();
    }
};

TEST_F(RogueBestsTest, AFloorAboveTheBirdsOrTheDaysBestIsStoredAndItsClimbKept) {
    std::vector<std::string> kept;
    RogueBests::setKeeper([&kept](const std::string& name, uint64_t watch) {
        kept.push_back(name + "@" + std::to_string(watch));
        return true;
    });
    struct Run {
        int bird, date, floor;
        const char* kept; // the files kept, "" for none
        int birdBest;     // of 100101, after the run
        int day15Best;    // of 2026-03-15, after the run
    };
    // The rows share one store and build on each other, so their order matters. In the sixth,
    // floor 20 beats both the bird's 12 and the day's 9, and the bird's file is kept first. In the
    // last, 3 is far below the bird's 20 but is still the first result of its day.
    const Run runs[] = {
        {100101, 0, 0, "", 0, 0}, // a run that reached nothing beats nothing
        {100101, 0, 12, "best-100101.run@7", 12, 0},
        {100101, 0, 12, "", 12, 0}, // equal is not beaten
        {100102, 0, 5, "best-100102.run@7", 12, 0},
        {100101, 20260315, 9, "daily-2026-03-15.run@7", 12, 9},
        {100101, 20260315, 20, "best-100101.run@7 daily-2026-03-15.run@7", 20, 20},
        {100101, 20260316, 3, "daily-2026-03-16.run@7", 20, 20},
    };
    for (const Run& r : runs) {
        kept.clear();
        RogueBests::runEnded(r.bird, r.date, r.floor, 7);
        std::string joined;
        for (const std::string& k : kept) {
            joined += (joined.empty() ? "" : " ") + k;
        }
        EXPECT_EQ(joined, r.kept) << r.bird << " " << r.date << " " << r.floor;
        EXPECT_EQ(SavedKeys::getRogueBestFloor(100101), r.birdBest);
        EXPECT_EQ(SavedKeys::getDailyBestFloor(20260315), r.day15Best);
    }
    // On disk, under the keys' own names, for the next launch.
    eng::KeyValueStore disk = onDisk();
    EXPECT_EQ(disk.getIntegerForKey("ROGUE_BEST_FLOOR_100101"), 20);
    EXPECT_EQ(disk.getIntegerForKey("ROGUE_BEST_FLOOR_100102"), 5);
    EXPECT_EQ(disk.getIntegerForKey("ROGUE_DAILY_BEST_FLOOR_20260316"), 3);
}

TEST_F(RogueBestsTest, AKeptClimbReplacesTheOldFileWholeOrLeavesItAsItWas) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(path()).parent_path();
    SessionRecord session;
    RunFile header;
    header.seedMs = 1429980028000;
    header.startCode = 7;
    header.dataHash = "0123456789abcdef";
    session.begin(header);
    InputScript::Event e;
    e.frame = 40;
    e.x = 427;
    e.y = 569;
    e.id = 110;
    session.event(e);
    session.hash(60, "aaaa");
    std::string error;
    const fs::path file = dir / "best-100101.run";
    // The 100 comes back from the file as frames and the 30 as watchFrame.
    ASSERT_TRUE(session.keep(file.string(), 100, 30, error)) << error;
    RunFile read;
    ASSERT_TRUE(read.load(file.string(), error)) << error;
    EXPECT_EQ(read.frames, 100u);
    EXPECT_EQ(read.watchFrame, 30u);
    EXPECT_EQ(read.input.events().size(), 1u);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // A folder in the way of the temporary file: nothing is written, the kept file stays.
    fs::create_directories(file.string() + ".tmp/x");
    session.hash(120, "bbbb");
    // The temporary name is now a folder that is not empty, so it cannot be opened for writing.
    // The call has to report this by returning false with an error that names the target file.
    EXPECT_FALSE(session.keep(file.string(), 150, 30, error));
    EXPECT_NE(error.find("best-100101.run"), std::string::npos) << error;
    ASSERT_TRUE(read.load(file.string(), error)) << error;
    EXPECT_EQ(read.frames, 100u) << "the climb kept before is whole";
}
