/*
 * Writes the state of the running screens as JSON values and describes the touch areas that are
 * not menu buttons. addSceneDumpers and addSceneTouchTargets register the functions under a
 * scene's class name. The registered functions take the screen as a plain node, cast it to the
 * scene they know and write nothing if it is another class. The rogue and versus scenes have two
 * views: a full dump for reading, and a smaller fingerprint registered through addPlay. Scenes
 * whose header is absent from the build are compiled out together with their registration.
 */
#include "driver/SceneDumpers.h"

#include "core/DailyClimb.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "driver/Buttons.h"
#include "driver/FrontDumpers.h"
#include "driver/ItemDumpers.h"
#include "driver/StageDumpers.h"
#include "driver/StateDump.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "actors/Boss.h"
#include "actors/Stair.h"
#include "core/InfoListDto.h"
#include "play/NpcPool.h"
#include "scenes/rogue/GameScene.h"
#include "scenes/rogue/RogueResults.h"
// Guards both the rogue functions below and their registration at the end, so the two cannot get
// out of step when the scene is absent.
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif
#if __has_include("scenes/versus/GameSceneTreasure.h")
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "scenes/versus/GameSceneTreasure.h"
// Does the same for the versus scene.
#define TWEEBLOOM_HAS_VERSUS_SCENE 1
#endif
#if __has_include("scenes/front/LoadingScene.h")
#include "scenes/front/LoadingScene.h"
// Does the same for the title screen, which has a full dump but no fingerprint and no touch
// targets here.
#define TWEEBLOOM_HAS_TITLE 1
#endif

#include "actors/Bird.h"
#include "actors/Stair.h"

#include <string>

