#pragma once

class Buttons;
class StateDump;

// Registers the dumpers of the game's own screens.
void addSceneDumpers(StateDump& dump);
// Registers the touch targets of the screens that take touches outside their menus (the rogue play
// field, the versus pads).
void addSceneTouchTargets(Buttons& buttons);
