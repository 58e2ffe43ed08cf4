/*
 * Runs a bomb from its fall to its explosion. Landing arms it, tick() counts the seconds down, and
 * a knock or a second landing can set it off early. explode() then picks one of two paths:
 * blowUp() leads to blast(), which takes the bomb out of play, and blowUpAndRevive() leads to
 * blastAndRevive(), which moves it and arms it again. Both go through startBoom(), so the damage
 * is done only when the 0.25 s boom animation ends. blowing_ is set for that time and keeps a
 * second explosion from starting.
 */
#include "actors/Weapon.h"

#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <cmath>

namespace {

constexpr float kFieldWidth = 640;
constexpr float kRowHeight = 80;
constexpr int kPlayerBid = 1;
constexpr int kNpcBid = 2;

float distance(const eng::Node* a, const eng::Node* b) {
    return a->getPosition().distance(b->getPosition());
}

} // namespace

Weapon* Weapon::create() {
    return eng::createRef<Weapon>();
}

bool Weapon::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    size_ = eng::Sprite::create("material/question.png");
    eng::Size s = size_->getContentSize();
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);
    setPicture("material/boss_monkey_bomb.png", {s.width / 2, s.height * 0.7f});
    // Starting from the present second keeps the first tick() from taking a step off the
    // count-down at once.
    lastSecond_ = ActorSceneHost::get()->secondNow();
    return true;
}

void Weapon::setPicture(const std::string& file, eng::Vec2 at) {
    if (picture_) {
        picture_->removeFromParent();
    }
    picture_ = eng::Sprite::create(file);
    picture_->setPosition(at);
    addChild(picture_);
}

void Weapon::initBomb(const char* picture) {
    setPicture(picture ? picture : "", {getWidth() / 2, getHeight() * 1.1f});
}

void Weapon::tick() {
    const int now = ActorSceneHost::get()->secondNow();
    if (now == lastSecond_) {
        return;
    }
    lastSecond_ = now;
    // The count-down starts at INT_MIN, so a bomb that has not been armed stops here.
    if (noCountDown_ || blowUpCountDown_ <= 0) {
        return;
    }
    // The switch looks at the value before the decrement. Armed with 5, the bomb passes 5 and 4
    // quietly, blinks at 3, changes its picture at 2 and explodes at 1, on the fifth new second.
    // The first of these may come less than a second after landing.
    const int before = blowUpCountDown_--;
    switch (before) {
    case 3:
        picture_->runAction(eng::Blink::create(2.0f, 10));
        break;
    case 2:
        ActorMotion::changePicture(picture_.get(), "material/bomb2.png");
        picture_->runAction(eng::Blink::create(1.0f, 8));
        break;
    case 1:
        explode();
        break;
    default:
        break;
    }
}

void Weapon::explode() {
    if (revivalable_) {
        blowUpAndRevive(getParent() ? getParent()->getPositionY() : 0);
    } else {
        blowUp();
    }
}

// Call once per frame while falling. The speed starts at 10 and grows by 0.5 after each step, so
// the first three calls move the bomb down 10, 10.5 and 11, 31.5 in all.
void Weapon::drop() {
    if (!droping_) {
        droping_ = true;
        fallSpeed_ = 10;
    }
    setPositionY(getPositionY() - fallSpeed_);
    fallSpeed_ += 0.5f;
}

// Ends the fall without arming the bomb or setting it off, unlike land().
void Weapon::saveLand() {
    droping_ = false;
    fallSpeed_ = 0;
}

void Weapon::pinPosition() {
    pinPoint_ = getPosition();
}

// Any other listed weapon with a positive tag counts, not just chain bombs. `inclusive` decides
// the case where the distance equals `reach` exactly.
bool Weapon::otherBombWithin(float reach, bool inclusive) const {
    if (!weapons_) {
        return false;
    }
    for (const auto& other : *weapons_) {
        if (other.get() == this || other->getTag() <= 0) {
            continue;
        }
        const float d = distance(this, other.get());
        if (inclusive ? d <= reach : d < reach) {
            return true;
        }
    }
    return false;
}

// The first landing arms the bomb and a later one sets it off. A first landing also explodes at
// once if another weapon lies within the blast radius, for example within 200 for a bomb 80 wide.
void Weapon::land() {
    droping_ = false;
    fallSpeed_ = 0;
    if (actived_) {
        explode();
        return;
    }
    actived_ = true;
    blowUpCountDown_ = 5;
    if (otherBombWithin(blastRadius(), true)) {
        explode();
    }
}

bool Weapon::touchesWall() const {
    return ActorMotion::overlapsWall(this, getWidth(), getHeight(), walls_.get());
}

