#pragma once

#include "actors/ActorList.h"
#include "actors/Coin.h"

// The coin pool of the versus mode: coins are parked at x = -500 when not in play and handed out
// again, so a game makes no new coins once the pool is big enough. A caller gives a coin back by
// parking it (x = -500).
class TreasureFactory {
public:
    static constexpr float kParkedX = -500;
    static constexpr int kPoolSize = 20;

    static TreasureFactory* shareTreasureFactory();

    // Starts a fresh pool of parked coins in `parent` (not owned; the pool's coins are its children).
    void init(eng::Node* parent);
    // A parked coin, or a new one when every coin is in play.
    Coin* getOneCoin();
    // Kind 1: one coin at the grid cell; any other kind: nothing.
    ActorList<Coin>* getTreasure(int kind, int column, int row);

    ActorList<Coin>* getPool() const { return pool_.get(); }

private:
    Coin* makeCoin(eng::Node* parent);
    // The node the pool's coins live in; found through the coins, so a parent that is gone is
    // never used.
    eng::Node* poolParent() const;

    eng::RefPtr<ActorList<Coin>> pool_;
};
