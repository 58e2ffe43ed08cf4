/*
 * Runs a boss through waiting, engaging, attacking, being hurt, leaving and dying. status_ and
 * phase_ together choose the look, and for the monkey phase_ follows from the hit points. A hit
 * accepted by damaged() goes to monkeyHurt(), whose motion ends in afterHit(); that takes the
 * points and decides between death, leaving and the next attack. Most steps of this chain are
 * callbacks at the end of a motion, and runMotion() allows one motion at a time, so starting
 * another motion drops the pending step.
 */
#include "actors/Boss.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/BossSceneHost.h"
#include "actors/Bullet.h"
#include "actors/Stair.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Actions on the boss by role: its own motion (one at a time), the count-offs of a volley.
constexpr int kMotionTag = 7401;

const char* const kMonkeyLooks[] = {
    "boss1_stand", "boss1_fly_1", "boss1_fly_2", "boss1_fly_3",  "boss1_fly_5",  "boss1_fly_6",
    "boss1_fly_7", "boss1_fly_8", "boss1_fly_9", "boss1_fly_10", "boss1_fly_11", "boss1_fly_12",
    "boss1_hit_1", "boss1_hit_4", "boss1_die_1", "boss1_die_2",
};

std::string lookPath(const std::string& name) {
    return "material/" + name + ".ccbi";
}

// A node's size for the hit tests: a bird's hit box, else the node's scaled content.
eng::Size sizeOf(const eng::Node* node) {
    // The bird's own measure is used because it includes the extra width of the heavy bird.
    if (auto* bird = dynamic_cast<const Bird*>(node)) {
        return {bird->getWidth(), bird->getHeight()};
    }
    eng::Size s = node->getContentSize();
    // A mirrored node has a negative scale, which would give a negative width without the absolute
    // value.
    return {s.width * std::fabs(node->getScaleX()), s.height * std::fabs(node->getScaleY())};
}

} // namespace

// The match is exact, including case. A null or unlisted id gives BOSS_UNKNOWN, and a boss of that
// type takes no damage.
BossType bossTypeForId(const char* id) {
    static const std::pair<const char*, BossType> kIds[] = {
        {"BOSS_MONKEY", BOSS_MONKEY},
        {"BOSS_MONKEY_PROTOTYPE_1", BOSS_MONKEY_PROTOTYPE_1},
        {"BOSS_KABA", BOSS_KABA},
        {"BOSS_DRAGON", BOSS_DRAGON},
    };
    for (const auto& [name, type] : kIds) {
        if (id && std::strcmp(id, name) == 0) {
            return type;
        }
    }
    return BOSS_UNKNOWN;
}

Boss* Boss::create() {
    return eng::createRef<Boss>();
}

bool Boss::init() {
    if (!eng::Sprite::init()) {
        return false;
    }
    // This sprite stays hidden and supplies the content size; the looks are attached to body_
    // instead.
    size_ = eng::Sprite::create("material/boss_monkey_body.png");
    const eng::Size s = size_->getContentSize();
    size_->setPosition(s.width / 2, s.height / 2);
    size_->setVisible(false);
    addChild(size_);
    setContentSize(s);
    body_ = eng::Sprite::create("material/boss_monkey_body.png");
    body_->setPosition(s.width / 2, s.height / 2);
    addChild(body_);
    // Starting from the current second keeps the first tick() from counting one off the cool-down
    // too early.
    lastSecond_ = host()->secondNow();
    return true;
}

Boss::~Boss() {
    // An effect id of zero means that no looping sound is playing.
    if (loopSoundEffect_ != 0) {
        eng::Audio::get()->stopEffect(loopSoundEffect_);
    }
    removeCannons();
    if (ladder_) {
        // Taken out of its parent so that it does not stay in the scene after the boss is gone.
        ladder_->removeFromParent();
    }
}

ActorSceneHost* Boss::host() const {
    return ActorSceneHost::get();
}

