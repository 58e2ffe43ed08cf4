/*
 * Prints the loaded stage catalogue as one JSON array. dumpStages opens the array and hands each
 * stage to dumpStage, which writes the stage's own fields and then one array per kind of child
 * record, calling dumpTarget, dumpItem, dumpBoss and dumpRates for the shared shapes. The only
 * state passed between them is the JsonWriter, whose begin and end calls have to pair up, so every
 * helper leaves the nesting as it found it. The records are only read, through pointers the
 * catalogue keeps, and none is tested for null.
 */
#include "StageDumper.h"

#include "JsonWriter.h"

#include "core/GlobalData.h"
#include "data/StageDto.h"

namespace {

// Opens no object of its own: the rates land as plain keys in whatever object the caller has open.
// dumpStage uses it for the stage's base rates and again inside each SpecialRates entry, so both
// carry the same key names.
void dumpRates(JsonWriter& j, const StageRates& r) {
    j.value("CloudRateByFloor", double(r.cloudRateByFloor));
    j.value("ColorCloudRate", double(r.colorCloudRate));
    j.value("WallRate", double(r.wallRate));
    j.value("MoveCloudRate", double(r.moveCloudRate));
    j.value("SpringCloudRate", double(r.springCloudRate));
    j.value("ThunderCloudRate", double(r.thunderCloudRate));
    j.value("VFanRate", double(r.vFanRate));
    j.value("VFanUpRate", double(r.vFanUpRate));
    j.value("HFanRate", double(r.hFanRate));
    j.value("HFanRightRate", double(r.hFanRightRate));
    j.value("JellyRate", double(r.jellyRate));
    j.value("BalloonRate", double(r.balloonRate));
}

void dumpItem(JsonWriter& j, const ItemDto* item) {
    j.beginObject();
    j.value("Url", item->getUrl());
    j.value("ItemId", item->getItemId());
    j.value("AppearRateLeft", double(item->getAppearRateLeft()));
    j.value("AppearRateRight", double(item->getAppearRateRight()));
    j.value("TotalCount", item->getTotalCount());
    j.value("EatCount", item->getEatCount());
    j.endObject();
}

void dumpBoss(JsonWriter& j, const BossDto* boss) {
    j.beginObject();
    j.value("BossId", boss->getBossId());
    j.value("Hp", boss->getHp());
    j.value("BossAppearAt", boss->getBossAppearAt());
    j.value("IsKilled", boss->getIsKilled());
    j.endObject();
}

// Writes the target's type twice, as the number and as its name, both from getType(), so the two
// cannot disagree. The item and boss lists are short references, not the full records that
// dumpItem and dumpBoss write.
void dumpTarget(JsonWriter& j, const TargetDto* t) {
    j.beginObject();
    j.value("Type", int(t->getType()));
    j.value("ScoreType", targetTypeName(t->getType()));
    j.value("StarScore", double(t->getStarScore()));
    j.value("CountLine", double(t->getCountLine()));
    // "FLT_MAX" lines are printed as the largest float.
    j.value("StarLine", double(t->getStarLine()));
    j.value("BestLine", double(t->getBestLine()));
    j.value("ScoreRate", double(t->getScoreRate()));
    j.value("Star", t->getStar());
    j.value("Description", t->getDescription());
    // The second argument is true for the arrays that hold plain values and left out for those
    // that hold records.
    j.beginArray("Items", true);
    for (const auto& item : t->getItems()) {
        j.element(item->getItemId());
    }
    j.endArray();
    j.beginArray("Bosses", true);
    for (const auto& boss : t->getBosses()) {
        // A target's boss is written as its BossAppearAt value, not its BossId.
        j.element(boss->getBossAppearAt());
    }
    j.endArray();
    j.endObject();
}

void dumpStage(JsonWriter& j, const StageDto* s) {
    j.beginObject();
    j.value("StageId", s->getStageId());
    j.value("Title", s->getTitle());
    j.value("Comment", s->getComment());
    j.value("DefaultPlayer", s->getDefaultPlayer());
    j.value("NPCNumber", s->getNPCNumber());
    j.value("NPCHP", s->getNPCHP());
    j.value("NPCAttack", s->getNPCAttack());
    j.value("NPCAvatar", s->getNPCAvatar());
    j.beginArray("TrainingSkills", true);
    for (const auto& skill : s->getTrainingSkills()) {
        j.element(skill.c_str());
    }
    j.endArray();
    j.value("BaseScore", double(s->getBaseScore()));
    j.value("TimeLimit", double(s->getTimeLimit()));
    j.value("TotalFloor", s->getTotalFloor());
    j.value("RestFloorGap", s->getRestFloorGap());
    // Puts the base rates directly among the stage's keys, so a new rate name must not repeat a
    // key written by this function.
    dumpRates(j, s->getRates());
    j.value("CanFly", s->getCanFly());
    j.value("CanDoubleJump", s->getCanDoubleJump());
    j.value("NewItem1", s->getNewItem1());
    j.value("NewItem2", s->getNewItem2());
    j.value("NewItem3", s->getNewItem3());
    // As with a target's type, the number and the name come from the same value.
    j.value("FinType", int(s->getFinType()));
    j.value("Finish", finishTypeName(s->getFinType()));
    j.value("FinTargetId", s->getFinTargetId());
    j.value("FinLine", double(s->getFinLine()));
    j.value("IsFinal", s->getIsFinal());

    j.beginArray("Targets");
    for (const auto& t : s->getTargets()) {
        dumpTarget(j, t.get());
    }
    j.endArray();
    j.beginArray("Items");
    for (const auto& item : s->getItems()) {
        dumpItem(j, item.get());
    }
    j.endArray();
    j.beginArray("Bosses");
    for (const auto& boss : s->getBosses()) {
        dumpBoss(j, boss.get());
    }
    j.endArray();
    j.beginArray("WallSet");
    for (const auto& w : s->getWallSet()) {
        j.beginArray(nullptr, true);
        j.element(w->getColumn());
        j.element(w->getStartLine());
        j.element(w->getEndLine());
        j.endArray();
    }
    j.endArray();
    j.beginArray("ScreenLocks");
    for (const auto& lock : s->getScreenLocks()) {
        j.beginObject();
        j.value("LockFloor", lock->getLockFloor());
        j.value("UnlockType", lock->getUnlockType());
        j.value("UnlockValue", lock->getUnlockValue());
        j.endObject();
    }
    j.endArray();
    j.beginArray("BackGrounds");
    for (const auto& bg : s->getBackGrounds()) {
        j.beginObject();
        j.value("BgUrl", bg->getBgUrl());
        j.value("MaskUrl", bg->getMaskUrl());
        j.value("BgmUrl", bg->getBgmUrl());
        j.endObject();
    }
    j.endArray();
    j.beginArray("Opeds");
    for (const auto& o : s->getOpeds()) {
        j.beginObject();
        j.value("AniId", o->getAniId());
        j.value("Type", o->getType());
        j.value("AniUrl", o->getAniUrl());
        j.endObject();
    }
    j.endArray();
    j.beginArray("SpecialRates");
    for (const auto& sr : s->getSpecialRates()) {
        j.beginObject();
        j.value("TriggerFloor", double(sr->getTriggerFloor()));
        dumpRates(j, sr->getRates());
        j.endObject();
    }
    j.endArray();
    j.beginArray("FloorPattens");
    // The container pairs a floor with its patten. Each pair becomes an object holding the floor
    // and the patten's id alone, in the container's own order.
    for (const auto& [floor, patten] : s->getFloorPattens()) {
        j.beginObject();
        j.value("Floor", floor);
        j.value("Id", patten->getId());
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

} // namespace

void dumpStages(JsonWriter& j) {
    j.beginArray();
    // With no catalogue the loop is skipped but the array is still closed, so the output is an
    // empty array and stays valid JSON.
    if (const auto* stages = GlobalData::shareGlobalData()->getStages()) {
        for (const auto& s : *stages) {
            dumpStage(j, s.get());
        }
    }
    j.endArray();
}