// The knock moves the bomb in two steps of 80 against `direction`: with direction 1 it goes 80 to
// the left, is tested against walls and field edges, then goes another 80 to the left. hitting_
// stays set until the second step and a 0.1 s pause are over.
void Weapon::hitted(int direction) {
    hitting_ = true;
    ActorMotion::knockShake(picture_.get(), size_->getPositionX(), direction);
    pushDirection_ = -direction;
    runAction(eng::Sequence::create({
        eng::MoveBy::create(0.2f, {-kPush * float(direction), 0}),
        eng::CallFunc::create([this] {
            const float x = getPositionX();
            if (touchesWall() || x <= getWidth() / 2 || x >= kFieldWidth - getWidth() / 2) {
                explode();
                return;
            }
            runAction(eng::Sequence::create({
                eng::MoveBy::create(0.2f, {float(pushDirection_) * kPush, 0}),
                eng::DelayTime::create(0.1f),
                eng::CallFunc::create([this] {
                    // hitting_ is still written after explode(), so this reference holds the bomb
                    // until the callback is done.
                    eng::RefPtr<Weapon> keep(this);
                    if (otherBombWithin(kPush, false)) {
                        explode();
                    }
                    hitting_ = false;
                }),
            }));
        }),
    }));
}

void Weapon::startBoom(std::function<void()> then) {
    blowing_ = true;
    actived_ = true;
    // The count-down's blink may have left the picture invisible, so it is stopped and the picture
    // shown again before the boom.
    picture_->stopAllActions();
    picture_->setVisible(true);
    ActorMotion::changePicture(picture_.get(), "material/boss_monkey_bomb_boom.png");
    picture_->setPosition(getWidth() / 2, getHeight() / 2);
    ActorSceneHost::get()->playSound("material/sounds/orang_Bomb.wav");
    picture_->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::ScaleTo::create(0.25f, 5), eng::FadeOut::create(0.25f)}),
        eng::CallFunc::create(std::move(then)),
    }));
}