float Boss::layerY() const {
    return getParent() ? getParent()->getPositionY() : 0;
}

// The top edge of the screen in the coordinates of the boss's layer: a screen height of 1000 and a
// layer at -200 give 1200.
float Boss::top() const {
    return host()->screenHeight() - layerY();
}

void Boss::setBird(Bird* bird) {
    bird_ = bird;
}

// The steps left in the stopped motion do not run, including a closing callback that would have
// set a status. The tag has to be set before the action starts, so the next call can find it.
void Boss::runMotion(eng::FiniteTimeAction* motion) {
    stopActionByTag(kMotionTag);
    motion->setTag(kMotionTag);
    runAction(motion);
}

// ---- Type and looks ----

void Boss::initBoss(BossType type, eng::Vec2 p, eng::Vec2 facing) {
    // Set before setType() and setStatus(), because the look is chosen from the phase.
    phase_ = 1;
    setType(type);
    setStatus(BOSS_WAIT);
    setScaleX(facing.x);
    const float w = getWidth();
    const float h = getHeight();
    switch (type) {
    case BOSS_MONKEY:
    case BOSS_MONKEY_PROTOTYPE_1:
        // Moves the boss back by half its width, against its facing: with p.x at 0, a width of 100
        // and facing 1, it stands at -50.
        setPosition(p.x - facing.x * w / 2, p.y);
        hp_ = kMonkeyHp;
        break;
    case BOSS_KABA:
        setPosition(p.x + facing.x * w, p.y - h);
        hp_ = kOtherHp;
        break;
    case BOSS_DRAGON:
        setPosition(p.x - facing.x * w / 2, p.y);
        hp_ = kOtherHp;
        // The dragon begins in phase 0, unlike the others, which begin in phase 1.
        phase_ = 0;
        break;
    default:
        setPosition(p.x - facing.x * w / 2, p.y);
        hp_ = kOtherHp;
        break;
    }
    resetCoolDown(type == BOSS_KABA ? 5 : 0);
}

void Boss::setType(BossType type) {
    type_ = type;
    // The test for empty looks keeps the monkey's set from being built twice.
    if (type == BOSS_MONKEY && looks_.empty()) {
        buildMonkeyLooks();
    } else {
        buildStageLooks();
    }
}

void Boss::buildMonkeyLooks() {
    for (const char* name : kMonkeyLooks) {
        initAnimation(lookPath(name));
    }
}

RoleAnimationLayer* Boss::initAnimation(const std::string& name) {
    RoleAnimationLayer* look = AnimationUtil::shareAnimationUtil()->createLayout(name);
    if (!look) {
        // A missing look is logged and gets no entry in looks_, so the boss carries on without it.
        eng::logWarning("Boss::initAnimation(): no look %s", name.c_str());
        return nullptr;
    }
    look->setVisible(false);
    look->setPosition(body_->getContentSize().width / 2, body_->getContentSize().height / 2);
    body_->addChild(look);
    // The key is the full path from lookPath(), the form in which showLook() searches.
    looks_[name] = look;
    return look;
}

// For looks shown apart from the body: the result starts playing at once but is neither attached
// nor stored, so the caller has to place it. It can be null.
RoleAnimationLayer* Boss::initAnimation_outsider(const std::string& name) {
    RoleAnimationLayer* look = AnimationUtil::shareAnimationUtil()->createLayout(name);
    if (look) {
        look->run(kActionRun);
    }
    return look;
}

// Registers a look that was made elsewhere, hidden and centred like the others. showLook() finds
// it only if the key has the form that lookPath() gives.
void Boss::addLook(const std::string& key, RoleAnimationLayer* look) {
    if (!look) {
        return;
    }
    look->setVisible(false);
    look->setPosition(body_->getContentSize().width / 2, body_->getContentSize().height / 2);
    body_->addChild(look);
    looks_[key] = look;
}

