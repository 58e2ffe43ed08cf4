#pragma once

#include "LaunchOptions.h"

#include <string>

// Points the engine at the resources, the save folder and the clock before the game starts.
class GameSetup {
public:
    // False with a one-line message when the resources or the save folder cannot be used.
    static bool apply(const LaunchOptions& options, std::string& error);

    // The resource root: --data, else Resources next to the program, else the installed
    // share/tweebloom/Resources; "" when none exists.
    static std::string resourceRoot(const LaunchOptions& options);
    // --save, else the user's data folder; ends with '/'.
    static std::string saveDirectory(const LaunchOptions& options);
};
