/*
 * Builds the look of a touchable object from its kind, shows what happens when it is eaten, and
 * brings it back if it revives. initData clears the old look and makes either a picture or a host
 * effect, recording the name, offset and scale. collected destroys the effect and, for a reviving
 * coin, schedules revive, which redraws from that record. Goods for sale can later switch to a
 * standing role through activeExchange. Effect nodes go back to the scene host through
 * destroyNode, while plain sprites are just detached.
 */
#include "actors/Coin.h"

#include "actors/ActorMotion.h"
#include "actors/ActorSceneHost.h"
#include "actors/Stair.h"
#include "engine/Action.h"

#include <cstdio>
#include <cstring>

namespace {

using Play = ActorSceneHost::EffectPlay;

// Height of the arrow's rest position above the base; initData and setArrow must agree on it.
constexpr float kArrowRise = 400;

} // namespace

Coin* Coin::create() {
    return eng::createRef<Coin>();
}

bool Coin::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    base_ = eng::Sprite::createWithSpriteFrameName("Bird1.png");
    eng::Size s = base_->getContentSize();
    base_->setPosition(s.width / 2, s.height / 2);
    base_->setVisible(false);
    addChild(base_);
    setContentSize(s);
    return true;
}

// Defined here because the header only forward-declares Stair, while this file includes its full
// type.
Coin::~Coin() = default;

Stair* Coin::getSStair() const {
    return stair_.get();
}

void Coin::setSStair(Stair* stair) {
    stair_ = stair;
}

void Coin::setDesc(const char* desc) {
    // Text beyond 255 characters is cut to leave room for the terminator, and a null pointer gives
    // an empty description.
    std::snprintf(desc_, sizeof desc_, "%s", desc ? desc : "");
}

eng::Vec2 Coin::basePosition() const {
    return base_->getPosition();
}

// Takes the member by reference so that it is emptied along with the node. An empty pointer is
// skipped, which lets callers use this without checking.
void Coin::destroyNode(eng::RefPtr<eng::Node>& node) {
    if (node) {
        ActorSceneHost::get()->destroyEffect(node.get());
        node = nullptr;
    }
}

