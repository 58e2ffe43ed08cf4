#pragma once

#include "driver/InputScript.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

// A self-checking record of one run: what it started from (format version, clock seed, start screen,
// a hash of the data files, the settings store as it was), the touches fed in, and a hash of the game
// state every 60 frames. Replaying it headless must give the same hashes.
//
//     tweebloom-run 1
//     seed 1429980005000
//     start 7
//     stage 3                (a run that starts on a stage's play or card)
//     data 5be0c2a51f0e3d11
//     store <the store file's bytes, hex>
//     daily 2026-03-15      (a daily climb started from the command line)
//     watch 4210            (where the climb worth watching begins)
//     screen 1 480 640
//     120 down 320 400 0
//     hash 60 9ae1...
//     end 600
class RunFile {
public:
    static constexpr int kVersion = 1;
    static constexpr uint64_t kHashEvery = 60;

    int version = kVersion;
    int64_t seedMs = 0;
    int startCode = 0;
    // The stage a run started on (stage play or its card); 0: the game's own choice.
    int stage = 0;
    std::string dataHash;
    std::string store; // the serialized settings store at the start
    InputScript input;
    std::map<uint64_t, std::string> hashes; // frame -> state hash (hex)
    // The display's size in pixels from a frame on (the visible width of the design screen follows
    // it); frame 1 is the size the game started with. None: the headless 854 x 1138.
    std::map<uint64_t, std::pair<int, int>> screens;
    uint64_t frames = 0;
    // The date of the daily climb the run starts on (--daily), or empty.
    std::string daily;
    // The frame where the part of the run worth watching begins (a kept best climb starts after
    // the title and earlier climbs of the same session); 0: from the start.
    uint64_t watchFrame = 0;

    // Reads a run file. A file of another format version still reads its version (and fails), so
    // the caller can say which version it is; `error` is one line naming the file.
    bool load(const std::string& path, std::string& error);

    // The header lines of a run file starting as `header` does (format version to store).
    static std::string headerText(const RunFile& header);

    // The hash of the data files the game reads under `resourceRoot` (every file of data/ and the
    // instruction catalogue), in name order.
    static std::string hashDataFiles(const std::string& resourceRoot);
};

// Writes a run file as the run goes, so that a run that ends badly still leaves what it did.
class RunRecorder {
public:
    ~RunRecorder();
    bool open(const std::string& path, const RunFile& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void event(const InputScript::Event& event);
    void hash(uint64_t frame, const std::string& hex);
    // The display has this size in pixels from step `frame` on.
    void screen(uint64_t frame, int width, int height);
    // Writes the end line and closes the file.
    bool finish(uint64_t frames);

private:
    FILE* file_ = nullptr;
};
