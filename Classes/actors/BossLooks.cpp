#include "actors/Boss.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "actors/Stair.h"
#include "actors/WeaponTags.h"

#include "engine/Action.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The looks and props of the stage bosses. Each wears one body picture per mood, swapped by status
// and phase; the dragon breathes its attacks from looks laid over its body and leaves props on the
// field: fireballs that burn the clouds they fall through, a beam that kills while it is at its
// widest, a storm that blows the clouds of a row away.

namespace {

struct StageLook {
    BossType type;
    eng::Size size;
    const char* rest;
    const char* moving;
    const char* hurt;
    const char* angry;
};

constexpr StageLook kStageLooks[] = {
    {BOSS_MONKEY_PROTOTYPE_1,
     {190, 200},
     "material/boss_proto_body.png",
     "material/boss_proto_body.png",
     "material/boss_proto_body_hit.png",
     "material/boss_proto_body.png"},
    {BOSS_KABA,
     {250, 170},
     "material/boss_kaba_body.png",
     "material/boss_kaba_body_run.png",
     "material/boss_kaba_body_hurt.png",
     "material/boss_kaba_body_v.png"},
    {BOSS_DRAGON,
     {250, 240},
     "material/boss_dragon_body.png",
     "material/boss_dragon_body_roar.png",
     "material/boss_dragon_body_hurt.png",
     "material/boss_dragon_body_roar.png"},
};

const StageLook* stageLook(BossType type) {
    for (const StageLook& look : kStageLooks) {
        if (look.type == type) {
            return &look;
        }
    }
    return nullptr;
}

constexpr const char* kDragonActions[] = {"throw", "laser", "storm"};
constexpr int kFireballs = 3;
constexpr float kFireballFly = 1.0f;
constexpr float kFireballBurn = 0.6f;
constexpr float kBeamGrow = 1.2f;
constexpr float kBeamHold = 0.9f;
constexpr float kStormCross = 2.6f;

} // namespace

const char* Boss::stageBodyFor(BossType type, BossStatus status, int phase) {
    const StageLook* look = stageLook(type);
    if (!look) {
        return nullptr;
    }
    switch (status) {
    case BOSS_HURT:
    case BOSS_PARALYSED:
    case BOSS_DIE:
        return look->hurt;
    case BOSS_TRACE:
    case BOSS_ATTACK:
    case BOSS_LEAVE:
        return type == BOSS_KABA && phase >= 3 ? look->angry : look->moving;
    default:
        return type == BOSS_KABA && phase >= 3 ? look->angry : look->rest;
    }
}

// The stage bosses' bodies: sized for their hit tests, the picture centred on them; the dragon's
// attack looks over it.
void Boss::buildStageLooks() {
    const StageLook* look = stageLook(type_);
    if (!look) {
        return;
    }
    setContentSize(look->size);
    size_->setPosition(look->size.width / 2, look->size.height / 2);
    body_->setPosition(look->size.width / 2, look->size.height / 2);
    showStageBody();
    if (type_ == BOSS_DRAGON && looks_.empty()) {
        for (const char* action : kDragonActions) {
            addLook(action, AnimationUtil::shareAnimationUtil()->createLayout(std::string("material/boss4_") +
                                                                              action + ".ccbi"));
        }
    }
}

void Boss::showStageBody() {
    const char* picture = stageBodyFor(type_, status_, phase_);
    if (!picture || bodyPicture_ == picture) {
        return;
    }
    bodyPicture_ = picture;
    ActorMotion::changePicture(body_.get(), picture);
}

// ---- The dragon's props ----

