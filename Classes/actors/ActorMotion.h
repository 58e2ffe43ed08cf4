#pragma once

#include "actors/ActorList.h"
#include "engine/Node.h"

#include <functional>

class Wall;

// Motions that several actors share.
namespace ActorMotion {

// Tag of the knock-back shake, so a new knock can restart it.
constexpr int kShakeTag = 7301;

// The knock-back shake of a picture hit from direction d (+1 or -1): to x - 5d in 0.1 s, x + 2d in
// 0.2 s, x - 3d in 0.1 s and back to x in 0.1 s, keeping its y. `then` runs at the end.
void knockShake(eng::Node* picture, float x, int d, std::function<void()> then = nullptr);

// The sweep of a row leaving play: after index x 0.1 s the node moves down by 30 in 0.5 s, then
// `then` runs (it usually removes the node).
void sinkAway(eng::Node* node, float index, std::function<void()> then);

// True when a w x h actor centred at its position overlaps any wall of the list (centres closer than
// half the summed sizes on both axes). Both are in the same layer.
bool overlapsWall(const eng::Node* actor, float w, float h, const ActorList<Wall>* walls);

// Replaces a sprite's picture by another file, keeping everything else.
void changePicture(eng::Node* sprite, const std::string& file);

} // namespace ActorMotion
