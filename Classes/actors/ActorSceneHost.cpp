#include "actors/ActorSceneHost.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/Audio.h"

namespace {

ActorSceneHost* installed = nullptr;

} // namespace

ActorSceneHost* ActorSceneHost::get() {
    static ActorSceneHost fallback;
    return installed ? installed : &fallback;
}

void ActorSceneHost::install(ActorSceneHost* host) {
    installed = host;
}

float ActorSceneHost::random() {
    return MathUtil::shareMathUtil()->random01();
}

int ActorSceneHost::randomBetweenInt(int a, int b) {
    return MathUtil::betweenIntFor(random(), a, b);
}

int ActorSceneHost::millisecondNow() {
    return MathUtil::shareMathUtil()->millisecondNow();
}

int ActorSceneHost::secondNow() {
    return MathUtil::shareMathUtil()->secondNow();
}

bool ActorSceneHost::isSound() {
    return GlobalData::shareGlobalData()->getIsSound();
}

void ActorSceneHost::playSound(const std::string& path) {
    if (isSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

float ActorSceneHost::gameWidth() {
    return GlobalData::gameWidth();
}

float ActorSceneHost::screenWidth() {
    return GlobalData::screenWidth();
}

float ActorSceneHost::screenHeight() {
    return GlobalData::screenHeight();
}

eng::Node* ActorSceneHost::createEffect(const std::string& name, EffectPlay play) {
    RoleAnimationLayer* effect = AnimationUtil::shareAnimationUtil()->createEffect(name);
    if (effect) {
        playEffect(effect, play);
    }
    return effect;
}

void ActorSceneHost::playEffect(eng::Node* node, EffectPlay play) {
    auto* effect = dynamic_cast<RoleAnimationLayer*>(node);
    if (!effect) {
        return;
    }
    switch (play) {
    case EffectPlay::Still:
        break;
    case EffectPlay::Once:
        effect->playEffect(0);
        break;
    case EffectPlay::Repeat:
        effect->playCircleEffect(0);
        break;
    case EffectPlay::Action:
        effect->playEffect(2);
        break;
    case EffectPlay::StopAtEnd:
        effect->playEffectStopEnd(0);
        break;
    }
}

void ActorSceneHost::destroyEffect(eng::Node* node) {
    if (auto* effect = dynamic_cast<RoleAnimationLayer*>(node)) {
        effect->destroy();
    } else if (node) {
        node->removeFromParent();
    }
}

eng::Node* ActorSceneHost::createStandingRole(int rid) {
    RoleAnimationLayer* role = AnimationUtil::shareAnimationUtil()->createByRID(rid);
    if (role) {
        role->run(6);
    }
    return role;
}

int ActorSceneHost::birdId(eng::Node*) {
    return 0;
}

bool ActorSceneHost::isBirdShieldedFromBombs(eng::Node*) {
    return false;
}

void ActorSceneHost::countBombBlow(eng::Node*) {}

int ActorSceneHost::hurtBird(eng::Node*, int) {
    return 1;
}

void ActorSceneHost::birdDamaged(eng::Node*) {}

void ActorSceneHost::countItemEaten(eng::Ref*) {}

std::string ActorSceneHost::itemEffectName(eng::Ref*) {
    return {};
}

bool ActorSceneHost::findRogueItem(int, RogueOffer&) {
    return false;
}
