/*
 * Gives actors shared movements, a wall test and a picture swap, all working on the nodes passed
 * in with no state kept here. The two movements run as engine actions, so the calls return at once
 * and the end is reported through a callback; the wall test and the swap are finished on return.
 */
#include "actors/ActorMotion.h"

#include "actors/Wall.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <cmath>

namespace ActorMotion {

void knockShake(eng::Node* picture, float x, int d, std::function<void()> then) {
    if (!picture) {
        return;
    }
    // A shake still running would pull the same picture towards other points; stopping it also
    // means its own callback is not reached.
    picture->stopActionByTag(kShakeTag);
    float y = picture->getPositionY();
    float fd = float(d);
    // With x = 100 and d = 1 the stops are 95, 102, 97 and 100.
    std::vector<eng::FiniteTimeAction*> steps = {
        eng::MoveTo::create(0.1f, {x - 5 * fd, y}),
        eng::MoveTo::create(0.2f, {x + 2 * fd, y}),
        eng::MoveTo::create(0.1f, {x - 3 * fd, y}),
        eng::MoveTo::create(0.1f, {x, y}),
    };
    if (then) {
        steps.push_back(eng::CallFunc::create(std::move(then)));
    }
    eng::Action* shake = eng::Sequence::create(steps);
    shake->setTag(kShakeTag);
    picture->runAction(shake);
}

void sinkAway(eng::Node* node, float index, std::function<void()> then) {
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(index * 0.1f), eng::MoveBy::create(0.5f, {0, -30}),
                               eng::CallFunc::create(std::move(then))}));
}

bool overlapsWall(const eng::Node* actor, float w, float h, const ActorList<Wall>* walls) {
    if (!walls) {
        return false;
    }
    const eng::Vec2 p = actor->getPosition();
    for (const auto& wall : *walls) {
        const eng::Vec2 q = wall->getPosition();
        // Touching edges do not count: an actor 40 wide and a wall 60 wide need centres less than
        // 50 apart.
        if (std::fabs(p.x - q.x) < w / 2 + wall->getWidth() / 2 &&
            std::fabs(p.y - q.y) < h / 2 + wall->getHeight() / 2) {
            return true;
        }
    }
    return false;
}

void changePicture(eng::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (!sprite) {
        return;
    }
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(file);
    sprite->setTexture(texture);
    sprite->setTextureRect(eng::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

} // namespace ActorMotion
