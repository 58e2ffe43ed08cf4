#pragma once

class StateDump;

// Registers the dumpers of the game's own screens.
void addSceneDumpers(StateDump& dump);