// Drops the effect, picture and arrow but leaves the exchange nodes and the revival effect in
// place.
void Coin::clearLook() {
    destroyNode(effect_);
    if (picture_) {
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    if (arrow_) {
        arrow_->removeFromParent();
        arrow_ = nullptr;
    }
}

void Coin::setEffect(const std::string& name, eng::Vec2 offset, float scale) {
    destroyNode(effect_);
    // The look is recorded before the effect is created, so the record is complete even when the
    // host returns no node.
    lookName_ = name;
    lookIsEffect_ = true;
    effectOffset_ = offset;
    effectScale_ = scale;
    eng::Node* effect = ActorSceneHost::get()->createEffect(name, Play::Repeat);
    if (!effect) {
        return;
    }
    effect->setPosition(basePosition() + offset);
    effect->setScale(scale);
    addChild(effect);
    effect_ = effect;
}

void Coin::setPicture(const std::string& file, eng::Vec2 offset) {
    lookName_ = file;
    lookIsEffect_ = false;
    // Overwrites the pointer without detaching an earlier sprite, so clearLook has to run first,
    // as it does in initData.
    picture_ = eng::Sprite::create(file);
    picture_->setPosition(basePosition() + offset);
    addChild(picture_);
}

void Coin::initData(CoinsType type, int id) {
    coinType_ = type;
    clearLook();
    ActorSceneHost* host = ActorSceneHost::get();
    char name[64];
    switch (type) {
    case FAT_BEAN:
        setPicture("material/magicbean_fat.png", {});
        break;
    case SLIM_BEAN:
        setPicture("material/magicbean_slim.png", {});
        break;
    case JUMP_BEAN:
        setPicture("material/magicbean_10_jump.png", {});
        break;
    case CRYSTAL:
        setEffect("crystal", {}, 1);
        break;
    case ROGUE_ITEM: {
        rogueID_ = id;
        std::snprintf(name, sizeof name, "material/role_%d.png", id);
        setPicture(name, {});
        ActorSceneHost::RogueOffer offer;
        // When the host finds no such item, the record, description, price and flags keep their
        // previous values.
        if (host->findRogueItem(id, offer)) {
            rogueItem_ = offer.record;
            setDesc(offer.description.c_str());
            roguePrice_ = offer.price;
            // Types above 1 set the reget flag, and types 3 and 4 clear the display flag. Type 2
            // therefore gives reget 1 and display 1, while type 3 gives 1 and 0.
            rogueReget_ = offer.type > 1 ? 1 : 0;
            rogueDisplay_ = (offer.type == 3 || offer.type == 4) ? 0 : 1;
        }
        break;
    }
    case GIFT_BOX:
        rogueID_ = id;
        setPicture("material/giftBox.png", {0, 11});
        // Squashes and stretches in turn, 0.6 s each way, without end; activeExchange has to stop
        // this before it runs its own scaling.
        picture_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(0.6f, 0.925f, 1.075f), eng::ScaleTo::create(0.6f, 1.075f, 0.925f)})));
        break;
    case HUGE_CRYSTAL:
        setEffect("hugeCrystal", {0, -40}, 1);
        // Enlarges the size that getWidth and getHeight report, while the base sprite and the
        // effect placed from it do not move.
        setContentSize({base_->getContentSize().width * 3, base_->getContentSize().height * 2});
        break;
    case BIG_CRYSTAL:
        setEffect("hugeCrystal", {0, -40}, 0.67f);
        break;
    case GOLD:
        setEffect("gold", {}, 1);
        break;
    case GAME_WIN:
    case BUSINESSMAN:
    case STAGE_WIN: {
        // Markers: the game-win figure plays its "action"; the others show their own animation.
        const char* effectName = type == GAME_WIN      ? "gameWin"
                                 : type == BUSINESSMAN ? "businessman"
                                                       : "stageWinRogue";
        eng::Vec2 offset = type == GAME_WIN ? eng::Vec2(0, 25) : eng::Vec2();
        // The record is filled in by hand because setEffect plays in Repeat mode, and these
        // markers need Action or Still.
        lookName_ = effectName;
        lookIsEffect_ = true;
        effectOffset_ = offset;
        effectScale_ = 1;
        if (eng::Node* effect =
                host->createEffect(effectName, type == GAME_WIN ? Play::Action : Play::Still)) {
            effect->setPosition(basePosition() + offset);
            addChild(effect);
            effect_ = effect;
        }
        break;
    }
    case TV:
        setPicture("material/TV.png", {0, 40});
        arrow_ = eng::Sprite::create("material/arrow.png");
        arrow_->setPosition(basePosition() + eng::Vec2(0, kArrowRise));
        arrow_->setVisible(false);
        addChild(arrow_);
        break;
    default:
        // Drop pictures are numbered from 1, so DROP (0) asks for "drop01" and a type of 7 for
        // "drop08".
        std::snprintf(name, sizeof name, "drop0%d", int(type) + 1);
        setEffect(name, {}, 1);
        break;
    }
}

void Coin::initData(const char* effectName) {
    setEffect(effectName ? effectName : "", {}, 1);
}

void Coin::raiseCoinValue(int v) {
    value_ = v;
    // Storing the scale as well as applying it makes a revived coin come back at double size.
    effectScale_ = 2;
    if (effect_) {
        effect_->setScale(2);
    }
}

void Coin::setRevivalCoinEffect() {
    destroyNode(revivalEffect_);
    eng::Node* effect = ActorSceneHost::get()->createEffect("next", Play::Repeat);
    if (!effect) {
        return;
    }
    effect->setPosition(getContentSize().width / 2, getContentSize().height / 2 - 30);
    effect->setScale(0.5f);
    addChild(effect);
    revivalEffect_ = effect;
}

// Leaves the picture, arrow and revival effect alone; a picture coin therefore still has its
// sprite when it revives.
void Coin::destroyAnimations() {
    destroyNode(effect_);
    destroyNode(exchangeLayer_);
    destroyNode(exchangeEffect_);
}

