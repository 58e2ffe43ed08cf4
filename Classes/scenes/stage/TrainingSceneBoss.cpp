#include "scenes/stage/TrainingScene.h"

#include "actors/ActorSceneHost.h"
#include "actors/Balloon.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "actors/Coin.h"
#include "actors/Jelly.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "actors/WeaponTags.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/CommonDto.h"
#include "data/PattenDto.h"
#include "data/ScreenLockDto.h"
#include "data/StageDto.h"
#include "play/BossFight.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <cmath>

// The stage's boss (the first boss record of the stage file): the one `Boss` of the attempt, driven
// every frame by its type, status, phase and cool-down. It waits out of sight until the first boss
// screen lock engages it; from then on it fights: the monkey and its first machine from above, the
// hippo leaping and charging across the screen, the dragon breathing its attacks while the screen
// climbs by itself. The boss's records marked killed are what a stage finished by beaten bosses counts.

namespace {

// In front of every cloud, out of the drawing order by height (as in rogue play).
constexpr int kBossZ = 1000;
constexpr int kWarningZ = 3;
constexpr int kOverlayZ = 4;
constexpr float kHippoJumpSeconds = 1.2f;
constexpr float kDragonLandSeconds = 2.5f;
constexpr int kEntranceTag = 7410;

// A draw of the game's one random stream, in [0, 1).
float chance() {
    return MathUtil::shareMathUtil()->random01();
}

} // namespace

WeaponField::Rules TrainingScene::weaponRules() {
    WeaponField::Rules rules;
    rules.saveLand = true;
    rules.orientedBoxes = true;
    return rules;
}

bool TrainingScene::hasBoss(BossType type) const {
    return boss_ && boss_->getType() == type;
}

void TrainingScene::initBoss() {
    if (!stage_ || stage_->getBosses().empty()) {
        return;
    }
    BossDto* dto = stage_->getBosses().front().get();
    const BossType type = bossTypeForId(dto->getBossId());
    boss_ = Boss::create();
    boss_->setTargets(bombTargets_.get());
    boss_->setCurPatten(floors_.getLastPattern());
    worldLayer_->addChild(boss_, kBossZ);
    // The Part's points are in screen units; the world layer starts at the play field's left edge,
    // so its x is taken across the field.
    const float w = GlobalData::gameWidth();
    const float h = GlobalData::screenHeight();
    eng::Vec2 p{-100, 0};
    switch (type) {
    case BOSS_MONKEY:
        p = {w / 2, h / 2 + 155};
        break;
    case BOSS_MONKEY_PROTOTYPE_1:
        p = {w / 2, h / 2 - 50};
        break;
    case BOSS_KABA:
        p = {w, 0};
        break;
    case BOSS_DRAGON:
        p = {0, 0};
        break;
    default:
        break;
    }
    boss_->initBoss(type, p, {1, 0});
    // Out of sight until its lock engages it.
    boss_->setPosition(w / 2, h + boss_->getHeight() - camera_.getScrollOffset());
    boss_->setDto(dto);
    boss_->setWeapons(weaponField_.getWeapons());
    boss_->setGameScene(this);
    boss_->setBird(bird_.get());
    boss_->setVisible(false);
    eng::log("TrainingScene::initBoss(): %s, %.0f hit points", dto->getBossId(), double(boss_->getHp()));
}

// ---- The frame's boss step ----

void TrainingScene::tick_boss() {
    if (frozen_) {
        return;
    }
    if (!boss_) {
        initBoss();
        return;
    }
    if (!bossAwake_) {
        return;
    }
    Boss* boss = boss_.get();
    Bird* b = bird_.get();
    switch (boss->getType()) {
    case BOSS_MONKEY:
    case BOSS_KABA:
        boss->damaged(BossFight::hitDamage(boss), b);
        break;
    case BOSS_MONKEY_PROTOTYPE_1:
        if (boss->damaged(BossFight::hitDamage(boss), b)) {
            nextArena();
        }
        break;
    default:
        break;
    }
    boss->tick();
    driveBoss();
    bossBodyContact();
}

