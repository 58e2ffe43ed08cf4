/*
 * Builds one cloud platform and runs its reactions. initStair places it and clears its links, then
 * setState chooses the picture and records homeY_, the resting height that settle and blowAway
 * return to. From then on tick moves the two moving kinds, while shakes, gate turns and vanishing
 * run as actions on the pictures, whose callbacks write flags and state back. Vanishing parks
 * state_ in savedState_ and keeps img_, since fadeIn needs both to bring the stair back.
 */
#include "actors/Stair.h"

#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "actors/Balloon.h"
#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Weapon.h"
#include "engine/Action.h"
#include "engine/Log.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kAimMarkZ = 1;

// A normal cloud varies by stairType and chance: type 1 with a draw of 2 gives cloud01_2.png.
// Empty, stick and removed stairs get null.
eng::Sprite* pictureFor(int state, int stairType, bool magma) {
    char name[64];
    switch (state) {
    case STAIR_NORMAL:
        std::snprintf(name, sizeof name, "cloud0%d_%d.png", stairType,
                      ActorSceneHost::get()->randomBetweenInt(0, 3));
        return eng::Sprite::createWithSpriteFrameName(name);
    case STAIR_MOVE_TURN:
    case STAIR_MOVE_WRAP:
        return eng::Sprite::create("material/cloud_m.png");
    case STAIR_SPRING:
        return eng::Sprite::create("material/cloud_j.png");
    case STAIR_STONE:
        return eng::Sprite::create(magma ? "material/magma_stone.png" : "material/cloud_stone_1.png");
    case STAIR_DISAPPEAR:
        return eng::Sprite::create("material/cloud_disappear.png");
    default:
        return nullptr;
    }
}

// How far below the base a kind's picture hangs, as a part of its height.
float pictureDrop(int state) {
    switch (state) {
    case STAIR_SPRING:
        return 1.0f / 3.0f;
    case STAIR_STONE:
    case STAIR_DISAPPEAR:
        return 1.0f / 5.0f;
    default:
        return 0;
    }
}

} // namespace

Stair* Stair::create() {
    return eng::createRef<Stair>();
}

bool Stair::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    moveVX_ = 1.25f + ActorSceneHost::get()->random();
    return true;
}

Stair::~Stair() {
    if (effectLayer_) {
        effectLayer_->removeFromParent();
    }
}

eng::Vec2 Stair::basePosition() const {
    return base_ ? base_->getPosition() : eng::Vec2(kWidth / 2, kHeight / 2);
}

void Stair::initStair(int column, float y, int stairType) {
    // The base and the aim mark are made once, so calling this again on a stair moves it and
    // clears its links without adding second sprites.
    if (!base_) {
        base_ = eng::Sprite::createWithSpriteFrameName("Stair.png");
        eng::Size s = base_->getContentSize();
        base_->setScaleX(s.width > 0 ? kWidth / s.width : 1);
        base_->setScaleY(s.height > 0 ? kHeight / s.height : 1);
        base_->setPosition(kWidth / 2, kHeight / 2);
        base_->setVisible(false);
        addChild(base_);
        setContentSize({kWidth, kHeight});
    }
    setPosition(float(column) * kWidth + kWidth / 2, y);
    stairType_ = stairType;
    moveVX_ = 1.25f + ActorSceneHost::get()->random();
    fan_ = nullptr;
    coin_ = nullptr;
    jelly_ = nullptr;
    balloon_ = nullptr;
    weapon_ = nullptr;
    if (!aimMark_) {
        aimMark_ = eng::Sprite::create("material/aimmark.png");
        aimMark_->setScale(1);
        aimMark_->setVisible(false);
        aimMark_->setPosition(basePosition());
        addChild(aimMark_, kAimMarkZ);
    }
}

void Stair::removeImg() {
    if (img_) {
        img_->removeFromParent();
        img_ = nullptr;
    }
}

void Stair::buildPicture(int state) {
    removeImg();
    eng::Sprite* picture = pictureFor(state, stairType_, magma_);
    if (!picture) {
        return;
    }
    eng::Vec2 base = basePosition();
    // With the base at y 5, a spring picture 90 high goes to 5 - 90 / 3 = -25 and a stone 50 high
    // to 5 - 50 / 5 = -5.
    picture->setPosition(base.x, base.y - picture->getContentSize().height * pictureDrop(state));
    addChild(picture);
    img_ = picture;
}

