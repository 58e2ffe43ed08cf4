/*
 * Runs the monkey's last phase as a state machine over `cannon_.stage`. In stage 0 the cannon
 * climbs with the player's kills, in stages 1 to 3 it turns caught weapons into balls, and in
 * stage 4 it settles lower and launches the bird. `enterCannonPhase` sets this up, `tickCannons`
 * and `tickCannonBalls` advance it, `cannonStageHit` moves it on after hits, and `removeCannons`
 * resets it. `sweepAttack` and `weakPass` plan a whole motion in advance from the stage,
 * `bombShare` and the two crossing times. Ball shots and bird shots share `cannon_.side`, which
 * flips after each launch.
 */
#include "actors/Boss.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/BossSceneHost.h"
#include "actors/Bullet.h"
#include "actors/Stair.h"
#include "actors/WeaponTags.h"

#include "engine/Action.h"

#include <algorithm>
#include <cmath>

// The last phase: two cannons stand at the bottom of the screen under the second column. The first
// rises as the player beats the non-player birds, opens, and fires every bomb knocked onto its
// column at the monkey; after three hits it breaks and sinks, and the second one fires the bird
// itself up at the monkey. The monkey sweeps the screen, throwing bananas and coconuts, and crosses
// it again, open to hits, after each sweep.

namespace {

// Serves both as the cannon's place in the field and as the exact x a weapon must have to be
// caught, so the two can't drift apart.
constexpr float kCannonColumnX = 240;
constexpr float kCannonStartY = -500;
constexpr float kSecondCannonY = 280;
constexpr float kSecondCannonTurn = 10;
constexpr float kBrokenCannonY = -250;
// Climbing from -500 to 0 takes five kills at this rate, and the 100 units of one kill take 50
// frames at 2 units a frame.
constexpr float kRisePerKill = 100;
constexpr float kRisePerFrame = 2;
constexpr float kSinkPerFrame = 1;
// A ball this far above the monkey has missed it.
constexpr float kBallReach = 960;
// Where the bird is loaded: its height on the screen and its x beside the cannon, within a margin.
constexpr float kLoadHeight = 270;
constexpr float kLoadHeightMargin = 30;
constexpr float kLoadXRight = 280;
constexpr float kLoadXLeft = 200;
constexpr float kLoadXMargin = 40;
// The loaded bird's launch and the flame it trails for a second.
constexpr float kShotSpeed = 28;
constexpr float kFlameSeconds = 1;
// The tip of the second cannon's barrel, in its own space.
constexpr float kMuzzleLength = 70;
constexpr int kFlameTag = 7403;

// Run types of the cannon layouts.
constexpr int kCannonFire = 18;
constexpr int kCannonStand = 19;
constexpr int kCannonBroken = 20;
constexpr int kCannonOpen = 21;

// Gives null when the layout can't be made, so callers check each look before using it. The parent
// node takes the look as a child.
RoleAnimationLayer* cannonLook(const char* path, eng::Node* into, eng::Vec2 at) {
    RoleAnimationLayer* look = AnimationUtil::shareAnimationUtil()->createLayout(path);
    if (look) {
        look->setPosition(at);
        into->addChild(look);
    }
    return look;
}

} // namespace

