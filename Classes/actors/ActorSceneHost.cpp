/*
 * Answers the actors from the game's shared singletons: random draws, clocks, sound, screen sizes,
 * effect figures, birds and item records. Calls reach it through get, which hands out the
 * installed host or else a static default. Actors pass plain nodes and refs, and the methods cast
 * them to the type they need, so an object of an unexpected type leads to a fallback instead of a
 * failure. The helpers that are not virtual go through the virtual ones, so a replaced draw or
 * sound switch reaches them too.
 */
#include "actors/ActorSceneHost.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "data/ItemDto.h"
#include "engine/Audio.h"

namespace {

ActorSceneHost* installed = nullptr;

} // namespace

ActorSceneHost* ActorSceneHost::get() {
    // Built on the first call and kept until the program ends, so the result is never null and
    // nobody has to free it.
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

// An animation figure is taken out through its own destroy, any other node is just removed from
// its parent, and null does nothing.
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

int ActorSceneHost::birdId(eng::Node* node) {
    auto* bird = dynamic_cast<Bird*>(node);
    return bird ? bird->getBid() : 0;
}

bool ActorSceneHost::isBirdShieldedFromBombs(eng::Node* node) {
    auto* bird = dynamic_cast<Bird*>(node);
    // A node that is not a bird counts as shielded.
    return !bird || bird->getDamaging() || bird->getAvoidBombDamage();
}

void ActorSceneHost::countBombBlow(eng::Node* node) {
    if (auto* bird = dynamic_cast<Bird*>(node)) {
        bird->setBombBlowCount(bird->getBombBlowCount() + 1);
    }
}

int ActorSceneHost::hurtBird(eng::Node* node, int points) {
    auto* bird = dynamic_cast<Bird*>(node);
    if (!bird) {
        // A node that is not a bird reports 1 point left, so the result does not read as a death.
        return 1;
    }
    // Compared before subtracting, so the value stops at 0: 3 points hit for 5 leave 0, hit for 2
    // leave 1.
    bird->setHp(bird->getHp() > points ? bird->getHp() - points : 0);
    return bird->getHp();
}

void ActorSceneHost::birdDamaged(eng::Node* node) {
    if (auto* bird = dynamic_cast<Bird*>(node)) {
        bird->damaged();
    }
}

void ActorSceneHost::countItemEaten(eng::Ref* record) {
    if (auto* item = dynamic_cast<ItemDto*>(record)) {
        item->setEatCount(item->getEatCount() + 1);
    }
}

std::string ActorSceneHost::itemEffectName(eng::Ref* record) {
    auto* item = dynamic_cast<ItemDto*>(record);
    return item ? item->getUrl() : "";
}

bool ActorSceneHost::findRogueItem(int id, RogueOffer& out) {
    auto& items = GlobalData::shareGlobalData()->rougeItemCatalogue();
    // The id is checked from both sides before it becomes an index: with 10 items, 1 to 10 pass
    // and read elements 0 to 9. On any false return out stays untouched.
    if (!items.exists() || id < 1 || size_t(id) > items->size()) {
        return false;
    }
    RougeItemDto* item = (*items.get())[size_t(id) - 1].get();
    if (!item) {
        return false;
    }
    // A plain pointer to the catalogue's own entry, not a copy, so counting or changing through it
    // changes the shared record.
    out.record = item;
    out.description = item->getDesc();
    out.price = item->getPrice();
    out.type = item->getType();
    return true;
}