// Being hurt or dying wins over the phase. In phase 4 the cannon stage decides too: stage 2 gives
// boss1_fly_11 on the ladder and boss1_fly_7 off it. Phases without a case of their own use
// boss1_fly_1.
const char* Boss::lookFor(BossStatus status, int phase, bool swinging, int cannonStage) {
    if (status == BOSS_HURT) {
        return "boss1_hit_1";
    }
    if (status == BOSS_DIE) {
        return "boss1_die_1";
    }
    switch (phase) {
    case 2:
        return "boss1_fly_2";
    case 3:
        return swinging ? "boss1_fly_10" : "boss1_fly_3";
    case 4:
        if (swinging) {
            return cannonStage >= 3 ? "boss1_fly_12" : cannonStage == 2 ? "boss1_fly_11" : "boss1_fly_10";
        }
        return cannonStage >= 3 ? "boss1_fly_9" : cannonStage == 2 ? "boss1_fly_7" : "boss1_fly_2";
    default:
        return "boss1_fly_1";
    }
}

const char* Boss::warningLookFor(int cannonStage) {
    return cannonStage >= 3 ? "boss1_fly_8" : cannonStage == 2 ? "boss1_fly_6" : "boss1_fly_5";
}

// One look at a time plays its "action"; the dying monkey shows its two dying looks together.
void Boss::showLook(const std::string& name) {
    const std::string path = lookPath(name);
    // Asking for the look already shown must not restart its animation, since every status change
    // comes through here.
    if (path == shownLook_) {
        return;
    }
    const bool dying = name == "boss1_die_1";
    for (auto& [key, look] : looks_) {
        const bool shown = key == path || (dying && key == lookPath("boss1_die_2"));
        look->setVisible(shown);
        if (shown) {
            look->run(kActionRun);
        }
    }
    // If the look does not exist, the name is left empty, so a later request for it is tried again
    // rather than taken as already shown.
    shownLook_ = looks_.count(path) ? path : std::string();
}

void Boss::refreshLook() {
    if (type_ != BOSS_MONKEY) {
        showStageBody();
        return;
    }
    // A monkey that is already dying in boss1_stand keeps that look instead of changing to the
    // dying ones.
    if (status_ == BOSS_DIE && shownLook_ == lookPath("boss1_stand")) {
        return;
    }
    showLook(lookFor(status_, phase_, swing_ > 0, cannon_.stage));
}

// Every status change should go through here, so that the look follows it and the cannons
// disappear on death.
void Boss::setStatus(BossStatus status) {
    status_ = status;
    if (status == BOSS_DIE) {
        removeCannons();
    }
    refreshLook();
}

// ---- The frame ----

void Boss::tick() {
    if (status_ == BOSS_DIE) {
        return;
    }
    const int now = host()->secondNow();
    // The cool-down falls by one when the clock's second changes, and by only one even after a
    // long gap. It stops below zero: 2.5 goes to 1.5, 0.5 and -0.5, then stays.
    if (now != lastSecond_) {
        lastSecond_ = now;
        if (coolDown_ >= 0) {
            coolDown_ -= 1;
        }
    }
    // While riding, the boss copies the ladder's place and tilt each frame, as it is not moved by
    // an action of its own.
    if (swing_ > 1 && ladder_ && getParent()) {
        setPosition(getHashikoPointPosOfNode(getParent()));
        setRotation(ladder_->getRotation());
    }
    if (phase_ >= 4 && cannon_.node) {
        tickCannons();
        tickCannonBalls();
    }
}

void Boss::resetCoolDown(float seconds) {
    // Zero asks for a random wait: 2 seconds plus five times the host's random number. Zero can
    // therefore not be used to ask for no wait.
    coolDown_ = seconds != 0 ? seconds : 2 + host()->random() * 5;
}

// ---- Engaging and attacking ----

