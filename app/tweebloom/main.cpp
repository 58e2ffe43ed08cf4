/*
 * Turns the command line into one run of the game and its outcome into an exit status. A run file,
 * verified headless or watched in a window, replaces the seed, start screen, stage, date and
 * length given as options, and its store goes into a temporary save folder. After setup and
 * checks, a RunDriver is hooked around the steps of whichever runner is used. Once the runner
 * returns, the driver is finished first; then the results are tested from the most specific cause
 * of a stop down to the replay's comparison.
 */
#include "GameSetup.h"
#include "LaunchOptions.h"
#include "ReplayBanner.h"
#include "RunDriver.h"
#include "StartingApp.h"

#include "core/DailyClimb.h"
#include "core/SceneRegistry.h"
#include "driver/RunFile.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "platform/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Takes the message by value so it can change it, and hands the status back so that callers can
// report and return in one statement.
int fail(std::string message, int status) {
    // One line, whatever the option text held.
    for (char& c : message) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    eng::flushLog(); // the log's lines first, in the order they came
    std::fprintf(stderr, "tweebloom: %s\n", message.c_str());
    return status;
}

// A fresh save folder holding the store a run file started from; removed when the replay ends.
class ReplaySave {
public:
    // path_ is empty unless create made a folder. The error_code form keeps a failed removal from
    // throwing out of the destructor.
    ~ReplaySave() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    bool create(const std::string& store, std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tweebloom-verify-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
        // buffer.
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a folder for the replay's store";
            return false;
        }
        // Set before the store is written, so that the destructor also removes the folder when the
        // write fails.
        path_ = pattern;
        std::ofstream out(path_ + "/store.kv", std::ios::binary);
        out << store;
        if (!out) {
            error = "cannot write the replay's store";
            return false;
        }
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    eng::flushLogOnSignals();
    LaunchOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        return fail(error + " (" + LaunchOptions::usage() + ")", 2);
    }
    eng::setLogLevel(options.logLevel);
    if (options.help) {
        std::printf("%s", LaunchOptions::helpText().c_str());
        return 0;
    }

    RunFile replay;
    ReplaySave replaySave;
    const bool watching = !options.replayFile.empty();
    // When both are given, the file to watch wins over the one to verify. verifying is true in
    // both cases, as watching checks the hashes too.
    const std::string runFile = watching ? options.replayFile : options.verifyFile;
    bool verifying = !runFile.empty();
    if (verifying) {
        // The order counts: the store passed to create is filled in by load.
        if (!replay.load(runFile, error) || !replaySave.create(replay.store, error)) {
            return fail(error, 2);
        }
        // From here on the recording decides. The code below reads only options, so these must be
        // replaced before the date, the stage and the save folder are used.
        options.headless = !watching;
        options.hasSeed = true;
        options.seedMs = replay.seedMs;
        options.startCode = replay.startCode;
        options.stage = replay.stage;
        options.daily = replay.daily;
        options.frames = replay.frames;
        options.saveDir = replaySave.path();
    }
    // Stays 0 when no daily climb was asked for, and is passed on to DailyClimb::setNext as such.
    int dailyDate = 0;
    if (!options.daily.empty()) {
        if (!DailyClimb::parseDate(options.daily, dailyDate)) {
            return fail((verifying ? runFile + ": daily " : "--daily ") + options.daily + " is not a date",
                        2);
        }
        // A date overrides any start code, while a pattern further down fills one in only where it
        // is still 0.
        options.startCode = 7;
    }
    if (options.startCode > 0 && !SceneRegistry::shareSceneRegistry()->has(options.startCode)) {
        return fail("--start " + std::to_string(options.startCode) + ": no screen has that code", 2);
    }
    if (!options.pattern.empty()) {
        // A pattern is climbed in rogue play; two minutes are plenty for any one pattern.
        options.startCode = options.startCode ? options.startCode : 7;
        // At 60 frames a second, 7200 frames are the 120 seconds; a length given by the user is
        // kept.
        options.frames = options.frames ? options.frames : 7200;
    }
    if (!GameSetup::apply(options, error)) {
        return fail(error, 2);
    }
    if (options.stage > 0) {
        char file[32];
        // Stage 7 becomes data/Stage_0007.xml. Checking for the file here gives a clear message
        // before the game starts.
        std::snprintf(file, sizeof file, "data/Stage_%04d.xml", options.stage);
        if (!std::filesystem::is_regular_file(std::filesystem::path(GameSetup::resourceRoot(options)) /
                                              file)) {
            return fail("--stage " + std::to_string(options.stage) + ": there is no " + file, 2);
        }
    }
    if (verifying) {
        // Other data files could make the state differ for reasons unrelated to the game's code,
        // so this ends with its own status, 4, rather than the 1 of a differing replay.
        std::string here = RunFile::hashDataFiles(GameSetup::resourceRoot(options));
        if (here != replay.dataHash) {
            return fail(runFile + ": recorded with other data files (data " + replay.dataHash +
                            ", these are " + here + ")",
                        4);
        }
    }
    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        // The result of creating the folder is not looked at; what counts is that a folder is
        // there, which also accepts an existing one.
        if (!std::filesystem::is_directory(options.screenshotDir, ec)) {
            return fail("--screenshot: cannot make the folder " + options.screenshotDir, 2);
        }
    }

    RunDriver driver;
    // Comes after GameSetup::apply, because the recording's header is taken from the store and the
    // clock. The driver keeps a pointer to replay, which therefore has to outlive it.
    if (!driver.prepare(options, verifying ? &replay : nullptr, error)) {
        return fail(error, 2);
    }

    // With strict assets the first missing file ends the run: the clock stops and the program
    // fails once the runner returns.
    std::string missing;
    eng::Assets::setStrictHandler([&missing](const std::string& kind, const std::string& path) {
        // Keeps only the first missing file; later ones may be reported before the runner has
        // stopped.
        if (missing.empty()) {
            missing = kind + " " + path;
            eng::Director::getInstance()->stopAnimation();
            eng::Application::requestQuit(3);
        }
    });

    // The desktop stands in for the phone host: no advertisements, the locale's language.
    DesktopHost::install(options.language);
    // The first rogue run is that day's climb.
    DailyClimb::setNext(dailyDate);
    StartingApp app(options.startCode, options.stage);
    app.setBossTest(options.bossTest);
    // The size of frame 1 must be in place before launch; the driver applies later changes itself,
    // from frame 2 on.
    if (verifying && replay.screens.count(1)) {
        app.setScreen(replay.screens[1].first, replay.screens[1].second);
    }
    int status = 0;
    if (options.headless) {
        eng::HeadlessOptions headless;
        headless.frames = options.frames;
        headless.screenshotDir = options.screenshotDir;
        headless.screenshotEvery = options.screenshotEvery;
        // A width of 0 leaves the runner's default size alone; the same holds for the window
        // below.
        if (options.windowWidth > 0) {
            headless.width = options.windowWidth;
            headless.height = options.windowHeight;
        }
        headless.beforeStep = [&driver](uint64_t frame) { driver.beforeStep(frame); };
        headless.afterStep = [&driver](uint64_t frame) { driver.afterStep(frame); };
        status = eng::Application::runHeadless(app, headless);
    } else {
        eng::Director* director = eng::Director::getInstance();
        const bool closeAtEnd = options.closeAtEnd;
        // Runs after the count has moved on, so getFrameCount is the step just finished. The hook
        // before a step sees the earlier count and therefore adds 1.
        director->setPostStepHook([&driver, director, closeAtEnd, &replay] {
            driver.afterStep(director->getFrameCount());
            if (closeAtEnd && director->getFrameCount() >= replay.frames) {
                eng::Application::requestQuit(0);
            }
        });
        eng::WindowOptions window;
        if (watching) {
            // The recording's input comes before each step, as headless; the player steers the playback.
            director->setPreStepHook(
                [&driver, director] { driver.beforeStep(director->getFrameCount() + 1); });
            window.playback = true;
            window.playbackSkipTo = replay.watchFrame;
            const uint64_t frames = replay.frames;
            // Playback ends with the recording's last frame, or sooner when an input line could
            // not be played.
            window.playbackHasMore = [director, frames, &driver] {
                return director->getFrameCount() < frames && driver.failure().empty();
            };
            ReplayBanner::Facts facts;
            facts.frames = frames;
            // The banner calls these at each draw and they refer to the local driver, so it must
            // not be drawn once main has returned.
            facts.mismatchFrame = [&driver] { return driver.mismatchFrame(); };
            facts.checkedHashes = [&driver] { return driver.matchedHashes(); };
            director->getOverlay()->addChild(ReplayBanner::create(facts));
            window.title = "Tweebloom - " + std::filesystem::path(runFile).filename().string();
        }
        // A player's own pad mappings (the community's gamecontrollerdb.txt) in the save folder.
        window.padMappings = GameSetup::saveDirectory(options) + "gamecontrollerdb.txt";
        if (options.windowWidth > 0) {
            window.width = options.windowWidth;
            window.height = options.windowHeight;
        }
        status = eng::Application::runWindow(app, window);
        // The hooks capture locals of this function, while the director is reached through a
        // shared instance, so they are taken out as soon as the window is done.
        director->setPostStepHook(nullptr);
        director->setPreStepHook(nullptr);
    }
    eng::Assets::setStrictHandler(nullptr);
    // Called ahead of every status check below, so the dump and the run file are closed even when
    // the run itself failed.
    bool written = driver.finish(driver.lastFrame(), error);
    // Tested before status, since the quit request made for a missing asset carries only the
    // number 3 and this message names the file.
    if (!missing.empty()) {
        return fail("missing asset: " + missing, 3);
    }
    if (!written) {
        return fail(error, 2);
    }
    if (!driver.failure().empty()) {
        return fail(driver.failure(), 2);
    }
    if (status != 0) {
        return status;
    }
    if (const PatternTrial* trial = driver.trial()) {
        // Status 5 covers both a trial that ended without passing and one still under way when the
        // frames ran out; done tells them apart.
        if (!trial->passed()) {
            return fail(trial->done() ? trial->message() : trial->progress() + " (out of frames)", 5);
        }
        std::printf("%s\n", trial->message().c_str());
    }
    // Leaving early is a success only while no hash has differed. With a mismatch, control falls
    // through to the check below and ends with 1.
    if (watching && !driver.mismatchFrame() && driver.lastFrame() < replay.frames) {
        // Closed before the end: what was watched matched.
        std::printf("watched %llu of %llu frames, %llu hashes matched\n",
                    static_cast<unsigned long long>(driver.lastFrame()),
                    static_cast<unsigned long long>(replay.frames),
                    static_cast<unsigned long long>(driver.matchedHashes()));
        return 0;
    }
    if (verifying) {
        if (driver.mismatchFrame()) {
            return fail(runFile + ": frame " + std::to_string(driver.mismatchFrame()) +
                            ": the state differs from the recorded run",
                        1);
        }
        // Matching hashes are not enough: a replay of 5000 frames that stopped at 4200 fails too,
        // since the rest was not compared.
        if (driver.lastFrame() != replay.frames) {
            return fail(runFile + ": the replay stopped at frame " + std::to_string(driver.lastFrame()) +
                            " of " + std::to_string(replay.frames),
                        1);
        }
        std::printf("verified %llu frames\n", static_cast<unsigned long long>(replay.frames));
    }
    return 0;
}