// Shows the burst, counts the item, removes the animations and then starts a revival if one is
// left. The stage goal skips the burst and the removal of the tagged mark.
void Coin::collected(bool countItem) {
    ActorSceneHost* host = ActorSceneHost::get();
    if (coinType_ != STAGE_WIN) {
        if (eng::Node* parent = getParent()) {
            // The burst is added to the parent so that it does not depend on the coin's own
            // children, which are cleared below.
            if (eng::Node* eaten = host->createEffect("Energy_baikai", Play::Once)) {
                eaten->setPosition(getPosition());
                eaten->setScale(0.4f);
                parent->addChild(eaten);
            }
        }
        if (eng::Node* mark = getChildByTag(kEatEffectTag)) {
            host->destroyEffect(mark);
        }
    }
    if (item_ && countItem) {
        host->countItemEaten(item_.get());
    }
    destroyAnimations();

    if (revival_ > 0 && revivalsLeft_ > 0) {
        --revivalsLeft_;
        // Blocks a second meal during the wait; only the end of the fade in revive sets it back.
        eatAble_ = false;
        if (Stair* stair = stair_.get()) {
            // Half of both heights is added so the coin sits on the stair: a coin 40 high on a
            // stair 10 high goes 25 above PY_.
            setPosition(PX_, PY_ + getHeight() / 2 + stair->getHeight() / 2);
        } else {
            setPosition(PX_, PY_);
        }
        // A revival value of 4 waits 2 s. The sequence runs on the coin itself, so stopping the
        // coin's actions would cancel the return and leave it uneatable.
        runAction(eng::Sequence::create({
            eng::DelayTime::create(float(revival_) * 0.5f),
            eng::CallFunc::create([this] { revive(); }),
        }));
        // The delay has already been read, so the last revival still takes place; zeroing the
        // value makes the next meal final.
        if (revivalsLeft_ == 0) {
            revival_ = 0;
        }
    }
}

void Coin::revive() {
    // Only effects need rebuilding, since collected destroyed the node but kept the recorded name,
    // offset and scale.
    if (lookIsEffect_) {
        float scale = effectScale_;
        setEffect(lookName_, effectOffset_, scale);
    }
    setOpacity(0);
    runAction(eng::Sequence::create({
        eng::FadeIn::create(0.2f),
        eng::CallFunc::create([this] { eatAble_ = true; }),
    }));
}

// Fades the picture out while growing it, then puts the standing role and the "next" effect in its
// place. Old exchange nodes are destroyed first, so a repeated call does not stack them.
void Coin::activeExchange() {
    if (picture_) {
        picture_->stopAllActions();
        picture_->setScale(1);
        picture_->runAction(eng::Sequence::create({
            eng::Spawn::create({eng::FadeOut::create(0.5f), eng::ScaleTo::create(0.5f, 2)}),
            eng::RemoveSelf::create(),
        }));
        // The fading sprite now removes itself; clearing the pointer keeps clearLook and later
        // calls from acting on it.
        picture_ = nullptr;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    destroyNode(exchangeLayer_);
    if (eng::Node* role = host->createStandingRole(rogueID_)) {
        role->setPosition(basePosition());
        addChild(role);
        exchangeLayer_ = role;
    }
    destroyNode(exchangeEffect_);
    if (eng::Node* next = host->createEffect("next", Play::Repeat)) {
        next->setPosition(basePosition() + eng::Vec2(0, -30));
        addChild(next);
        exchangeEffect_ = next;
    }
}

bool Coin::canExchange() const {
    // True once activeExchange has attached its effect, and false again after destroyAnimations.
    return exchangeEffect_ && exchangeEffect_->getParent() == this;
}

void Coin::setArrow(bool on) {
    // Returning when the state is unchanged keeps repeated calls from restarting the loop in
    // mid-flight.
    if (coinType_ != TV || !arrow_ || arrow_->isVisible() == on) {
        return;
    }
    arrow_->stopAllActions();
    const eng::Vec2 top = basePosition() + eng::Vec2(0, kArrowRise);
    if (on) {
        arrow_->setVisible(true);
        // Slides from 400 down to 150 above the base in 1.5 s, then jumps back up in no time, so
        // the loop does not drift.
        arrow_->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::EaseExponentialOut(eng::MoveBy::create(1.5f, {0, -250})),
            eng::MoveBy::create(0, {0, 250}),
        })));
    } else {
        arrow_->setVisible(false);
        // Stopping may catch the arrow anywhere on its slide, so it is put back at the top for the
        // next start.
        arrow_->setPosition(top);
    }
}

void Coin::direct_dispear(float index) {
    ActorMotion::sinkAway(this, index, [this] {
        destroyAnimations();
        destroyNode(revivalEffect_);
        // Comes last because leaving the parent may release the coin, and the calls above still
        // use its members.
        removeFromParent();
    });
}
