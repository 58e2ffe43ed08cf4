/*
 * Surrounds each game step with input, recording and checking. prepare picks the input source,
 * opens the outputs and installs observers that pass touches and lifecycle events to the
 * recorders. beforeStep then feeds the step its scripted input and lets the trial and the bot act;
 * afterStep records the display size, looks for reasons to stop, and hashes the state. Requests to
 * keep a climb wait in keepAsked_ until that hash is taken. finish closes the files after the last
 * step and must come before the results are reported.
 */
#include "RunDriver.h"

#include "GameSetup.h"

#include "core/RogueBests.h"
#include "driver/StateDump.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "scenes/stage/TrainingScene.h"

// The observers and the keeper capture this, so they are removed before the object goes. dump_ is
// still open here only when finish did not run, since finish sets it to null.
RunDriver::~RunDriver() {
    eng::Director::getInstance()->getTouchDispatcher()->setFeedObserver(nullptr);
    RogueBests::setKeeper(nullptr);
    eng::Application::setLifecycleObserver(nullptr);
    if (dump_) {
        std::fclose(dump_);
    }
}

// A replay's own input wins over an input script. On false, whatever was already opened stays with
// the object and is released by the destructor.
bool RunDriver::prepare(const LaunchOptions& options, const RunFile* replay, std::string& error) {
    replay_ = replay;
    if (replay) {
        input_ = replay->input;
        hasInput_ = true;
    } else if (!options.inputFile.empty()) {
        if (!input_.load(options.inputFile, error)) {
            return false;
        }
        hasInput_ = true;
    }
    if (!options.dumpFile.empty()) {
        dump_ = std::fopen(options.dumpFile.c_str(), "wb");
        if (!dump_) {
            error = "--dump: cannot write " + options.dumpFile;
            return false;
        }
        dumpEvery_ = options.dumpEvery;
    }
    // Filled even when no record file was asked for, because the session starts from the same
    // header. The store is copied now, before the first step, so that the header holds what the
    // run began with.
    RunFile header;
    header.seedMs = int64_t(eng::Director::getInstance()->getClockEpochMs());
    header.startCode = options.startCode;
    header.stage = options.stage;
    header.daily = options.daily;
    header.dataHash = RunFile::hashDataFiles(GameSetup::resourceRoot(options));
    header.store = eng::KeyValueStore::serialize(eng::KeyValueStore::getInstance()->all());
    if (!options.recordFile.empty() && !recorder_.open(options.recordFile, header, error)) {
        return false;
    }
    // A replay keeps nothing (its save folder goes when it ends), and runs the bot starts on its own
    // are not runs a file can hold.
    if (!replay && !options.botRetry) {
        session_.begin(header);
        // Only queues the request; the file is written after the step's hash. The answer is true
        // before any writing is tried, so a later failure shows up in the log alone.
        RogueBests::setKeeper([this](const std::string& name, uint64_t watchFrame) {
            keepAsked_.emplace_back(name, watchFrame);
            return true;
        });
    }
    if (recorder_.isOpen() || session_.isActive()) {
        // Every touch fed to the game, from the window, the script or the bot, belongs to the step
        // that comes next.
        eng::Director::getInstance()->getTouchDispatcher()->setFeedObserver(
            [this](int kind, const std::vector<eng::TouchPoint>& points) {
                for (const auto& p : points) {
                    InputScript::Event e;
                    // The director's count is still that of the last finished step: a touch
                    // arriving at count 41 is stored for frame 42, the number under which
                    // beforeStep will ask for it.
                    e.frame = eng::Director::getInstance()->getFrameCount() + 1;
                    // The dispatcher's kind is cast as it is, so its values must stay in line with
                    // InputScript::Phase.
                    e.phase = InputScript::Phase(kind);
                    e.x = p.location.x;
                    e.y = p.location.y;
                    e.id = p.id;
                    recorder_.event(e);
                    session_.event(e);
                }
            });
        // The window losing and getting back its focus, and Escape, belong to the next step too.
        eng::Application::setLifecycleObserver([this](eng::Lifecycle event) {
            InputScript::Event e;
            e.frame = eng::Director::getInstance()->getFrameCount() + 1;
            // Any event other than Background and Foreground is stored as Pause.
            e.phase = event == eng::Lifecycle::Background   ? InputScript::Phase::Background
                      : event == eng::Lifecycle::Foreground ? InputScript::Phase::Foreground
                                                            : InputScript::Phase::Pause;
            recorder_.event(e);
            session_.event(e);
        });
    }
    if (options.bot) {
        bot_ = std::make_unique<Bot>();
        bot_->setRetryRuns(options.botRetry);
        bot_->setUsePads(options.botPads);
    }
    if (!options.pattern.empty()) {
        trial_ = std::make_unique<PatternTrial>(options.pattern);
        if (bot_) {
            bot_->setShopping(false);
        }
    }
    clearStage_ = options.untilCleared ? options.stage : 0;
    return true;
}

