#include "actors/ActorSceneHost.h"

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

eng::Node* ActorSceneHost::createEffect(const std::string&, EffectPlay) {
    return nullptr;
}

void ActorSceneHost::playEffect(eng::Node*, EffectPlay) {}

void ActorSceneHost::destroyEffect(eng::Node* effect) {
    if (effect) {
        effect->removeFromParent();
    }
}

eng::Node* ActorSceneHost::createStandingRole(int) {
    return nullptr;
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
