#pragma once

class Bird;
class Buttons;
class JsonLine;
class NpcPool;
class StateDump;

// A play bird's values as the dumps show them (an object "bird").
void dumpBird(const Bird* bird, JsonLine& out);

// The active non-player birds and friends (an array "npcBirds"); `full` adds slot, id, agent and
// display state.
void dumpNpcBirds(const NpcPool& pool, JsonLine& out, bool full);

// Registers the dumpers of the game's own screens.
void addSceneDumpers(StateDump& dump);
// Registers the touch targets of the screens that take touches outside their menus (the rogue play
// field, the versus pads).
void addSceneTouchTargets(Buttons& buttons);