void Boss::enterCannonPhase() {
    // Entering the phase twice would otherwise leave the earlier cannon node and its balls on the
    // screen.
    removeCannons();
    swingCycle_ = 2;
    hitsPerDamage_ = kHitsPerDamageLastPhase;
    if (gameScene_) {
        if (Bird* npc = gameScene_->getNpcBy(4)) {
            // The bird's hit points and place are recorded now, because `sweepAttack` puts them
            // back when it revives the bird.
            cannon_.npc = npc;
            cannon_.npcMaxHp = npc->getMaxHp();
            cannon_.npcHome = npc->getPosition();
        }
    }
    // Kills made before this phase form the baseline and don't raise the cannon.
    cannon_.killsSeen = bird_ ? bird_->getKillNpc() : 0;
    eng::Node* overlay = gameScene_ ? gameScene_->getBossOverlay() : nullptr;
    // Falls back to the parent of the play layer, so that the cannons keep their place on the
    // screen while the play layer moves.
    if (!overlay && getParent()) {
        overlay = getParent()->getParent();
    }
    // With nowhere to put the cannons the phase still goes on with its new hit count, but
    // `hasCannons` stays false.
    if (!overlay) {
        return;
    }
    ActorSceneHost* h = host();
    cannon_.node = eng::Node::create();
    // The first term centres the field on a wider screen: with a screen of 800 and a field of 640,
    // the column lands at 80 + 240 = 320.
    cannon_.node->setPosition((h->screenWidth() - h->gameWidth()) / 2 + kCannonColumnX, kCannonStartY);
    overlay->addChild(cannon_.node);
    cannon_.a = cannonLook("material/finalBoss_cannon_1_A.ccbi", cannon_.node, {0, 0});
    cannon_.b = cannonLook("material/finalBoss_cannon_1_B.ccbi", cannon_.node, {0, 0});
    cannon_.second = cannonLook("material/finalBoss_cannon_2.ccbi", cannon_.node, {0, kSecondCannonY});
    cannon_.indicator =
        cannonLook("material/finalBoss_cannon_2_C_Indicator.ccbi", cannon_.node, {0, kSecondCannonY});
    if (cannon_.a) {
        cannon_.a->run(kCannonStand);
    }
    if (cannon_.b) {
        cannon_.b->setVisible(false);
    }
    if (cannon_.second) {
        cannon_.second->setRotation(kSecondCannonTurn);
        cannon_.second->run(kCannonStand);
    }
    if (cannon_.indicator) {
        cannon_.indicator->setVisible(false);
    }
    cannon_.current = cannon_.a.get();
    cannon_.stage = 0;
    cannon_.targetY = kCannonStartY;
    cannon_.bombShare = 1;
    cannon_.sweepTime = 3;
    cannon_.weakPassTime = 1;
    cannon_.side = true;
    cannon_.shotRunning = false;
}

void Boss::removeCannons() {
    // The balls are children of the play layer, not of the cannon node, so removing the node would
    // leave them behind.
    for (auto& ball : cannon_.balls) {
        ball->removeFromParent();
    }
    if (cannon_.node) {
        cannon_.node->stopAllActions();
        cannon_.node->removeFromParent();
    }
    // Replacing the whole struct drops the looks and the raw `current` pointer together, so
    // `current` never outlives the look it points to.
    cannon_ = Cannons{};
}

float Boss::getCannonY() const {
    return cannon_.node ? cannon_.node->getPositionY() : kCannonStartY;
}

// One step per call. The rising and settling stages move the cannon node, so it must exist by
// then.
void Boss::tickCannons() {
    eng::Node* node = cannon_.node.get();
    switch (cannon_.stage) {
    case 0: {
        const int kills = bird_ ? bird_->getKillNpc() : cannon_.killsSeen;
        if (kills > cannon_.killsSeen) {
            // New kills add up even while the cannon is still climbing: two at once from the start
            // move the target from -500 to -300. The cap at 0 keeps extra kills from lifting it
            // past its resting place.
            cannon_.targetY =
                std::min(0.0f, cannon_.targetY + kRisePerKill * float(kills - cannon_.killsSeen));
        }
        // Updated even when the count has dropped, so later kills are measured from the new value.
        cannon_.killsSeen = kills;
        const float y = node->getPositionY();
        if (y < cannon_.targetY) {
            node->setPositionY(std::min(y + kRisePerFrame, cannon_.targetY));
        }
        if (node->getPositionY() >= 0) {
            cannon_.stage = 1;
            // A share of 0 makes the following sweeps throw coconuts only.
            cannon_.bombShare = 0;
            if (cannon_.current) {
                cannon_.current->run(kCannonOpen);
            }
        }
        return;
    }
    case 1:
    case 2:
    case 3:
        if (!weapons_) {
            return;
        }
        // Works on a snapshot because caught weapons are taken out of the list inside the loop.
        for (const auto& weapon : weapons_->snapshot()) {
            const int tag = weapon->getTag();
            // The comparison of x is exact: a weapon at 240 is caught, one at 240.5 is passed
            // over.
            if (tag >= WEAPON_BANANA && tag <= WEAPON_BOSS_BOMB && !weapon->getHide() &&
                weapon->getPositionX() == kCannonColumnX) {
                // Fires first, as the shot needs the weapon's position before the weapon is
                // removed.
                monkey_phase_4_fire(weapon->getPosition());
                weapons_->remove(weapon.get());
                weapon->remove();
            }
        }
        return;
    default: {
        const float y = node->getPositionY();
        // Clamping each step to the target makes the height land on it exactly, which the equality
        // case below relies on. From 0 to -250 this takes 250 frames, and until then no bird can
        // be loaded.
        if (y < cannon_.targetY) {
            node->setPositionY(std::min(y + kSinkPerFrame, cannon_.targetY));
        } else if (y > cannon_.targetY) {
            node->setPositionY(std::max(y - kSinkPerFrame, cannon_.targetY));
        } else {
            tryFireBird();
        }
        return;
    }
    }
}

