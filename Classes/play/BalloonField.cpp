/*
 * Moves the balloons and bubbles of a play world on by a frame and settles what they run into.
 * tick() looks for the cloud holding each balloon, then hands over to pop() at a wall or rest()
 * under the cloud, or lets the balloon go when there is none. checkBird() deals with the player
 * separately. Both loop over a snapshot, since balloons leave the list on the way. Clouds,
 * balloons and coins are linked to each other, so a change to one often has to update another.
 */
#include "play/BalloonField.h"

#include "actors/ActorMotion.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "play/CoinField.h"
#include "play/HazardField.h"
#include "play/PlayCamera.h"
#include "play/StairField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBalloon = 0;
constexpr int kBubble = 1;
constexpr size_t kColumns = 4;
constexpr float kFieldWidth = 640;

// The scale's sign is dropped so that a mirrored balloon still has a positive width.
float widthOf(const Balloon* b) {
    return b->getWidth() * std::fabs(b->getScaleX());
}

float heightOf(const Balloon* b) {
    return b->getHeight() * std::fabs(b->getScaleY());
}

// The balloon touches a wall: strictly inside their half sizes summed.
bool touchesWall(const Balloon* balloon, const HazardField& hazards) {
    for (const auto& wall : hazards.getWalls()->items()) {
        if (std::fabs(wall->getPositionX() - balloon->getPositionX()) <
                (wall->getContentSize().width + widthOf(balloon)) / 2 &&
            std::fabs(wall->getPositionY() - balloon->getPositionY()) <
                (wall->getContentSize().height + heightOf(balloon)) / 2) {
            return true;
        }
    }
    return false;
}

void turn(Bird* bird, float direction) {
    bird->setDirectionX(direction);
    if (direction > 0) {
        bird->faceRight();
    } else {
        bird->faceLeft();
    }
    bird->hit();
}

} // namespace

BalloonField::BalloonField() : list_(ActorList<Balloon>::create()) {}

Balloon* BalloonField::hang(Stair* stair, int type, ActorList<Wall>* walls) {
    Balloon* balloon = Balloon::create();
    balloon->setType(type);
    balloon->setWalls(walls);
    balloon->setPosition(stair->getPositionX(), stair->getPositionY() - balloon->getHeight() / 2);
    stair->setBBalloon(balloon);
    // Without a layer the balloon is not drawn, but it is still listed and ticked.
    if (layer_) {
        layer_->addChild(balloon);
    }
    list_->add(balloon);
    return balloon;
}

void BalloonField::remove(Balloon* balloon) {
    // Keeps the balloon alive until it has left its parent, as the list may have held the last
    // other reference.
    eng::RefPtr<Balloon> held = balloon;
    list_->remove(balloon);
    balloon->removeFromParent();
}

void BalloonField::clear() {
    for (auto& balloon : list_->snapshot()) {
        balloon->removeFromParent();
    }
    list_->clear();
}

void BalloonField::tick(const StairField& stairs, const HazardField& hazards, CoinField& coins,
                        const PlayCamera& camera, float deathLine,
                        const std::function<void(Stair*)>& forceCoin) {
    for (auto& held : list_->snapshot()) {
        Balloon* balloon = held.get();
        // The snapshot still holds balloons taken off the list since it was made; those are
        // skipped.
        if (!list_->contains(balloon)) {
            continue;
        }
        if (balloon->getType() == kBubble) {
            // A bubble hangs where it was put; one that a fan set adrift lives out its time.
            if (balloon->tick()) {
                remove(balloon);
            }
            continue;
        }
        if (balloon->getType() != kBalloon) {
            continue;
        }
        // Bubbles have already left the loop, so only balloons are cleared away at the death line.
        if (camera.screenY(balloon->getPositionY()) < deathLine) {
            remove(balloon);
            continue;
        }
        Stair* over = nullptr;
        size_t index = 0;
        for (size_t i = 0; i < stairs.size(); ++i) {
            Stair* s = stairs.at(i);
            // Only a cloud above the balloon holds it: the one below is as close as the one it
            // hangs under, and would keep a balloon from ever rising.
            if (s->getState() == STAIR_EMPTY || s->getFFan() ||
                s->getPositionY() <= balloon->getPositionY()) {
                continue;
            }
            // The first matching stair in list order wins, not the nearest. Edges that just meet
            // count, unlike at a wall.
            if (std::fabs(s->getPositionX() - balloon->getPositionX()) <=
                    (s->getWidth() + widthOf(balloon)) / 2 &&
                std::fabs(s->getPositionY() - balloon->getPositionY()) <=
                    (s->getHeight() + heightOf(balloon)) / 2) {
                over = s;
                index = i;
                break;
            }
        }
        if (!over) {
            // A balloon still in its knock is left to finish it; it is let go on a later frame if
            // there is still no cloud.
            if (!balloon->getHitting()) {
                balloon->drop();
            }
            continue;
        }
        // Stairs are taken as rows of four, so the one below is four places back: index 9 gives 5,
        // and indexes 0 to 3 have none.
        Stair* below = index >= kColumns ? stairs.at(index - kColumns) : nullptr;
        if (touchesWall(balloon, hazards)) {
            pop(balloon, below, forceCoin);
            continue;
        }
        const float x = balloon->getPositionX();
        // At 0, at 640 or beyond, the balloon is neither linked to the cloud nor given a coin this
        // frame.
        if (x <= 0 || x >= kFieldWidth) {
            continue;
        }
        rest(balloon, over, below, coins);
    }
}