// Kinds 1 to 6 drop any gate and get a new picture; a stick hides the old picture and builds the
// gate. An empty stair returns early, leaving its visibility and homeY_ as they were. The
// vanishing methods write state_ directly instead, because going through here would remove the
// picture they fade.
void Stair::setState(int state) {
    state_ = state;
    if (state == STAIR_EMPTY) {
        removeImg();
        return;
    }
    if (state >= STAIR_NORMAL && state <= STAIR_DISAPPEAR) {
        removeStickGate();
        buildPicture(state);
    } else if (state == STAIR_STICK) {
        if (img_) {
            img_->setVisible(false);
        }
        buildStickGate();
    }
    if (img_) {
        homeY_ = img_->getPositionY();
    }
    setVisible(true);
}

void Stair::removeStickGate() {
    for (auto* part : {&stick_, &angleIron_, &wall_}) {
        if (*part) {
            (*part)->removeFromParent();
            *part = nullptr;
        }
    }
}

// s is the hinge side, -1 left or +1 right; a trap swaps it and turns the gate upside down. The
// bar is a child of stick_ and turns with it, while the angle iron and wall_ belong to the stair
// and stay put.
void Stair::buildStickGate() {
    removeStickGate();
    const bool trap = stickTrap_;
    const float s = float(trap ? -stickDirection_ : stickDirection_);
    const eng::Vec2 base = basePosition();

    stick_ = eng::Sprite::create("material/cloud_stick_bg.png");
    const eng::Size stickSize = stick_->getContentSize();
    // With s = -1 the anchor x is 0 and the stick is hinged at x 0; with s = 1 the anchor x is 1
    // and the hinge is at 160.
    stick_->setAnchorPoint({(s + 1) * 0.5f, 0.5f});
    stick_->setPosition(stick_->getAnchorPoint().x * kWidth, base.y - stickSize.height / 3);
    addChild(stick_);

    eng::Sprite* bar = eng::Sprite::create("material/cloud_stick.png");
    bar->setPosition(stickSize.width * 0.5f, stickSize.height * 0.5f + (trap ? -1.0f : 1.0f));
    stick_->addChild(bar);

    angleIron_ = eng::Sprite::create("material/cloud_stick_t_right.png");
    angleIron_->setPosition(stick_->getPosition());
    angleIron_->setScaleX(s);
    angleIron_->setScaleY(trap ? -1.0f : 1.0f);
    addChild(angleIron_);

    wall_ = eng::Sprite::create("material/cloud_stick_v.png");
    const float w = trap ? -1.0f : 1.0f;
    wall_->setPosition(stick_->getPositionX(),
                       stick_->getPositionY() + w * wall_->getContentSize().height / 2);
    wall_->setVisible(false);
    addChild(wall_);
}

void Stair::setColorCloud(bool on) {
    if (on && !colorCloud_ && img_) {
        eng::Sprite* sign = eng::Sprite::create("material/stopsign.png");
        sign->setVisible(false);
        sign->setPosition(sign->getContentSize().width, img_->getContentSize().height * 0.8f);
        img_->addChild(sign, 0, kStopSignTag);
    } else if (!on && img_) {
        img_->removeChildByTag(kStopSignTag);
    }
    colorCloud_ = on;
}

Coin* Stair::getCCoin() const {
    return coin_.get();
}
void Stair::setCCoin(Coin* c) {
    coin_ = c;
}
Jelly* Stair::getJJelly() const {
    return jelly_.get();
}
void Stair::setJJelly(Jelly* j) {
    jelly_ = j;
}
Balloon* Stair::getBBalloon() const {
    return balloon_.get();
}
void Stair::setBBalloon(Balloon* b) {
    balloon_ = b;
}
Weapon* Stair::getWWeapon() const {
    return weapon_.get();
}
void Stair::setWWeapon(Weapon* w) {
    weapon_ = w;
}
Fan* Stair::getFFan() const {
    return fan_.get();
}

void Stair::setFFan(Fan* fan) {
    fan_ = fan;
    if (fan && img_) {
        img_->setVisible(false);
    }
}

void Stair::setEffectLayer(eng::Node* layer) {
    if (effectLayer_ && effectLayer_ != layer) {
        effectLayer_->removeFromParent();
    }
    effectLayer_ = layer;
}