namespace {

#ifdef TWEEBLOOM_HAS_GAME_SCENE

// A value goes into the dump only once the scene has an accessor for it.
#define DUMP_IF(name, expr)                                                                                  \
    if constexpr (requires { expr; }) {                                                                      \
        out.add(name, expr);                                                                                 \
    }

// The boss must not be null; callers test it first. Type and status are cast to int, so the dump
// shows their numeric values and reordering those enums changes the output.
void dumpBoss(const Boss* boss, JsonLine& out) {
    out.beginObject("boss");
    out.add("type", int(boss->getType()));
    out.add("status", int(boss->getStatus()));
    out.add("phase", boss->getPhase());
    out.add("hp", boss->getHp());
    out.add("x", boss->getPositionX());
    out.add("y", boss->getPositionY());
    out.add("swing", boss->getSwing());
    out.add("weak", boss->isWeak());
    out.add("engaging", boss->getEngaging());
    out.endObject();
}

// This has to stay a template. The requires checks quietly turn false for a missing accessor only
// because they depend on Scene; in an ordinary function the same missing accessor would be a
// compile error.
template <class Scene> void dumpGameScene(const Scene* s, JsonLine& out) {
    out.add("playerBid", GlobalData::shareGlobalData()->getPlayerBid());
    // Each use expands to a complete if statement, so no semicolon follows. A renamed accessor
    // makes its value vanish from the dump without a compile error, so check the output after
    // renaming one.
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
    // Accepts two shapes of coin list: one reached through a pointer, where null counts as 0
    // coins, and one with a size of its own. The pointer form is tried first, and a scene with
    // neither writes no "coins" key.
    if constexpr (requires { s->getCoins()->size(); }) {
        out.add("coins", s->getCoins() ? int(s->getCoins()->size()) : 0);
    } else if constexpr (requires { s->getCoins().size(); }) {
        out.add("coins", int(s->getCoins().size()));
    }
    if constexpr (requires { s->getNpcPool(); }) {
        // The final true asks for the long form, with slot, id, agent and display state.
        dumpNpcBirds(s->getNpcPool(), out, true);
    }
    if constexpr (requires { s->getCastList(); }) {
        out.beginArray("castList");
        for (const auto& cast : s->getCastList()) {
            out.beginObject();
            out.add("birdId", cast->getBirdId());
            out.add("shellId", cast->getShellId());
            out.add("inFloor", cast->getInFloor());
            out.add("outFloor", cast->getOutFloor());
            out.add("leftHp", cast->getLeftHp());
            out.endObject();
        }
        out.endArray();
    }
    // Without a player bird the "bird" key is missing altogether, so a reader of the dump must not
    // count on it.
    if (const Bird* bird = s->getPlayerBird()) {
        dumpBird(bird, out);
    }
    // This one check covers the whole fight: a scene that has getBoss must also have the accessors
    // used below, or the build fails. The boss object is left out while there is no boss, but the
    // counters after it are still written.
    if constexpr (requires { s->getBoss(); }) {
        if (const Boss* boss = s->getBoss()) {
            dumpBoss(boss, out);
        }
        out.add("bossAreaActive", s->getBossAreaActive());
        out.add("bossHitCount", s->getBossHitCount());
        out.add("bananaSlipCount", s->getBananaSlipCount());
        // A missing weapon list counts as 0, while the bullet list is read directly.
        out.add("weapons", s->getWeapons() ? int(s->getWeapons()->size()) : 0);
        out.add("bullets", int(s->getBullets().size()));
    }
}

// The end of a run: the death, the revive offer, and once the run is over its results.
void dumpRogueEnd(const GameScene* scene, JsonLine& out) {
    // Unlike dumpGameScene this takes the concrete scene, so each accessor it uses has to exist.
    out.add("dying", scene->getDying());
    out.add("reviveAvailable", scene->getReviveAvailable());
    out.add("reviveSeconds", scene->getReviveSeconds());
    out.add("resultsPending", scene->getResultsPending());
    out.add("endingRoll", scene->getEndingRoll());
    out.add("crystalGain", scene->getCrystalGain());
    const RogueResults* results = scene->getResults();
    // The "results" key appears only once the scene has results; before that the dump ends with
    // the values above.
    if (!results) {
        return;
    }
    out.beginObject("results");
    out.add("storedCrystals", results->getStoredCrystals());
    out.add("crystalGain", results->getCrystalGain());
    out.add("collecting", results->isCollecting());
    out.add("bossPassed", results->getPassedBossStage());
    out.add("floor", results->getRun().floor);
    out.add("newBest", results->getRun().newBest);
    out.add("newDailyBest", results->getRun().newDailyBest);
    out.beginArray("lines");
    for (const RogueResults::Line& line : results->getLines()) {
        // Read without a null check, so a result line has to carry its info object.
        const InfoListDto* info = line.info.get();
        out.beginObject();
        out.add("id", line.id);
        out.add("type", line.type);
        out.add("level", line.level);
        out.add("value", info->getValue());
        out.add("percent", info->getPercent());
        out.add("reward", info->getReward());
        // Whether a reward was collected comes from the saved keys, looked up by the line's own
        // key, and not from the line itself.
        out.add("collected", SavedKeys::getAchieveCollected(info->getCollectedKey()));
        out.endObject();
    }
    out.endArray();
    out.endObject();
}

void dumpRoguePlay(const eng::Node* screen, JsonLine& out) {
    if (auto* scene = dynamic_cast<const GameScene*>(screen)) {
        // Scene is deduced as GameScene here, and this is what decides which optional values are
        // compiled in.
        dumpGameScene(scene, out);
        // The height to beat: this run's floor and the bird's stored best (the day's too in a
        // daily climb); the store holds them already, so they leave the state hash as it was.
        out.add("floor", scene->getMaxFloor());
        out.add("bestFloor", SavedKeys::getRogueBestFloor(GlobalData::shareGlobalData()->getPlayerBid()));
        // A date of 0 means the run is not a daily climb, and both daily keys are then left out.
        if (int date = scene->getDailyDate()) {
            out.add("daily", DailyClimb::dateText(date));
            out.add("dailyBestFloor", SavedKeys::getDailyBestFloor(date));
        }
        dumpRogueItems(scene, out);
        dumpRogueEnd(scene, out);
    }
}

// What the climb has decided: where the world and the bird are, and what has been counted.
void rogueFingerprint(const eng::Node* screen, JsonLine& out) {
    // Items written here are a chosen subset of the full dump. The floor records that
    // dumpRoguePlay reads from the store are left out, so a player's earlier bests do not change
    // the fingerprint.
    auto* s = dynamic_cast<const GameScene*>(screen);
    if (!s) {
        return;
    }
    out.add("playState", s->getPlayState());
    out.add("scrollOffset", s->getScrollOffset());
    out.add("maxFloor", s->getMaxFloor());
    out.add("coinCount", s->getCoinCount());
    out.add("floorCount", s->getFloorCount());
    out.add("stairs", int(s->getStairs().size()));
    out.add("coins", s->getCoins() ? int(s->getCoins()->size()) : 0);
    out.add("dying", s->getDying());
    out.add("reviveAvailable", s->getReviveAvailable());
    out.add("resultsPending", s->getResultsPending());
    out.add("crystalGain", s->getCrystalGain());
    // These go in at the top level, not in a nested object as in dumpRogueEnd. The results' own
    // gain is named "resultsGain" because "crystalGain" is already taken by the scene's value.
    if (const RogueResults* results = s->getResults()) {
        out.add("storedCrystals", results->getStoredCrystals());
        out.add("resultsGain", results->getCrystalGain());
    }
    // The final false asks for the short form: kind, position and hit points.
    dumpNpcBirds(s->getNpcPool(), out, false);
    if (const Bird* bird = s->getPlayerBird()) {
        // Written out here instead of calling dumpBird, so values added to the full bird dump do
        // not reach the fingerprint.
        out.beginObject("bird");
        out.add("x", bird->getPositionX());
        out.add("y", bird->getPositionY());
        out.add("hp", bird->getHp());
        out.add("fatLevel", bird->getFatLevel());
        out.add("displayState", int(bird->getDisplayState()));
        out.add("flying", bird->getFlying());
        out.endObject();
    }
    // The fight: what the boss has left, where it is in its fight and what the bird has done to it.
    if (const Boss* boss = s->getBoss()) {
        out.beginObject("boss");
        out.add("hp", boss->getHp());
        out.add("phase", boss->getPhase());
        out.add("status", int(boss->getStatus()));
        out.endObject();
    }
    out.add("bossAreaActive", s->getBossAreaActive());
    out.add("bossHitCount", s->getBossHitCount());
    // The item values come last, mirroring how dumpRoguePlay adds the items after the general
    // scene values.
    rogueItemFingerprint(s, out);
}

// The play field takes every touch outside the buttons: a tap starts the run, then jumps.
void roguePlayTargets(const eng::Node* screen, std::vector<Button>& out) {
    auto* scene = dynamic_cast<const GameScene*>(screen);
    if (!scene) {
        return;
    }
    Button field;
    field.name = "ccTouchBegan";
    field.tag = scene->getTag();
    field.handler = scene;
    // The target is listed even when the scene takes no touches; it is then marked as disabled.
    field.enabled = Buttons::takesTouches(scene);
    field.visible = scene->isVisible();
    // The position is the centre of the area: the field is as wide as the game and centred on the
    // screen. With a game width of 640 on a screen 800 wide, x is 400 and the field runs from 80
    // to 720. It starts at the bottom edge, so y is half its height.
    field.w = GlobalData::gameWidth();
    field.h = GlobalData::screenHeight();
    field.x = GlobalData::screenWidth() / 2;
    field.y = field.h / 2;
    out.push_back(field);
}

#undef DUMP_IF
#endif

#ifdef TWEEBLOOM_HAS_VERSUS_SCENE

// Positions are the arena's (x 0..640 across the play field, rows 80 apart from the bottom).
void dumpVersus(const eng::Node* screen, JsonLine& out) {
    auto* s = dynamic_cast<const GameSceneTreasure*>(screen);
    if (!s) {
        return;
    }
    out.add("versusState", s->getVersusState());
    out.add("countdownStarted", s->getCountdownStarted());
    out.add("secondsLeft", s->getSecondsLeft());
    out.add("shuffling", s->getShuffling());
    out.add("winnerSlot", s->getWinnerSlot());
    out.beginArray("players");
    // Slots count from 1 up to and including kSlots. An empty slot still gets an object, with
    // "joined" false, so the entry at index 0 belongs to slot 1 in both cases.
    for (int slot = 1; slot <= GameSceneTreasure::kSlots; ++slot) {
        const Bird* bird = s->getBird(slot);
        out.beginObject();
        out.add("slot", slot);
        out.add("joined", bird != nullptr);
        if (bird) {
            out.add("id", bird->getBid());
            out.add("x", bird->getPositionX());
            out.add("y", bird->getPositionY());
            out.add("score", bird->getScore());
            out.add("flying", bird->getFlying());
        }
        out.endObject();
    }
    out.endArray();
    out.beginArray("coins");
    // The full dump lists the coins one by one, whereas the fingerprint gives just their number.
    for (const auto& coin : s->getCoins()) {
        out.beginObject();
        out.add("x", coin->getPositionX());
        out.add("y", coin->getPositionY());
        out.add("value", coin->getValue());
        out.endObject();
    }
    out.endArray();
}

void versusFingerprint(const eng::Node* screen, JsonLine& out) {
    // Shorter than dumpVersus: it leaves out the countdown, shuffling and winner values and the
    // birds' ids and flying state.
    auto* s = dynamic_cast<const GameSceneTreasure*>(screen);
    if (!s) {
        return;
    }
    out.add("versusState", s->getVersusState());
    out.add("secondsLeft", s->getSecondsLeft());
    out.beginArray("players");
    for (int slot = 1; slot <= GameSceneTreasure::kSlots; ++slot) {
        // The object is opened before the bird is tested, so an empty slot becomes an empty object
        // and the later slots keep their positions.
        out.beginObject();
        if (const Bird* bird = s->getBird(slot)) {
            out.add("x", bird->getPositionX());
            out.add("y", bird->getPositionY());
            out.add("score", bird->getScore());
        }
        out.endObject();
    }
    out.endArray();
    out.add("coins", int(s->getCoins().size()));
}

// A pad drives its slot's bird once the match runs; before that any touch starts the ready count,
// and one on an empty top pad joins a player there.
void versusTargets(const eng::Node* screen, std::vector<Button>& out) {
    auto* s = dynamic_cast<const GameSceneTreasure*>(screen);
    if (!s) {
        return;
    }
    for (int slot = 1; slot <= GameSceneTreasure::kSlots; ++slot) {
        Button pad = Buttons::targetOver(s->getPad(slot), "pad" + std::to_string(slot), s);
        // While the match waits, a pad acts whether or not its slot has a bird. While it runs, a
        // pad needs a bird, so an empty slot 3 is inactive. In other states no pad acts.
        bool acts = s->getVersusState() == GameSceneTreasure::kStateWaiting ||
                    (s->getVersusState() == GameSceneTreasure::kStateRunning && s->getBird(slot));
        // Combined with the flag the pad already had, so this can disable a pad but never enable
        // one that was disabled before. Disabled pads are still listed.
        pad.enabled = pad.enabled && acts;
        out.push_back(pad);
    }
}

#endif

#ifdef TWEEBLOOM_HAS_TITLE

void dumpTitle(const eng::Node* screen, JsonLine& out) {
    auto* s = dynamic_cast<const LoadingScene*>(screen);
    if (!s) {
        return;
    }
    out.add("titleFinished", s->isTitleFinished());
    // Without a menu this is false, and without a status label the next value is an empty string,
    // so the keys stay present while the screen lacks those parts.
    out.add("menuEnabled", s->getMenu() && s->getMenu()->isEnabled());
    out.add("status", s->getStatusLabel() ? s->getStatusLabel()->getString() : std::string());
    out.add("language", std::string(GlobalData::shareGlobalData()->getLanguage()));
    out.add("justOpenGame", GlobalData::shareGlobalData()->getJustOpenGame());
    out.add("cacheOk", GlobalData::shareGlobalData()->getCacheOk());
    // What the daily climb button offers: today's climb and its best so far.
    out.add("daily", DailyClimb::dateText(DailyClimb::today()));
    out.add("dailyBestFloor", SavedKeys::getDailyBestFloor(DailyClimb::today()));
}

#endif

} // namespace

