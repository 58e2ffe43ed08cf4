#include "driver/Bot.h"

#include "actors/Bird.h"
#include "actors/Boss.h"
#include "actors/Stair.h"
#include "actors/WeaponTags.h"
#include "driver/BirdArc.h"
#include "scenes/stage/TrainingScene.h"

#include <algorithm>
#include <cmath>

// The bot against a stage's boss. It follows the bird's arc two ways, jumping now and jumping with
// a second push later, against where the boss will be (its place and its motion of the last frame
// carried on), and jumps when an arc meets the boss from below while it can be hit: the machine at
// the top of its screen, the hippo passing over. It keeps out of the way of what kills it: the
// hippo's body from any other side, the dragon leaping from below in its last phase, the dragon's
// beam while it is at its widest. The dragon itself is fought by the climb: its rest clouds are
// landed on as any row.

namespace {

constexpr int kHorizon = 90;
constexpr int kPushFrom = 6;
constexpr int kPushTo = 44;
// A hit counts only this far below the boss's centre (nearer, the bird meets it from above).
constexpr float kBelow = 10;
// The boss's box is taken this much smaller for a hit, and this much larger for a danger.
constexpr float kMargin = 6;
constexpr float kDangerMargin = 24;
constexpr int kDangerFrames = 40;

// The boss ahead: along the curved jump it is making (read from the scene), else carried on at its
// last frame's motion.
struct BossCourse {
    const TrainingScene* scene;
    bool leaping;
    eng::Vec2 at;
    eng::Vec2 v;
    float hw, hh;
    eng::Vec2 after(int k) const { return leaping ? scene->bossPlaceAfter(k) : at + v * float(k); }
};

BossCourse courseOf(const TrainingScene* scene, const Boss* boss, eng::Vec2 last, float fraction = 1) {
    BossCourse c;
    c.scene = scene;
    c.at = boss->getPosition();
    c.leaping = scene->bossPlaceAfter(1) != c.at;
    c.v = c.at - last;
    c.hw = boss->getWidth() * fraction / 2;
    c.hh = boss->getHeight() * fraction / 2;
    return c;
}

BirdArc arcOf(const TrainingScene* scene, const Bird* bird) {
    return BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * scene->getSpeedBoost());
}

// The first frame in which the arc (a jump now, a second push at `pushAt` when > 0) meets the boss
// from below, or 0.
int hitFrame(const TrainingScene* scene, const Bird* bird, const BossCourse& boss, bool jumpNow, int pushAt) {
    BirdArc arc = arcOf(scene, bird);
    if (jumpNow) {
        arc.push();
    }
    const float start = arc.y;
    for (int k = 1; k <= kHorizon; ++k) {
        arc.step();
        if (k == pushAt) {
            arc.push();
        }
        const eng::Vec2 b = boss.after(k);
        if (std::fabs(arc.x - b.x) < boss.hw + arc.halfWidth - kMargin &&
            std::fabs(arc.y - b.y) < boss.hh + arc.halfHeight && arc.y < b.y - kBelow) {
            return k;
        }
        if (arc.dirY < 0 && arc.y < start - 2 * TrainingScene::kFloorHeight) {
            break;
        }
    }
    return 0;
}

// Whether the bird, running on as it is or on the arc of a jump now, meets the box within `frames`.
bool meetsDanger(const TrainingScene* scene, const Bird* bird, const BossCourse& danger, bool jumpNow,
                 int frames) {
    BirdArc arc = arcOf(scene, bird);
    const bool air = jumpNow || bird->getFlying();
    if (jumpNow) {
        arc.push();
    }
    float x = bird->getPositionX();
    const float y = bird->getPositionY();
    float dir = bird->getDirectionX() < 0 ? -1.0f : 1.0f;
    const float run = bird->getRunVX() * (bird->getRunSpeed() + 1);
    for (int k = 1; k <= frames; ++k) {
        eng::Vec2 p;
        if (air) {
            arc.step();
            p = {arc.x, arc.y};
        } else {
            x += run * dir;
            if (x >= 640 - bird->getWidth() / 2 || x <= bird->getWidth() / 2) {
                dir = -dir;
            }
            p = {x, y};
        }
        const eng::Vec2 b = danger.after(k);
        if (std::fabs(p.x - b.x) < danger.hw + bird->getWidth() / 2 + kDangerMargin &&
            std::fabs(p.y - b.y) < danger.hh + bird->getHeight() / 2 + kDangerMargin) {
            return true;
        }
    }
    return false;
}

bool canBeHit(const Boss* boss) {
    const BossStatus s = boss->getStatus();
    return !boss->getSuperArmor() && boss->getHp() > 0 && s != BOSS_HURT && s != BOSS_LEAVE && s != BOSS_DIE;
}

} // namespace

bool Bot::fightStageBoss(TrainingScene* scene, Bird* bird) {
    const Boss* boss = scene->getBoss();
    if (!boss || !scene->getBossAwake() || boss->getStatus() == BOSS_DIE) {
        bossSeen_ = false;
        return false;
    }
    const eng::Vec2 last = bossSeen_ ? bossLast_ : boss->getPosition();
    bossLast_ = boss->getPosition();
    bossSeen_ = true;
    const BossType type = boss->getType();
    const bool standing = !bird->getFlying() && bird->getCurrentStair();
    const bool pushLeft = bird->getCanDoubleJump() && !bird->getSecJump();

    // What kills: the hippo's body (unless it is dazed or hurt), the dragon's leap in its last phase.
    const bool hippoDangerous = type == BOSS_KABA && !boss->isWeak();
    const bool dragonLeaps = type == BOSS_DRAGON && boss->getPhase() == 6 && boss->getStatus() == BOSS_ATTACK;
    if (hippoDangerous || dragonLeaps) {
        const BossCourse danger = courseOf(scene, boss, last, dragonLeaps ? 0.25f : 1.0f);
        if (standing) {
            const bool stayHurts = meetsDanger(scene, bird, danger, false, kDangerFrames);
            const bool jumpHurts = meetsDanger(scene, bird, danger, true, kDangerFrames);
            if (stayHurts && !jumpHurts) {
                tap();
                jumped_ = false;
                return true;
            }
            if (jumpHurts && !stayHurts) {
                // No climbing jump into it: wait for it to pass.
                return true;
            }
        } else if (pushLeft && meetsDanger(scene, bird, danger, false, kDangerFrames) &&
                   !meetsDanger(scene, bird, danger, true, kDangerFrames)) {
            tap();
            return true;
        }
    }
    if ((type == BOSS_MONKEY_PROTOTYPE_1 || type == BOSS_KABA) && canBeHit(boss)) {
        const BossCourse target = courseOf(scene, boss, last);
        if (standing) {
            if (hitFrame(scene, bird, target, true, 0) > 0) {
                tap();
                jumped_ = false;
                return true;
            }
            for (int k = kPushFrom; pushLeft && k <= kPushTo; k += 2) {
                if (hitFrame(scene, bird, target, true, k) > 0) {
                    tap();
                    jumped_ = false;
                    pushPlan_ = k;
                    jumpFrame_ = frame_;
                    return true;
                }
            }
        } else if (pushLeft && pushPlan_ == 0 && hitFrame(scene, bird, target, true, 0) > 0 &&
                   hitFrame(scene, bird, target, false, 0) == 0) {
            tap();
            return true;
        }
    }
    return false;
}