void Boss::tickCannonBalls() {
    if (cannon_.stage < 1 || cannon_.stage > 3) {
        return;
    }
    // The copy lets a ball be erased from the member list during the loop, and its references keep
    // the ball alive until the loop ends.
    auto balls = cannon_.balls;
    for (auto& ball : balls) {
        ball->tick();
        const bool gone = ball->getPositionY() - getPositionY() > kBallReach;
        // A ball counts only while visible and below the monkey's position, with both boxes
        // overlapping. During the half second before launch it is hidden and can't hit.
        const bool hits =
            ball->isVisible() && ball->getPositionY() < getPositionY() &&
            std::fabs(ball->getPositionX() - getPositionX()) < (ball->getWidth() + getWidth()) / 2 &&
            std::fabs(ball->getPositionY() - getPositionY()) < (ball->getHeight() + getHeight()) / 2;
        if (!gone && !hits) {
            continue;
        }
        ball->removeFromParent();
        std::erase(cannon_.balls, ball);
        // The ball is used up on contact either way, but it does no harm while the monkey leaves,
        // is already hurt or rides the ladder.
        if (hits && status_ != BOSS_LEAVE && status_ != BOSS_HURT && swing_ == 0) {
            monkeyHurt(1);
        }
    }
}

void Boss::monkey_phase_4_fire(eng::Vec2 at) {
    eng::Node* parent = getParent();
    if (!parent) {
        return;
    }
    Bullet* ball = Bullet::create();
    ball->setTraceEffectName("finalBoss_cannon_1_tailTrace");
    // The ball joins the list at once but stays hidden where the weapon was caught, until the
    // delayed launch below moves it to the barrel.
    ball->setVisible(false);
    ball->setPosition(at);
    parent->addChild(ball, 5);
    cannon_.balls.emplace_back(ball);
    for (RoleAnimationLayer* cannon : {cannon_.current, cannon_.second.get()}) {
        if (cannon) {
            cannon->run(kCannonFire);
        }
    }
    host()->playSound("material/sounds/cannon_shot_mixdown.wav");
    // Holds the boss for the length of the delay. The ball is captured as a plain pointer because
    // the action runs on the ball itself.
    eng::RefPtr<Boss> self(this);
    ball->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([self, ball] {
            // The side is read at launch, not when the weapon is caught, so two weapons caught in
            // the same frame still leave to opposite sides.
            const float s = self->cannon_.side ? 1.0f : -1.0f;
            ball->setPosition(ball->getPositionX() + 20 * s, ball->getPositionY() + 250);
            ball->fire({4 * s, 20});
            ball->setVisible(true);
            ActorSceneHost* h = self->host();
            if (eng::Node* layer = ball->getParent()) {
                if (eng::Node* flash =
                        h->createEffect("finalBoss_cannon_1_fire1", ActorSceneHost::EffectPlay::Once)) {
                    flash->setPosition(ball->getPosition());
                    flash->setRotation(kSecondCannonTurn * s);
                    layer->addChild(flash, 5);
                }
                if (eng::Node* shock =
                        h->createEffect("finalBoss_cannon_1_shock", ActorSceneHost::EffectPlay::Once)) {
                    shock->setPosition(ball->getPosition());
                    layer->addChild(shock, 5);
                }
            }
            self->cannon_.side = !self->cannon_.side;
            self->turnCannon();
        }),
    }));
}