// There is no default case, so a compiler that checks switches can warn when a new kind is not
// handled. The empty string at the end covers values outside the named kinds.
static const char* npcKindName(NpcPool::Kind kind) {
    switch (kind) {
    case NpcPool::Kind::Monster:
        return "monster";
    case NpcPool::Kind::Clone:
        return "clone";
    case NpcPool::Kind::Friend:
        return "friend";
    }
    return "";
}

// Writes one array entry. For a friend, slot is the index in the friend list, so a friend and a
// pool bird can both have slot 0; the kind tells them apart.
static void dumpNpcBird(const Bird* b, NpcPool::Kind kind, int slot, int agent, JsonLine& out, bool full) {
    out.beginObject();
    out.add("kind", npcKindName(kind));
    if (full) {
        out.add("slot", slot);
        out.add("id", b->getBid());
    }
    out.add("x", b->getPositionX());
    out.add("y", b->getPositionY());
    out.add("hp", b->getHp());
    if (full) {
        out.add("agent", agent);
        out.add("displayState", int(b->getDisplayState()));
    }
    out.endObject();
}

// The active non-player birds and friends (friends have no agent: -1).
void dumpNpcBirds(const NpcPool& pool, JsonLine& out, bool full) {
    out.beginArray("npcBirds");
    for (size_t slot = 0; slot < pool.size(); ++slot) {
        // Inactive slots are skipped, so an entry's place in the array is not its slot number; the
        // long form gives the slot for that reason.
        if (pool.isActive(slot)) {
            const BirdAgent* agent = pool.agent(slot);
            dumpNpcBird(pool.bird(slot), pool.kind(slot), int(slot), agent ? agent->getKind() : -1, out,
                        full);
        }
    }
    // Friends are kept in a list apart from the pool's slots and have their own active flag. They
    // follow the pool birds in the same array.
    for (size_t i = 0; i < pool.friendCount(); ++i) {
        if (pool.friendBird(i)->getNpcActived()) {
            dumpNpcBird(pool.friendBird(i), NpcPool::Kind::Friend, int(i), -1, out, full);
        }
    }
    out.endArray();
}

