#include "actors/ActorSceneHost.h"

#include "engine/Audio.h"
#include "engine/Director.h"

#include <cmath>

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
    return 0.0f;
}

int ActorSceneHost::randomBetweenInt(int a, int b) {
    return b + int(std::round(random() * float(a - b)));
}

int ActorSceneHost::millisecondNow() {
    // Wraps like a 32-bit millisecond counter; only differences are used.
    return int(uint32_t(int64_t(eng::Director::getInstance()->nowMs())));
}

int ActorSceneHost::secondNow() {
    return int(int64_t(eng::Director::getInstance()->nowMs() / 1000.0));
}

bool ActorSceneHost::isSound() {
    return true;
}

void ActorSceneHost::playSound(const std::string& path) {
    if (isSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

float ActorSceneHost::gameWidth() {
    return 640.0f;
}

float ActorSceneHost::screenWidth() {
    return eng::Director::getInstance()->getVisibleSize().width;
}

float ActorSceneHost::screenHeight() {
    return eng::Director::getInstance()->getVisibleSize().height;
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