void Boss::engaged() {
    engaging_ = true;
    setStatus(BOSS_ENGAGED);
    // Marks that leaveScene() is still due; that method clears it.
    needLeave_ = true;
    if (type_ == BOSS_MONKEY && phase_ >= 4) {
        enterCannonPhase();
    }
}

void Boss::leaveScene(float layerY) {
    needLeave_ = false;
    if (type_ == BOSS_MONKEY || type_ == BOSS_MONKEY_PROTOTYPE_1) {
        // The monkey's first attack glides in from where the scene put it.
        return;
    }
    setStatus(BOSS_LEAVE);
    // High enough for the boss to clear the top edge of the screen, converted to layer
    // coordinates.
    const float above = host()->screenHeight() - layerY + getHeight();
    if (type_ == BOSS_DRAGON) {
        // The dragon flies off and comes back into the fight stronger, hovering at the top.
        runMotion(eng::Sequence::create({
            eng::MoveTo::create(1.0f, {getPositionX(), above}),
            eng::DelayTime::create(1.0f),
            eng::CallFunc::create([this] {
                // Read again because the layer may have moved in the two seconds since the start.
                // The explicit this is needed, as the parameter of the same name hides the method.
                const float top = host()->screenHeight() - this->layerY();
                runMotion(eng::Sequence::create({
                    eng::MoveTo::create(1.5f, {kFieldWidth / 2, top - 0.6f * getHeight()}),
                    eng::CallFunc::create([this] {
                        resetCoolDown(0);
                        // Until this point the status is BOSS_LEAVE, in which damaged() refuses
                        // hits on the dragon.
                        setStatus(BOSS_ENGAGED);
                    }),
                }));
            }),
        }));
        return;
    }
    runMotion(eng::Sequence::create({
        eng::MoveTo::create(1.0f, {getPositionX(), above}),
        eng::CallFunc::create([this] { setStatus(BOSS_WAIT); }),
    }));
}

// Stage bosses have their own attack. The monkey throws in its early phases; from phase 3 on, a
// swingCycle_ of 0 starts a ladder swing, and any other value means a throw in phase 3 or a sweep
// in phase 4.
void Boss::attack(eng::Vec2 target, int) {
    if (type_ != BOSS_MONKEY && type_ != BOSS_MONKEY_PROTOTYPE_1) {
        stageAttack(target);
        return;
    }
    setStatus(BOSS_ATTACK);
    firstAttack_ = true;
    if (phase_ >= 4) {
        if (swingCycle_ != 0) {
            sweepAttack();
        } else {
            ladderSwing();
        }
    } else if (phase_ == 3 && swingCycle_ == 0) {
        ladderSwing();
    } else {
        throwAttack();
    }
}

// ---- Being hit ----

bool Boss::damaged(float amount, eng::Node* hitter) {
    // The Part names only the monkey here; the stage bosses take their hits the same way (their
    // scene hits them and their lost points are specified), all but the boss of no kind.
    if (superArmor_ || type_ == BOSS_UNKNOWN || hp_ <= 0 || swing_ >= 1 || !hitter) {
        return false;
    }
    // The dragon is struck by its scene (a landing on a rest cloud in its last phase), not by touch.
    if (type_ == BOSS_DRAGON) {
        if (status_ == BOSS_HURT || status_ == BOSS_LEAVE) {
            return false;
        }
        monkeyHurt(amount);
        return true;
    }
    const eng::Size hs = sizeOf(hitter);
    const float dx = std::fabs(hitter->getPositionX() - getPositionX());
    const float dy = std::fabs(hitter->getPositionY() - getPositionY());
    // The boxes must overlap on both axes: with widths of 200 and 80, the centres have to be less
    // than 140 apart.
    if (dx >= (getWidth() + hs.width) / 2 || dy >= (getHeight() + hs.height) / 2) {
        return false;
    }
    // Only a hitter whose centre is below the boss's centre counts, so the boss is struck from
    // underneath.
    if (hitter->getPositionY() >= getPositionY()) {
        return false;
    }
    // The hitter is pushed to just under the boss before the status is tested, so a boss that is
    // hurt or leaving still blocks it without taking a hit.
    hitter->setPositionY(getPositionY() - getHeight() / 2 - hs.height / 2);
    if (status_ == BOSS_HURT || status_ == BOSS_LEAVE) {
        return false;
    }
    monkeyHurt(amount);
    return true;
}

