#pragma once

#include <string>

// What the game cannot start without. Every screen reads the global data file, and each play mode
// needs some files of its own; a start or a mode with something missing is refused with one line
// that names the file, before anything of the save is written.
class DataRequirements {
public:
    // The exit status of a game refused for missing data.
    static constexpr int kExitStatus = 6;

    // "" when the global data file can be read; else why not. Reads and parses it, nothing more.
    static std::string missingAtStart();
    // "" when the data of the play mode (GlobalData::kPlayMode...) has been read; else one line
    // naming what is missing. Asked once the mode's files are loaded. Also logs the summary of the
    // data problems met on the way (XMLLoader::summary).
    static std::string missingFor(int playMode);
    // Refuses the start: the message goes to the player (a message box, or stderr headless) and
    // the game ends with kExitStatus.
    static void refuse(const std::string& missing);
};
