#include "driver/Bot.h"

#include "actors/Bird.h"
#include "driver/BirdArc.h"
#include "play/NpcPool.h"
#include "scenes/rogue/GameScene.h"

#include <cmath>
#include <vector>

// How the bot reads the monsters of rogue play: an armed one (red, spiky) hits back when the bird
// runs into it, a calm one is beaten for free; a calm one that has begun to change (its sparkle
// shows) is as good as armed. Each is followed along a straight line at its present speed, which is
// about as far as a person reads a monster's course.

namespace {

constexpr float kFieldWidth = 640;
// The uniform change shows for the last 2 s of the 7 s in the calm uniform.
constexpr int kChangeShows = 45;

struct Mover {
    float x, y, vx;
};

bool dangerous(const Bird* m) {
    if (m->getHp() < 1 || m->getPaused()) {
        return false;
    }
    if (m->getAttack() > 0) {
        return true;
    }
    return m->getSwitcher() && m->getAlterAnimation() && m->getSwitchTicks() >= kChangeShows;
}

std::vector<Mover> armedMonsters(const GameScene* scene) {
    std::vector<Mover> out;
    const NpcPool& pool = scene->getNpcPool();
    for (size_t s = 0; s < pool.size(); ++s) {
        const Bird* m = pool.bird(s);
        if (!pool.isActive(s) || !dangerous(m)) {
            continue;
        }
        const float v = m->getFlying() ? m->getFlyVX() : m->getRunVX() * (m->getRunSpeed() + 1);
        out.push_back(
            {m->getPositionX(), m->getPositionY(), v * m->getDirectionX() * scene->getSpeedBoost()});
    }
    return out;
}

bool meets(const std::vector<Mover>& monsters, float x, float y, float w, float h, int k) {
    for (const Mover& m : monsters) {
        if (std::fabs(m.y - y) < h && std::fabs(m.x + m.vx * float(k) - x) < w) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// Running along a row from a point, turning at the sides: the first frame (counted on from `k0`)
// that meets a monster, or 0.
int runInto(const std::vector<Mover>& monsters, float x, float y, float dir, float v, float w, float h,
            int k0, int frames) {
    for (int k = k0 + 1; k <= k0 + frames; ++k) {
        x += v * dir;
        if (x >= kFieldWidth - w / 2 || x <= w / 2) {
            dir = -dir;
        }
        if (meets(monsters, x, y, w, h, k)) {
            return k;
        }
    }
    return 0;
}

} // namespace

int Bot::armedContact(const GameScene* scene, const Bird* bird, bool jumpNow, int frames, int thenRun) {
    const std::vector<Mover> monsters = armedMonsters(scene);
    if (monsters.empty()) {
        return 0;
    }
    const float w = bird->getWidth(), h = bird->getHeight();
    const float run = bird->getRunVX() * (bird->getRunSpeed() + 1) * scene->getSpeedBoost();
    if (!jumpNow && !bird->getFlying()) {
        return runInto(monsters, bird->getPositionX(), bird->getPositionY(), bird->getDirectionX(), run, w, h,
                       0, frames);
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * scene->getSpeedBoost());
    if (jumpNow) {
        arc.push();
    }
    for (int k = 1; k <= frames; ++k) {
        arc.step();
        if (meets(monsters, arc.x, arc.y, w, h, k)) {
            return k;
        }
    }
    return thenRun > 0 ? runInto(monsters, arc.x, arc.y, arc.dirX, run, w, h, frames, thenRun) : 0;
}
