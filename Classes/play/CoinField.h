#pragma once

#include "actors/ActorList.h"
#include "actors/Coin.h"
#include "engine/Node.h"

#include <functional>

class PlayCamera;
class Stair;

// The coins of a play world, in order of arrival, and the layer they are in. A coin on a stair and
// the stair link to each other; taking a coin out of play unlinks them. What a coin is worth when
// a bird touches it is the mode's.
class CoinField {
public:
    CoinField();

    // The layer the coins are put in (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }

    ActorList<Coin>* getList() const { return list_.get(); }
    size_t size() const { return list_->size(); }
    bool contains(const Coin* coin) const { return list_->contains(coin); }
    // A copy to walk while coins leave.
    std::vector<eng::RefPtr<Coin>> snapshot() const { return list_->snapshot(); }

    // Stands a coin on a stair: on its surface, with the stair's place as its home, linked both
    // ways, in the layer and the list.
    void standOnStair(Coin* coin, Stair* stair);
    // Takes a coin out of play: its stair lets go of it, and it leaves the list and the layer.
    void remove(Coin* coin);
    // The coin leaves the list and sinks away after order x 0.1 s.
    void sinkAway(Coin* coin, int order);
    // Takes out of play every coin that has scrolled further below the screen than `line` (a screen
    // height); `leaving` sees each one first.
    void dropBelow(const PlayCamera& camera, float line, const std::function<void(Coin*)>& leaving);

private:
    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<ActorList<Coin>> list_;
};
