#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "core/MathUtil.h"
#include "data/ItemDto.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kDropOutLine = -800;
constexpr int kMovedByFans = 1; // only a bird of normal weight is blown about

bool overlaps(const eng::Node* a, eng::Size sa, const eng::Node* b, eng::Size sb) {
    return std::fabs(a->getPositionX() - b->getPositionX()) <= (sa.width + sb.width) / 2 &&
           std::fabs(a->getPositionY() - b->getPositionY()) <= (sa.height + sb.height) / 2;
}

} // namespace

void GameScene::tick_fan(Bird* bird) {
    if (zooming_ || !bird || bird->getPaused() || !fans_) {
        return;
    }
    const bool movable = bird->getFatLevel() == kMovedByFans;
    const eng::Vec2 b = bird->getPosition();
    bool inVertical = false;
    bool inHorizontal = false;
    for (auto& held : fans_->snapshot()) {
        Fan* fan = held.get();
        const FanDirection direction = fan->getDirection();
        if (direction == FAN_UP || direction == FAN_DOWN) {
            const auto* stair = dynamic_cast<const Stair*>(fan->getParent());
            if (!stair || std::fabs(stair->getPositionX() - b.x) > stair->getWidth() / 2) {
                continue;
            }
            const float dy = b.y - stair->getPositionY();
            const bool inside = direction == FAN_UP ? dy > 0 && dy < fan->getFanRangeY()
                                                    : dy < 0 && -dy < fan->getFanRangeY();
            if (!inside) {
                continue;
            }
            inVertical = true;
            if (movable) {
                if (direction == FAN_UP) {
                    bird->fanJump(1.0f);
                } else {
                    bird->fanDrop(false);
                }
            }
            continue;
        }
        const float half =
            fan->getImg() ? fan->getImg()->getContentSize().height / 2 : fan->getContentSize().height / 2;
        if (std::fabs(fan->getPositionY() - b.y) > half) {
            continue;
        }
        const float dx = b.x - fan->getPositionX();
        const bool inside =
            direction == FAN_RIGHT ? dx > 0 && dx < fan->getFanRangeX() : dx < 0 && -dx < fan->getFanRangeX();
        if (!inside) {
            continue;
        }
        inHorizontal = true;
        if (movable) {
            bird->inVFan(direction == FAN_RIGHT ? 1.0f : -1.0f);
        }
    }
    if (!inVertical) {
        if (bird->getFanned() == 1) {
            bird->setFanned(0);
            bird->setDirectionY(-1);
            bird->setAY(bird->getAY0());
        } else if (bird->getFanned() == 2) {
            bird->setFanned(0);
        }
    }
    if (!inHorizontal) {
        bird->outVFan();
    }
}

void GameScene::tick_walls() {
    // Walls stand still: nothing to do each frame.
}

// A bird that runs into a wall, or into the bar of an open gate, turns back from it.
void GameScene::checkBirdAndWalls(Bird* bird) {
    if (!bird || !walls_) {
        return;
    }
    const float bw = bird->getWidth();
    const float bh = bird->getHeight();
    for (auto& held : walls_->snapshot()) {
        Wall* wall = held.get();
        if (wall->getHide()) {
            continue;
        }
        const eng::Size ws = wall->getContentSize();
        if (std::fabs(bird->getPositionY() - wall->getPositionY()) >= bh / 2 + ws.height / 2) {
            continue;
        }
        const float x = bird->getPositionX();
        const float wx = wall->getPositionX();
        if (bird->getDirectionX() < 0 && x - bw / 2 < wx && wx < x) {
            bird->setDirectionX(1);
            bird->setPositionX(wx + ws.width / 2 + bw / 2);
            bird->faceRight();
            bird->hit();
            wall->hitted(1);
        } else if (bird->getDirectionX() > 0 && x < wx && wx < x + bw / 2) {
            bird->setDirectionX(-1);
            bird->setPositionX(wx - ws.width / 2 - bw / 2);
            bird->faceLeft();
            bird->hit();
            wall->hitted(-1);
        }
    }
    for (auto& stair : stairs_) {
        if (stair->getState() != STAIR_STICK || !stair->getStickOpen() || stair->getStickRotating()) {
            continue;
        }
        const eng::Vec2 p = stair->getWallPointPosOfNode(worldLayer_.get());
        // The open bar stands upright: the gate's wall marker has its size.
        const eng::Size bar = stair->getWall() ? stair->getWall()->getContentSize() : eng::Size(12, 80);
        if (std::fabs(bird->getPositionY() - p.y) >= bh / 2 + bar.height / 2) {
            continue;
        }
        const float ahead = (p.x - bird->getPositionX()) * bird->getDirectionX();
        if (ahead < 0 || ahead > bw / 10) {
            continue;
        }
        const int turned = bird->getDirectionX() > 0 ? -1 : 1;
        bird->setDirectionX(float(turned));
        bird->setPositionX(p.x + float(turned) * (bar.width / 2 + bw / 2));
        if (turned > 0) {
            bird->faceRight();
        } else {
            bird->faceLeft();
        }
        bird->hit();
        const int closing = stair->getStickTrap() ? -stair->getStickDirection() : stair->getStickDirection();
        if (turned == closing) {
            stair->stickClose();
        }
    }
}

