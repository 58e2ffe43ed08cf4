/*
 * Answers the questions a boss scene asks each frame, whether bird and boss overlap and whether
 * that hurts, and gives the damage of a player's hit. It also starts the monkey's next action and
 * plays the opening warning. The functions are static and keep no state, so the scene combines
 * them and applies the results.
 */
#include "play/BossFight.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Boss.h"

#include "engine/Action.h"
#include "engine/Sprite.h"

#include <cmath>
#include <vector>

float BossFight::hitDamage(const Boss* boss) {
    switch (boss->getType()) {
    case BOSS_MONKEY:
        return 2;
    case BOSS_MONKEY_PROTOTYPE_1:
        return 10;
    case BOSS_KABA:
        return 4;
    default:
        return 0;
    }
}

bool BossFight::touches(const Boss* boss, const Bird* bird, float fraction) {
    // The comparison is strict, so edges that just meet do not touch. A boss 200 wide at fraction
    // 0.25 and a bird 40 wide touch on x below (50 + 40) / 2 = 45.
    return std::fabs(boss->getPositionY() - bird->getPositionY()) <
               (boss->getHeight() * fraction + bird->getHeight()) / 2 &&
           std::fabs(boss->getPositionX() - bird->getPositionX()) <
               (boss->getWidth() * fraction + bird->getWidth()) / 2;
}

bool BossFight::hurtsOnContact(const Boss* boss) {
    const int swing = boss->getSwing();
    // Swings 1 and 2 are harmless and 3 upwards hurts even when the boss is weak; weakness counts
    // only at 0.
    return swing > 2 || (swing == 0 && !boss->isWeak());
}

void BossFight::driveMonkey(Boss* boss, const Bird* player, float scrollOffset) {
    switch (boss->getStatus()) {
    case BOSS_WAIT:
        boss->trace(boss->getPhase(), {0, 0}, {0, 0});
        break;
    case BOSS_ENGAGED:
        if (boss->getNeedLeave()) {
            boss->leaveScene(scrollOffset);
        } else {
            boss->attack(player->getPosition(), 1);
        }
        break;
    default:
        break;
    }
}

eng::Node* BossFight::showWarning(eng::Node* parent, int z, std::function<void()> done) {
    ActorSceneHost* host = ActorSceneHost::get();
    eng::Sprite* warning = eng::Sprite::create("material/warning.png");
    warning->setAnchorPoint({0.5f, 0.5f});
    warning->setScale(0.01f);
    warning->setPosition(host->screenWidth() / 2, host->screenHeight() * 0.7f);
    parent->addChild(warning, z);
    // The wait and eight steps of 0.5 s put `done` at 4.4 s.
    std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(0.4f)};
    for (float s : {1.2f, 0.8f, 1.2f, 0.8f, 1.2f, 0.8f, 1.2f, 0.01f}) {
        steps.push_back(eng::ScaleTo::create(0.5f, s));
    }
    if (done) {
        steps.push_back(eng::CallFunc::create(std::move(done)));
    }
    // Removal comes last, so the sprite is still in the sequence's care while `done` runs.
    steps.push_back(eng::RemoveSelf::create());
    warning->runAction(eng::Sequence::create(steps));
    return warning;
}
