#include "driver/Bot.h"

#include "actors/Bird.h"
#include "driver/BirdArc.h"
#include "play/NpcPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// How the bot reads the monsters of rogue play: an armed one (red, spiky) hits back when the bird
// runs into it, so the bot keeps out of its way; a calm one is beaten for free, so the bot jumps on
// it when a jump comes down on it. A calm one that has begun to change (its sparkle shows) is as
// good as armed. Each is followed the way it is going: one in the air along its arc onto the stair
// it will land on, one on a stair straight along its row, turning at the sides; a jump it has not
// made yet is not foreseen, as a person would not.

namespace {

constexpr float kFieldWidth = 640;
// The uniform change shows for the last 2 s of the 7 s in the calm uniform.
constexpr int kChangeShows = 45;
// How far ahead a monster's course is followed (frames).
constexpr int kCourseFrames = 300;

bool dangerous(const Bird* m) {
    if (m->getAttack() > 0) {
        return true;
    }
    return m->getSwitcher() && m->getAlterAnimation() && m->getSwitchTicks() >= kChangeShows;
}

std::vector<std::pair<float, float>> courseOf(const Bot::World& world, const Bird* m) {
    std::vector<std::pair<float, float>> course{{m->getPositionX(), m->getPositionY()}};
    const float boost = world.speedBoost;
    const float run = m->getRunVX() * (m->getRunSpeed() + 1) * boost;
    const float half = m->getWidth() / 2;
    float x = m->getPositionX(), y = m->getPositionY(), dir = m->getDirectionX();
    Bot::Landing landing;
    BirdArc arc = BirdArc::of(m, m->getFlyVX() * boost);
    if (m->getFlying()) {
        landing = Bot::predict(world, m, false);
    }
    for (int k = 1; k <= kCourseFrames; ++k) {
        if (m->getFlying() && (!landing.lands || k <= landing.frames)) {
            arc.step();
            x = arc.x;
            y = landing.lands && k == landing.frames ? landing.birdY : arc.y;
            dir = arc.dirX;
        } else {
            x += run * dir;
            if (x >= kFieldWidth - half || x <= half) {
                dir = -dir;
            }
        }
        course.emplace_back(x, y);
    }
    return course;
}

// Whether the bird, at (x, y) heading `dir`, runs into one of the monsters in frame k: they touch and
// the monster is ahead of it (one that catches the bird up from behind is no strike either way),
// or, for a bird that slashes (`anySide`), they touch at all.
bool meets(const std::vector<Bot::Mover>& monsters, bool armed, float x, float y, float dir, float w, float h,
           int k, bool anySide) {
    for (const Bot::Mover& m : monsters) {
        const auto& [mx, my] = m.course[size_t(std::min(k, int(m.course.size()) - 1))];
        const float dx = mx - x;
        if (m.armed == armed && std::fabs(my - y) < h && std::fabs(dx) < w && (anySide || dx * dir > 0)) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace {

// Running along a row from a point, turning at the sides: the first frame (counted on from `k0`)
// that meets a monster, or 0.
int runInto(const std::vector<Bot::Mover>& monsters, bool armed, float x, float y, float dir, float v,
            float w, float h, int k0, int frames, bool anySide) {
    for (int k = k0 + 1; k <= k0 + frames; ++k) {
        x += v * dir;
        if (x >= kFieldWidth - w / 2 || x <= w / 2) {
            dir = -dir;
        }
        if (meets(monsters, armed, x, y, dir, w, h, k, anySide)) {
            return k;
        }
    }
    return 0;
}

} // namespace

// Every monster in play that can be struck, with its course; read once a frame.
const std::vector<Bot::Mover>& Bot::movers(const World& world) {
    if (moversFrame_ == frame_) {
        return movers_;
    }
    moversFrame_ = frame_;
    movers_.clear();
    if (!world.npcs) {
        return movers_;
    }
    const NpcPool& pool = *world.npcs;
    for (size_t s = 0; s < pool.size(); ++s) {
        const Bird* m = pool.bird(s);
        if (pool.isActive(s) && m->getHp() >= 1 && !m->getPaused()) {
            movers_.push_back({dangerous(m), courseOf(world, m)});
        }
    }
    return movers_;
}

int Bot::armedContact(const World& world, const Bird* bird, bool jumpNow, int frames, int thenRun) {
    return contact(world, bird, jumpNow, frames, thenRun, true);
}

int Bot::calmContact(const World& world, const Bird* bird, bool jumpNow, int frames) {
    return contact(world, bird, jumpNow, frames, 0, false);
}

int Bot::contact(const World& world, const Bird* bird, bool jumpNow, int frames, int thenRun, bool armed) {
    const std::vector<Mover>& found = movers(world);
    if (found.empty()) {
        return 0;
    }
    const float w = bird->getWidth(), h = bird->getHeight();
    // A slash strikes whatever it touches, and an armed bird hits back.
    const bool anySide = armed && bird->getSlash();
    const float run = bird->getRunVX() * (bird->getRunSpeed() + 1) * world.speedBoost;
    if (!jumpNow && !bird->getFlying()) {
        return runInto(found, armed, bird->getPositionX(), bird->getPositionY(), bird->getDirectionX(), run,
                       w, h, 0, frames, anySide);
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1) * world.speedBoost);
    if (jumpNow) {
        arc.push();
    }
    for (int k = 1; k <= frames; ++k) {
        arc.step();
        if (meets(found, armed, arc.x, arc.y, arc.dirX, w, h, k, anySide)) {
            return k;
        }
    }
    return thenRun > 0 ? runInto(found, armed, arc.x, arc.y, arc.dirX, run, w, h, frames, thenRun, anySide)
                       : 0;
}