void Stair::tick() {
    ActorSceneHost* host = ActorSceneHost::get();
    // The INT_MIN test comes first because subtracting INT_MIN from the time could overflow.
    // Normally the callback in shake clears the start after 0.2 s; this clears it after 5000 ms if
    // that callback never ran.
    if (springStart_ != INT_MIN && host->millisecondNow() - springStart_ > 5000) {
        springStart_ = INT_MIN;
    }
    if (state_ != STAIR_MOVE_TURN && state_ != STAIR_MOVE_WRAP) {
        return;
    }
    // Shift 1 gives 1 point a frame and shift 3 gives 2^2 = 4; direction_ supplies the sign.
    const float step =
        speedShift_ > 0 ? std::ldexp(1.0f, speedShift_ - 1) * float(direction_) : float(direction_) * moveVX_;
    const float gameWidth = host->gameWidth();
    float x = getPositionX() + step;
    if (state_ == STAIR_MOVE_TURN) {
        // The step past the edge is kept and only the direction flips: moving left from 80 by 2
        // gives 78, and the next frame returns to 80, which is not below 80, so it does not flip
        // again.
        if (x < kWidth / 2 || x > gameWidth - kWidth / 2) {
            direction_ = -direction_;
        }
    } else if (direction_ > 0 && x > gameWidth + kWidth / 2) {
        // The jump waits until the whole cloud is off screen: with a game width of 640, passing
        // 720 puts the centre at -80.
        x = -kWidth / 2;
    } else if (direction_ < 0 && x < -kWidth / 2) {
        x = gameWidth + kWidth / 2;
    }
    setPositionX(x);
    if (Coin* coin = coin_.get()) {
        coin->setPositionX(x);
    }
}

// The caller must make sure img_ exists. The moves go to absolute heights around homeY_ (10 below,
// 2 above, 3 below, then home) over 2 seconds, so the picture comes to rest at home wherever
// `first` left it.
void Stair::settle(eng::FiniteTimeAction* first, std::function<void()> then) {
    const float x = img_->getPositionX();
    std::vector<eng::FiniteTimeAction*> steps;
    if (first) {
        steps.push_back(first);
    }
    steps.push_back(eng::MoveTo::create(0.1f, {x, homeY_ - 10}));
    steps.push_back(eng::MoveTo::create(0.3f, {x, homeY_ + 2}));
    steps.push_back(eng::MoveTo::create(0.6f, {x, homeY_ - 3}));
    steps.push_back(eng::MoveTo::create(1.0f, {x, homeY_}));
    if (then) {
        steps.push_back(eng::CallFunc::create(std::move(then)));
    }
    img_->runAction(eng::Sequence::create(steps));
}

bool Stair::shake(bool spring) {
    if (!img_) {
        return false;
    }
    img_->setOpacity(255);
    ActorSceneHost* host = ActorSceneHost::get();
    // A spring fires only when none is compressing; otherwise the call falls through to an
    // ordinary shake and returns false. springStart_ is cleared after the 0.2 s press, so another
    // landing can fire before the settling ends.
    if (spring && springStart_ == INT_MIN) {
        host->playSound("material/sounds/springCloud.wav");
        changeImg("material/cloud_j_2.png");
        springStart_ = host->millisecondNow();
        auto* compress = eng::Sequence::create({
            eng::MoveBy::create(0.2f, {0, -70}),
            eng::CallFunc::create([this] {
                springStart_ = INT_MIN;
                changeImg("material/cloud_j.png");
            }),
            eng::MoveBy::create(0.2f, {0, 70}),
        });
        settle(compress, nullptr);
        return true;
    }
    // shaking_ stays set until the last settling step, so repeated landings do not stack actions.
    if (!shaking_) {
        shaking_ = true;
        settle(nullptr, [this] { shaking_ = false; });
    }
    return false;
}

void Stair::block() {
    if (state_ != STAIR_STONE || !img_) {
        return;
    }
    ActorSceneHost::get()->playSound("material/sounds/stoneCloud.wav");
    img_->stopAllActions();
    img_->setOpacity(255);
    img_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.2f, 1.0f)}));
}

void Stair::stickOpen() {
    if (stickRotating_ || !stick_) {
        return;
    }
    eng::log("stickOpen");
    // Locks out another open or close until the callback. That runs after the two short wobbles,
    // 0.1 s in, so stickOpen_ is already true while the stick still swings to 90 degrees.
    stickRotating_ = true;
    const float d = float(stickDirection_);
    stick_->runAction(eng::Sequence::create({
        eng::RotateTo::create(0.05f, d * 5),
        eng::RotateTo::create(0.05f, d),
        eng::CallFunc::create([this] {
            stickRotating_ = false;
            stickOpen_ = true;
        }),
        eng::RotateTo::create(0.1f, d * 90),
    }));
}

void Stair::stickClose() {
    if (stickRotating_ || !stick_) {
        return;
    }
    eng::log("stickClose");
    // The flags change after the 0.1 s delay, before the stick turns back to 0, so the gate counts
    // as closed while still swinging.
    stickRotating_ = true;
    stick_->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.1f),
        eng::CallFunc::create([this] {
            stickRotating_ = false;
            stickOpen_ = false;
        }),
        eng::RotateTo::create(0.1f, 0),
    }));
}