void RunDriver::beforeStep(uint64_t frame) {
    // Frame 1 is left out because its size has to be set before launch, which main does through
    // StartingApp::setScreen.
    if (replay_ && frame > 1) {
        auto found = replay_->screens.find(frame);
        if (found != replay_->screens.end()) {
            eng::Director::getInstance()->setFrameSize(
                eng::Size(float(found->second.first), float(found->second.second)));
        }
    }
    // Once failure_ holds a message, no more input is delivered. The quit status 2 is the one main
    // also returns with that message.
    if (hasInput_ && failure_.empty() && !input_.deliver(frame, failure_)) {
        eng::Director::getInstance()->stopAnimation();
        eng::Application::requestQuit(2);
    }
    if (trial_) {
        trial_->beforeStep();
    }
    if (bot_) {
        // The bot answers pop-ups while a trial waits to lay its pattern, but does not climb yet.
        bot_->setHoldPlay(trial_ && !trial_->laid());
        bot_->beforeStep(frame);
    }
}

void RunDriver::afterStep(uint64_t frame) {
    lastFrame_ = frame;
    if (recorder_.isOpen() || session_.isActive()) {
        // The width of the visible design screen follows the display; a replay needs it.
        eng::Size size = eng::Director::getInstance()->getFrameSize();
        // The stored size starts as 0 by 0, so the first step records the display's size; later
        // steps do so only on a change.
        if (int(size.width) != screenWidth_ || int(size.height) != screenHeight_) {
            screenWidth_ = int(size.width);
            screenHeight_ = int(size.height);
            // A size first seen after step 1 counts for step 1 itself. A change seen after step 40
            // is stored for frame 41, where a replay's beforeStep applies it.
            recorder_.screen(frame == 1 ? 1 : frame + 1, screenWidth_, screenHeight_);
            session_.screen(frame == 1 ? 1 : frame + 1, screenWidth_, screenHeight_);
        }
    }
    if (trial_) {
        trial_->afterStep(bot_ ? bot_->playTaps() : 0);
        if (trial_->done()) {
            eng::Application::requestQuit(0);
        }
    }
    // clearStage_ is 0 when no stage was asked for. stageCleared_ makes the quit request happen
    // once, though the result overlay may stay up for more steps.
    if (clearStage_ && !stageCleared_) {
        auto* play = dynamic_cast<const TrainingScene*>(StateDump::currentScreen());
        if (play && play->getStageNumber() == clearStage_ && play->getResultOverlay()) {
            stageCleared_ = true;
            eng::Application::requestQuit(0);
        }
    }
    bool hashDue = frame % RunFile::kHashEvery == 0 && (recorder_.isOpen() || session_.isActive() || replay_);
    bool dumpDue = dump_ && dumpEvery_ && frame % dumpEvery_ == 0;
    if (hashDue) {
        std::string hex = StateDump::hex(StateDump::hash(StateDump::shareStateDump()->playState(frame)));
        recorder_.hash(frame, hex);
        session_.hash(frame, hex);
        // Comparing stops at the first difference, so mismatch_ keeps the earliest frame and
        // matched_ no longer grows. A frame the recording has no hash for counts neither way.
        if (replay_ && !mismatch_) {
            auto found = replay_->hashes.find(frame);
            if (found != replay_->hashes.end()) {
                if (found->second != hex) {
                    mismatch_ = frame;
                } else {
                    ++matched_;
                }
            }
        }
    }
    // After this frame's hash: a kept climb ends with the frame it ended in.
    keepAsked(frame);
    if (dumpDue) {
        writeDump(frame);
    }
}

void RunDriver::keepAsked(uint64_t frame) {
    for (const auto& [name, watchFrame] : keepAsked_) {
        std::string path = eng::FileUtils::getInstance()->getWritablePath() + name;
        std::string why;
        if (session_.keep(path, frame, watchFrame, why)) {
            eng::log("RunDriver: the climb is kept in %s", path.c_str());
        } else {
            eng::logWarning("RunDriver: the climb could not be kept: %s", why.c_str());
        }
    }
    // Emptied whether or not the climbs could be written, so a failed one is not tried again after
    // the next step.
    keepAsked_.clear();
}

void RunDriver::writeDump(uint64_t frame) {
    std::string state = StateDump::shareStateDump()->dump(frame);
    std::fprintf(dump_, "%s\n", state.c_str());
    lastDumped_ = frame;
}

// Observers go first so that no late event reaches a recorder being closed. A failed dump does not
// keep the run file from being finished; if both fail, error names the run file.
bool RunDriver::finish(uint64_t framesRun, std::string& error) {
    eng::Director::getInstance()->getTouchDispatcher()->setFeedObserver(nullptr);
    eng::Application::setLifecycleObserver(nullptr);
    bool ok = true;
    if (dump_) {
        // Without an interval the final state is the only dump. With one, the dumps were written
        // along the way and none is added here.
        if (!dumpEvery_) {
            writeDump(framesRun);
        }
        ok = std::fflush(dump_) == 0;
        // fclose stands before ok in the test so that the file is closed even when the flush
        // failed.
        ok = std::fclose(dump_) == 0 && ok;
        dump_ = nullptr;
        if (!ok) {
            error = "--dump: the dump could not be written";
        }
    }
    if (recorder_.isOpen() && !recorder_.finish(framesRun)) {
        error = "--record: the run file could not be written";
        ok = false;
    }
    return ok;
}
