#pragma once

#include "engine/Application.h"

// Runs the game with no window and a null renderer for a number of fixed steps. Stops early (with
// status 3) when strict asset checking reports a missing file.
class HeadlessLoop {
public:
    static int run(eng::ApplicationDelegate& app, const eng::HeadlessOptions& options);
};
