#include "driver/Bot.h"

#include "driver/BirdArc.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Boss.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "actors/WeaponTags.h"
#include "core/GlobalData.h"
#include "scenes/rogue/GameScene.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// The bot among the weapons and in a boss fight. Before each decision it follows the bird two
// seconds ahead both ways, running on as it is and jumping now, and sees where each way meets what
// hurts: the blast of a bomb about to go off (a thrown one once nothing holds it), a bomb it would
// knock into a wall beside it, the monkey's body while it cannot be hit (and above its centre while
// it can), the monkey on its ladder's backward swing, and the foot of the screen; and how long
// each way stays in the rows where the monkey hangs or where its ladder will sweep. It jumps to
// hit the monkey from below when it is open, jumps away from what is coming when that helps (or
// waits for a later jump that does better), and holds back a climbing jump, or a push in the air,
// that would lead into harm.

#ifdef TWEEBLOOM_HAS_GAME_SCENE

namespace {

constexpr int kHorizon = 120;
// One way has to be worth this much more than the other for the bot to choose it over the
// climb's own choice.
constexpr int kClearlyBetter = 20;
constexpr float kMargin = 14;
// A hit from below is counted on only this far below the monkey's centre; nearer, the bird may as
// well meet it from above.
constexpr float kHitBelow = 8;
constexpr float kFieldWidth = 640;
constexpr float kPi = 3.14159265f;
constexpr float kPush = 80;
constexpr int kPushFrames = 12;
constexpr float kHurtLift = 25;
constexpr int kFramesPerSecond = 60;
// A blast reaches 2.5 bomb widths.
constexpr float kBlastWidths = 2.5f;
// The monkey hangs at its place this long before a jump at it is worth it (it only passes
// through at the end of a glide).
constexpr int kStillFrames = 8;
// The later jumps weighed against a jump now: every this many frames, up to the last.
constexpr int kLaterJumpStep = 6;
constexpr int kLaterJumpLast = 48;

struct Circle {
    eng::Vec2 c;
    float r;
    int from;
};
struct Box {
    eng::Vec2 c;
    float hw, hh;
};
struct Band {
    float lo, hi;
};
// The monkey on its ladder: it hangs at the grip of a ladder turning about `pivot`, `length` long,
// at `rotation` degrees (clockwise, 0 hanging straight down) turned by `rate` degrees a frame from
// frame `from` on, when the backward swing that harms has begun.
struct Sweep {
    eng::Vec2 pivot;
    float length;
    float rotation;
    float rate;
    int from;
    float hw, hh;

    eng::Vec2 at(int k) const {
        const float r = (rotation + rate * float(std::max(0, k - from))) * kPi / 180;
        return {pivot.x - length * std::sin(r), pivot.y - length * std::cos(r)};
    }
};

// What hurts on the field, with the frame (from now) from which it does.
struct Threats {
    std::vector<Circle> circles;
    std::vector<Box> boxes;
    std::vector<Band> bands;
    std::vector<Sweep> sweeps;
    // Heights where a bird must not stand: the rows within the hovering monkey's reach, where the
    // next warning drops it onto the bird.
    std::vector<Band> standBands;
    // The monkey while a bird can hit it from below (its box grown by the bird's half size).
    bool target = false;
    Box targetBox{};
    float targetVx = 0;

    bool empty() const {
        return circles.empty() && boxes.empty() && bands.empty() && sweeps.empty() && standBands.empty() &&
               !target;
    }
    bool standsInBand(float y) const {
        return std::any_of(standBands.begin(), standBands.end(),
                           [y](const Band& b) { return b.lo <= y && y <= b.hi; });
    }

