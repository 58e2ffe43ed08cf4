#pragma once

class StateDump;

// Registers the dumpers of stage mode's screens: the stage map and the pre-play card.
void addStageDumpers(StateDump& dump);