void Boss::turnCannon() {
    if (cannon_.second) {
        // Drops a turn still in progress, so that two shots within two seconds don't leave two
        // rotations pulling against each other.
        cannon_.second->stopAllActions();
        cannon_.second->runAction(eng::EaseOut(
            eng::RotateTo::create(2.0f, cannon_.side ? kSecondCannonTurn : -kSecondCannonTurn), 2));
    }
}

eng::Vec2 Boss::muzzle() const {
    eng::Node* parent = getParent();
    if (!cannon_.second || !parent) {
        return getPosition();
    }
    // Goes through world space, since the cannon hangs in the overlay; the result is in the space
    // of the boss's parent. Without a second cannon the boss's own position stands in.
    return parent->convertToNodeSpace(cannon_.second->convertToWorldSpace({0, kMuzzleLength}));
}

void Boss::tryFireBird() {
    Bird* b = bird_.get();
    // Called every frame while the cannon rests, so these flags keep one loading from starting
    // several shots.
    if (!b || cannon_.shotRunning || b->getBirdCannonFire()) {
        return;
    }
    // Adding the layer's y turns the bird's world height into a screen height: 1270 with the layer
    // at -1000 gives 270, right at the loading height.
    const float screenY = b->getPositionY() + layerY();
    // The bird must stand on the side the cannon will fire to: x from 240 to 320 for the right,
    // 160 to 240 for the left.
    const float loadX = cannon_.side ? kLoadXRight : kLoadXLeft;
    if (std::fabs(screenY - kLoadHeight) > kLoadHeightMargin ||
        std::fabs(b->getPositionX() - loadX) > kLoadXMargin) {
        return;
    }
    cannon_.shotRunning = true;
    b->setBirdCannonFire(true);
    b->setFreeze(true);
    b->setCurrentStair(nullptr);
    b->setFlying(true);
    b->setFlyVY(0);
    // Takes the frozen bird two screen heights up, out of view, until the callback places it at
    // the muzzle.
    b->setPositionY(b->getPositionY() + 2 * host()->screenHeight());
    if (cannon_.second) {
        cannon_.second->run(kCannonFire);
    }
    host()->playSound("material/sounds/cannon_shot_mixdown.wav");
    eng::RefPtr<Boss> self(this);
    eng::RefPtr<Bird> bird(b);
    cannon_.node->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([self, bird] {
            // Kept in a local so that position, facing, speed and flash agree, and the flip at the
            // end starts from the same value.
            const bool right = self->cannon_.side;
            const float s = right ? 1.0f : -1.0f;
            bird->setPosition(self->muzzle());
            if (right) {
                bird->faceRight();
            } else {
                bird->faceLeft();
            }
            bird->setDirectionX(s);
            bird->setFlyVY(kShotSpeed);
            bird->setDirectionY(1);
            bird->setFreeze(false);
            ActorSceneHost* h = self->host();
            h->playSound("material/sounds/cannon_shot_bird.wav");
            if (eng::Node* layer = self->getParent()) {
                if (eng::Node* flash =
                        h->createEffect("finalBoss_cannon_1_fire1", ActorSceneHost::EffectPlay::Once)) {
                    flash->setPosition(bird->getPosition());
                    flash->setRotation(kSecondCannonTurn * s);
                    layer->addChild(flash, 5);
                }
            }
            if (eng::Node* flame = h->createEffect("fire", ActorSceneHost::EffectPlay::Repeat)) {
                // The tag lets the last callback find this flame again among the bird's children.
                flame->setTag(kFlameTag);
                flame->setPosition(bird->getWidth() * 0.5f, bird->getHeight() * 0.25f);
                bird->addChild(flame, 1);
            }
            self->cannon_.side = !right;
            self->turnCannon();
        }),
        eng::DelayTime::create(kFlameSeconds),
        eng::CallFunc::create([self, bird] {
            // Both flags are cleared 1.5 seconds after loading: half a second of delay plus one of
            // flame. Only then can the next shot start.
            bird->setBirdCannonFire(false);
            if (eng::Node* flame = bird->getChildByTag(kFlameTag)) {
                self->host()->destroyEffect(flame);
            }
            self->cannon_.shotRunning = false;
        }),
    }));
}

