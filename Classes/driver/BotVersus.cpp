/*
 * Decides for each versus slot whether its pad should be pressed now. playVersus starts a waiting
 * match, then in a running one lets predictVersus follow two futures, with and without a push, and
 * presses for a coin or a better landing. Counters kept per slot between calls make a bird leave a
 * row it has stayed on too long.
 */
#include "driver/Bot.h"

#if __has_include("scenes/versus/GameSceneTreasure.h")
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "driver/BirdArc.h"
#include "scenes/versus/GameSceneTreasure.h"

#include <cmath>
#include <string>

namespace {

constexpr int kLookAheadFrames = 150;
// A bird that has run along one row this long jumps anyway (through the top and in at the bottom,
// or off to another row), so that no player waits on a row with nothing left on it.
constexpr int kRestlessFrames = 150;

} // namespace

// The bird's fall and rise as the versus frame moves it (gravity, the sides, the wrap from the top
// to the bottom of the screen), without held touches, fans or walls.
Bot::VersusArc Bot::predictVersus(const GameSceneTreasure* scene, const Bird* bird, bool jumpNow) {
    VersusArc result;
    // A standing bird that is not to jump has no arc: the result stays empty, with neither coin
    // nor landing.
    if (!jumpNow && !bird->getFlying()) {
        return result;
    }
    BirdArc arc = BirdArc::of(bird, bird->getFlyVX() * (bird->getFlySpeed() + 1));
    if (jumpNow) {
        arc.push();
    }
    // The wrap lines lie exactly getRows() floor heights apart: for 8 rows, at 8.5 and 0.5 floor
    // heights.
    const float top = (float(scene->getRows()) + 0.5f) * GameSceneTreasure::kFloorHeight;
    const float bottom = 0.5f * GameSceneTreasure::kFloorHeight;
    const float h = arc.halfHeight;
    for (int k = 1; k <= kLookAheadFrames; ++k) {
        arc.step();
        if (arc.y > top) {
            arc.y = bottom;
        } else if (arc.y < bottom) {
            arc.y = top;
        }
        // Coins are tested before stairs, so a coin met in the landing frame ends the arc with
        // `lands` still false.
        for (const auto& coin : scene->getCoins()) {
            float reach = arc.halfWidth + coin->getWidth() / 2;
            if (std::hypot(coin->getPositionX() - arc.x, coin->getPositionY() - arc.y) < reach) {
                result.coin = true;
                result.frames = k;
                return result;
            }
        }
        for (const auto& ref : scene->getStairs()) {
            const Stair* s = ref.get();
            if (s->getState() == STAIR_EMPTY || s->getFFan() ||
                (scene->getShuffling() && s->getLevel() != 1)) {
                continue;
            }
            if (std::fabs(s->getPositionX() - arc.x) > s->getWidth() / 2) {
                continue;
            }
            float d = arc.y - s->getPositionY();
            float sh = s->getHeight();
            // On the way up only a stone counts, and it just ends the rise; other stairs are
            // passed through.
            if (arc.dirY > 0) {
                if (s->getState() == STAIR_STONE && -sh / 2 < -d && -d < h + sh / 2) {
                    arc.stopRise();
                    break;
                }
                continue;
            }
            // Distances are between centres: with h = 30 and sh = 20 the bird lands for d from 30
            // to 65. The second test catches one that sank past the edge within this step: d = 25
            // and preVy = 8 give 33.
            if ((h <= d && d <= h + 1.75f * sh) || (d < h && d + arc.preVy >= h)) {
                result.lands = true;
                result.stair = s;
                result.stairY = s->getPositionY();
                result.frames = k;
                return result;
            }
        }
    }
    return result;
}

void Bot::playVersus(GameSceneTreasure* scene) {
    if (scene->getVersusState() == GameSceneTreasure::kStateWaiting) {
        // The first touch of the match starts the ready count.
        if (!scene->getCountdownStarted() && tapButton("pad1", 1)) {
            cooldown_ = 2;
        }
        return;
    }
    if (scene->getVersusState() != GameSceneTreasure::kStateRunning) {
        return;
    }
    for (int slot = 1; slot <= GameSceneTreasure::kSlots; ++slot) {
        const Bird* bird = scene->getBird(slot);
        int& stood = standFrames_[slot - 1];
        if (!bird || scene->getTouchId(slot) != GameSceneTreasure::kNoTouch) {
            stood = 0;
            continue;
        }
        const Stair* current = bird->getCurrentStair();
        bool press = false;
        if (!bird->getFlying() && current) {
            int& level = standLevel_[slot - 1];
            // This must come before `level` is overwritten, or a change of row would never reset
            // the count.
            stood = level == current->getLevel() ? stood + 1 : 0;
            level = current->getLevel();
            VersusArc jump = predictVersus(scene, bird, true);
            // The margin of 1 keeps the same row from passing as a higher one. A restless bird
            // takes any other stair, even a lower one.
            press = jump.coin || (jump.lands && jump.stairY > current->getPositionY() + 1) ||
                    (stood > kRestlessFrames && jump.lands && jump.stair != current);
        } else if (bird->getCanDoubleJump() && !bird->getSecJump() && bird->getDirectionY() < 0) {
            VersusArc now = predictVersus(scene, bird, false);
            VersusArc again = predictVersus(scene, bird, true);
            // The second push is spent only for a gain: landing at 420 instead of 300 is worth it,
            // at 300.5 it is not. A fall that already meets a coin is left alone.
            press = (again.coin && !now.coin) ||
                    (again.lands && !now.coin && (!now.lands || again.stairY > now.stairY + 1));
        }
        if (press && tapButton(("pad" + std::to_string(slot)).c_str(), slot)) {
            ++playTaps_;
            stood = 0;
        }
    }
}

#else

Bot::VersusArc Bot::predictVersus(const GameSceneTreasure*, const Bird*, bool) {
    return {};
}
void Bot::playVersus(GameSceneTreasure*) {}

#endif
