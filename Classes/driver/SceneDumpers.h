#pragma once

class Bird;
class Buttons;
class JsonLine;
class StateDump;

// A play bird's values as the dumps show them (an object "bird").
void dumpBird(const Bird* bird, JsonLine& out);

// Registers the dumpers of the game's own screens.
void addSceneDumpers(StateDump& dump);
// Registers the touch targets of the screens that take touches outside their menus (the rogue play
// field, the versus pads).
void addSceneTouchTargets(Buttons& buttons);