// `nth` is the running number of the hit, and later ones change nothing here. Starting from stage
// 1, the three hits lead to stages 2, 3 and 4.
void Boss::cannonStageHit(int nth) {
    if (nth > 3) {
        return;
    }
    cannon_.stage = std::min(cannon_.stage + 1, 4);
    if (nth == 1) {
        cannon_.bombShare = 0;
    }
    if (nth == 3) {
        // From stage 4 on `tickCannons` moves towards this height. The second cannon sits 280
        // above the node, so it comes to rest at 30 on the screen.
        cannon_.targetY = kBrokenCannonY;
        if (cannon_.current) {
            cannon_.current->run(kCannonBroken);
        }
        switchCannon(2);
        cannon_.sweepTime = 3;
        cannon_.weakPassTime = 3;
        // Bananas only from here on, at the same sweep speed, while a full crossing in `weakPass`
        // now takes three seconds instead of one.
        cannon_.bombShare = 1;
    }
}

void Boss::switchCannon(int k) {
    if (k == 1) {
        if (cannon_.a) {
            cannon_.a->setVisible(false);
        }
        if (cannon_.b) {
            cannon_.b->setVisible(true);
            cannon_.b->run(kCannonStand);
            // Later fire and broken animations go through `current`, so it must follow the look
            // that is visible.
            cannon_.current = cannon_.b.get();
        }
        host()->playSound("material/sounds/cannon_ready.wav");
    } else if (k == 2 && cannon_.indicator) {
        cannon_.indicator->setVisible(true);
        cannon_.indicator->run(kCannonStand);
    }
}

// ---- The sweeps ----

// The x of the far end of the field from `x`, and of the near one.
namespace {
// For a body 200 wide, x = 100 gives 540 and x = 400 gives 100. Half the width is kept free so the
// body stays inside the field.
float farEnd(float x, float w) {
    return x < Boss::kFieldWidth / 2 ? Boss::kFieldWidth - w / 2 : w / 2;
}
} // namespace

// Scales the time by distance to keep the speed even: with a width of 200 and 3 seconds for a full
// crossing, 320 to 540 takes 1.5. `x` is moved on to `to` while planning, so the next call starts
// where this one ends.
eng::FiniteTimeAction* Boss::crossTo(float& x, float to, float fullCrossing) const {
    const float span = std::max(1.0f, kFieldWidth - getWidth());
    const float seconds = std::fabs(to - x) / span * fullCrossing;
    const float y = top() - 0.8f * getHeight();
    x = to;
    return eng::MoveTo::create(seconds, {to, y});
}