Weapon* Boss::makeDragonProp(const char* picture, int tag, eng::Size size) {
    eng::Node* parent = getParent();
    if (!parent) {
        return nullptr;
    }
    Weapon* prop = Weapon::create();
    prop->setContentSize(size);
    prop->initBomb(picture);
    if (eng::Sprite* look = prop->getPicture()) {
        look->setPosition(size.width / 2, size.height / 2);
    }
    prop->setTag(tag);
    prop->setNoCountDown(true);
    prop->setWeapons(weapons_.get());
    parent->addChild(prop, getZOrder() - 1);
    if (weapons_) {
        weapons_->add(prop);
    }
    return prop;
}

// Fireballs fly from its jaw onto clouds its pattern marks (as the monkey's props do), harmless on
// the way; landed, each burns its cloud away and hops a bird that touches it.
void Boss::dragonFireballs(eng::Vec2) {
    ActorSceneHost* h = host();
    std::vector<Stair*> free;
    if (curPatten_) {
        for (const auto& target : curPatten_->getBossTargets()) {
            Stair* stair = getTargetStair(target.get());
            if (stair && stair->getState() != 0 && !stair->isBusy() &&
                std::find(free.begin(), free.end(), stair) == free.end()) {
                free.push_back(stair);
            }
        }
    }
    if (free.empty()) {
        return;
    }
    h->playSound("material/sounds/dragon_fire.wav");
    for (int i = 0; i < kFireballs && !free.empty(); ++i) {
        const size_t pick = std::min(free.size() - 1, size_t(h->random() * float(free.size())));
        Stair* stair = free[pick];
        free.erase(free.begin() + long(pick));
        Weapon* ball = makeDragonProp("material/boss/dragon_fireball.png", WEAPON_PROP, {60, 70});
        if (!ball) {
            return;
        }
        const eng::Vec2 from{getPositionX(), getPositionY() - getHeight() / 4};
        const eng::Vec2 to{stair->getPositionX(), stair->getPositionY() + 30};
        ball->setPosition(from);
        ball->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.3f * float(i)),
            eng::BezierTo::create(kFireballFly, {from, {(from.x + to.x) / 2, from.y + 200}, to}),
            eng::CallFunc::create([ball] { ball->setTag(WEAPON_BURNING); }),
            eng::DelayTime::create(kFireballBurn),
            eng::CallFunc::create([ball] { ball->remove(); }),
        }));
    }
}

// A beam down the screen at the bird's column: it grows for a moment (harmless yet), strikes at its
// widest, and fades.
void Boss::dragonBeam(eng::Vec2 target) {
    host()->playSound("material/sounds/dragon_laser.wav");
    Weapon* beam = makeDragonProp("material/boss/dragon_laser.png", WEAPON_SCALED, {64, 400});
    if (!beam) {
        return;
    }
    beam->setAnchorPoint({0.5f, 1});
    beam->setPosition(std::clamp(target.x, 40.0f, kFieldWidth - 40), getPositionY() - getHeight() / 3);
    beam->setScale(0.3f);
    beam->runAction(eng::Sequence::create({
        eng::ScaleTo::create(kBeamGrow, 1.3f),
        eng::ScaleTo::create(kBeamHold, 1.8f),
        eng::ScaleTo::create(0.3f, 0.2f),
        eng::CallFunc::create([beam] { beam->remove(); }),
    }));
}

// A storm crosses the screen two rows above the bird, blowing away the clouds in its way.
void Boss::dragonStorm(eng::Vec2 target) {
    host()->playSound("material/sounds/dragon_storm.wav");
    Weapon* storm = makeDragonProp("material/boss/dragon_storm.png", WEAPON_SWEEP, {120, 130});
    if (!storm) {
        return;
    }
    const bool fromLeft = target.x > kFieldWidth / 2;
    const float y = target.y + 2 * kRow;
    storm->setPosition(fromLeft ? -60.0f : kFieldWidth + 60, y);
    storm->setScale(1.1f);
    storm->runAction(eng::Sequence::create({
        eng::MoveTo::create(kStormCross, {fromLeft ? kFieldWidth + 60 : -60.0f, y}),
        eng::CallFunc::create([storm] { storm->remove(); }),
    }));
}
