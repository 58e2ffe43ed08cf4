#pragma once

#include "LaunchOptions.h"

#include "driver/Bot.h"
#include "driver/InputScript.h"
#include "driver/PatternTrial.h"
#include "driver/RunFile.h"
#include "driver/SessionRecord.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the program does around the game's own frames: plays touches in from a script or a run file,
// lets the bot play, writes state dumps and the run file, and checks a replay's state hashes.
class RunDriver {
public:
    ~RunDriver();

    // After the game's setup (resources, store, clock). `replay` is the run file being verified, if
    // any. False with a one-line message when a file cannot be read or written.
    bool prepare(const LaunchOptions& options, const RunFile* replay, std::string& error);

    // Around step `frame` (1-based). Headless runs call both; the window only records (afterStep).
    void beforeStep(uint64_t frame);
    void afterStep(uint64_t frame);
    // After the last step that ran; writes the final dump and closes the run file.
    bool finish(uint64_t framesRun, std::string& error);

    // Verifying: the first frame whose state hash differs from the run file's (0 while none does).
    uint64_t mismatchFrame() const { return mismatch_; }
    // Verifying: the run file's hashes met so far that matched.
    uint64_t matchedHashes() const { return matched_; }
    uint64_t lastFrame() const { return lastFrame_; }
    // The pattern trial of --bot --pattern, if any.
    const PatternTrial* trial() const { return trial_.get(); }
    // --until-cleared: the stage was cleared and the run ended there.
    bool stageCleared() const { return stageCleared_; }
    // Why the run was stopped early (an input line that could not be played), or empty.
    const std::string& failure() const { return failure_; }

private:
    void writeDump(uint64_t frame);
    void keepAsked(uint64_t frame);

    InputScript input_;
    bool hasInput_ = false;
    std::string failure_;
    const RunFile* replay_ = nullptr;
    uint64_t mismatch_ = 0;
    uint64_t matched_ = 0;
    uint64_t lastFrame_ = 0;
    uint64_t lastDumped_ = 0;
    bool stageCleared_ = false;
    int screenWidth_ = 0, screenHeight_ = 0; // the display size last recorded

    FILE* dump_ = nullptr;
    uint64_t dumpEvery_ = 0;
    RunRecorder recorder_;
    // The session, for the climbs worth keeping; and those asked for in the step under way.
    SessionRecord session_;
    std::vector<std::pair<std::string, uint64_t>> keepAsked_;
    std::unique_ptr<Bot> bot_;
    std::unique_ptr<PatternTrial> trial_;
    // --until-cleared: the stage whose clear ends the run (0: none).
    int clearStage_ = 0;
};