void GameScene::checkBirdAndJellys(Bird* bird) {
    if (!bird || !jellys_) {
        return;
    }
    const float bw = bird->getWidth();
    for (auto& held : jellys_->snapshot()) {
        Jelly* jelly = held.get();
        if (jelly->getHide() || std::fabs(jelly->getPositionY() - bird->getPositionY()) >=
                                    bird->getHeight() / 2 + jelly->getHeight() / 2) {
            continue;
        }
        const float x = bird->getPositionX();
        const float jx = jelly->getPositionX();
        if (bird->getDirectionX() > 0 && jx > x && x + bw / 2 > jx) {
            bird->setDirectionX(-1);
            bird->setPositionX(jx - jelly->getWidth() / 2 - bw / 2);
            bird->faceLeft();
            bird->hit();
            jelly->hitted(-1);
        } else if (bird->getDirectionX() < 0 && jx < x && x - bw / 2 < jx) {
            bird->setDirectionX(1);
            bird->setPositionX(jx + jelly->getWidth() / 2 + bw / 2);
            bird->faceRight();
            bird->hit();
            jelly->hitted(1);
        }
    }
}

// A jelly breaks on its stair: what it wore becomes a coin there.
void GameScene::breakJelly(Jelly* jelly, Stair* stair) {
    if (auto* item = dynamic_cast<ItemDto*>(jelly->getAccessory())) {
        Coin* coin = Coin::create();
        const char* id = item->getItemId();
        if (std::strcmp(id, "coin_type_star") == 0) {
            coin->initData("gold01");
            coin->setCoinType(DROP);
        } else {
            coin->initData(item->getUrl());
            coin->setCoinType(CoinsType(std::strcmp(id, "coin_type_moon") == 0 ? 1 : 2));
        }
        coin->setItem_Dto(item);
        item->setTotalCount(item->getTotalCount() + 1);
        standOnStair(coin, stair);
        coin->setPX(jelly->getPositionX());
        coin->setPY(jelly->getPositionY());
    }
    jellys_->remove(jelly);
    jelly->land();
}

void GameScene::tick_jelly() {
    if (zooming_ || !jellys_) {
        return;
    }
    for (auto& held : jellys_->snapshot()) {
        Jelly* jelly = held.get();
        if (camera_.screenY(jelly->getPositionY()) < kDropOutLine) {
            jellys_->remove(jelly);
            jelly->removeFromParent();
            continue;
        }
        Stair* under = nullptr;
        for (auto& stair : stairs_) {
            if (stair->getState() == STAIR_EMPTY || stair->getFFan() ||
                (stair->getState() == STAIR_STICK && stair->getStickOpen())) {
                continue;
            }
            if (overlaps(jelly, jelly->getContentSize(), stair.get(), stair->getContentSize())) {
                under = stair.get();
                break;
            }
        }
        if (under) {
            if (jelly->getDroping()) {
                jelly->setPositionY(under->getPositionY() + jelly->getHeight() / 2);
                breakJelly(jelly, under);
                continue;
            }
            under->setJJelly(jelly);
            if (jelly->getHitCount() <= 0) {
                breakJelly(jelly, under);
            }
        } else if (!jelly->getHitting() && !jelly->getHide()) {
            jelly->drop();
        }
    }
}

void GameScene::tick_drop() {
    if (zooming_ || !drops_) {
        return;
    }
    for (auto& held : drops_->snapshot()) {
        Dropper* drop = held.get();
        if (!drop->canEat()) {
            continue;
        }
        if (camera_.screenY(drop->getPositionY()) < kDeathLine) {
            drops_->remove(drop);
            drop->removeFromParent();
            continue;
        }
        Stair* under = nullptr;
        for (auto& stair : stairs_) {
            if (stair->getState() != STAIR_EMPTY &&
                overlaps(drop, drop->getContentSize(), stair.get(), stair->getContentSize())) {
                under = stair.get();
                break;
            }
        }
        if (!under) {
            drop->drop();
        } else if (drop->getDroping()) {
            drop->setPositionY(under->getPositionY() + drop->getContentSize().height / 2);
            drop->land();
        }
    }
}

void GameScene::checkBirdAndDrops(Bird* bird) {
    if (!bird || !drops_ || !isPlayer(bird)) {
        return;
    }
    for (auto& held : drops_->snapshot()) {
        Dropper* drop = held.get();
        if (!drop->canEat()) {
            continue;
        }
        const float reach = (bird->getWidth() + drop->getContentSize().width) / 2;
        if (MathUtil::distance(bird->getPosition(), drop->getPosition()) > reach) {
            continue;
        }
        bird->setHp(std::min(bird->getMaxHp(), bird->getHp() + 1));
        playSound("material/sounds/recoverhp.wav");
        if (eng::Node* effect = createEffect("recoverHP", EffectPlay::Once)) {
            effect->setPosition(bird->getContentSize().width / 2, bird->getContentSize().height / 2);
            bird->addChild(effect, 1);
        }
        drops_->remove(drop);
        drop->removeFromParent();
        updateHpBox();
    }
}

// The boss area is passed: stones soften into clouds and the downward fans go.
void GameScene::stone_meltdown() {
    for (auto& stair : stairs_) {
        if (stair->getState() == STAIR_STONE) {
            stair->setState(STAIR_NORMAL);
        }
        Fan* fan = stair->getFFan();
        if (fan && fan->getDirection() == FAN_DOWN) {
            fans_->remove(fan);
            fan->removeFromParent();
            stair->setFFan(nullptr);
            stair->setState(STAIR_NORMAL);
        }
    }
}
