#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Touches to play into the game, one event a line: `FRAME down|move|up X Y [ID]`, in design units
// with Y up and the origin at the bottom-left of the visible screen, or `FRAME press NAME [ID]`: a
// touch down and up at the centre of the running screen's button of that name (see Buttons). An
// event of frame F is delivered just before step F runs (frames count from 1). `cancel` ends a touch
// the way a lost window focus does. `FRAME background`, `FRAME foreground` and `FRAME pause` are the
// game leaving the foreground (the window lost its focus), coming back, and the player asking for
// a pause (Escape). '#' starts a comment; blank lines are skipped. ID defaults to 0 (the mouse).
class InputScript {
public:
    // The first four are the touch dispatcher's feed kinds, in its order.
    enum class Phase { Down, Move, Up, Cancel, Press, Background, Foreground, Pause };
    struct Event {
        uint64_t frame = 0;
        Phase phase = Phase::Down;
        float x = 0;
        float y = 0;
        int id = 0;
        std::string button; // Press: the button's name
        int line = 0;       // where it stands in its file (0: not from a file)
    };

    // Reads one line into `event`. Returns false with a message (no file or line) when the line is
    // not an event; `isEvent` is false for a blank or comment line.
    static bool parseLine(const std::string& line, Event& event, bool& isEvent, std::string& error);
    // The line that parseLine reads back as the same event (coordinates keep every bit of a float).
    static std::string formatLine(const Event& event);
    static const char* phaseName(Phase phase);

    // Reads a whole script. On failure, `error` is "FILE:LINE: message" (or "FILE: cannot read").
    bool load(const std::string& path, std::string& error);
    // Reads a driver file (an input script, a run file): a regular file of at most kMaxFileBytes,
    // never a folder or a pipe; false with a one-line `error` naming it.
    static constexpr size_t kMaxFileBytes = 256u << 20;
    static bool readTextFile(const std::string& path, std::string& out, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);

    const std::vector<Event>& events() const { return events_; }
    void addEvent(const Event& event) { events_.push_back(event); }
    // Puts the events in frame order, keeping the order of those of one frame.
    void sortByFrame();

    // Delivers, through the engine's touch dispatcher, every event of `frame` (in file order). False
    // when a press finds no button of its name that can be pressed: `error` is
    // "FILE:LINE: frame F: why", and the events after it wait.
    bool deliver(uint64_t frame, std::string& error);
    // One event; a press that cannot be made is left out.
    static void deliver(const Event& event);

private:
    std::vector<Event> events_; // in frame order (a stable sort of the file order)
    size_t next_ = 0;
    std::string name_; // the file's name, for messages
};
