#pragma once

#include <cstdint>
#include <string>

// Checks that one endless pattern can be climbed. Rogue play runs as usual until the bird, dropped
// by the intro, stands on the start row with the run not yet started; then the pattern's rows are laid
// above that row the way rogue play lays them, and no other pattern is drawn. The bird has exactly
// the rogue start abilities and the items the pattern must have. The trial passes once the bird
// stands on the pattern's top row having climbed there (with one touch at least: a top reached
// without one proves nothing), and fails when the bird falls (the rescue bubble would lift it) or
// the run ends first. A boss arena is climbed without
// its fight: nothing would let go of the screen lock it starts with.
class PatternTrial {
public:
    explicit PatternTrial(std::string patternId) : id_(std::move(patternId)) {}

    // Before each step: lays the pattern once the bird stands on the start row; keeps generation shut.
    void beforeStep();
    // After each step, with the number of touches the player has made so far: has the bird reached
    // the top, or is the run over?
    void afterStep(int touches);

    // The pattern is laid (the climb may begin).
    bool laid() const { return laid_; }
    bool done() const { return done_; }
    bool passed() const { return passed_; }
    // Touches made since the pattern was laid.
    int touchesUsed() const { return touches_ - touchesAtLay_; }
    // One line: what happened ("pattern lv01_00: climbed to floor 9 of 9 with 7 touches", "no
    // endless pattern 'x'").
    const std::string& message() const { return message_; }
    // A one-line account of the trial so far (for a trial that ran out of frames).
    std::string progress() const;

private:
    std::string id_;
    bool laid_ = false;
    bool done_ = false;
    bool passed_ = false;
    bool bossFightLeftOut_ = false;
    int topLevel_ = 0;
    int bestLevel_ = 0;
    int touches_ = 0;
    int touchesAtLay_ = 0;
    std::string message_;
};