void Stair::aimmed(float delay) {
    if (!aimMark_) {
        return;
    }
    aimMark_->stopAllActions();
    aimMark_->setScale(2.5f);
    aimMark_->setVisible(true);
    aimMark_->setOpacity(0);
    aimMark_->runAction(eng::Sequence::create({
        eng::DelayTime::create(delay),
        eng::Spawn::create({eng::FadeIn::create(0.05f), eng::ScaleTo::create(0.25f, 1.0f)}),
        eng::Hide::create(),
    }));
}

// A stair that has already vanished is left alone: vanishing it again would save state 0 as the
// state to come back with, and it would never return.
bool Stair::vanishable() const {
    return img_ && !busy_ && state_ != STAIR_EMPTY;
}

void Stair::saveState() {
    savedState_ = state_;
    savedMagma_ = magma_;
    state_ = STAIR_EMPTY;
}

// The state empties at once, before the picture has faded, so the stair stops counting as a cloud
// immediately. fadeIn starts 5.2 s later.
void Stair::fadeOut() {
    if (!vanishable()) {
        return;
    }
    saveState();
    img_->runAction(eng::Sequence::create({
        eng::FadeOut::create(0.2f),
        eng::DelayTime::create(5.0f),
        eng::CallFunc::create([this] { fadeIn(); }),
    }));
}

void Stair::meltDown() {
    if (!vanishable()) {
        return;
    }
    // The state is kept for the 0.5 s melt, so the stair still counts as its kind until the
    // picture is gone; meanwhile busy_ blocks a second vanish.
    busy_ = true;
    img_->runAction(eng::Sequence::create({
        eng::FadeOut::create(0.5f),
        eng::CallFunc::create([this] {
            busy_ = false;
            saveState();
        }),
        eng::DelayTime::create(3.0f),
        eng::CallFunc::create([this] { fadeIn(); }),
    }));
}

void Stair::blowAway() {
    if (!vanishable()) {
        return;
    }
    saveState();
    const eng::Vec2 home(basePosition().x, homeY_);
    eng::Sprite* img = img_.get();
    img->runAction(eng::Sequence::create({
        eng::Spawn::create({
            eng::MoveBy::create(1.0f, {0, -250}),
            eng::RotateBy::create(1.0f, 720),
            eng::ScaleTo::create(1.0f, 1.5f),
            eng::FadeOut::create(1.0f),
        }),
        eng::CallFunc::create([img, home] {
            // Undone while the picture is fully transparent, so fadeIn finds it upright, at normal
            // size and at home.
            img->setPosition(home);
            img->setScale(1);
            img->setRotation(0);
        }),
        eng::DelayTime::create(5.0f),
        eng::CallFunc::create([this] { fadeIn(); }),
    }));
}

// state_ comes back only after the 0.2 s fade, so the stair stays empty until its picture is fully
// visible. Hits from before the vanishing are forgotten.
void Stair::fadeIn() {
    if (!img_) {
        return;
    }
    img_->setOpacity(0);
    img_->runAction(eng::Sequence::create({
        eng::FadeIn::create(0.2f),
        eng::CallFunc::create([this] {
            state_ = savedState_;
            magma_ = savedMagma_;
            hitCount_ = 0;
        }),
    }));
}

void Stair::fadeInDelay(int n) {
    if (!img_) {
        return;
    }
    // Only the picture waits, 0.2 s for n = 10; unlike fadeIn, this leaves state_ alone.
    img_->setOpacity(0);
    img_->runAction(
        eng::Sequence::create({eng::DelayTime::create(float(n) * 0.02f), eng::FadeIn::create(0.2f)}));
}

void Stair::direct_dispear(float index) {
    auto leave = [this] {
        // Written before removeFromParent, which may release the last reference to the stair.
        state_ = STAIR_REMOVED;
        removeFromParent();
    };
    if (!img_) {
        leave();
        return;
    }
    // Index 5 waits 0.5 s and fades for 0.5 s, so the stair leaves after 1 s and keeps its state
    // until then.
    img_->runAction(eng::Sequence::create({
        eng::DelayTime::create(index * 0.1f),
        eng::Spawn::create({eng::FadeOut::create(0.5f), eng::MoveBy::create(0.5f, {0, -30})}),
        eng::CallFunc::create(leave),
    }));
}

eng::Vec2 Stair::getWallPointPosOfNode(eng::Node* node) const {
    if (!wall_ || !node) {
        return {0, 0};
    }
    // Goes through world space because node may sit under a different parent.
    eng::Vec2 world = wall_->getParent()->convertToWorldSpace(wall_->getPosition());
    return node->convertToNodeSpace(world);
}

void Stair::changeImg(const std::string& file) {
    ActorMotion::changePicture(img_.get(), file);
}