void Weapon::blowUp() {
    // Bombs in reach of each other set each other off; without this check a bomb already exploding
    // would start a second boom and be counted twice.
    if (blowing_) {
        return;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    if (targets_ && !targets_->empty()) {
        host->countBombBlow(targets_->at(0));
    }
    startBoom([this] { blast(); });
}

// Needed where a blast ends early, before blastStairsAndWalls() gets to clear the stair's link to
// this bomb.
void Weapon::forgetStair() {
    if (auto* stair = dynamic_cast<Stair*>(getUserObject())) {
        stair->setWWeapon(nullptr);
    }
}

void Weapon::leavePlay() {
    // The list and the parent may hold the last references, so the bomb keeps itself until both
    // have let go.
    eng::RefPtr<Weapon> keep(this);
    if (weapons_) {
        weapons_->remove(this);
    }
    removeFromParent();
}

void Weapon::blastStairsAndWalls(bool reviving) {
    ActorSceneHost* host = ActorSceneHost::get();
    const float reach = blastRadius();
    if (stairs_) {
        for (const auto& stair : stairs_->snapshot()) {
            // The link is cleared before the state and distance tests, so that even a stair the
            // blast spares does not keep pointing at this bomb.
            if (stair->getWWeapon() == this) {
                stair->setWWeapon(nullptr);
            }
            // Stairs marked undefeatable withstand a plain blast but not a reviving one.
            if (stair->getState() == STAIR_EMPTY || (!reviving && stair->getUnDefeat())) {
                continue;
            }
            if (distance(this, stair.get()) > reach) {
                continue;
            }
            if (stair->getState() != STAIR_STONE) {
                stair->fadeOut();
            } else if (stair->getHitCount() > 4) {
                // A stone with more than 4 hits breaks. A less damaged one is only cracked below
                // and set to 5 hits, so the next blast in reach breaks it.
                if (eng::Node* parent = stair->getParent()) {
                    if (eng::Node* rock =
                            host->createEffect("brokenRock", ActorSceneHost::EffectPlay::Once)) {
                        rock->setPosition(stair->getPosition());
                        parent->addChild(rock);
                    }
                }
                stair->fadeOut();
                stair->changeImg("material/cloud_stone_1.png");
            } else {
                if (!reviving) {
                    stair->setMagma(false);
                }
                stair->setHitCount(5);
                stair->changeImg("material/cloud_stone_6.png");
            }
        }
    }
    if (walls_) {
        for (const auto& wall : walls_->snapshot()) {
            if (!wall->getHide() && distance(this, wall.get()) <= reach) {
                wall->fadeOut();
            }
        }
    }
}

void Weapon::blast() {
    eng::RefPtr<Weapon> keep(this);
    ActorSceneHost* host = ActorSceneHost::get();
    const float reach = blastRadius();

    // Only the first target, the player, can be hurt here. If hurtBird() returns less than 1 the
    // game is over and the bomb leaves at once, without touching stairs, walls or other bombs.
    if (targets_ && !targets_->empty()) {
        eng::Node* bird = targets_->at(0);
        if (!host->isBirdShieldedFromBombs(bird) && distance(this, bird) <= reach) {
            if (host->hurtBird(bird, 1) < 1) {
                eng::log("-- BOMB killed bird.");
                eng::NotificationCenter::getInstance()->postNotification("game_over");
                forgetStair();
                blowing_ = false;
                leavePlay();
                return;
            }
            host->birdDamaged(bird);
        }
    }

    blastStairsAndWalls(false);

    if (weapons_) {
        // The loop removes entries from weapons_, so it runs over a snapshot.
        for (const auto& other : weapons_->snapshot()) {
            if (other.get() == this || other->getTag() <= 0 || distance(this, other.get()) > reach) {
                continue;
            }
            if (other->getTag() == kChainBombTag) {
                // A bomb that is not armed yet takes over this bomb's lists, so that its own blast
                // finds stairs, walls and weapons. It goes off after its own boom, which lets a
                // chain spread step by step.
                if (!other->getActived()) {
                    other->setStairs(stairs_.get());
                    other->setWalls(walls_.get());
                    other->setWeapons(weapons_.get());
                }
                if (revivalable_) {
                    other->blowUpAndRevive(other->getParent() ? other->getParent()->getPositionY() : 0);
                } else {
                    other->blowUp();
                }
            } else {
                weapons_->remove(other.get());
                other->removeFromParent();
            }
        }
    }

    blowing_ = false;
    leavePlay();
}

void Weapon::blowUpAndRevive(float layerY) {
    if (blowing_) {
        return;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    const float r = host->random();
    // Picks one of the four column centres of the 640 wide field with equal chance; 0.6 gives 400.
    const float x = r < 0.25f ? 80 : r < 0.5f ? 240 : r < 0.75f ? 400 : 560;
    const float rows = 2 + std::floor(host->random() * 3);
    // Subtracting layerY turns a screen height into a position in the layer. With a screen height
    // of 1138, 3 rows, layerY -500 and a bomb 80 high, y is 1138 - 240 + 500 + 40 = 1438.
    revivePoint_ = {x, host->screenHeight() - rows * kRowHeight - layerY + getHeight() / 2};
    startBoom([this] { blastAndRevive(); });
}

void Weapon::blastAndRevive() {
    eng::RefPtr<Weapon> keep(this);
    ActorSceneHost* host = ActorSceneHost::get();
    const float reach = blastRadius();

    // Unlike blast(), this goes through all the birds and asks for neither shield nor hit points:
    // a player in reach ends the game at once, and an NPC is reported by notification.
    if (targets_) {
        for (const auto& bird : targets_->snapshot()) {
            if (distance(this, bird.get()) > reach) {
                continue;
            }
            const int bid = host->birdId(bird.get());
            if (bid == kPlayerBid) {
                eng::NotificationCenter::getInstance()->postNotification("game_over");
                forgetStair();
                blowing_ = false;
                leavePlay();
                return;
            }
            if (bid == kNpcBid) {
                eng::NotificationCenter::getInstance()->postNotification("npc_blowup", bird.get());
            }
        }
    }

    blastStairsAndWalls(true);

    blowing_ = false;
    hide_ = true;
    // The boom left the old picture enlarged and faded out, so a new sprite takes its place.
    setPicture("material/bomb1.png", {getWidth() / 2, getHeight() * 0.7f});
    setPosition(revivePoint_);
    setOpacity(0);
    runAction(eng::Sequence::create({
        eng::DelayTime::create(5.0f),
        eng::FadeIn::create(0.2f),
        eng::CallFunc::create([this] {
            hide_ = false;
            hitting_ = false;
            // The bomb never left weapons_ or its parent, so tick() simply counts down again, this
            // time from 18.
            blowUpCountDown_ = 18;
        }),
    }));
}

// Takes the bomb out of play without an explosion, first clearing the links of stairs that still
// point at it.
void Weapon::remove() {
    eng::RefPtr<Weapon> keep(this);
    if (stairs_) {
        for (const auto& stair : *stairs_) {
            if (stair->getWWeapon() == this) {
                stair->setWWeapon(nullptr);
            }
        }
    }
    leavePlay();
}

void Weapon::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] { removeFromParent(); });
}
