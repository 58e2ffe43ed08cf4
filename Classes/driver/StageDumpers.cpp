/*
 * Describes the running stage-mode screen as JSON fields and lists where its play field can be
 * touched. The functions at the end register callbacks under class names, and StateDump calls the
 * one whose name matches the current screen. Each callback casts the node it gets and adds nothing
 * when the cast fails. Stage play has two writers: a full one for reading, and a narrow one that
 * feeds the text behind the state hash, so a field added there makes earlier recordings differ.
 */
#include "driver/StageDumpers.h"

#include "Layers/GameOverLayer.h"
#include "actors/Bird.h"
#include "actors/Boss.h"
#include "core/GlobalData.h"
#include "data/StageDto.h"
#include "driver/Buttons.h"
#include "driver/SceneDumpers.h"
#include "driver/StateDump.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"
#include "scenes/stage/StageScoring.h"
#include "scenes/stage/TrainingScene.h"

#include <string>

namespace {

// JSON arrays of objects, one JsonLine per element.
class JsonArray {
public:
    void add(const JsonLine& element) {
        // text_ starts as a lone "[", so a length above 1 means an element is already in and a
        // comma must come first. Adding A and then B leaves "[A,B", which text() closes on a copy.
        text_ += text_.size() > 1 ? "," : "";
        text_ += element.text();
    }
    std::string text() const { return text_ + "]"; }

private:
    std::string text_ = "[";
};

void dumpMap(const eng::Node* screen, JsonLine& out) {
    auto* map = dynamic_cast<const ChooseScene*>(screen);
    if (!map) {
        return;
    }
    JsonArray stages;
    for (const ChooseScene::StageButton& b : map->getStageButtons()) {
        JsonLine s;
        s.beginObject();
        s.add("index", b.index);
        s.add("id", b.id);
        s.add("locked", b.locked);
        s.add("stars", b.stars);
        s.add("all", b.all);
        s.endObject();
        stages.add(s);
    }
    out.addRaw("stages", stages.text());
    out.add("totalStars", map->getTotalStars());
    const StageMapRules::Award& award = map->getAward();
    out.add("awardStep", award.step);
    out.add("awardNeeded", award.needed);
    out.add("awardReward", award.reward);
    out.add("awardCollectable", award.collectable);
    out.add("scroll", map->getScroll());
    out.add("boardHeight", map->getBoardHeight());
    out.add("velocity", map->getVelocity());
    out.add("dragging", map->isDragging());
    out.add("hearts", map->getHearts().count());
}

void dumpCard(const eng::Node* screen, JsonLine& out) {
    auto* card = dynamic_cast<const PrePlayScene*>(screen);
    if (!card) {
        return;
    }
    out.add("stage", card->getStageNumber());
    const StageDto* stage = card->getStage();
    out.add("stageId", stage ? stage->getStageId() : 0);
    out.add("title", stage ? stage->getTitle() : "");
    JsonArray targets;
    // Three entries are written whatever the stage has, unlike dumpTargets, which stops at the
    // stage's last target. With two targets, k = 2 gets an empty description, while its star still
    // comes from targetStar(2).
    for (int k = 0; k < 3; ++k) {
        const char* desc = "";
        if (stage && k < static_cast<int>(stage->getTargets().size())) {
            desc = stage->getTargets()[static_cast<size_t>(k)]->getDescription();
        }
        JsonLine t;
        t.beginObject();
        t.add("desc", desc);
        t.add("star", card->targetStar(k));
        t.endObject();
        targets.add(t);
    }
    out.addRaw("targets", targets.text());
    out.add("hearts", card->getHearts().count());
}

// The first three targets: what each measures, its value now and its goal, the star it has earned
// (set when the attempt is scored) and how full its bar is.
void dumpTargets(const TrainingScene* play, JsonLine& out) {
    const StageDto* stage = play->getStage();
    // Taken once, so that every value and bar below is worked out from the same moment of play.
    const StageMeasures m = play->measures();
    out.beginArray("targets");
    // A missing stage ends the loop at once, but the array is still opened and closed, so a reader
    // finds an empty list instead of no key.
    for (size_t k = 0; stage && k < 3 && k < stage->getTargets().size(); ++k) {
        const TargetDto& t = *stage->getTargets()[k];
        // Relies on the order of the target types: everything from SCORE_TYPE_SLIM_CLEAR to
        // SCORE_TYPE_REACH_FLOOR, both included, reports 1 or 0 as its value, the others their
        // measured amount. A new type placed between those two would be treated as a flag.
        const bool isFlag = t.getType() >= SCORE_TYPE_SLIM_CLEAR && t.getType() <= SCORE_TYPE_REACH_FLOOR;
        out.beginObject();
        out.add("kind", targetTypeName(t.getType()));
        out.add("value", isFlag ? (StageScoring::flag(t, m) ? 1.0f : 0.0f) : StageScoring::measure(t, m));
        out.add("goal", t.getStarLine());
        out.add("star", t.getStar());
        out.add("bar", StageScoring::barPercent(t, m));
        out.endObject();
    }
    out.endArray();
}

void dumpPlay(const eng::Node* screen, JsonLine& out) {
    auto* play = dynamic_cast<const TrainingScene*>(screen);
    if (!play) {
        return;
    }
    const StageDto* stage = play->getStage();
    out.add("stage", play->getStageNumber());
    out.add("stageId", stage ? stage->getStageId() : 0);
    out.add("playState", play->getPlayState());
    out.add("leftSecond", play->getLeftSecond());
    out.add("eatenCoins", play->getEatenCoins());
    out.add("maxFloor", play->getMaxFloor());
    out.add("finishHeight", play->getFinishHeight());
    out.add("lockIndex", play->getLockIndex());
    out.add("screenLocked", play->getScreenLocked());
    out.add("frozen", play->getFrozen());
    out.add("scrollOffset", play->getScrollOffset());
    out.add("cameraY", play->getCameraY());
    out.add("floorCount", play->getFloorCount());
    out.add("stairs", int(play->getStairs().size()));
    out.add("coins", int(play->getCoins()->size()));
    out.add("clock", play->getClockText());
    out.add("coinLabel", play->getCoinText());
    dumpTargets(play, out);
    // The cast gives null for a missing overlay or one of another class, so the "overlay" key is
    // there only while a GameOverLayer is up.
    if (auto* overlay = dynamic_cast<const GameOverLayer*>(play->getResultOverlay())) {
        out.beginObject("overlay");
        out.add("starsShown", overlay->getStarsShown());
        out.add("starsToShow", overlay->getStarsToShow());
        out.add("menuEnabled", overlay->isMenuEnabled());
        out.add("next", overlay->getNextButton() != nullptr);
        out.endObject();
    }
    out.add("finalPercent", GlobalData::shareGlobalData()->getFinalPercent());
    if (const Bird* bird = play->getPlayerBird()) {
        dumpBird(bird, out);
    }
    // Without a boss none of these keys is written. The scroll factor and the weapon count belong
    // to the same block but come after endObject, which places them beside "boss" and not inside
    // it.
    if (const Boss* boss = play->getBoss()) {
        out.beginObject("boss");
        out.add("type", int(boss->getType()));
        out.add("status", int(boss->getStatus()));
        out.add("phase", boss->getPhase());
        out.add("phaseType", boss->getPhaseType());
        out.add("hp", boss->getHp());
        out.add("x", boss->getPositionX());
        out.add("y", boss->getPositionY());
        out.add("width", boss->getWidth());
        out.add("height", boss->getHeight());
        out.add("swing", boss->getSwing());
        out.add("weak", boss->isWeak());
        out.add("engaging", boss->getEngaging());
        out.add("coolDown", boss->getCoolDown());
        out.add("hits", boss->getHitCount());
        out.add("superArmor", boss->getSuperArmor());
        out.add("awake", play->getBossAwake());
        out.add("killed", boss->getDto() && boss->getDto()->getIsKilled());
        out.endObject();
        out.add("bossScrollFactor", play->getBossScrollFactor());
        out.add("weapons", int(play->getWeapons()->size()));
    }
    dumpNpcBirds(play->getNpcPool(), out, true);
    out.beginArray("balloons");
    for (const auto& balloon : play->getBalloons().getList()->items()) {
        out.beginObject();
        out.add("type", balloon->getType());
        out.add("x", balloon->getPositionX());
        out.add("y", balloon->getPositionY());
        out.add("scale", balloon->getScale());
        out.add("rising", balloon->getDroping());
        out.endObject();
    }
    out.endArray();
}

// What the attempt has decided: the clock, the world and the bird, what was eaten, the stars.
void playFingerprint(const eng::Node* screen, JsonLine& out) {
    // The camera, the labels and the result overlay are in dumpPlay but left out here, so a change
    // to how play is shown does not alter the hash.
    auto* play = dynamic_cast<const TrainingScene*>(screen);
    if (!play) {
        return;
    }
    out.add("stage", play->getStageNumber());
    out.add("playState", play->getPlayState());
    out.add("leftSecond", play->getLeftSecond());
    out.add("secondTicker", play->getSecondTicker());
    out.add("eatenCoins", play->getEatenCoins());
    out.add("maxFloor", play->getMaxFloor());
    out.add("lockIndex", play->getLockIndex());
    out.add("screenLocked", play->getScreenLocked());
    out.add("scrollOffset", play->getScrollOffset());
    out.add("floorCount", play->getFloorCount());
    out.add("stairs", int(play->getStairs().size()));
    out.add("coins", int(play->getCoins()->size()));
    if (const StageDto* stage = play->getStage()) {
        // One bit per target, over all targets and not just the first three: target k sets bit k.
        // Stars on the first and third give 1 | 4 = 5.
        int stars = 0;
        for (size_t k = 0; k < stage->getTargets().size(); ++k) {
            stars |= stage->getTargets()[k]->getStar() ? 1 << k : 0;
        }
        out.add("stars", stars);
    }
    // Written out here and not through dumpBird, so that dumpBird can grow without changing the
    // hash.
    if (const Bird* bird = play->getPlayerBird()) {
        out.beginObject("bird");
        out.add("x", bird->getPositionX());
        out.add("y", bird->getPositionY());
        out.add("fatLevel", bird->getFatLevel());
        out.add("displayState", int(bird->getDisplayState()));
        out.add("flying", bird->getFlying());
        out.endObject();
    }
}

// A tap on the field leaves a rest or jumps. In a stage played by "BOTH" the halves of the screen
// are two targets of their own, `left_half` (the bird goes round) and `right_half` (slim), and the
// field is the half where a tap jumps: the side of the bird's shape (the right one for a bird that
// is neither), so that a press on it (a pad's South) never changes the shape.
void playTargets(const eng::Node* screen, std::vector<Button>& out) {
    auto* play = dynamic_cast<const TrainingScene*>(screen);
    if (!play) {
        return;
    }
    const float gameW = GlobalData::gameWidth();
    // x is the centre of the target and w its full width. Every target spans the screen's height
    // and shares the scene's tag, handler and enabled state; they differ only in name, horizontal
    // place and width.
    auto target = [&](const char* name, float x, float w) {
        Button b;
        b.name = name;
        b.tag = play->getTag();
        b.handler = play;
        b.enabled = Buttons::takesTouches(play);
        b.visible = play->isVisible();
        b.w = w;
        b.h = GlobalData::screenHeight();
        b.x = x;
        b.y = b.h / 2;
        out.push_back(b);
    };
    const float middle = GlobalData::screenWidth() / 2;
    const StageDto* stage = play->getStage();
    if (!stage || stage->getDefaultPlayer() != TrainingScene::kBoth) {
        target("ccTouchBegan", middle, gameW);
        return;
    }
    // A missing bird counts as not round, which puts the field on the right half.
    const bool round = play->getPlayerBird() && play->getPlayerBird()->getFatLevel() == TrainingScene::kRound;
    // Centres of the two halves. With a screen 800 wide and a game 640 wide, middle is 400, left
    // 240 and right 560; each half is 320 wide, so they cover 80 to 400 and 400 to 720.
    const float left = middle - gameW / 4, right = middle + gameW / 4;
    // The field lies exactly over one of the halves. It must keep the name ccTouchBegan:
    // PadControl looks for that name to tell that play is on, and touches the field's centre for
    // South when the player has no target of their own.
    target("ccTouchBegan", round ? left : right, gameW / 2);
    target("left_half", left, gameW / 2);
    target("right_half", right, gameW / 2);
}

} // namespace

void addStageDumpers(StateDump& dump) {
    // The names must equal what StateDump::className returns for the screen, since the lookup is
    // by exact text; a renamed class shows just the common values until its name is changed here
    // too.
    dump.add("ChooseScene", &dumpMap);
    dump.add("PrePlayScene", &dumpCard);
    dump.add("TrainingScene", &dumpPlay);
    dump.addPlay("TrainingScene", &playFingerprint);
}

void addStageTouchTargets(Buttons& buttons) {
    buttons.addTouchTargets("TrainingScene", &playTargets);
}