    // How far a point is outside every threat active at frame k (negative: inside one).
    float clearance(eng::Vec2 p, int k) const {
        float best = 1e9f;
        for (const Circle& c : circles) {
            if (k >= c.from) {
                best = std::min(best, p.distance(c.c) - c.r);
            }
        }
        for (const Box& b : boxes) {
            best = std::min(best, std::max(std::fabs(p.x - b.c.x) - b.hw, std::fabs(p.y - b.c.y) - b.hh));
        }
        for (const Band& b : bands) {
            best = std::min(best, std::max(b.lo - p.y, p.y - b.hi));
        }
        for (const Sweep& s : sweeps) {
            if (k >= s.from) {
                const eng::Vec2 c = s.at(k);
                best = std::min(best, std::max(std::fabs(p.x - c.x) - s.hw, std::fabs(p.y - c.y) - s.hh));
            }
        }
        return best;
    }
    bool hits(eng::Vec2 p, int k) const {
        return target && std::fabs(p.x - targetBox.c.x - targetVx * float(k)) < targetBox.hw &&
               std::fabs(p.y - targetBox.c.y) < targetBox.hh && p.y < targetBox.c.y - kHitBelow;
    }
};

// One way ahead: the first frame in harm, the first that hits the monkey, the first slip on a
// banana, and how clear of everything it ends.
struct Way {
    int harm = INT_MAX;
    // Frames spent where the monkey comes down: harm to come, not harm yet.
    int exposed = 0;
    int hit = INT_MAX;
    int slip = INT_MAX;
    float endClearance = 1e9f;
    float endY = 0;