void TrainingScene::driveBoss() {
    Boss* boss = boss_.get();
    const eng::Vec2 player = bird_->getPosition();
    const float scroll = camera_.getScrollOffset();
    switch (boss->getType()) {
    case BOSS_MONKEY:
        BossFight::driveMonkey(boss, bird_.get(), scroll);
        break;
    case BOSS_MONKEY_PROTOTYPE_1:
        if (boss->getStatus() == BOSS_WAIT) {
            boss->trace(boss->getPhase(), {0, 0}, {0, 0});
        }
        break;
    case BOSS_KABA:
        driveHippo(player, scroll);
        break;
    case BOSS_DRAGON:
        if (boss->getStatus() == BOSS_ENGAGED) {
            driveDragon(player, scroll);
        }
        break;
    default:
        break;
    }
}

void TrainingScene::driveHippo(eng::Vec2 player, float scroll) {
    Boss* boss = boss_.get();
    if (boss->getStatus() == BOSS_ENGAGED) {
        if (boss->getNeedLeave()) {
            boss->leaveScene(scroll);
        } else {
            boss->attack(player, 1);
        }
        return;
    }
    if (boss->getStatus() != BOSS_WAIT) {
        return;
    }
    const float s = boss->getScaleX() < 0 ? -1.0f : 1.0f;
    switch (boss->getPhase()) {
    case 2: {
        float y = player.y;
        if (!boss->getFirstAttack()) {
            y = std::floor((player.y - 1.5f * kFloorHeight) / kFloorHeight) * kFloorHeight;
            boss->setFirstAttack(true);
        }
        boss->trace(2, {320 * s + 320, y}, {-s, 0});
        break;
    }
    case 3:
        if (boss->getCoolDown() >= 0) {
            boss->trace(3, {player.x, -scroll}, {0, 1});
        } else {
            boss->setStatus(BOSS_TRACE);
            boss->setCoolDown(99);
            boss->drill();
            boss->setKabaOkawari(chance() < 0.5f);
            moveWithParabola(boss, boss->getPosition(), boss->getPosition(), kHippoJumpSeconds);
        }
        break;
    default:
        if (boss->getNeedLeave()) {
            boss->trace(1, player, {0, 0});
        } else if (boss->getCoolDown() < 0) {
            boss->setScaleX(-boss->getScaleX());
            const float turned = -s;
            const float y = chance() * GlobalData::screenHeight() * 0.25f - scroll;
            boss->setStatus(BOSS_TRACE);
            boss->setCoolDown(99);
            ActorSceneHost::get()->playSound("material/sounds/kaba_jump.wav");
            moveWithParabola(boss, boss->getPosition(), {(boss->getWidth() + 320) * turned + 320, y},
                             kHippoJumpSeconds);
        }
        break;
    }
}

void TrainingScene::driveDragon(eng::Vec2 player, float scroll) {
    Boss* boss = boss_.get();
    bossScrollFactor_ = 1.0f;
    switch (boss->getPhase()) {
    case 6:
        if (boss->getCoolDown() >= 0) {
            boss->trace(6, {player.x, -scroll + boss->getHeight() / 2}, {0, 1});
            return;
        }
        boss->setStatus(BOSS_ATTACK);
        boss->setCoolDown(99);
        if (chance() < 0.33f) {
            moveWithParabola(boss, boss->getPosition(), boss->getPosition(), kHippoJumpSeconds);
            return;
        }
        if (chance() < 0.5f) {
            boss->setPhaseType(1);
            bossScrollFactor_ = 0.2f;
        } else {
            boss->setPhaseType(0);
        }
        break;
    case 4:
        if (chance() < 0.5f) {
            boss->setPhaseType(0);
            bossScrollFactor_ = 0.1f;
        } else {
            boss->setPhaseType(1);
        }
        break;
    case 5: {
        const float r = chance();
        if (r < 0.25f) {
            boss->setPhaseType(0);
            bossScrollFactor_ = 0.1f;
        } else {
            boss->setPhaseType(r < 0.6f ? 1 : 2);
        }
        break;
    }
    default:
        break;
    }
    boss->attack(player, 1);
}

