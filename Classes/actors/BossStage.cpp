#include "actors/Boss.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/ActorSceneHost.h"
#include "actors/WeaponTags.h"

#include "engine/Action.h"
#include "engine/Texture.h"

#include <cmath>

// What the stage bosses do when their scene asks: the prototype drifts to a new point at the top,
// the hippo charges across the field and jumps, the dragon breathes its attacks. Their scene decides
// when (by type, status, phase and cool-down); their pictures and extra looks come from it.

namespace {

constexpr int kDrillTag = 7404;
constexpr int kDrillSteps = 8;
// Run type of a look played once, keeping its last frame.
constexpr int kActionOnce = 13;
constexpr float kDragonActionSeconds = 3;
constexpr float kKabaJumpSeconds = 1.2f;

} // namespace

void Boss::trace(int, eng::Vec2 point, eng::Vec2 direction) {
    if (type_ == BOSS_MONKEY) {
        return;
    }
    if (status_ != BOSS_TRACE) {
        previousStatus_ = status_;
    }
    setStatus(BOSS_TRACE);
    if (type_ == BOSS_MONKEY_PROTOTYPE_1) {
        const eng::Vec2 to(300 + host()->random() * 80, top() - 0.95f * getHeight());
        runMotion(eng::Sequence::create({
            eng::MoveTo::create(getPosition().distance(to) * 0.005f, to),
            eng::DelayTime::create(2.0f),
            eng::CallFunc::create([this] { setStatus(previousStatus_); }),
        }));
        return;
    }
    // The others go where their scene points and then face the way it gives.
    runMotion(eng::Sequence::create({
        eng::MoveTo::create(getPosition().distance(point) * 0.005f, point),
        eng::CallFunc::create([this, direction] {
            if (direction.x != 0) {
                setScaleX(direction.x > 0 ? 1.0f : -1.0f);
            }
            setStatus(previousStatus_);
        }),
    }));
}

void Boss::paralysed() {
    setStatus(BOSS_PARALYSED);
    if (type_ != BOSS_KABA) {
        return;
    }
    runMotion(eng::Sequence::create({
        eng::MoveBy::create(0.5f, {0, -20}),
        eng::DelayTime::create(4.5f),
        eng::CallFunc::create([this] {
            if (status_ == BOSS_PARALYSED) {
                leaveScene(layerY());
            }
        }),
    }));
}

void Boss::drill() {
    std::vector<eng::FiniteTimeAction*> steps;
    for (int i = 0; i < kDrillSteps; ++i) {
        steps.push_back(eng::DelayTime::create(0.1f));
        steps.push_back(eng::CallFunc::create([this] { setScaleX(-getScaleX()); }));
    }
    stopActionByTag(kDrillTag);
    eng::Action* spin = eng::Sequence::create(steps);
    spin->setTag(kDrillTag);
    runAction(spin);
}

void Boss::showActionLook(const std::string& key) {
    auto it = looks_.find(key);
    if (it == looks_.end()) {
        return;
    }
    for (auto& [name, look] : looks_) {
        look->setVisible(name == key);
    }
    it->second->run(kActionOnce);
    shownLook_ = key;
}

void Boss::dragon_throw_action() {
    showActionLook("throw");
}

void Boss::dragon_laser_action() {
    showActionLook("laser");
}

void Boss::dragon_storm_action() {
    showActionLook("storm");
}

void Boss::dragon_reset_action() {
    for (auto& [name, look] : looks_) {
        look->setVisible(name == "stand");
        if (name == "stand") {
            look->run(kActionRun);
        }
    }
    shownLook_ = looks_.count("stand") ? "stand" : "";
}

// The dragon breathes the attack of its phase type and is ready again after it; the hippo jumps
// onto the point and waits there for its scene's next move.
void Boss::stageAttack(eng::Vec2 target) {
    setStatus(BOSS_ATTACK);
    firstAttack_ = true;
    if (type_ == BOSS_DRAGON) {
        switch (phaseType_) {
        case 1:
            dragon_laser_action();
            dragonBeam(target);
            break;
        case 2:
            dragon_storm_action();
            dragonStorm(target);
            break;
        default:
            dragon_throw_action();
            dragonFireballs(target);
            break;
        }
        runMotion(eng::Sequence::create({
            eng::DelayTime::create(kDragonActionSeconds),
            eng::CallFunc::create([this] {
                dragon_reset_action();
                resetCoolDown(0);
                if (status_ == BOSS_ATTACK) {
                    setStatus(BOSS_ENGAGED);
                }
            }),
        }));
        return;
    }
    runMotion(eng::Sequence::create({
        eng::JumpBy::create(kKabaJumpSeconds, target - getPosition(), 200, 1),
        eng::CallFunc::create([this] {
            resetCoolDown(0);
            if (status_ == BOSS_ATTACK) {
                setStatus(BOSS_WAIT);
            }
        }),
    }));
}

// The hippo's lost point: from the second phase on it has to leave between charges; in the third it
// shows its wounded body, and the coconut bombs on the field go.
void Boss::kabaLostPoint() {
    if (phase_ == 2) {
        needLeave_ = true;
    }
    if (phase_ == 3) {
        showStageBody();
        if (weapons_) {
            for (const auto& weapon : weapons_->snapshot()) {
                if (weapon->getTag() == WEAPON_BOMB) {
                    weapon->remove();
                }
            }
        }
    }
}