    // What the way is worth: harm costs most, and the sooner the more; staying where the monkey
    // comes down costs less, the longer the more; a hit before any harm is worth much, the sooner
    // the more; a slip costs a little.
    int worth() const {
        int w = 0;
        if (harm != INT_MAX) {
            w -= 1000 - 4 * harm;
        }
        w -= exposed * 5 / 2;
        if (hit != INT_MAX && hit < harm) {
            w += 600 - 4 * hit;
        }
        if (slip != INT_MAX) {
            w -= 40;
        }
        return w;
    }
};

bool knockable(const Weapon* w) {
    return w->getTag() == WEAPON_BOMB && !w->getHide();
}

float bombFuseFrames(const Weapon* w) {
    // The count-down falls once a second and the bomb goes at its last second.
    return float(std::max(0, w->getBlowUpCountDown() - 1)) * kFramesPerSecond;
}

// A bomb at (x, y) rests on a stair as the weapons' step tests it.
bool bombHeld(const GameScene* s, float x, float y, const Weapon* w) {
    for (const auto& st : s->getStairs()) {
        const int state = st->getState();
        if (state == STAIR_EMPTY || state == STAIR_MOVE_TURN || state == STAIR_MOVE_WRAP || st->getFFan()) {
            continue;
        }
        if (std::fabs(st->getPositionX() - x) <= st->getWidth() / 2 + w->getWidth() / 2 &&
            std::fabs(st->getPositionY() - y) <= st->getHeight() / 2 + w->getHeight() / 2) {
            return true;
        }
    }
    return false;
}

// Where a bomb falling from (x, y) comes to rest: its height on the first stair below.
float landingBelow(const GameScene* s, float x, float y, const Weapon* w) {
    float best = y - 4 * w->getHeight();
    for (const auto& st : s->getStairs()) {
        if (st->getState() == STAIR_EMPTY || st->getPositionY() >= y - w->getHeight() / 2 ||
            std::fabs(st->getPositionX() - x) > st->getWidth() / 2 + w->getWidth() / 2) {
            continue;
        }
        best = std::max(best, st->getPositionY() + w->getHeight() / 2);
    }
    return best;
}

Threats readThreats(const GameScene* s, const Bird* bird, eng::Vec2 bossV, int stillFrames) {
    Threats t;
    const float bw = bird->getWidth();
    const float bh = bird->getHeight();
    if (const WeaponList* weapons = s->getWeapons()) {
        for (const auto& held : *weapons) {
            const Weapon* w = held.get();
            const float reach = kBlastWidths * w->getWidth() + kMargin;
            switch (w->getTag()) {
            case WEAPON_BOSS_BOMB:
                // A thrown bomb lies live on its stair and goes off where it lands once nothing holds
                // it any more (its stair melted or moved away).
                if (w->getDroping() || !bombHeld(s, w->getPositionX(), w->getPositionY(), w)) {
                    t.circles.push_back(
                        {{w->getPositionX(), landingBelow(s, w->getPositionX(), w->getPositionY(), w)},
                         reach,
                         0});
                }
                break;
            case WEAPON_BOMB:
                if (!w->getHide() && w->getActived() && !w->getNoCountDown() && w->getBlowUpCountDown() > 0) {
                    const int from = int(std::max(0.0f, bombFuseFrames(w) - kFramesPerSecond));
                    t.circles.push_back({w->getPosition(), reach, from});
                }
                break;
            default:
                break;
            }
        }
    }
    const Boss* boss = s->getBoss();
    if (!boss || !s->getBossAreaActive() || boss->getHp() <= 0) {
        return t;
    }
    const float hw = (boss->getWidth() + bw) / 2 + kMargin;
    const float hh = (boss->getHeight() + bh) / 2 + kMargin;
    const BossStatus status = boss->getStatus();
    const bool onLadder = boss->getSwing() != 0;
    const bool armoured = boss->getSuperArmor();
    const float hover = boss->top() - (boss->getPhase() >= 4 && armoured ? 0.8f : 0.95f) * boss->getHeight();
    // On its way in, the monkey will hang at the top of the screen the lock line holds.
    if (!boss->getEngaging()) {
        const float lockY = s->getLockY();
        const float lockedHover = lockY > -s->getScrollOffset()
                                      ? GlobalData::screenHeight() + lockY - 0.95f * boss->getHeight()
                                      : hover;
        t.standBands.push_back({lockedHover - hh, lockedHover + hh});
        return t;
    }
    if (onLadder) {
        // The back swing comes through the height it aims at: a bird is better off elsewhere by then.
        t.standBands.push_back({boss->getSwingTargetY() - hh, boss->getSwingTargetY() + hh});
        // And then it hangs at the top again.
        t.standBands.push_back({hover - hh, hover + hh});
        // It harms on the backward swing alone: a straight turn of 180 degrees in 4 s, after the
        // forward one (5 s, easing in and out) has come to its end.
        const eng::Sprite* ladder = boss->getLadder();
        if (ladder && boss->getSwing() >= 2) {
            const float r = ladder->getRotation();
            int from = 0;
            float rotation = r;
            if (boss->getSwing() == 2) {
                // How far through the forward swing the ease has come, and so how long is left.
                const float p = std::clamp((r + 90) / 180, 0.0f, 1.0f);
                const float done = p < 0.5f ? std::sqrt(p / 2) : 1 - std::sqrt((1 - p) / 2);
                from = int((1 - done) * 5 * kFramesPerSecond);
                rotation = 90;
            }
            if (from < kHorizon) {
                const eng::Vec2 pivot = ladder->getPosition();
                t.sweeps.push_back({pivot, pivot.y - boss->getSwingTargetY(), rotation,
                                    -180.0f / (4 * kFramesPerSecond), from, hw, hh});
            }
        }
        return t;
    }
    // Flying off after a lost point, it is gone before the bird could meet it.
    if (status == BOSS_WAIT || status == BOSS_LEAVE || status == BOSS_DIE) {
        return t;
    }
    t.standBands.push_back({hover - hh, hover + hh});
    if (boss->isWeak()) {
        return t;
    }
    const bool open = !armoured && (status == BOSS_ENGAGED || status == BOSS_ATTACK);
    // Above its height (rising off the screen to warn, or on its way back down), it comes back to
    // hang where it is now, armoured or not.
    const bool aboutToWarn = open && status == BOSS_ATTACK && boss->getPositionY() > hover + 10;
    // It is worth a jump while it hangs at its height (or, in the last phase, crosses the screen
    // there); gliding to a new place it is about to rise away.
    const bool still = stillFrames >= kStillFrames || (boss->getPhase() >= 4 && std::fabs(bossV.y) < 0.5f);
    const bool atHover = std::fabs(boss->getPositionY() - hover) < 10;
    if (open && !aboutToWarn) {
        if (still && atHover) {
            t.target = true;
            t.targetVx = bossV.x;
            t.targetBox = {boss->getPosition(), (boss->getWidth() + bw) / 2, (boss->getHeight() + bh) / 2};
        }
        // Open, it is hit only from below its centre: a bird that meets it higher up (jumping beside
        // it from a row at its height) is hurt.
        const float upper = ((boss->getHeight() + bh) / 2 + kMargin + kHitBelow) / 2;
        t.boxes.push_back({{boss->getPositionX(), boss->getPositionY() - kHitBelow + upper}, hw, upper});
        return t;
    }
    t.boxes.push_back({boss->getPosition(), hw, hh});
    if (armoured && boss->getPhase() >= 4) {
        // The last phase sweeps the whole width at its height.
        t.bands.push_back({hover - hh, hover + hh});
    } else {
        t.boxes.push_back({{boss->getPositionX(), hover}, hw, hh});
    }
    return t;
}

// The stair under a running bird at frame k: one of its row under its centre, or null.
const Stair* support(const GameScene* s, float x, float stairY, int k) {
    for (const auto& ref : s->getStairs()) {
        const Stair* st = ref.get();
        if (st->getState() == STAIR_EMPTY || st->getState() == 8 || st->getFFan() ||
            (st->getState() == STAIR_STICK && (st->getStickTrap() || st->getStickOpen())) ||
            std::fabs(st->getPositionY() - stairY) > 1) {
            continue;
        }
        if (std::fabs(BirdArc::stairXAfter(st, k) - x) <= st->getWidth() / 2) {
            return st;
        }
    }
    return nullptr;
}

bool wallBetween(const GameScene* s, float x, float y, float w, float h) {
    const ActorList<Wall>* walls = s->getWalls();
    if (!walls) {
        return false;
    }
    for (const auto& wall : *walls) {
        if (!wall->getHide() && std::fabs(wall->getPositionX() - x) < (wall->getWidth() + w) / 2 &&
            std::fabs(wall->getPositionY() - y) < (wall->getHeight() + h) / 2) {
            return true;
        }
    }
    return false;
}

// Follows the bird for `horizon` frames: running (walls and the field's sides turn it, it falls
// off its row where nothing holds it) or in the air, jumping at frame `jumpAt` when it stands
// then (0: now, in the air too; -1: never).
Way follow(const GameScene* s, const Bird* bird, int jumpAt, Threats threats) {
    Way way;
    const float runV = bird->getRunVX() * (bird->getRunSpeed() + 1) * s->getSpeedBoost();
    const float flyV = bird->getFlyVX() * (bird->getFlySpeed() + 1) * s->getSpeedBoost();
    const float hw = bird->getWidth() / 2;
    const float hh = bird->getHeight() / 2;
    const ActorList<Wall>* walls = s->getWalls();
    BirdArc arc = BirdArc::of(bird, flyV);
    arc.walls = walls ? &walls->items() : nullptr;
    bool flying = bird->getFlying();
    const Stair* stair = bird->getCurrentStair();
    if (!stair) {
        flying = true;
    }
    if (jumpAt == 0) {
        arc.push();
        flying = true;
    }
    float x = bird->getPositionX();
    float y = bird->getPositionY();
    float dir = bird->getDirectionX() < 0 ? -1.0f : 1.0f;
    float stairY = stair ? stair->getPositionY() : 0;
    std::vector<const Weapon*> knocked;
    // Rising more than half its height over the forced release line takes every row below it away.
    const float releaseLine = s->getForceReleaseLine();
    const float scroll = s->getScrollOffset();
    // The camera climbs on its own by about this much a frame, except in a locked boss area.
    const float climb = s->getBossAreaActive() ? 0 : 0.5f;
    int released = INT_MAX;
    for (int k = 1; k <= kHorizon; ++k) {
        if (k - 1 == jumpAt && !flying) {
            arc = BirdArc::of(bird, flyV);
            arc.walls = walls ? &walls->items() : nullptr;
            arc.x = x;
            arc.y = y;
            arc.vy = 0;
            arc.ay = arc.ay0;
            arc.push();
            flying = true;
        }
        if (flying) {
            arc.dirX = dir;
            arc.step();
            dir = arc.dirX;
            x = arc.x;
            y = arc.y;
            if (const Stair* landed = arc.meet(s->getStairs(), k)) {
                flying = false;
                stairY = landed->getPositionY();
                y = arc.y;
            }
        } else {
            x += runV * dir;
            if (x >= kFieldWidth - hw) {
                x = kFieldWidth - hw;
                dir = -1;
            } else if (x <= hw) {
                x = hw;
                dir = 1;
            }
            arc.x = x;
            arc.y = y;
            arc.dirX = dir;
            if (arc.bounceOffWalls()) {
                x = arc.x;
                dir = arc.dirX;
            }
            if (!support(s, x, stairY, k)) {
                flying = true;
                arc = BirdArc::of(bird, flyV);
                arc.walls = walls ? &walls->items() : nullptr;
                arc.x = x;
                arc.y = y;
                arc.vy = 0;
                arc.dirY = -1;
                arc.ay = arc.ay0;
                arc.dirX = dir;
            }
        }
        const eng::Vec2 p(x, y);
        // What lies on the row: bananas make it slide, bombs in front are knocked on.
        if (const WeaponList* weapons = s->getWeapons()) {
            for (const auto& held : *weapons) {
                const Weapon* w = held.get();
                const float dx = w->getPositionX() - x;
                if (w->getTag() == WEAPON_BANANA && !flying && w->isVisible() &&
                    std::fabs(dx) < w->getWidth() / 2 &&
                    std::fabs(w->getPositionY() - y) < w->getHeight() / 2) {
                    way.slip = std::min(way.slip, k);
                }
                // A little wider than the game's own test: the bird is tested before it moves.
                if (!knockable(w) || std::find(knocked.begin(), knocked.end(), w) != knocked.end() ||
                    std::fabs(dx) >= (w->getWidth() + 2 * hw) / 2 + kMargin ||
                    std::fabs(w->getPositionY() - y) >= (w->getHeight() + 2 * hh) / 2 + kMargin) {
                    continue;
                }
                knocked.push_back(w);
                // The bird turns back beside it. A bomb pushed into a wall or the side goes off there;
                // one pushed on off its row falls, and a live one goes off where it lands.
                const float blast = kBlastWidths * w->getWidth() + kMargin;
                const float wy = w->getPositionY();
                const float bx = w->getPositionX() + kPush * dir;
                const float bx2 = bx + kPush * dir;
                if (wallBetween(s, bx, wy, w->getWidth(), w->getHeight()) || bx <= w->getWidth() / 2 ||
                    bx >= kFieldWidth - w->getWidth() / 2) {
                    threats.circles.push_back({{bx, wy}, blast, k + kPushFrames});
                } else if (w->getActived() && !bombHeld(s, bx2, wy, w)) {
                    threats.circles.push_back(
                        {{bx2, landingBelow(s, bx2, wy, w)}, blast, k + 3 * kPushFrames});
                }
                x = w->getPositionX() - dir * (w->getWidth() / 2 + hw);
                dir = -dir;
            }
        }
        if (way.hit == INT_MAX && way.harm == INT_MAX && threats.hits(p, k)) {
            way.hit = k;
        }
        // After the hit the monkey jumps up by 25 in 0.2 s, and holds the bird under it as long as
        // the two overlap; the bird rises on beside it once it is clear.
        if (way.hit != INT_MAX && flying) {
            const Box& b = threats.targetBox;
            const float lift = std::min(1.0f, float(k - way.hit) / kPushFrames) * kHurtLift;
            const float under = b.c.y + lift - b.hh;
            if (std::fabs(x - b.c.x - threats.targetVx * float(k)) < b.hw && y > under) {
                y = under;
                arc.y = y;
            }
        }
        if (way.harm == INT_MAX && threats.clearance(p, k) < 0 && !threats.hits(p, k)) {
            way.harm = k;
        }
        if (threats.standsInBand(y)) {
            ++way.exposed;
        }
        // Below the screen the bird is lost, standing or not (the camera keeps climbing meanwhile).
        if (way.harm == INT_MAX && y + scroll - climb * float(k) < GameScene::kDeathLine) {
            way.harm = k;
        }
        if (releaseLine > 0 && released == INT_MAX && y - releaseLine > hh) {
            released = k;
        }
        way.endClearance = threats.clearance(p, k);
        way.endY = y;
    }
    if (released != INT_MAX && way.endY < releaseLine) {
        way.harm = std::min(way.harm, released);
    }
    return way;
}

} // namespace