// The boss's body: the monkey hurts on its backward swing and whenever it is not weak off the
// ladder; the dragon only in its last phase while it leaps, and with a quarter of its size; the hippo
// sweeps everything it runs through off the screen.
void TrainingScene::bossBodyContact() {
    Boss* boss = boss_.get();
    Bird* b = bird_.get();
    switch (boss->getType()) {
    case BOSS_MONKEY:
        if (BossFight::touches(boss, b) && BossFight::hurtsOnContact(boss)) {
            killedByBoss();
        }
        break;
    case BOSS_DRAGON:
        if (boss->getPhase() == 6 && boss->getStatus() == BOSS_ATTACK && BossFight::touches(boss, b, 0.25f)) {
            killedByBoss();
        }
        break;
    case BOSS_KABA:
        if (!boss->isWeak()) {
            hippoSweep();
        }
        break;
    default:
        break;
    }
}

void TrainingScene::killedByBoss() {
    if (dying_ || playState_ == kOver) {
        return;
    }
    ActorSceneHost::get()->playSound("material/sounds/punch.wav");
    died_actions();
    boss_->setScaleX(1);
}

namespace {

bool overlaps(const eng::Node* a, eng::Size as, const eng::Node* b, eng::Size bs) {
    return std::fabs(a->getPositionX() - b->getPositionX()) < (as.width + bs.width) / 2 &&
           std::fabs(a->getPositionY() - b->getPositionY()) < (as.height + bs.height) / 2;
}

eng::Size scaledSize(const eng::Node* n) {
    const eng::Size s = n->getContentSize();
    return {s.width * std::fabs(n->getScaleX()), s.height * std::fabs(n->getScaleY())};
}

} // namespace

void TrainingScene::hippoSweep() {
    Boss* boss = boss_.get();
    const eng::Size bs{boss->getWidth(), boss->getHeight()};
    Bird* b = bird_.get();
    if (overlaps(boss, bs, b, {b->getWidth(), b->getHeight()})) {
        killedByBoss();
    }
    for (const auto& s : stairs_) {
        if (s->getState() != STAIR_EMPTY && !s->isBusy() &&
            overlaps(boss, bs, s.get(), scaledSize(s.get()))) {
            if (b->getCurrentStair() == s.get()) {
                birdMissLand(b);
            }
            s->fadeOut();
        }
    }
    for (const auto& wall : hazards_.getWalls()->snapshot()) {
        if (!wall->getHide() && overlaps(boss, bs, wall.get(), scaledSize(wall.get()))) {
            wall->fadeOut();
        }
    }
    for (const auto& jelly : hazards_.getJellys()->snapshot()) {
        if (overlaps(boss, bs, jelly.get(), scaledSize(jelly.get()))) {
            hazards_.getJellys()->remove(jelly.get());
            jelly->removeFromParent();
        }
    }
    for (const auto& balloon : balloons_.getList()->snapshot()) {
        if (overlaps(boss, bs, balloon.get(), scaledSize(balloon.get()))) {
            balloons_.remove(balloon.get());
        }
    }
    for (const auto& coin : coins_.snapshot()) {
        if (overlaps(boss, bs, coin.get(), scaledSize(coin.get()))) {
            coins_.remove(coin.get());
        }
    }
    for (const auto& weapon : weaponField_.getWeapons()->snapshot()) {
        if (!overlaps(boss, bs, weapon.get(), scaledSize(weapon.get()))) {
            continue;
        }
        if (boss->inFight()) {
            // A bomb being knocked along is not caught.
            if (!weapon->getHitting()) {
                weapon->blowUpAndRevive(camera_.getScrollOffset());
                boss->paralysed();
                ActorSceneHost::get()->playSound("material/sounds/kaba_dizzy.wav");
            }
        } else {
            weapon->remove();
        }
    }
}

// ---- Curved jumps ----

