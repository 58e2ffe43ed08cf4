#pragma once

class JsonLine;
namespace eng {
class Node;
}

// The dump values of the rogue item draw and of the ability roulette.
//
// Rogue play (`dumpRogueItems`, added to the play screen's dump): `items`, the item panel in slot
// order (`type`, `kind`, `default`: one of the bird's own abilities); `itemBuyCounts`, the types held
// this run and how many (non-zero entries); `goods`, the goods for sale on screen (`type`, `price`,
// `x`, `y` in world units as the bird's, `shown`: false while a gift box covers it); `shop` (0 none,
// 1 the ordinary shop, 2 the second shop: being laid or visited), `tvPending` (the television was
// eaten this frame) and `music` (the background music plays, not paused).
void dumpRogueItems(const eng::Node* screen, JsonLine& out);
// What of it the state hash covers: the panel's types and the counts.
void rogueItemFingerprint(const eng::Node* screen, JsonLine& out);

// The overlays open over any screen, in dump and state hash alike: `roulette` while the ability
// roulette is open (`selected`: the type it lands on, `cell`, `price`, `rolling`, `landed`, `at`: the
// selector's cell or -1, `steps`, and `lit`: the bright cells' indices).
void dumpOverlays(const eng::Node* scene, JsonLine& out);
