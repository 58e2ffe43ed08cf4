#pragma once

#include "driver/InputScript.h"
#include "driver/RunFile.h"

#include <cstdint>
#include <string>

// The whole session so far as a run file held in memory: how the game started, every touch and the
// state hashes, just as --record writes them. A climb worth keeping (a new best) is written out from
// it at any moment as a complete run file that --verify and --replay take: the session from its
// start up to now, with where the climb begins.
class SessionRecord {
public:
    void begin(const RunFile& header);
    bool isActive() const { return active_; }
    void event(const InputScript::Event& event);
    void hash(uint64_t frame, const std::string& hex);
    void screen(uint64_t frame, int width, int height);

    // Writes the session up to frame `endFrame` to `path`: a temporary file beside it, synced, then
    // renamed over it, so that a crash or a full disk leaves the file kept before whole. False, with
    // `error`, when it could not.
    bool keep(const std::string& path, uint64_t endFrame, uint64_t watchFrame, std::string& error) const;

private:
    bool active_ = false;
    RunFile header_;
    std::string body_;
};
