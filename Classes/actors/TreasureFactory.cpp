/*
 * Hands out gold coins from a list that grows when no coin is parked. init fills the list with
 * parked coins, getOneCoin finds one by its x or makes another, and getTreasure moves it to a grid
 * cell, which is also what marks it as in play.
 */
#include "actors/TreasureFactory.h"

#include "engine/Log.h"

namespace {

void drawAsGold(Coin* coin) {
    coin->initData("gold01");
    coin->setCoinType(DROP);
}

} // namespace

TreasureFactory* TreasureFactory::shareTreasureFactory() {
    // Never destroyed: its coins must not outlive the engine's own singletons at exit.
    static TreasureFactory* factory = new TreasureFactory();
    return factory;
}

eng::Node* TreasureFactory::poolParent() const {
    for (const auto& coin : *pool_) {
        if (coin->getParent()) {
            return coin->getParent();
        }
    }
    return nullptr;
}

Coin* TreasureFactory::makeCoin(eng::Node* parent) {
    Coin* coin = Coin::create();
    coin->setPosition(kParkedX, 0);
    drawAsGold(coin);
    pool_->add(coin);
    if (parent) {
        parent->addChild(coin, 1);
    }
    return coin;
}

void TreasureFactory::init(eng::Node* parent) {
    pool_ = ActorList<Coin>::create();
    for (int i = 0; i < kPoolSize; ++i) {
        makeCoin(parent);
    }
}

Coin* TreasureFactory::getOneCoin() {
    if (!pool_) {
        init(nullptr);
    }
    for (const auto& coin : *pool_) {
        // The exact comparison works because parking stores this same constant. A coin stays
        // available until the caller moves it, so two calls without a move return the same coin.
        if (coin->getPositionX() == kParkedX) {
            drawAsGold(coin.get());
            return coin.get();
        }
    }
    Coin* coin = makeCoin(poolParent());
    eng::log("TreasureFactory::getOneCoin() coinpool.count = %d", int(pool_->size()));
    return coin;
}

ActorList<Coin>* TreasureFactory::getTreasure(int kind, int column, int row) {
    ActorList<Coin>* found = ActorList<Coin>::create();
    if (kind != 1) {
        return found;
    }
    Coin* coin = getOneCoin();
    // Column 2, row 3 gives (400, 270).
    coin->setPosition(float(column) * 160 + 80, float(row) * 80 + 30);
    coin->setIX(column);
    coin->setIY(row);
    found->add(coin);
    return found;
}