// The bird must not be null. The object is named "bird", so a caller should add it once per
// enclosing object.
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
    out.add("fanned", bird->getFanned());
    out.add("fanThrough", bird->getFanThrough());
    Stair* stair = bird->getCurrentStair();
    // -1 stands for no current stair.
    out.add("currentStair", stair ? stair->getId() : -1);
    out.endObject();
}

// The strings must match the names under which the dump looks up a screen. A scene's full dump and
// its fingerprint are registered under the same name.
void addSceneDumpers([[maybe_unused]] StateDump& dump) {
    addStageDumpers(dump);
    addFrontDumpers(dump);
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    dump.add("GameScene", &dumpRoguePlay);
    dump.addPlay("GameScene", &rogueFingerprint);
#endif
#ifdef TWEEBLOOM_HAS_VERSUS_SCENE
    dump.add("GameSceneTreasure", &dumpVersus);
    dump.addPlay("GameSceneTreasure", &versusFingerprint);
#endif
#ifdef TWEEBLOOM_HAS_TITLE
    dump.add("LoadingScene", &dumpTitle);
#endif
}

// Registers touch areas for scenes that read touches directly. The title screen has no entry
// because its dump offers a menu but no target function exists for it here.
void addSceneTouchTargets([[maybe_unused]] Buttons& buttons) {
    addStageTouchTargets(buttons);
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    buttons.addTouchTargets("GameScene", &roguePlayTargets);
#endif
#ifdef TWEEBLOOM_HAS_VERSUS_SCENE
    buttons.addTouchTargets("GameSceneTreasure", &versusTargets);
#endif
}
