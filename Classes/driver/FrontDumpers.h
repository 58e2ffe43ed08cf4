#pragma once

class StateDump;

// Registers the dumpers of the front end's screens: the bird selection with its confirm dialog.
void addFrontDumpers(StateDump& dump);
