#include "driver/Bot.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "scenes/rogue/GameScene.h"

#include <algorithm>
#include <cmath>

namespace {

// How long the bot runs along one row for what is on it before it climbs on regardless.
constexpr int kStayLimitFrames = 420;
// Outside the shops it only waits while the bird is in the upper part of the screen: the camera
// climbs on its own.
constexpr float kSafeScreenShare = 0.45f;

bool solid(const Stair* s) {
    return s->getState() == STAIR_NORMAL || s->getState() == STAIR_STONE;
}

// The bird can run from `fromX` to `toX` along its row: every column in between is a plain cloud or
// a stone of that row (a gap would drop it, a spring or a melting cloud would throw it off).
bool runsTo(const GameScene* scene, int level, float fromX, float toX) {
    const float lo = std::min(fromX, toX), hi = std::max(fromX, toX);
    for (float x = Stair::kWidth / 2; x < GlobalData::gameWidth(); x += Stair::kWidth) {
        if (x + Stair::kWidth / 2 < lo || x - Stair::kWidth / 2 > hi) {
            continue;
        }
        bool covered = false;
        for (const auto& s : scene->getStairs()) {
            if (s->getLevel() == level && std::fabs(s->getPositionX() - x) < 1 && solid(s.get())) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}

// Is the coin something a person would go for now?
bool worthIt(const GameScene* scene, const Coin* coin, bool hiddenGoods, bool safe) {
    if (!coin->getEatAble() || !coin->isVisible()) {
        return false;
    }
    switch (coin->getCoinType()) {
    case ROGUE_ITEM:
        return coin->getRoguePrice() <= scene->getCoinCount();
    case TV:
        return hiddenGoods;
    case DROP:
    case CRYSTAL:
    case BIG_CRYSTAL:
    case HUGE_CRYSTAL:
        return safe;
    default:
        return false;
    }
}

} // namespace

bool Bot::stayForCoins(const GameScene* scene, const Bird* bird, const Stair* current) {
    // In a boss fight the rows hold what the monkey throws; the fight comes first.
    if (!shopping_ || scene->getBossAreaActive()) {
        return false;
    }
    const int level = current->getLevel();
    if (level != stayLevel_) {
        stayLevel_ = level;
        stayFrames_ = 0;
    }
    if (++stayFrames_ > kStayLimitFrames || !scene->getCoins()) {
        return false;
    }
    const bool inShop = GlobalData::shareGlobalData()->getInShop();
    const float screenY = bird->getPositionY() + scene->getScrollOffset();
    const bool safe = inShop || screenY > GlobalData::screenHeight() * kSafeScreenShare;
    bool hiddenGoods = false;
    for (const auto& coin : *scene->getCoins()) {
        hiddenGoods = hiddenGoods || (coin->getCoinType() == ROGUE_ITEM && !coin->isVisible());
    }
    for (const auto& coin : *scene->getCoins()) {
        const Stair* under = coin->getSStair();
        if (under && under->getLevel() == level && worthIt(scene, coin.get(), hiddenGoods, safe) &&
            runsTo(scene, level, bird->getPositionX(), coin->getPositionX())) {
            return true;
        }
    }
    return false;
}

#else

bool Bot::stayForCoins(const GameScene*, const Bird*, const Stair*) {
    return false;
}

#endif