void Boss::monkeyHurt(float amount) {
    // Ends any attack under way, including callbacks that would otherwise change the status during
    // the hurt motion.
    stopAllActions();
    // A hit ends a ride on the ladder (only a cannon ball that was already on its way can land one).
    if (swing_ != 0) {
        if (ladder_) {
            ladder_->stopAllActions();
            ladder_->setVisible(false);
        }
        swing_ = 0;
        setRotation(0);
    }
    host()->playSound("material/sounds/orangHit.wav");
    host()->playSound("material/sounds/punch.wav");
    if (eng::Node* parent = getParent()) {
        if (eng::Node* punch = host()->createEffect("punch", ActorSceneHost::EffectPlay::Once)) {
            punch->setPosition(getPositionX(), getPositionY() - getHeight() / 2);
            parent->addChild(punch);
        }
    }
    setStatus(BOSS_HURT);
    // The number is kept before the counter can be reset below, because the cannon stage needs to
    // know which hit this was.
    const int nth = ++hitCount_;
    if (phase_ >= 4) {
        cannonStageHit(nth);
        // Makes the next attack in this phase begin with a ladder swing again.
        swingCycle_ = 0;
    }
    // A point is lost only at every hitsPerDamage_-th hit: with 3, the first two store zero and
    // the third stores the amount. The hit points change in afterHit(), 0.7 seconds later.
    if (hitCount_ >= hitsPerDamage_) {
        hitCount_ = 0;
        pendingDamage_ = amount;
    } else {
        pendingDamage_ = 0;
    }
    runMotion(eng::Sequence::create({
        eng::MoveBy::create(0.2f, {0, 25}),
        eng::DelayTime::create(0.5f),
        eng::CallFunc::create([this] { afterHit(); }),
    }));
}

void Boss::afterHit() {
    hp_ = std::max(0.0f, hp_ - pendingDamage_);
    // Noted before the pending amount is cleared, since the branches below depend on whether this
    // hit cost a point.
    const bool lost = pendingDamage_ > 0;
    pendingDamage_ = 0;
    if (type_ == BOSS_MONKEY) {
        firstAttack_ = false;
        updatePhase();
        // updatePhase() may have ended the fight, and a dead boss must not go on to leave or
        // attack.
        if (status_ == BOSS_DIE) {
            return;
        }
    } else if (lost && type_ == BOSS_MONKEY_PROTOTYPE_1) {
        // The prototype dies at its first lost point, whatever its remaining hit points.
        die();
        return;
    } else if (lost && (type_ == BOSS_KABA || type_ == BOSS_DRAGON)) {
        if (dto_) {
            dto_->setIsKilled(true);
        }
        if (type_ == BOSS_KABA) {
            // Each lost point moves this boss up one phase, up to 3, independently of its hit
            // points.
            phase_ = std::min(phase_ + 1, 3);
            kabaLostPoint();
        }
    }
    if (hp_ <= 0) {
        die();
        return;
    }
    if (lost) {
        leaveAfterLoss();
        return;
    }
    // A hit that cost nothing is answered with an attack at once, aimed at the bird or, without
    // one, at the boss's own place.
    attack(bird_ ? bird_->getPosition() : getPosition(), 1);
}

