#pragma once

class Buttons;
class StateDump;

// Registers the dumpers of stage mode's screens (the stage map, the pre-play card and stage play)
// and what of stage play the state hash covers.
void addStageDumpers(StateDump& dump);
// Stage play's field takes every touch outside the buttons (`ccTouchBegan`).
void addStageTouchTargets(Buttons& buttons);
