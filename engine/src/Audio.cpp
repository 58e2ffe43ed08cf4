/*
 * Keeps one process-wide audio backend and supplies the default one, which plays nothing and
 * records the calls instead. get() hands out the backend and install() swaps it. A call on the
 * recorder is first appended to the event list; then the music flags or the list of looping
 * effects are brought up to date, so that later queries can be answered from them. Preload and
 * play calls also look for the file and report a missing one through Assets.
 */
#include "engine/Audio.h"

#include "engine/Assets.h"
#include "engine/FileUtils.h"

#include <algorithm>

namespace eng {

namespace {
std::unique_ptr<Audio>& backend() {
    static std::unique_ptr<Audio> b = std::make_unique<RecordingAudio>();
    return b;
}
} // namespace

Audio* Audio::get() { return backend().get(); }

void Audio::install(std::unique_ptr<Audio> b) {
    // Null brings in a fresh recorder, so get() has an object to return. The former backend is
    // destroyed here, and pointers taken from get() earlier die with it.
    backend() = b ? std::move(b) : std::make_unique<RecordingAudio>();
}

void RecordingAudio::checkFile(const char* kind, const std::string& path) {
    // A path is looked up once per recorder, whether found or not, so a preload spares the later
    // play its file check.
    if (path.empty() || !checked_.insert(path).second) {
        return;
    }
    if (!FileUtils::getInstance()->isFileExist(path)) {
        Assets::reportMissing(kind, path);
    }
}

void RecordingAudio::preloadBackgroundMusic(const std::string& path) {
    events_.push_back({"preloadBackgroundMusic", path});
    checkFile("music", path);
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    events_.push_back({"playBackgroundMusic", path, 0, loop});
    checkFile("music", path);
    musicPath_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic() {
    events_.push_back({"stopBackgroundMusic", musicPath_});
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic() {
    events_.push_back({"pauseBackgroundMusic", musicPath_});
    // A pause with no music playing is recorded but does not set the flag.
    if (musicPlaying_) {
        musicPaused_ = true;
    }
}

void RecordingAudio::resumeBackgroundMusic() {
    events_.push_back({"resumeBackgroundMusic", musicPath_});
    musicPaused_ = false;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    events_.push_back({"preloadEffect", path});
    checkFile("sound", path);
}
void RecordingAudio::unloadEffect(const std::string& path) { events_.push_back({"unloadEffect", path}); }

unsigned RecordingAudio::playEffect(const std::string& path, bool loop) {
    unsigned id = nextId_++;
    events_.push_back({"playEffect", path, id, loop});
    checkFile("sound", path);
    // Nothing here learns when a one-shot ends, so only loops are listed. Stopping or pausing a
    // one-shot by its id leaves just an event.
    if (loop) {
        playing_.push_back({id, path, loop, false});
    }
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    events_.push_back({"stopEffect", "", id});
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [id](const Playing& p) { return p.id == id; }),
                   playing_.end());
}

void RecordingAudio::pauseEffect(unsigned id) {
    events_.push_back({"pauseEffect", "", id});
    for (Playing& p : playing_) {
        if (p.id == id) {
            p.paused = true;
        }
    }
}

void RecordingAudio::resumeEffect(unsigned id) {
    events_.push_back({"resumeEffect", "", id});
    for (Playing& p : playing_) {
        if (p.id == id) {
            p.paused = false;
        }
    }
}

void RecordingAudio::stopAllEffects() {
    events_.push_back({"stopAllEffects", ""});
    playing_.clear();
}

void RecordingAudio::pauseAllEffects() {
    events_.push_back({"pauseAllEffects", ""});
    for (Playing& p : playing_) {
        p.paused = true;
    }
}

void RecordingAudio::resumeAllEffects() {
    events_.push_back({"resumeAllEffects", ""});
    for (Playing& p : playing_) {
        p.paused = false;
    }
}

int RecordingAudio::timesPlayed(const std::string& path) const {
    // Counts the recorded calls, loops included; preloads do not count.
    return int(std::count_if(events_.begin(), events_.end(),
                             [&](const Event& e) { return e.call == "playEffect" && e.path == path; }));
}

std::vector<RecordingAudio::Playing> RecordingAudio::loopingEffects() const { return playing_; }

} // namespace eng