// The limits belong to the later phase: 10 gives 1, 9 gives 2, 6 gives 3, 3 gives 4, and zero or
// less gives 0.
int Boss::phaseForHp(float hp) {
    if (hp <= 0) {
        return 0;
    }
    if (hp <= 3) {
        return 4;
    }
    if (hp <= 6) {
        return 3;
    }
    if (hp <= 9) {
        return 2;
    }
    return 1;
}

void Boss::updatePhase() {
    if (hp_ <= 0) {
        die();
        return;
    }
    // Worked out from the hit points each time, so one large loss can skip a phase.
    phase_ = phaseForHp(hp_);
    refreshLook();
}

// After a lost point it flies up off the screen, the win sign shows, and it waits off to the side
// for the next engagement.
void Boss::leaveAfterLoss() {
    setStatus(BOSS_LEAVE);
    ActorSceneHost* h = host();
    runMotion(eng::Sequence::create({
        eng::MoveBy::create(1.0f, {0, h->screenHeight() + getHeight() / 2}),
        eng::CallFunc::create([this, h] {
            if (eng::Node* parent = getParent()) {
                if (eng::Node* win = h->createEffect("bossWin", ActorSceneHost::EffectPlay::Once)) {
                    // The sign is placed at 70 percent of the screen height, whatever the layer's
                    // position: a height of 1000 and a layer at -200 give 900.
                    win->setPosition(h->gameWidth() / 2, h->screenHeight() * 0.7f - layerY());
                    win->setScale(1.5f);
                    parent->addChild(win, 10);
                }
            }
            h->playSound("material/sounds/crossboss.wav");
            // Parks the boss to the left of the field before its status returns to waiting.
            setPositionX(-2 * getWidth());
            setRotation(0);
            setStatus(BOSS_WAIT);
        }),
    }));
}

void Boss::die() {
    // More than one path can lead here, and a second call would restart the fall and the closing
    // notice.
    if (status_ == BOSS_DIE) {
        return;
    }
    // Clears pending motions first, as their callbacks could set another status and undo the
    // death.
    stopAllActions();
    setStatus(BOSS_DIE);
    if (dto_) {
        dto_->setIsKilled(true);
    }
    removeLadder();
    swing_ = 0;
    setRotation(0);
    ActorSceneHost* h = host();
    // Long enough to leave the screen after the rise: with a screen of 1000 and a height of 200,
    // the boss falls 2200.
    const float fall = 2 * h->screenHeight() + getHeight();
    runMotion(eng::Sequence::create({
        eng::MoveBy::create(0.25f, {0, -getHeight() / 2}),
        eng::EaseOut(eng::MoveBy::create(1.0f, {0, h->screenHeight()}), 1.25f),
        eng::CallFunc::create([h] { h->playSound("material/sounds/bossdie.wav"); }),
        eng::EaseIn(eng::MoveBy::create(5.0f, {0, -fall}), 1.25f),
        eng::CallFunc::create([] { eng::NotificationCenter::getInstance()->postNotification("boss_over"); }),
    }));
}

// ---- Targets ----

void Boss::setCurPatten(PattenDto* patten) {
    // The comparison comes before the assignment. A new pattern makes the stored stairs
    // meaningless, while setting the same one again keeps them.
    if (patten != curPatten_.get()) {
        targetStairs_.clear();
    }
    curPatten_ = patten;
}

// Keeps one entry per target, recognised by its address: a second call for the same target
// replaces its stair instead of adding another.
void Boss::setTargetStair(const CommonDto* target, Stair* stair) {
    for (Target& t : targetStairs_) {
        if (t.target == target) {
            t.stair = stair;
            return;
        }
    }
    targetStairs_.push_back(Target{target, ActorLink<Stair>(stair)});
}

// Returns null for a target that was not registered under the current pattern, so the result has
// to be checked.
Stair* Boss::getTargetStair(const CommonDto* target) const {
    for (const Target& t : targetStairs_) {
        if (t.target == target) {
            return t.stair.get();
        }
    }
    return nullptr;
}
