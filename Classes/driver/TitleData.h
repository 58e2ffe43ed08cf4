#pragma once

#include <string>

// What the title screen loads and sets before it hands over to a mode's first screen, for a program
// that starts on that screen directly (the headless driver's --start, benchmarks).
class TitleData {
public:
    // The data files and values of the mode that leads to screen `nextSceneCode`, in the host's
    // language as on the title: the global data file always; the ordinary and endless patterns and
    // the rogue, experience and trophy records on the way to rogue play; patterns, stages and rogue
    // items on the way to stage mode. Returns what the mode cannot start without, "" when nothing
    // is missing (DataRequirements).
    static std::string loadFor(int nextSceneCode);
    // What the title stores on the way to screen `nextSceneCode`, after the data is known to be
    // there: the first run's defaults (music and sound on, 500 crystals) before the bird selection,
    // which a new player reaches only through the title.
    static void storeTitleDefaults(int nextSceneCode);
};
