#include "driver/StageDumpers.h"

#include "data/StageDto.h"
#include "driver/StateDump.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"

#include <string>

namespace {

// JSON arrays of objects, one JsonLine per element.
class JsonArray {
public:
    void add(const JsonLine& element) {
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

} // namespace

void addStageDumpers(StateDump& dump) {
    dump.add("ChooseScene", &dumpMap);
    dump.add("PrePlayScene", &dumpCard);
}
