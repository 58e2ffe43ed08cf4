#include "driver/SceneDumpers.h"

#include "driver/StateDump.h"

#include <string>

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "scenes/rogue/GameScene.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif
#if __has_include("scenes/versus/GameSceneTreasure.h")
#include "actors/Bird.h"
#include "scenes/versus/GameSceneTreasure.h"
#define TWEEBLOOM_HAS_VERSUS_SCENE 1
#endif

namespace {

#ifdef TWEEBLOOM_HAS_GAME_SCENE

// A value goes into the dump only once the scene has an accessor for it.
#define DUMP_IF(name, expr)                                                                                  \
    if constexpr (requires { expr; }) {                                                                      \
        out.add(name, expr);                                                                                 \
    }

void dumpBird(const Bird* bird, JsonLine& out) {
    out.beginObject("bird");
    out.add("x", bird->getPositionX());
    out.add("y", bird->getPositionY());
    out.add("width", bird->getWidth());
    out.add("height", bird->getHeight());
    out.add("hp", bird->getHp());
    out.add("maxHp", bird->getMaxHp());
    out.add("fatLevel", bird->getFatLevel());
    out.add("displayState", int(bird->getDisplayState()));
    out.add("flying", bird->getFlying());
    out.add("directionX", bird->getDirectionX());
    out.add("directionY", bird->getDirectionY());
    out.add("flyVY", bird->getFlyVY());
    out.add("AY", bird->getAY());
    out.add("secJump", bird->getSecJump());
    out.add("triJump", bird->getTriJump());
    out.add("hold", bird->getHold());
    out.add("spring", bird->getSpring());
    out.add("canFly", bird->getCanFly());
    out.add("canDoubleJump", bird->getCanDoubleJump());
    out.add("canTribleJump", bird->getCanTribleJump());
    Stair* stair = bird->getCurrentStair();
    out.add("currentStair", stair ? stair->getId() : -1);
    out.endObject();
}

template <class Scene> void dumpGameScene(const Scene* s, JsonLine& out) {
    DUMP_IF("playState", s->getPlayState())
    DUMP_IF("introDone", s->getIntroDone())
    DUMP_IF("scrollOffset", s->getScrollOffset())
    DUMP_IF("cameraY", s->getCameraY())
    DUMP_IF("worldTop", s->getWorldTop())
    DUMP_IF("lockY", s->getLockY())
    DUMP_IF("maxFloor", s->getMaxFloor())
    DUMP_IF("coinCount", s->getCoinCount())
    DUMP_IF("floorCount", s->getFloorCount())
    DUMP_IF("patternCount", s->getPatternCount())
    DUMP_IF("process", s->getProcess())
    DUMP_IF("difficultyLevel", s->getDifficultyLevel())
    DUMP_IF("bossStage", s->getBossStage())
    DUMP_IF("landPhase", s->getLandPhase())
    DUMP_IF("screenLocked", s->getScreenLocked())
    DUMP_IF("speedBoost", s->getSpeedBoost())
    if constexpr (requires { s->getStairs().size(); }) {
        out.add("stairs", int(s->getStairs().size()));
    }
    if constexpr (requires { s->getCoins()->size(); }) {
        out.add("coins", s->getCoins() ? int(s->getCoins()->size()) : 0);
    } else if constexpr (requires { s->getCoins().size(); }) {
        out.add("coins", int(s->getCoins().size()));
    }
    if constexpr (requires { s->getNpcBirds(); }) {
        int active = 0;
        for (const auto& npc : s->getNpcBirds()) {
            if (npc && npc->getNpcActived()) {
                ++active;
            }
        }
        out.add("npcBirds", active);
    }
    if (const Bird* bird = s->getPlayerBird()) {
        dumpBird(bird, out);
    }
}

void dumpRoguePlay(const eng::Node* screen, JsonLine& out) {
    if (auto* scene = dynamic_cast<const GameScene*>(screen)) {
        dumpGameScene(scene, out);
    }
}

#undef DUMP_IF
#endif

#ifdef TWEEBLOOM_HAS_VERSUS_SCENE

// The match and every slot's bird (a slot without a bird shows only that it is empty).
void dumpVersusPlay(const eng::Node* screen, JsonLine& out) {
    auto* versus = dynamic_cast<const GameSceneTreasure*>(screen);
    if (!versus) {
        return;
    }
    out.add("versusState", versus->getVersusState());
    out.add("secondsLeft", versus->getSecondsLeft());
    out.add("shuffling", versus->getShuffling());
    out.add("players", versus->getPlayers());
    out.add("coins", int(versus->getCoins().size()));
    for (int slot = 1; slot <= GameSceneTreasure::kSlots; ++slot) {
        const std::string key = "slot" + std::to_string(slot);
        out.beginObject(key.c_str());
        const Bird* bird = versus->getBird(slot);
        out.add("joined", bird != nullptr);
        if (bird) {
            out.add("id", bird->getBid());
            out.add("x", bird->getPositionX());
            out.add("y", bird->getPositionY());
            out.add("score", bird->getScore());
            out.add("flying", bird->getFlying());
            out.add("flyVY", bird->getFlyVY());
            out.add("directionX", bird->getDirectionX());
        }
        out.endObject();
    }
}

#endif

} // namespace

void addSceneDumpers([[maybe_unused]] StateDump& dump) {
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    dump.add("GameScene", &dumpRoguePlay);
#endif
#ifdef TWEEBLOOM_HAS_VERSUS_SCENE
    dump.add("GameSceneTreasure", &dumpVersusPlay);
#endif
}
