#pragma once

#include "actors/ActorList.h"
#include "actors/Wall.h"
#include "actors/Weapon.h"
#include "engine/Node.h"

class Stair;

// The weapons that a pattern row stands on its stairs, alike in every mode that lays patterns: a
// bomb that blows up the birds it is given as targets (tag 1002), and a banana peel a bird slips on
// (tag 1001). Each stands on the stair's surface, linked to the stair, in the layer and the list.
namespace StairItems {

constexpr int kBananaTag = 1001;
constexpr int kBombTag = 1002;

Weapon* standBomb(Stair* stair, eng::Node* layer, ActorList<Weapon>* weapons, ActorList<Wall>* walls,
                  ActorList<eng::Node>* targets);
Weapon* standBanana(Stair* stair, eng::Node* layer, ActorList<Weapon>* weapons);

} // namespace StairItems
