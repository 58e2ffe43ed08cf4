#include "actors/Boss.h"

#include "actors/ActorSceneHost.h"
#include "actors/BossSceneHost.h"
#include "actors/Stair.h"
#include "actors/WeaponTags.h"

#include "engine/Action.h"

#include <algorithm>
#include <cmath>

// The throwing attack of the first three phases: the monkey glides to a point at the top, rises
// off the screen, warns and drops back, then throws a prop at every free stair of one of its
// pattern's target groups, one after another; when the volley has landed it rises, comes back and
// hangs there, open to hits, before the next attack.

namespace {

constexpr int kCountOffTag = 7402;
constexpr int kMaxGroupDraws = 64;
constexpr float kAimStep = 0.3f;

const char* pictureOf(int flyingTag) {
    switch (flyingTag) {
    case WEAPON_BANANA_FLYING:
        return "material/banana0.png";
    case WEAPON_COCONUT_FLYING:
        return "material/coco0.png";
    default:
        return "material/bomb1.png";
    }
}

} // namespace

void Boss::throwAttack() {
    const float w = getWidth();
    const float h = getHeight();
    attackX_ = w / 2 + host()->random() * (kFieldWidth - w);
    const float t = top();
    const eng::Vec2 hover(attackX_, t - 0.95f * h);
    const float glide = getPosition().distance(hover) * 0.005f;
    runMotion(eng::Sequence::create({
        eng::EaseInOut(eng::MoveTo::create(glide, hover), 2),
        eng::MoveTo::create(1.5f, {attackX_, t + h}),
        eng::CallFunc::create([this] { warn(); }),
        eng::MoveTo::create(0.5f, hover),
        eng::CallFunc::create([this] { host()->playSound("material/sounds/boss_attack.wav"); }),
        eng::DelayTime::create(1.5f),
        eng::CallFunc::create([this] { throwProps(); }),
    }));
}

void Boss::warn() {
    if (type_ == BOSS_MONKEY) {
        showLook(warningLookFor(cannon_.stage));
    }
    superArmor_ = true;
    if (gameScene_) {
        gameScene_->offerInstruction("info_boss_1");
    }
}

bool Boss::freeStair(const Stair* stair) const {
    return stair && stair->getParent() && stair->getState() != STAIR_EMPTY && !stair->getWWeapon();
}

bool Boss::groupHasFreeTarget(int group) const {
    if (!curPatten_) {
        return false;
    }
    for (const auto& t : curPatten_->getBossTargets()) {
        if (t->getIntValue3() == group && freeStair(getTargetStair(t.get()))) {
            return true;
        }
    }
    return false;
}

bool Boss::anyFreeTarget() const {
    if (!curPatten_) {
        return false;
    }
    for (const auto& t : curPatten_->getBossTargets()) {
        if (freeStair(getTargetStair(t.get()))) {
            return true;
        }
    }
    return false;
}

void Boss::throwProps() {
    if (!anyFreeTarget()) {
        runMotion(eng::Sequence::create({
            eng::DelayTime::create(1.0f),
            eng::MoveTo::create(1.0f, {attackX_, top() + getHeight()}),
            eng::CallFunc::create([this] { clear(); }),
        }));
        return;
    }
    const int groups = std::max(1, curPatten_->getBossStyleNum());
    int group = int(std::floor(host()->random() * float(groups)));
    // Another group is drawn while this one has nothing free; the draws are bounded so that a
    // stream that keeps missing cannot hold the frame, and the first group with room is taken.
    for (int draw = 1; !groupHasFreeTarget(group); ++draw) {
        if (draw >= kMaxGroupDraws) {
            for (group = 0; group < groups && !groupHasFreeTarget(group); ++group) {
            }
            break;
        }
        group = int(std::floor(host()->random() * float(groups)));
    }
    const int flying = phase_ <= 1   ? WEAPON_BANANA_FLYING
                       : phase_ == 2 ? WEAPON_COCONUT_FLYING
                                     : WEAPON_BOMB_FLYING;
    int n = 0;
    for (const auto& t : curPatten_->getBossTargets()) {
        Stair* stair = getTargetStair(t.get());
        if (t->getIntValue3() != group || !freeStair(stair)) {
            continue;
        }
        stair->aimmed(float(n) * kAimStep);
        Weapon* prop = makeProp(flying, stair);
        flyProp(prop, float(n) * kAimStep + (flying == WEAPON_BANANA_FLYING ? 1.0f : 3.0f));
        ++n;
    }
    propCount_ = n;
}

Weapon* Boss::makeProp(int flyingTag, Stair* stair) {
    Weapon* prop = Weapon::create();
    prop->initBomb(pictureOf(flyingTag));
    prop->setTag(flyingTag);
    prop->setPosition(getPosition());
    prop->setUserObject(stair);
    prop->setWeapons(weapons_.get());
    prop->setTargets(targets_.get());
    if (eng::Node* parent = getParent()) {
        parent->addChild(prop, getZOrder() + 1);
    }
    if (weapons_) {
        weapons_->add(prop);
    }
    if (flyingTag == WEAPON_BANANA_FLYING) {
        stair->setWWeapon(prop);
    }
    return prop;
}

