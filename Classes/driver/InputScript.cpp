/*
 * Turns script text into a list of events and plays them into the engine frame by frame. load
 * reads the file and passes its text to parse, which runs parseLine on each line and sorts the
 * result by frame. deliver(frame) then walks the list with next_, a cursor that only moves
 * forward, so frames must be asked for in rising order. Touches go to the touch dispatcher,
 * presses to Buttons and lifecycle events to the application.
 */
#include "driver/InputScript.h"

#include "driver/Buttons.h"
#include "driver/JsonLine.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

bool readWhole(const std::string& word, uint64_t& out) {
    // strtoull skips leading blanks and takes a sign, so "-1" would wrap to a huge number; asking
    // for a digit first refuses it.
    if (word.empty() || word[0] < '0' || word[0] > '9') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(word.c_str(), &end, 10);
    out = v;
    // errno, cleared beforehand, catches overflow, and the end test refuses trailing text such as
    // "12x".
    return errno == 0 && *end == '\0';
}

bool readFloat(const std::string& word, float& out) {
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(word.c_str(), &end);
    out = v;
    // An empty word also leaves end on the terminator, hence its own test. strtof accepts "nan"
    // and "inf", which isfinite turns down.
    return !word.empty() && errno == 0 && *end == '\0' && std::isfinite(v);
}

} // namespace

const char* InputScript::phaseName(Phase phase) {
    switch (phase) {
    case Phase::Down:
        return "down";
    case Phase::Move:
        return "move";
    case Phase::Up:
        return "up";
    case Phase::Cancel:
        return "cancel";
    case Phase::Press:
        return "press";
    case Phase::Background:
        return "background";
    case Phase::Foreground:
        return "foreground";
    case Phase::Pause:
        return "pause";
    }
    // Reached only with a value outside the enum, since every phase returns above.
    return "up";
}

bool InputScript::parseLine(const std::string& raw, Event& event, bool& isEvent, std::string& error) {
    // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts even inside a
    // word.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    isEvent = !words.empty();
    if (!isEvent) {
        return true;
    }
    // Lifecycle events take no arguments, so they are handled before the word count below, which
    // would refuse their two words.
    if (words.size() > 1 && (words[1] == "background" || words[1] == "foreground" || words[1] == "pause")) {
        if (words.size() != 2) {
            error = "expected 'FRAME background|foreground|pause'";
            return false;
        }
        Event e;
        if (!readWhole(words[0], e.frame) || e.frame == 0) {
            error = "frame must be a whole number from 1, not '" + words[0] + "'";
            return false;
        }
        e.phase = words[1] == "background"   ? Phase::Background
                  : words[1] == "foreground" ? Phase::Foreground
                                             : Phase::Pause;
        event = e;
        return true;
    }
    bool press = words.size() > 1 && words[1] == "press";
    if (press ? words.size() < 3 || words.size() > 4 : words.size() < 4 || words.size() > 5) {
        error = press ? "expected 'FRAME press NAME [ID]'" : "expected 'FRAME down|move|up X Y [ID]'";
        return false;
    }
    Event e;
    if (!readWhole(words[0], e.frame) || e.frame == 0) {
        error = "frame must be a whole number from 1, not '" + words[0] + "'";
        return false;
    }
    // Index of the optional ID: "12 press play 2" has four words with the ID at 3, "12 down 100
    // 200 1" has five with it at 4.
    const size_t idAt = press ? 3 : 4;
    if (words.size() == idAt + 1) {
        uint64_t id = 0;
        // The upper limit also keeps the cast to int below in range.
        if (!readWhole(words[idAt], id) || id > 1000000) {
            error = "touch id must be a whole number, not '" + words[idAt] + "'";
            return false;
        }
        e.id = int(id);
    }
    if (press) {
        e.phase = Phase::Press;
        e.button = words[2];
        event = e;
        return true;
    }
    const std::string& phase = words[1];
    if (phase == "down") {
        e.phase = Phase::Down;
    } else if (phase == "move") {
        e.phase = Phase::Move;
    } else if (phase == "up") {
        e.phase = Phase::Up;
    } else if (phase == "cancel") {
        e.phase = Phase::Cancel;
    } else {
        error = "unknown event '" + phase + "' (down, move, up, press, background, foreground or pause)";
        return false;
    }
    if (!readFloat(words[2], e.x) || !readFloat(words[3], e.y)) {
        error = "X and Y must be numbers";
        return false;
    }
    // The caller's event is written only once the whole line has been accepted.
    event = e;
    return true;
}