Bot::Verdict Bot::judgeDangers(GameScene* scene, Bird* bird) {
    const Threats threats = readThreats(scene, bird, {bossVx_, bossVy_}, bossStillFrames_);
    // With nothing on the field that hurts, the climb decides.
    if (threats.empty()) {
        return Verdict::None;
    }
    const Way stay = follow(scene, bird, -1, threats);
    const Way jump = follow(scene, bird, 0, threats);
    const int gain = jump.worth() - stay.worth();
    if (gain < -kClearlyBetter) {
        return Verdict::Hold;
    }
    if (gain <= kClearlyBetter) {
        return Verdict::None;
    }
    // Jumping now beats running on, but a jump a little later may do better still: out of a
    // pocket under a wall, say, where a jump now only lands back on the same row. Here the height
    // each way ends at counts too.
    const float from = bird->getPositionY();
    const auto climbWorth = [from](const Way& w) { return w.worth() + int((w.endY - from) / 4); };
    const int now = climbWorth(jump);
    for (int at = kLaterJumpStep; at <= kLaterJumpLast; at += kLaterJumpStep) {
        if (climbWorth(follow(scene, bird, at, threats)) > now + kClearlyBetter) {
            return Verdict::Hold;
        }
    }
    return Verdict::Jump;
}

bool Bot::airJumpWorsens(GameScene* scene, Bird* bird) {
    const Threats threats = readThreats(scene, bird, {bossVx_, bossVy_}, bossStillFrames_);
    if (threats.empty()) {
        return false;
    }
    return follow(scene, bird, 0, threats).worth() <
           follow(scene, bird, -1, threats).worth() - kClearlyBetter;
}

void Bot::watchBoss(const GameScene* scene) {
    const Boss* boss = scene->getBoss();
    if (!boss) {
        return;
    }
    bossVx_ = boss->getPositionX() - lastBossX_;
    bossVy_ = boss->getPositionY() - lastBossY_;
    bossStillFrames_ = std::fabs(bossVx_) < 0.5f && std::fabs(bossVy_) < 0.5f ? bossStillFrames_ + 1 : 0;
    lastBossX_ = boss->getPositionX();
    lastBossY_ = boss->getPositionY();
}

#else

Bot::Verdict Bot::judgeDangers(GameScene*, Bird*) {
    return Verdict::None;
}
bool Bot::airJumpWorsens(GameScene*, Bird*) {
    return false;
}
void Bot::watchBoss(const GameScene*) {}

#endif