void Boss::sweepAttack() {
    // Only while the cannon is still rising is the bird brought back, since kills are what lift
    // it.
    if (Bird* npc = cannon_.npc.get(); npc && cannon_.stage == 0 && !npc->getNpcActived()) {
        npc->setNpcActived(true);
        npc->setMaxHp(cannon_.npcMaxHp, true);
        npc->setPosition(cannon_.npcHome);
    }
    const float w = getWidth();
    const float h = getHeight();
    // Keeps half a width free at either end, so the whole body fits in the field.
    attackX_ = w / 2 + host()->random() * (kFieldWidth - w);
    const float t = top();
    const eng::Vec2 hover(attackX_, t - 0.8f * h);
    const float glide = getPosition().distance(hover) * 0.005f;

    // The targets: the last group once the second cannon is ready, else one of the others.
    const int groups = curPatten_ ? curPatten_->getBossStyleNum() : 0;
    // With four groups the last stage takes group 3 and the earlier ones pick from 0 to 2. With a
    // single group both cases give 0.
    const int group =
        cannon_.stage >= 4 ? groups - 1 : int(std::floor(host()->random() * float(std::max(0, groups - 1))));
    // Shared between two callbacks that run after this method has returned: `aim` fills the list
    // and `throwAll` empties it. The links go null if a stair leaves play in between.
    auto aimed = std::make_shared<std::vector<std::pair<ActorLink<Stair>, int>>>();
    auto aim = [this, group, aimed] {
        if (!curPatten_) {
            return;
        }
        int n = 0;
        for (const auto& target : curPatten_->getBossTargets()) {
            Stair* stair = getTargetStair(target.get());
            if (target->getIntValue3() != group || !freeStair(stair)) {
                continue;
            }
            // `n` grows only for stairs that are accepted, so they get 0, 0.3, 0.6 and so on
            // without gaps.
            stair->aimmed(0.3f * float(n++));
            const bool banana = cannon_.stage == 0 || host()->random() < cannon_.bombShare;
            aimed->emplace_back(ActorLink<Stair>(stair),
                                banana ? WEAPON_BANANA_FLYING : WEAPON_COCONUT_FLYING);
        }
    };
    auto throwAll = [this, aimed] {
        for (auto& [link, tag] : *aimed) {
            // Checked again because a crossing lies between aiming and throwing, and the stair may
            // be gone or taken by then.
            if (Stair* stair = link.get(); freeStair(stair)) {
                flyProp(makeProp(tag, stair), 0);
            }
        }
        aimed->clear();
    };

    float x = attackX_;
    const float far = farEnd(x, w);
    const float near = far == w / 2 ? kFieldWidth - w / 2 : w / 2;
    const float sweep = cannon_.sweepTime;
    // A braced list is evaluated from left to right, which the `crossTo` calls need, as each one
    // reads the `x` left by the one before. Aiming comes just before the first crossing and the
    // throw right after it.
    std::vector<eng::FiniteTimeAction*> steps{
        eng::EaseInOut(eng::MoveTo::create(glide, hover), 2),
        eng::MoveTo::create(1.5f, {attackX_, t + h}),
        eng::CallFunc::create([this] {
            warn();
            host()->playSound("material/sounds/boss_attack.wav");
        }),
        eng::MoveTo::create(0.5f, hover),
        eng::CallFunc::create(aim),
        crossTo(x, far, sweep),
        eng::CallFunc::create(throwAll),
        crossTo(x, near, sweep),
        crossTo(x, attackX_, sweep),
    };
    // Before stage 4 the monkey makes one more trip to the far end and back.
    if (cannon_.stage < 4) {
        steps.push_back(crossTo(x, far, sweep));
        steps.push_back(crossTo(x, attackX_, sweep));
    }
    steps.push_back(eng::CallFunc::create([this] { riseAndClear(0.25f); }));
    runMotion(eng::Sequence::create(steps));
}

// After each clear of the last phase the monkey crosses the screen, open to hits.
void Boss::weakPass() {
    const float w = getWidth();
    // Planning starts from `attackX_`, the x at which the sweep ended.
    float x = attackX_;
    // Hangs lower than in the sweep, by 0.15 of its height, which brings it closer to the birds.
    const float y = top() - 0.95f * getHeight();
    const float span = std::max(1.0f, kFieldWidth - w);
    const float pass = cannon_.weakPassTime;
    std::vector<eng::FiniteTimeAction*> steps;
    auto cross = [&](float to) {
        steps.push_back(eng::MoveTo::create(std::fabs(to - x) / span * pass, {to, y}));
        x = to;
    };
    const float far = farEnd(x, w);
    cross(far);
    cross(far == w / 2 ? kFieldWidth - w / 2 : w / 2);
    if (cannon_.stage < 4) {
        cross(attackX_);
    }
    steps.push_back(eng::CallFunc::create([this] {
        // A hit during the crossing may have changed the status, and that newer status must not be
        // overwritten.
        if (status_ == BOSS_ATTACK) {
            setStatus(BOSS_ENGAGED);
        }
    }));
    runMotion(eng::Sequence::create(steps));
}