std::string InputScript::formatLine(const Event& e) {
    if (e.phase == Phase::Background || e.phase == Phase::Foreground || e.phase == Phase::Pause) {
        return std::to_string(e.frame) + " " + phaseName(e.phase);
    }
    if (e.phase == Phase::Press) {
        return std::to_string(e.frame) + " press " + e.button + " " + std::to_string(e.id);
    }
    // The ID is written even when it is 0: frame 12, Down, x 100.5, y 200 gives "12 down 100.5 200
    // 0".
    return std::to_string(e.frame) + " " + phaseName(e.phase) + " " + JsonLine::number(e.x) + " " +
           JsonLine::number(e.y) + " " + std::to_string(e.id);
}

bool InputScript::readTextFile(const std::string& path, std::string& out, std::string& error) {
    using Read = eng::FileUtils::Read;
    switch (eng::FileUtils::readRegularFile(path, out, kMaxFileBytes)) {
    case Read::Done:
        return true;
    case Read::NotRegular:
        error = path + ": not a regular file";
        return false;
    case Read::TooLarge:
        // Shifting right by 20 turns bytes into MB: 256u << 20 prints as 256.
        error = path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return false;
    case Read::Absent:
        // A folder of that name reads as no file at all.
        error = path + (std::filesystem::is_directory(path) ? ": a folder, not a file" : ": cannot read");
        return false;
    case Read::Failed:
        break;
    }
    error = path + ": cannot read";
    return false;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text;
    // When the read fails parse does not run, so the events loaded earlier stay as they were.
    return readTextFile(path, text, error) && parse(text, path, error);
}

bool InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
    // The old script is dropped before the new one is checked: after a failure the list holds just
    // the events ahead of the bad line, unsorted.
    events_.clear();
    next_ = 0;
    name_ = name;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in a message matches the file.
        ++number;
        Event e;
        bool isEvent = false;
        std::string why;
        if (!parseLine(line, e, isEvent, why)) {
            error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        if (isEvent) {
            // Set after parseLine, which replaces the whole event and with it the line number.
            e.line = number;
            events_.push_back(e);
        }
    }
    sortByFrame();
    return true;
}

void InputScript::sortByFrame() {
    // Needed after addEvent, which appends at the end. deliver stops at the first later frame, so
    // with frames 5, 3 the event of frame 3 would be reached after frame 5 and skipped as past.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    next_ = 0;
}

void InputScript::deliver(const Event& e) {
    if (e.phase == Phase::Press) {
        std::string why;
        // The result and the reason are dropped here; deliver(frame) calls Buttons itself to
        // report them.
        Buttons::press(e.button, why, e.id);
        return;
    }
    switch (e.phase) {
    case Phase::Background:
        eng::Application::deliver(eng::Lifecycle::Background);
        return;
    case Phase::Foreground:
        eng::Application::deliver(eng::Lifecycle::Foreground);
        return;
    case Phase::Pause:
        eng::Application::deliver(eng::Lifecycle::PauseRequest);
        return;
    default:
        break;
    }
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    std::vector<eng::TouchPoint> points{eng::TouchPoint{e.id, eng::Vec2(e.x, e.y)}};
    switch (e.phase) {
    case Phase::Down:
        touches->touchesBegan(points);
        break;
    case Phase::Move:
        touches->touchesMoved(points);
        break;
    case Phase::Up:
        touches->touchesEnded(points);
        break;
    case Phase::Cancel:
        touches->touchesCancelled(points);
        break;
    // These phases have returned above and do not get here.
    case Phase::Press:
    case Phase::Background:
    case Phase::Foreground:
    case Phase::Pause:
        break;
    }
}

bool InputScript::deliver(uint64_t frame, std::string& error) {
    while (next_ < events_.size() && events_[next_].frame < frame) {
        ++next_; // a frame already past (the run started later than the script)
    }
    while (next_ < events_.size() && events_[next_].frame == frame) {
        const Event& e = events_[next_];
        if (e.phase == Phase::Press) {
            std::string why;
            if (!Buttons::press(e.button, why, e.id)) {
                error = (name_.empty() ? std::string("input") : name_) + ":" + std::to_string(e.line) +
                        ": frame " + std::to_string(frame) + ": " + why;
                // next_ still points at the failed press: a second call for the same frame tries
                // it again, while a call for a later frame skips it.
                return false;
            }
        } else {
            deliver(e);
        }
        ++next_;
    }
    return true;
}
