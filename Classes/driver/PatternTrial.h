#pragma once

#include <cstdint>
#include <string>

// Checks that one endless pattern can be climbed: the pattern's rows are laid above the start row of
// rogue play, the bird gets exactly the rogue start abilities and the items the pattern must have,
// and no other pattern is drawn. The trial passes once the bird stands on the pattern's top row and
// fails when the run ends first.
class PatternTrial {
public:
    explicit PatternTrial(std::string patternId) : id_(std::move(patternId)) {}

    // Before each step: lays the pattern once rogue play is running; keeps generation shut.
    void beforeStep();
    // After each step: has the bird reached the top, or is the run over?
    void afterStep();

    bool done() const { return done_; }
    bool passed() const { return passed_; }
    // One line: what happened ("pattern 12: stood on floor 9 of 9", "no endless pattern 'x'").
    const std::string& message() const { return message_; }
    // A one-line account of the trial so far (for a trial that ran out of frames).
    std::string progress() const;

private:
    std::string id_;
    bool laid_ = false;
    bool done_ = false;
    bool passed_ = false;
    int topLevel_ = 0;
    int bestLevel_ = 0;
    std::string message_;
};