// The prop waits in the monkey's hands, then flies in 1 s over a high arc to the top of its stair.
void Boss::flyProp(Weapon* prop, float delay) {
    eng::RefPtr<Boss> self(this);
    prop->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::CallFunc::create([self, prop] {
            auto* stair = dynamic_cast<Stair*>(prop->getUserObject());
            if (!stair) {
                return;
            }
            self->host()->playSound("material/sounds/orangAttack.wav");
            const eng::Vec2 from = self->getPosition();
            const eng::Vec2 to(stair->getPositionX(), std::ceil(stair->getPositionY() / kRow) * kRow + 50);
            eng::BezierConfig arc{from, {(from.x + to.x) / 2, from.y + 300}, to};
            prop->setPosition(from);
            std::vector<eng::FiniteTimeAction*> flight{eng::BezierTo::create(1.0f, arc)};
            if (prop->getTag() != WEAPON_BANANA_FLYING) {
                flight.push_back(eng::RotateBy::create(1.0f, 750));
            }
            prop->runAction(eng::Sequence::create({
                eng::Spawn::create(flight),
                eng::CallFunc::create([self, prop] { self->landProp(prop); }),
            }));
        }),
    }));
}

void Boss::landProp(Weapon* prop) {
    eng::RefPtr<Weapon> keep(prop);
    const int flying = prop->getTag();
    prop->setTag(flying - WEAPON_IN_FLIGHT);
    prop->setRotation(0);
    const bool counts = phase_ < 4;
    switch (flying) {
    case WEAPON_BANANA_FLYING:
        host()->playSound("material/sounds/orangBanana1.wav");
        if (counts) {
            countOff(0.5f);
        }
        break;
    case WEAPON_COCONUT_FLYING: {
        host()->playSound("material/sounds/orangCoconut.wav");
        placeBomb(prop, "material/bomb0.png", WEAPON_BOMB);
        if (eng::Node* parent = prop->getParent()) {
            eng::Sprite* shell = eng::Sprite::create("material/coco1.png");
            shell->setPosition(prop->getPosition());
            parent->addChild(shell, prop->getZOrder());
            shell->runAction(eng::Sequence::create({
                eng::Spawn::create({eng::ScaleTo::create(0.75f, 1.5f), eng::FadeOut::create(0.75f)}),
                eng::RemoveSelf::create(),
            }));
        }
        retireProp(prop);
        if (counts) {
            countOff(4.0f);
        }
        break;
    }
    default: {
        // A thrown bomb is live when it lands: it goes off as soon as it settles on its stair.
        Weapon* bomb = placeBomb(prop, "material/bomb1.png", WEAPON_BOSS_BOMB);
        bomb->setActived(true);
        retireProp(prop);
        if (counts) {
            countOff(4.0f);
        }
        break;
    }
    }
    if (phase_ == 3) {
        swingCycle_ = std::max(0, swingCycle_ - 1);
    }
}

// A landed coconut or bomb becomes a bomb of its own at the prop's place, on the prop's stair.
Weapon* Boss::placeBomb(Weapon* prop, const char* picture, int tag) {
    Weapon* bomb = Weapon::create();
    bomb->initBomb(picture);
    bomb->setTag(tag);
    bomb->setPosition(prop->getPosition());
    bomb->setTargets(targets_.get());
    bomb->setWeapons(weapons_.get());
    if (auto* stair = dynamic_cast<Stair*>(prop->getUserObject())) {
        bomb->setUserObject(stair);
        stair->setWWeapon(bomb);
    }
    if (eng::Node* parent = prop->getParent()) {
        parent->addChild(bomb, prop->getZOrder());
    }
    if (weapons_) {
        weapons_->add(bomb);
    }
    return bomb;
}

void Boss::retireProp(Weapon* prop) {
    if (weapons_) {
        weapons_->remove(prop);
    }
    prop->setUserObject(nullptr);
    prop->removeFromParent();
}

void Boss::countOff(float delay) {
    eng::Action* after = eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::CallFunc::create([this] {
            if (propCount_ <= 0 || --propCount_ > 0) {
                return;
            }
            if (status_ == BOSS_HURT) {
                superArmor_ = false;
            } else {
                riseAndClear(0.25f);
            }
        }),
    });
    after->setTag(kCountOffTag);
    runAction(after);
}

void Boss::riseAndClear(float seconds) {
    runMotion(eng::Sequence::create({
        eng::MoveTo::create(seconds, {attackX_, top() + getHeight()}),
        eng::CallFunc::create([this] { clear(); }),
    }));
}

// Back down at the top of the screen and open to hits: after 5 s the monkey is ready to attack
// again (in the last phase it crosses the screen first).
void Boss::clear() {
    setStatus(status_);
    superArmor_ = false;
    const eng::Vec2 hover(attackX_, top() - 0.95f * getHeight());
    if (phase_ >= 4 && type_ == BOSS_MONKEY) {
        runMotion(eng::Sequence::create({
            eng::MoveTo::create(2.0f, hover),
            eng::CallFunc::create([this] { weakPass(); }),
        }));
        return;
    }
    runMotion(eng::Sequence::create({
        eng::MoveTo::create(2.0f, hover),
        eng::DelayTime::create(5.0f),
        eng::CallFunc::create([this] {
            if (status_ == BOSS_ATTACK) {
                setStatus(BOSS_ENGAGED);
            }
        }),
    }));
}