eng::Vec2 TrainingScene::bossPlaceAfter(int frames) const {
    if (!boss_) {
        return {};
    }
    if (!bossLeap_.active || bossLeap_.seconds <= 0 || boss_->getNumberOfRunningActions() == 0) {
        return boss_->getPosition();
    }
    const float elapsed = float(ActorSceneHost::get()->millisecondNow() - bossLeap_.startMs) / 1000.0f;
    const float t = std::min(1.0f, (elapsed + float(frames) / 60.0f) / bossLeap_.seconds);
    const float u = 1 - t;
    const eng::Vec2 p0 = bossLeap_.from;
    const eng::Vec2 p1 = bossLeap_.curve.controlPoint1;
    const eng::Vec2 p2 = bossLeap_.curve.controlPoint2;
    const eng::Vec2 p3 = bossLeap_.curve.endPosition;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void TrainingScene::moveWithParabola(eng::Node* sprite, eng::Vec2 from, eng::Vec2 to, float seconds) {
    eng::BezierConfig c{from, {}, to};
    if (sprite == bird_.get()) {
        c.controlPoint2 = {from.x, from.y + 400};
    } else if (sprite == boss_.get()) {
        Boss* boss = boss_.get();
        const float scroll = camera_.getScrollOffset();
        switch (boss->getPhase()) {
        case 3:
            if (!boss->getKabaOkawari()) {
                c.controlPoint2 = {from.x, from.y + 1000 + 500 * chance()};
                c.endPosition = {to.x, -scroll - boss->getHeight() / 2};
            } else {
                c.controlPoint2 = {from.x, from.y + 600 + 100 * chance()};
                c.endPosition = {to.x, to.y + 500};
            }
            break;
        case 1:
            c.controlPoint2 = {bird_->getPositionX(), bird_->getPositionY() + 5 * boss->getHeight()};
            break;
        case 6:
            c.controlPoint2 = {from.x, from.y + 600 + 100 * chance()};
            c.endPosition = {to.x, to.y + 500};
            break;
        default:
            return;
        }
    } else {
        return;
    }
    if (sprite == boss_.get()) {
        bossLeap_ = {true, sprite->getPosition(), c, seconds, ActorSceneHost::get()->millisecondNow()};
    }
    eng::RefPtr<eng::Node> held = sprite;
    sprite->runAction(eng::Sequence::create({
        eng::BezierTo::create(seconds, c),
        eng::CallFunc::create([this, sprite] { moveWithParabola_over(sprite); }),
    }));
}

void TrainingScene::moveWithParabola_over(eng::Node* sprite) {
    if (sprite == bird_.get()) {
        die_hard();
        return;
    }
    if (sprite != boss_.get()) {
        return;
    }
    bossLeap_.active = false;
    Boss* boss = boss_.get();
    if (boss->getStatus() == BOSS_DIE || boss->getStatus() == BOSS_HURT || boss->isParalysed()) {
        return;
    }
    switch (boss->getPhase()) {
    case 3:
        if (boss->getKabaOkawari()) {
            boss->setKabaOkawari(false);
            moveWithParabola(boss, boss->getPosition(), boss->getPosition(), kHippoJumpSeconds);
        } else {
            ActorSceneHost::get()->playSound("material/sounds/kaba_stomp.wav");
            boss->setCoolDown(0);
            boss->setStatus(BOSS_WAIT);
        }
        break;
    case 6:
        boss->runAction(eng::Sequence::create({
            eng::MoveTo::create(kDragonLandSeconds, {boss->getPositionX(), -camera_.getScrollOffset()}),
            eng::CallFunc::create([boss] {
                boss->setCoolDown(0);
                boss->setStatus(BOSS_ENGAGED);
            }),
        }));
        break;
    case 1:
        boss->setCoolDown(2);
        boss->setStatus(BOSS_WAIT);
        break;
    default:
        break;
    }
}

// ---- The boss and the screen locks ----

// A boss lock is reached: the boss wakes and comes into its arena (the machine and the dragon drop
// in from above, the hippo waits below the field's right edge to leap in), and its warning shows
// once.
void TrainingScene::engageBoss() {
    Boss* boss = boss_.get();
    bossAwake_ = true;
    boss->setVisible(true);
    const float top = GlobalData::screenHeight() - camera_.getScrollOffset();
    const float w = GlobalData::gameWidth();
    switch (boss->getType()) {
    case BOSS_KABA:
        boss->setPosition(w + boss->getWidth(), -camera_.getScrollOffset() - boss->getHeight() / 2);
        break;
    case BOSS_MONKEY_PROTOTYPE_1:
    case BOSS_DRAGON: {
        const float hover = boss->getType() == BOSS_DRAGON ? 0.6f : 0.95f;
        boss->setPosition(w / 2, top + boss->getHeight());
        eng::Action* entrance = eng::MoveTo::create(1.0f, {w / 2, top - hover * boss->getHeight()});
        entrance->setTag(kEntranceTag);
        boss->runAction(entrance);
        break;
    }
    default:
        boss->setPosition(w / 2, top + boss->getHeight());
        break;
    }
    boss->engaged();
    if (boss->getType() == BOSS_DRAGON) {
        // Only a landing on a rest cloud strikes the dragon.
        boss->setNeedLeave(false);
    }
    if (boss->getType() == BOSS_MONKEY && GlobalData::shareGlobalData()->getIsSound()) {
        boss->setLoopSoundEffect(eng::Audio::get()->playEffect("material/sounds/orangFly.wav", true));
    }
    if (boss->getType() == BOSS_DRAGON) {
        ActorSceneHost::get()->playSound("material/sounds/dragon_roar.wav");
    }
    if (!boss->getCaution()) {
        showWarning(false);
        boss->setCaution(true);
    }
}

void TrainingScene::stopBossLoop() {
    if (boss_ && boss_->getLoopSoundEffect() != 0) {
        eng::Audio::get()->stopEffect(boss_->getLoopSoundEffect());
        boss_->setLoopSoundEffect(0);
    }
}

// The monkey's machine took a hit: the fight moves up to the next lock's arena.
void TrainingScene::nextArena() {
    const auto& locks = stage_->getScreenLocks();
    if (lockIndex_ + 1 >= int(locks.size())) {
        return;
    }
    const float rise =
        float(locks[size_t(lockIndex_ + 1)]->getLockFloor() - locks[size_t(lockIndex_)]->getLockFloor()) *
        kFloorHeight;
    camera_.setCameraY(std::ceil(rise + camera_.getCameraBase() - camera_.getScrollOffset()));
    camera_.lock().locked = true;
    ++lockIndex_;
    bird_->pauseSchedulerAndActions();
}

void TrainingScene::showWarning(bool dragon) {
    BossFight::showWarning(this, kWarningZ,
                           dragon ? std::function<void()>([this] { warning_callback(); }) : nullptr);
}

void TrainingScene::warning_callback() {
    if (!boss_) {
        return;
    }
    boss_->setCaution(false);
    if (boss_->getPhase() != 1) {
        bossScrollFactor_ = 1.0f;
    }
}

// The dragon in the frame step: a slowed screen with a dragon that has to go means a landing on a
// rest cloud struck it; in its last phase that hurts it, before that it flies off and comes back
// stronger at the next arena.
void TrainingScene::dragonLeaveCheck() {
    if (bossScrollFactor_ >= 1 || !hasBoss(BOSS_DRAGON) || !boss_->getNeedLeave()) {
        return;
    }
    Boss* boss = boss_.get();
    if (boss->getPhase() == 6) {
        boss->setNeedLeave(false);
        boss->damaged(10.0f, bird_.get());
        return;
    }
    boss->leaveScene(camera_.getScrollOffset());
    boss->setPhase(boss->getPhase() + 1);
    lockIndex_ = std::min(lockIndex_ + 1, int(stage_->getScreenLocks().size()));
}

// Landing on a rest cloud with the dragon in play does not rest: it strikes the dragon.
bool TrainingScene::dragonLanding(Stair* s) {
    if (!hasBoss(BOSS_DRAGON) || !bossAwake_) {
        return false;
    }
    Boss* boss = boss_.get();
    eng::log("TrainingScene: the dragon is struck from a rest cloud of floor %d (phase %d)",
             s->getLevel() + 1, boss->getPhase());
    bossScrollFactor_ = boss->getPhase() != 0 ? 0.1f : 0.0f;
    for (auto& other : stairs_) {
        if (other->getLevel() == s->getLevel()) {
            other->setColorCloud(false);
        }
    }
    s->setColorCloud(false);
    if (!boss->getEngaging()) {
        boss->engaged();
        boss->setEngaging(false);
        if (boss->getPhase() < 6 && !boss->getCaution()) {
            showWarning(true);
            boss->setCaution(true);
        }
    }
    boss->setNeedLeave(true);
    return true;
}

// The dragon's chase from its second phase on: the screen climbs by itself at the phase's pace.
float TrainingScene::dragonChaseStep() const {
    if (!hasBoss(BOSS_DRAGON) || !bossAwake_ || boss_->getPhase() < 2 || boss_->getStatus() == BOSS_DIE) {
        return 0;
    }
    switch (boss_->getPhase()) {
    case 2:
        return 1.5f;
    case 3:
        return 2.0f;
    case 6:
        return 0.8f;
    default:
        return 1.5f;
    }
}

// ---- Weapons ----

void TrainingScene::tick_weapons() {
    if (frozen_) {
        return;
    }
    WeaponField::Frame frame;
    frame.scrollOffset = camera_.getScrollOffset();
    frame.deathLine = kDeathLine;
    if (hasBoss(BOSS_KABA) && boss_->inFight()) {
        frame.revivesWhenFallen = [](const Weapon*) { return true; };
    }
    weaponField_.tick(stairs_, hazards_, frame);
    weaponField_.tickBullets(bird_.get(), camera_.getScrollOffset(),
                             {GlobalData::screenWidth(), GlobalData::screenHeight()}, *this);
}

void TrainingScene::checkBirdAndWeapons(Bird* bird) {
    weaponField_.checkBird(bird, stairs_, hazards_, *this);
}

void TrainingScene::deadlyTouch(Bird*) {
    died_actions();
}

void TrainingScene::bulletHit(Bird*) {
    died_actions();
}

void TrainingScene::addBullet(Bullet* bullet) {
    weaponField_.addBullet(bullet);
}

// ---- BossSceneHost ----

Bird* TrainingScene::getNpcBy(int agentKind) const {
    for (size_t s = 0; s < npcs_.size(); ++s) {
        if (const BirdAgent* agent = npcs_.agent(s); agent && agent->getKind() == agentKind) {
            return npcs_.bird(s);
        }
    }
    return nullptr;
}

void TrainingScene::offerInstruction(const std::string&) {}

eng::Node* TrainingScene::getBossOverlay() {
    if (!bossOverlay_) {
        bossOverlay_ = makeLayer(kOverlayZ);
    }
    return bossOverlay_.get();
}

// A lock of unlock type 1 while the boss lives holds the screen on its arena: the first such lock
// engages the boss, a held screen lets go so that the bird can fight, and no camera step happens.
// A boss that was engaged and has stopped fighting (it lost its point and flew off, or died) opens
// the lock: the stones melt and the climb goes on; so does a lock with no living boss.
bool TrainingScene::holdForBoss() {
    if (!boss_ || boss_->getHp() <= 0) {
        ++lockIndex_;
        stone_meltdown();
        releaseHold();
        return false;
    }
    if (!bossAwake_) {
        engageBoss();
        const float onLock =
            -kFloorHeight * float(stage_->getScreenLocks()[size_t(lockIndex_)]->getLockFloor() - 1);
        camera_.scrollBy(camera_.getScrollOffset() - onLock);
        camera_.setCameraY(std::ceil(camera_.getCameraBase() - camera_.getScrollOffset() + 1));
        releaseHold();
        return true;
    }
    // The monkey's encounters end when it flies off; the stage bosses hold their arenas until they
    // are beaten (the dragon moves its arena on itself, Part of its chase).
    if (boss_->getType() == BOSS_MONKEY && boss_->getEngaging() && !boss_->inFight()) {
        boss_->setEngaging(false);
        stopBossLoop();
        ++lockIndex_;
        stone_meltdown();
        return true;
    }
    releaseHold();
    return true;
}

// ---- The boss and the floors ----

void TrainingScene::currentPattern(PattenDto* patten) {
    if (boss_) {
        boss_->setCurPatten(patten);
    }
}

// The monkeys and the dragon guard their screens one by one: the next screen's pattern waits for
// its lock (the dragon's next nest, for the dragon to be struck in this one).
bool TrainingScene::patternWaits(const PattenDto*, int) {
    return hasBoss(BOSS_MONKEY) || hasBoss(BOSS_MONKEY_PROTOTYPE_1) || hasBoss(BOSS_DRAGON);
}

// The boss aims at the stairs its pattern marks, by row and column.
void TrainingScene::patternStairLaid(PattenDto* patten, int row, int column, Stair* stair) {
    if (!boss_ || !patten) {
        return;
    }
    for (const auto& target : patten->getBossTargets()) {
        if (target->getIntValue1() == row && target->getIntValue2() == column) {
            boss_->setTargetStair(target.get(), stair);
        }
    }
}
