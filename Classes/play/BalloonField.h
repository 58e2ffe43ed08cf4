#pragma once

#include "actors/ActorList.h"
#include "actors/Balloon.h"
#include "engine/Node.h"

#include <functional>

class Bird;
class CoinField;
class HazardField;
class PlayCamera;
class Stair;
class StairField;

// The balloons and bubbles of a play world, in the order they were hung. A bubble hangs under its
// cloud until the player runs into it and is caught (frozen where the bubble was). A balloon hangs
// under its cloud like a wall the player bounces off; knocked, it drifts a column over and, with no
// cloud above it, rises to the next one, where it takes the coin it passes on the way; rising under
// a cloud that already holds a balloon it makes that one grow and is gone; knocked into a wall it
// pops and leaves a coin on the floor below it, shown when it bursts. Only the player meets them.
// The field owns the list. World units; per frame.
class BalloonField {
public:
    // The largest a balloon grows by the balloons that rise into it, and the step of one.
    static constexpr float kMaxScale = 1.5f;
    static constexpr float kGrowth = 0.1f;

    // What a player running into the field met this frame.
    enum class Meeting { None, Bubble, Balloon };

    BalloonField();

    // The layer the balloons hang in (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }

    ActorList<Balloon>* getList() const { return list_.get(); }
    size_t size() const { return list_->size(); }
    bool contains(const Balloon* balloon) const { return list_->contains(balloon); }

    // Hangs a balloon (type 0) or a bubble (type 1) under a cloud: just below it, linked to it, told
    // the walls it bounces off, in the layer and the list.
    Balloon* hang(Stair* stair, int type, ActorList<Wall>* walls);
    // Out of the list and out of the layer.
    void remove(Balloon* balloon);

    // One frame, in list order. `forceCoin` stands a coin on a stair whatever the floor's rules (a
    // popping balloon leaves one on the floor below it).
    void tick(const StairField& stairs, const HazardField& hazards, CoinField& coins,
              const PlayCamera& camera, float deathLine, const std::function<void(Stair*)>& forceCoin);
    // The player runs into the first balloon or bubble ahead of it at its height.
    Meeting checkBird(Bird* bird);

    // Every balloon leaves its parent and the list empties.
    void clear();

private:
    void pop(Balloon* balloon, Stair* below, const std::function<void(Stair*)>& forceCoin);
    void rest(Balloon* balloon, Stair* over, Stair* below, CoinField& coins);

    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<ActorList<Balloon>> list_;
};