// Knocked into a wall: the floor below gets a coin, which the balloon carries until it bursts.
void BalloonField::pop(Balloon* balloon, Stair* below, const std::function<void(Stair*)>& forceCoin) {
    eng::RefPtr<Balloon> held = balloon;
    if (below) {
        if (forceCoin) {
            forceCoin(below);
        }
        // Fetched after forceCoin(), which may have just put the coin there. The coin stays linked
        // to its stair and is only hidden.
        if (Coin* coin = below->getCCoin()) {
            coin->setOpacity(0);
            coin->setVisible(false);
            balloon->setAccessory(coin);
        }
    }
    balloon->setDied(true);
    // Unlike remove(), this leaves the balloon in the layer, so the burst can still play there,
    // while tick() and checkBird() no longer see it.
    list_->remove(balloon);
    // The knock bursts it when it ends; a balloon that drifted into the wall bursts at once.
    if (!balloon->getHitting()) {
        balloon->boom();
    }
}

void BalloonField::rest(Balloon* balloon, Stair* over, Stair* below, CoinField& coins) {
    if (!balloon->getDroping()) {
        // Linked again every frame, so a balloon that has drifted under another cloud becomes that
        // cloud's balloon.
        over->setBBalloon(balloon);
        return;
    }
    balloon->setPositionY(over->getPositionY() - balloon->getHeight() / 2);
    Balloon* holder = over->getBBalloon();
    if (holder && holder != balloon) {
        if (holder->getScale() < kMaxScale) {
            // Five merges take a balloon from 1.0 to the cap of 1.5; further ones just disappear
            // into it. This comes before the coin is looked at, so a merging balloon takes none.
            holder->setScale(std::min(holder->getScale() + kGrowth, kMaxScale));
        }
        remove(balloon);
        return;
    }
    if (below) {
        if (Coin* coin = below->getCCoin()) {
            // Holds the coin while the stair and the coin field let go of it, and both ends of the
            // link are cleared so neither points at a coin that is gone.
            eng::RefPtr<Coin> taken = coin;
            below->setCCoin(nullptr);
            coin->setSStair(nullptr);
            coin->collected(false);
            coins.remove(coin);
        }
    }
    balloon->land();
}

BalloonField::Meeting BalloonField::checkBird(Bird* bird) {
    if (!bird) {
        return Meeting::None;
    }
    for (auto& held : list_->snapshot()) {
        Balloon* entry = held.get();
        if (std::fabs(bird->getPositionY() - entry->getPositionY()) >=
            bird->getHeight() / 2 + heightOf(entry) / 2) {
            continue;
        }
        const float x = bird->getPositionX();
        const float ex = entry->getPositionX();
        const float half = bird->getWidth() / 2;
        const bool left = bird->getDirectionX() <= 0;
        // Only the balloon's centre counts, and it must lie within half the bird's width in front.
        // A bird at 300, 60 wide and going right, meets centres between 300 and 330, both ends
        // excluded. A direction of 0 counts as left.
        const bool ahead = left ? (ex > x - half && ex < x) : (ex > x && ex < x + half);
        if (!ahead) {
            continue;
        }
        if (entry->getType() == kBubble) {
            entry->hitted(int(bird->getDirectionX()), bird);
            // Off the list at once, so the same bubble cannot catch the bird again next frame.
            list_->remove(entry);
            bird->freezee();
            return Meeting::Bubble;
        }
        const float direction = -bird->getDirectionX();
        // Moving left it came from the right of the balloon, and is put back there.
        const float side = left ? 1.0f : -1.0f;
        // Sets the two edge to edge: a balloon at 320, 80 wide, puts a left-going bird 60 wide at
        // 320 + 40 + 30 = 390. With its direction reversed too, the bird does not meet this
        // balloon again next frame.
        bird->setPositionX(ex + side * (widthOf(entry) / 2 + half));
        turn(bird, direction);
        entry->hitted(int(direction), nullptr);
        return Meeting::Balloon;
    }
    return Meeting::None;
}
