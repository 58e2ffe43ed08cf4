/*
 * Keeps each coin's list entry, layer membership and stair link in step as coins arrive and leave.
 */
#include "play/CoinField.h"

#include "actors/Stair.h"
#include "play/PlayCamera.h"

CoinField::CoinField() : list_(ActorList<Coin>::create()) {}

void CoinField::standOnStair(Coin* coin, Stair* stair) {
    // Positions are centres, so half of both heights lies between them: a coin 20 high on a stair
    // 40 high sits 30 above the stair's centre.
    coin->setPosition(stair->getPositionX(),
                      stair->getPositionY() + coin->getHeight() / 2 + stair->getHeight() / 2);
    coin->setPX(stair->getPositionX());
    coin->setPY(stair->getPositionY());
    coin->setSStair(stair);
    stair->setCCoin(coin);
    layer_->addChild(coin);
    list_->add(coin);
}

void CoinField::remove(Coin* coin) {
    // Holds a reference, so the coin outlives its removal from the list until the last call here.
    eng::RefPtr<Coin> held = coin;
    if (Stair* stair = coin->getSStair()) {
        // The stair may carry another coin by now, whose link must stay.
        if (stair->getCCoin() == coin) {
            stair->setCCoin(nullptr);
        }
        coin->setSStair(nullptr);
    }
    list_->remove(coin);
    coin->removeFromParent();
}

void CoinField::sinkAway(Coin* coin, int order) {
    eng::RefPtr<Coin> held = coin;
    list_->remove(coin);
    coin->direct_dispear(float(order));
}

void CoinField::dropBelow(const PlayCamera& camera, float line, const std::function<void(Coin*)>& leaving) {
    // Walks a copy, since the loop removes coins from the list.
    for (auto& coin : list_->snapshot()) {
        if (camera.screenY(coin->getPositionY()) >= line) {
            continue;
        }
        // Called while the coin is still linked and listed, so the callback can read its stair.
        leaving(coin.get());
        if (Stair* stair = coin->getSStair()) {
            if (stair->getCCoin() == coin.get()) {
                stair->setCCoin(nullptr);
            }
            coin->setSStair(nullptr);
        }
        coin->destroyAnimations();
        list_->remove(coin.get());
        coin->removeFromParent();
    }
}
