/*
 * Counts frames while standStill lets ticks through and, each time the count runs out, sends four
 * bullets from the puppet's position along the axes.
 */
#include "actors/BA5.h"

#include "actors/Bird.h"
#include "actors/BirdSceneHost.h"
#include "actors/Bullet.h"

BA5* BA5::create() {
    return eng::createRef<BA5>();
}

bool BA5::init() {
    kind_ = 5;
    return BirdAgent::init();
}

void BA5::refresh() {
    BirdAgent::refresh();
    done_ = false;
    countdown_ = kPeriod;
}

void BA5::tick(float) {
    if (!puppet_ || !standStill(done_)) {
        return;
    }
    // From 60, 59 ticks only count down; the 60th resets the count and fires.
    if (countdown_ - 1 >= 1) {
        countdown_ -= 1;
        return;
    }
    countdown_ = kPeriod;
    fire();
}

void BA5::fire() {
    if (!gameScene_) {
        return;
    }
    const eng::Vec2 velocities[] = {
        {-kBulletSpeed, 0}, {kBulletSpeed, 0}, {0, -kBulletSpeed}, {0, kBulletSpeed}};
    for (eng::Vec2 v : velocities) {
        Bullet* bullet = Bullet::create();
        // A bullet that could not be made is skipped, so the other directions still fire.
        if (!bullet) {
            continue;
        }
        bullet->setPosition(puppet_->getPosition());
        bullet->fire(v);
        gameScene_->addBullet(bullet);
    }
}
