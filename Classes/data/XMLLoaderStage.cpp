/*
 * Turns one numbered stage XML file into a StageDto in the catalogue held by GlobalData.
 * loadStageData opens the file, adds an empty record to the catalogue and gives it to StageReader,
 * whose read() fills it section by section. Numbers that have a range are read into a local,
 * checked and stored only if they pass, so a bad value costs one field and not the whole stage.
 * Order matters: targets look up items and bosses already stored, and the last step compares
 * finish, targets, bosses and locks across the finished record.
 */
#include "core/GlobalData.h"
#include "data/DataFile.h"
#include "data/StageDto.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

using tinyxml2::XMLElement;

namespace {

// The file numbers have four digits; no list of a stage holds more records than there are files.
constexpr int kMaxRecords = 9999;
// Upper bound for the fields that hold a floor or a floor gap, such as lock floors, boss floors,
// wall lines and pattern floors. It is separate from kMaxRecords although both are 9999 now, so
// one can change without the other.
constexpr int kMaxFloor = 9999;
// The clock is shown with three digits.
constexpr int kMaxSeconds = 999;

// The abilities stage play can grant at the start of a stage.
const char* const kStageSkills[] = {
    "ROGUE_ITME_SPLITER",      "ROGUE_ITME_UPPER_FIST", "ROGUE_ITME_CAN_FLY",     "ROGUE_ITME_JUMP_PLUS",
    "ROGUE_ITME_BREAK_STONES", "ROGUE_ITME_YUKIHIME",   "ROGUE_ITME_GOLD_FINGER", "ROGUE_ITME_SLASH"};
// Used only to warn. A boss with another id is still stored in the stage under the id the file
// gave.
const char* const kBossIds[] = {"BOSS_MONKEY", "BOSS_MONKEY_PROTOTYPE_1", "BOSS_KABA", "BOSS_DRAGON",
                                "BOSS_UNKNOWN"};

// Compares whole strings and minds case, so "boss_kaba" does not match BOSS_KABA. The array length
// is deduced from the argument, so a name added to a table is searched without any other change.
template <size_t N> bool isOneOf(const char* const (&names)[N], const char* name) {
    for (const char* n : names) {
        if (std::strcmp(n, name) == 0) {
            return true;
        }
    }
    return false;
}

// The first test relies on the order of the enum: a type placed between SCORE_TYPE_TOTAL_TIME and
// SCORE_TYPE_BE_FAT_COUNT becomes a counting target, and readTargets then demands its CountLine
// and BestLine.
bool isCountingTarget(int type) {
    return (type >= SCORE_TYPE_TOTAL_TIME && type <= SCORE_TYPE_BE_FAT_COUNT) ||
           type == SCORE_TYPE_BOSS_DEFEAT || type == SCORE_TYPE_NPC_NUMBER;
}

// The rate elements of a stage and of a special rate, by the field each fills.
struct RateField {
    const char* element;
    // A pointer to member, so one loop can fill the matching field of whichever StageRates it is
    // given, the stage's own or that of a special rate.
    float StageRates::*field;
};
// Adding a row is enough for readRates to read a new rate. The log in readSpecialRates, however,
// is sized for exactly these twelve rows plus the trigger floor, so its arrays, loops and format
// must grow along with the table.
const RateField kRates[] = {
    {"CloudRateByFloor", &StageRates::cloudRateByFloor},
    {"ColorCloudRate", &StageRates::colorCloudRate},
    {"WallRate", &StageRates::wallRate},
    {"SpringCloudRate", &StageRates::springCloudRate},
    {"MoveCloudRate", &StageRates::moveCloudRate},
    {"ThunderCloudRate", &StageRates::thunderCloudRate},
    {"VFanRate", &StageRates::vFanRate},
    {"VFanUPRate", &StageRates::vFanUpRate},
    {"HFanRate", &StageRates::hFanRate},
    {"HFanRightRate", &StageRates::hFanRightRate},
    {"JellyRate", &StageRates::jellyRate},
    {"BalloonRate", &StageRates::balloonRate},
};

// Reads one stage file's root into its record, checking each value against what stage play can
// use; a value with a problem is reported and its field keeps its default.
class StageReader {
public:
    // Keeps the reference and pointers without owning what they point to, so the file, its root
    // element and the stage must all outlive the reader.
    StageReader(DataFile& file, const XMLElement* root, StageDto* stage, bool checkFiles)
        : file_(file), root_(root), stage_(stage), checkFiles_(checkFiles) {}

    // The order is part of the contract. readItems and readBosses come before readTargets, which
    // resolves its ItemID records against the stage; checkWhole comes last because it compares
    // sections with each other.
    void read() {
        readScalars();
        readScreenLocks();
        readBackgrounds();
        readBosses();
        readOpeds();
        readSpecialRates();
        readFinish();
        readWallSets();
        readItems();
        readPattens();
        readTargets();
        checkWhole();
    }

private:
    // Gives 0 for a missing element, so a message about an absent optional section can still be
    // reported.
    static int line(const XMLElement* e) { return e ? e->GetLineNum() : 0; }

    // The next record of a list, or null once the list has reached the bound (reported once).
    const XMLElement* counted(const XMLElement* e, int& count, const char* record) {
        // The count goes up only for a record that exists. Record 9999 is still returned; record
        // 10000 is reported and answered with null, which ends the caller's loop, so the message
        // comes once per list.
        if (e != nullptr && ++count > kMaxRecords) {
            file_.error(e->GetLineNum(), "more than %d <%s> records; the rest are ignored", kMaxRecords,
                        record);
            return nullptr;
        }
        return e;
    }

    // Reads a whole number and accepts it only from lo to hi, both included. On failure out is
    // untouched, so callers load it with the current value first and store it only when this
    // returns true.
    bool readInt(const XMLElement* parent, const char* child, DataFile::Need need, int lo, int hi, int& out) {
        const XMLElement* e = parent->FirstChildElement(child);
        int v = out;
        if (!file_.readInt(parent, e, child, need, v)) {
            return false;
        }
        bool clean = true;
        // The first read does not tell its caller whether the text was a clean number, so the text
        // is parsed again just to learn that. Otherwise a malformed value could pass the range
        // check as whatever number was made of it.
        DataFile::parseInt(DataFile::textOf(e), &clean);
        if (!clean) {
            return false; // reported as not a number; the field keeps its default
        }
        // With the 0 to 5 of NPCNumber, 5 is accepted, while 6 is reported and out keeps its
        // earlier value, which the message names.
        if (v < lo || v > hi) {
            file_.error(e->GetLineNum(), "<%s> %d is outside %d to %d; it is left at %d", child, v, lo, hi,
                        out);
            return false;
        }
        out = v;
        return true;
    }

    // The decimal twin of readInt, with the same promise: out changes only when true is returned.
    bool readFloat(const XMLElement* parent, const char* child, DataFile::Need need, float lo, float hi,
                   float& out) {
        const XMLElement* e = parent->FirstChildElement(child);
        float v = out;
        if (!file_.readFloat(parent, child, need, v)) {
            return false;
        }
        bool clean = true;
        DataFile::parseFloat(DataFile::textOf(e), &clean);
        if (!clean) {
            return false;
        }
        // Written as a negated "inside" test so that NaN is refused as well. Every comparison with
        // NaN is false, so a test of the form v < lo || v > hi would let it through.
        if (!(v >= lo && v <= hi)) {
            file_.error(e->GetLineNum(), "<%s> %g is outside %g to %g; it is left at %g", child, double(v),
                        double(lo), double(hi), double(out));
            return false;
        }
        out = v;
        return true;
    }

    // A decimal, or "FLT_MAX" for the largest float.
    bool readLine(const XMLElement* parent, const char* child, DataFile::Need need, float& out) {
        const char* t = file_.text(parent, child, need);
        if (t == nullptr) {
            return false;
        }
        // Trimming is done on a copy, so blanks around FLT_MAX do not hide the word. The match
        // minds case; any other text goes to the number parser.
        std::string text = t;
        XMLLoader::trim(text);
        out = text == "FLT_MAX" ? FLT_MAX
                                : file_.toFloat(t, parent->FirstChildElement(child)->GetLineNum(), child);
        return true;
    }

    // Runs through kRates for both users. A special rate passes Required and so must state all
    // twelve rates. The stage passes Optional with stageOwn set, which makes only the cloud and
    // colour rates mandatory.
    void readRates(const XMLElement* parent, DataFile::Need need, StageRates& rates, bool stageOwn) {
        for (const RateField& r : kRates) {
            // The stage's own cloud and colour rates are required, its hazard rates optional.
            bool required =
                need == DataFile::Required || (stageOwn && (r.field == &StageRates::cloudRateByFloor ||
                                                            r.field == &StageRates::colorCloudRate));
            // A rate is a share from 0 to 1. The result is ignored on purpose: a missing or
            // refused rate simply leaves the field as it was.
            readFloat(parent, r.element, required ? DataFile::Required : DataFile::Optional, 0, 1,
                      rates.*r.field);
        }
    }

    void checkPicture(int at, const char* what, const char* name) {
        // checkFiles_ is tested first, so without a report the disk is not searched. A missing
        // picture is only a warning and the name stays in the record.
        if (checkFiles_ && !eng::FileUtils::getInstance()->isFileExist(std::string("material/") + name)) {
            file_.warning(at, "%s: the picture material/%s is not there", what, name);
        }
    }

    // Reads the single-valued elements. Each local is loaded from the record before its read, so
    // an error message names the value that really stays in force, and a setter runs only after a
    // successful read.
    void readScalars() {
        StageDto* s = stage_;
        if (const char* who = file_.text(root_, "DefaultPlayer", DataFile::Optional)) {
            std::string t = who;
            XMLLoader::trim(t);
            if (t == "BOTH" || t == "1P" || t == "2P") {
                // BOTH is stored as 0, 1P as 1 and 2P as 2. Other text, including lower case, is
                // reported and the setting stays as it was.
                s->setDefaultPlayer(t == "BOTH" ? 0 : t == "1P" ? 1 : 2);
            } else {
                file_.error(line(root_->FirstChildElement("DefaultPlayer")),
                            "<DefaultPlayer> '%s' is none of BOTH, 1P, 2P; it is left at %d", who,
                            s->getDefaultPlayer());
            }
        }
        int v = s->getNPCNumber();
        // Five rival birds wait to be sent in.
        if (readInt(root_, "NPCNumber", DataFile::Optional, 0, 5, v)) {
            s->setNPCNumber(v);
        }
        v = s->getNPCHP();
        if (readInt(root_, "NPCHP", DataFile::Optional, 1, kMaxRecords, v)) {
            s->setNPCHP(v);
        }
        v = s->getNPCAttack();
        if (readInt(root_, "NPCAttack", DataFile::Optional, 0, kMaxRecords, v)) {
            s->setNPCAttack(v);
        }
        v = s->getNPCAvatar();
        if (readInt(root_, "NPCAvatar", DataFile::Optional, 1, 999999, v)) {
            s->setNPCAvatar(v);
            // Uses the bird count stored above, so NPCNumber has to be read before NPCAvatar. With
            // no birds the layout is not looked for; with some, avatar 12 needs material/b12.ccbi.
            // The avatar is stored either way.
            if (checkFiles_ && s->getNPCNumber() > 0) {
                std::string layout = "material/b" + std::to_string(v) + ".ccbi";
                if (!eng::FileUtils::getInstance()->isFileExist(layout)) {
                    file_.warning(line(root_->FirstChildElement("NPCAvatar")),
                                  "<NPCAvatar> %d: there is no bird layout %s", v, layout.c_str());
                }
            }
        }
        readSkills();

        float f = s->getBaseScore();
        if (readFloat(root_, "BaseScore", DataFile::Required, 0, FLT_MAX, f)) {
            s->setBaseScore(f);
        }
        f = s->getTimeLimit();
        if (readFloat(root_, "TimeLimit", DataFile::Required, 1, kMaxSeconds, f)) {
            s->setTimeLimit(f);
        }
        v = s->getTotalFloor();
        if (readInt(root_, "TotalFloor", DataFile::Required, 1, kMaxFloor, v)) {
            s->setTotalFloor(v);
        }
        v = s->getRestFloorGap();
        if (readInt(root_, "RestFloorGap", DataFile::Required, 0, kMaxFloor, v)) {
            s->setRestFloorGap(v);
        }
        // Works on a copy that is put back whole, so rates the file leaves out return with the
        // values they had.
        StageRates rates = s->getRates();
        readRates(root_, DataFile::Optional, rates, true);
        s->setRates(rates);

        v = s->getCanFly();
        if (readInt(root_, "CanFly", DataFile::Optional, 0, 1, v)) {
            s->setCanFly(v);
        }
        v = s->getCanDoubleJump();
        if (readInt(root_, "CanDoubleJump", DataFile::Optional, 0, 1, v)) {
            s->setCanDoubleJump(v);
        }
        // One local serves all three reads. Each setter depends on its own read succeeding, so a
        // missing NewItem2 does not pick up the number of NewItem1. No range is checked for these.
        int item = 0;
        if (file_.readInt(root_, "NewItem1", DataFile::Optional, item)) {
            s->setNewItem1(item);
        }
        if (file_.readInt(root_, "NewItem2", DataFile::Optional, item)) {
            s->setNewItem2(item);
        }
        if (file_.readInt(root_, "NewItem3", DataFile::Optional, item)) {
            s->setNewItem3(item);
        }

        if (const char* title = file_.localized(root_, "Title", DataFile::Required)) {
            s->setTitle(title);
            file_.noteTruncation(line(root_->FirstChildElement("Title")), "Title", title, s->getTitle());
        }
        if (const char* comment = file_.localized(root_, "Comment", DataFile::Required)) {
            s->setComment(comment);
            file_.noteTruncation(line(root_->FirstChildElement("Comment")), "Comment", comment,
                                 s->getComment());
        }
    }

    // An absent TrainingSkill element is normal and adds nothing. The names inside it go through
    // two tests of different weight: an unknown name is dropped, a known one outside kStageSkills
    // is only warned about.
    void readSkills() {
        const XMLElement* skills = root_->FirstChildElement("TrainingSkill");
        if (skills == nullptr) {
            return;
        }
        int count = 0;
        for (const XMLElement* item = counted(skills->FirstChildElement("Item"), count, "Item"); item;
             item = counted(item->NextSiblingElement("Item"), count, "Item")) {
            std::string name = DataFile::textOf(item);
            XMLLoader::trim(name);
            // A type of 0 is taken to mean that the name is not a rogue item. Names are trimmed
            // first, so line breaks and blanks in the XML do not make a good name fail.
            if (GlobalData::getRougeItemTypeByName(name) == 0) {
                file_.error(item->GetLineNum(), "<TrainingSkill>: unknown rogue item '%s'; skipped",
                            name.c_str());
                continue;
            }
            if (!isOneOf(kStageSkills, name.c_str())) {
                file_.warning(item->GetLineNum(), "<TrainingSkill>: stage play does not grant '%s'",
                              name.c_str());
            }
            stage_->addTrainingSkill(name);
        }
    }

    // Adds one lock per record even when some of its fields were refused; such a field keeps the
    // default of a new ScreenLockDto.
    void readScreenLocks() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("ScreenLock"), count, "ScreenLock"); e;
             e = counted(e->NextSiblingElement("ScreenLock"), count, "ScreenLock")) {
            ScreenLockDto* lock = ScreenLockDto::create();
            int v = 0;
            if (readInt(e, "LockFloor", DataFile::Required, 1, kMaxFloor, v)) {
                lock->setLockFloor(v);
            }
            v = 0;
            if (readInt(e, "UnlockType", DataFile::Required, 0, kMaxRecords, v)) {
                lock->setUnlockType(v);
                // The type is already stored at this point, so a type of 2 or more stays in the
                // record and only draws a warning. checkWhole treats type 1 as a lock that waits
                // for a boss.
                if (v > 1) {
                    file_.warning(e->GetLineNum(),
                                  "<ScreenLock>: unlock type %d has no rule; the lock opens at once", v);
                }
            }
            v = 0;
            if (readInt(e, "UnlockValue", DataFile::Required, 0, kMaxFloor, v)) {
                lock->setUnlockValue(v);
            }
            stage_->addScreenLock(lock);
            eng::logDebug("ScreenLock: Will lock screen at floor %d, unlock type[%d]->value[%d].",
                          lock->getLockFloor(), lock->getUnlockType(), lock->getUnlockValue());
        }
    }

    // Adds one background per record and puts a fixed name where a field is missing, so the three
    // strings are always set. A stage without records gets one default background.
    void readBackgrounds() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("BackGround"), count, "BackGround"); e;
             e = counted(e->NextSiblingElement("BackGround"), count, "BackGround")) {
            BackgroundDto* bg = BackgroundDto::create();
            const char* url = file_.text(e, "BgUrl", DataFile::Required);
            const char* mask = file_.text(e, "MaskUrl", DataFile::Optional);
            const char* music = file_.text(e, "BgmUrl", DataFile::Optional);
            // Falls back only when the element gives no text pointer. The mask and music lines
            // below also replace an empty string, since for them both cases mean none.
            bg->setBgUrl(url ? url : "bg100001_0.png");
            // An absent mask or music is none, as in the default background.
            bg->setMaskUrl(mask && *mask ? mask : "null");
            bg->setBgmUrl(music && *music ? music : "null.mp3");
            checkPicture(e->GetLineNum(), "<BackGround> <BgUrl>", bg->getBgUrl());
            // The word "null" stands for no mask and is not a file name, so it must not be looked
            // for on disk.
            if (std::strcmp(bg->getMaskUrl(), "null") != 0) {
                checkPicture(e->GetLineNum(), "<BackGround> <MaskUrl>", bg->getMaskUrl());
            }
            stage_->addBackGroundFirst(bg);
            eng::logDebug("BackGround: [%s][%s][%s].", bg->getBgUrl(), bg->getMaskUrl(), bg->getBgmUrl());
        }
        // counted raises the count only for elements it finds, so 0 here means the stage has no
        // BackGround at all.
        if (count == 0) {
            BackgroundDto* bg = BackgroundDto::create();
            bg->setBgUrl("bg100001_0.png");
            bg->setMaskUrl("null");
            bg->setBgmUrl("null.mp3");
            stage_->addBackGroundFirst(bg);
            eng::logDebug("Default BackGround: [bg100001_0.png][null][null.mp3].");
        }
    }

    // Adds one boss per record even if a field was refused. Both the finish and the boss targets
    // later find these records, by id or by floor, so this has to run before them.
    void readBosses() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("Boss"), count, "Boss"); e;
             e = counted(e->NextSiblingElement("Boss"), count, "Boss")) {
            BossDto* boss = BossDto::create();
            int v = 0;
            if (readInt(e, "Hp", DataFile::Optional, 0, kMaxRecords, v)) {
                boss->setHp(v);
            }
            if (const char* id = file_.text(e, "Id", DataFile::Required)) {
                boss->setBossId(id);
                file_.noteTruncation(e->GetLineNum(), "Id", id, boss->getBossId());
                // The id is read back from the record before the check, so the test and the
                // message use what was really stored, even if the text was cut.
                if (!isOneOf(kBossIds, boss->getBossId())) {
                    file_.warning(e->GetLineNum(),
                                  "<Boss>: '%s' is no boss of stage play; it fights as BOSS_UNKNOWN",
                                  boss->getBossId());
                }
            }
            v = 0;
            if (readInt(e, "AppearAt", DataFile::Required, 0, kMaxFloor, v)) {
                boss->setBossAppearAt(v);
            }
            stage_->addBoss(boss);
            // Prints the floor as written in the file, so a refused value is visible in the log
            // although the record did not take it.
            eng::logDebug("BOSS: [%s][HP:%d] will appear at floor %s", boss->getBossId(), boss->getHp(),
                          DataFile::textOf(e->FirstChildElement("AppearAt")));
        }
    }

    // Type is read without a range here, so a number of any size that parses is stored as it is.
    void readOpeds() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("OPED"), count, "OPED"); e;
             e = counted(e->NextSiblingElement("OPED"), count, "OPED")) {
            OpedDto* oped = OpedDto::create();
            if (const char* id = file_.text(e, "Id", DataFile::Required)) {
                oped->setAniId(id);
                file_.noteTruncation(e->GetLineNum(), "Id", id, oped->getAniId());
            }
            int v = 0;
            if (file_.readInt(e, "Type", DataFile::Required, v)) {
                oped->setType(v);
            }
            if (const char* url = file_.text(e, "Url", DataFile::Required)) {
                oped->setAniUrl(url);
                file_.noteTruncation(e->GetLineNum(), "Url", url, oped->getAniUrl());
            }
            stage_->addOped(oped);
            eng::logDebug("OPED: [%s][%d][%s]", oped->getAniId(), oped->getType(), oped->getAniUrl());
        }
    }

    // Each record names a trigger floor and a full set of rates of its own. All twelve are
    // required, so a rate left out is reported and does not silently come from the stage.
    void readSpecialRates() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("SpecialRate"), count, "SpecialRate"); e;
             e = counted(e->NextSiblingElement("SpecialRate"), count, "SpecialRate")) {
            SpecialRateDto* special = SpecialRateDto::create();
            float trigger = 0;
            if (readFloat(e, "TriggerFloor", DataFile::Required, 0, kMaxFloor, trigger)) {
                // Floors are whole numbers, so a trigger of 12.5 matches none. It is reported as
                // an error but still stored.
                if (trigger != std::floor(trigger)) {
                    file_.error(line(e->FirstChildElement("TriggerFloor")),
                                "<TriggerFloor> %g is not a whole floor; the rates would never take over",
                                double(trigger));
                }
                special->setTriggerFloor(trigger);
            }
            readRates(e, DataFile::Required, special->rates(), false);
            stage_->addSpecialRate(special);
            // The log shows the raw text of the trigger and the twelve rates, not the values
            // accepted. The names are taken from kRates, so its rows set the column order.
            const char* t[13];
            const char* names[13] = {"TriggerFloor"};
            for (size_t i = 0; i < 12; ++i) {
                names[i + 1] = kRates[i].element;
            }
            for (size_t i = 0; i < 13; ++i) {
                t[i] = DataFile::textOf(e->FirstChildElement(names[i]));
            }
            eng::logDebug("SpecialRate: [%s][%s][%s][%s][%s][%s][%s][%s][%s][%s][%s][%s][%s]", t[0], t[1],
                          t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12]);
        }
    }

    void readFinish() {
        // Kept in a member because checkWhole needs the element again, both for its line number
        // and to know whether the stage named a finish at all.
        finish_ = root_->FirstChildElement("Finish");
        if (finish_ == nullptr) {
            return;
        }
        const char* type = file_.text(finish_, "Type", DataFile::Required);
        if (type != nullptr) {
            std::string name = type;
            XMLLoader::trim(name);
            // A negative result means an unknown name. The floor count then takes its place, so
            // the cast below gets a valid finish type.
            int t = finishTypeByName(name.c_str());
            if (t < 0) {
                file_.error(line(finish_->FirstChildElement("Type")),
                            "<Finish> <Type> '%s' is no finish type; the stage finishes by floor count",
                            type);
                t = FINISH_TYPE_FLOOR_COUNT;
            }
            stage_->setFinType(static_cast<FinishType>(t));
        }
        // Optional because only some finishes use it: checkWhole looks it up as a boss id for
        // FINISH_TYPE_NPC_COUNT and as an item id for FINISH_TYPE_ITEM_COUNT.
        const char* target = file_.text(finish_, "TargetId", DataFile::Optional);
        if (target != nullptr) {
            stage_->setFinTargetId(target);
            file_.noteTruncation(finish_->GetLineNum(), "TargetId", target, stage_->getFinTargetId());
        }
        float v = 0;
        if (readFloat(finish_, "Line", DataFile::Required, 0, FLT_MAX, v)) {
            stage_->setFinLine(v);
        }
        eng::logDebug("Finish type: [%s], TargetId: [%s], Line: [%f]", type ? type : "", target ? target : "",
                      double(stage_->getFinLine()));
    }

    void readWallSets() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("WallSet"), count, "WallSet"); e;
             e = counted(e->NextSiblingElement("WallSet"), count, "WallSet")) {
            WallSetDto* set = WallSetDto::create();
            int v = 0;
            // Walls stand on the lines between the four columns and at the two edges.
            if (readInt(e, "Column", DataFile::Required, 0, 4, v)) {
                set->setColumn(v);
            }
            v = 0;
            if (readInt(e, "StartLine", DataFile::Required, 1, kMaxFloor, v)) {
                set->setStartLine(v);
            }
            v = 0;
            // The lower bound is the start line just stored, so StartLine must be read first. With
            // a start of 20, an end of 20 passes, while 15 is refused and the set keeps its
            // default end.
            if (readInt(e, "EndLine", DataFile::Required, set->getStartLine(), kMaxFloor, v)) {
                set->setEndLine(v);
            }
            stage_->addWallSet(set);
        }
    }

    // Lays the rates end to end so that one draw can pick an item: rates of 0.5 and 0.3 give the
    // ranges 0 to 0.5 and 0.5 to 0.8. The order of the records therefore decides where each range
    // lies.
    void readItems() {
        int count = 0;
        float total = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("Item"), count, "Item"); e;
             e = counted(e->NextSiblingElement("Item"), count, "Item")) {
            const char* url = file_.text(e, "ItemUrl", DataFile::Optional);
            float rate = 0;
            // If the rate is missing or refused it stays 0, which gives the item a range of no
            // width and leaves the ranges after it where they were.
            readFloat(e, "Rate", DataFile::Required, 0, 1, rate);
            float left = total;
            float right = total + rate;
            total = right;
            eng::logDebug("Item[%s] rate :[%.2f, %.2f]", url ? url : "", double(left), double(right));
            // The running total has already moved on, so a record without a url keeps its share of
            // the draw and the later ranges do not slide down. No ItemDto is made for it, so
            // targets and the finish cannot find it.
            if (url == nullptr || *url == '\0') {
                file_.warning(e->GetLineNum(),
                              "<Item> has no <ItemUrl>; its share of the draw gives no coin");
                continue;
            }
            ItemDto* item = ItemDto::create();
            item->setUrl(url);
            item->setAppearRateLeft(left);
            item->setAppearRateRight(right);
            if (const char* id = file_.text(e, "ItemID", DataFile::Required)) {
                item->setItemId(id);
                file_.noteTruncation(e->GetLineNum(), "ItemID", id, item->getItemId());
            }
            checkItemLook(e->GetLineNum(), item);
            stage_->addItem(item);
        }
        // The margin of 0.0001 absorbs the rounding of float sums such as ten times 0.1. Beyond
        // it, the ranges that lie past 1 cannot be drawn.
        if (total > 1.0f + 1e-4f) {
            file_.warning(root_->GetLineNum(), "the <Item> rates add up to %g; the draw never goes past 1",
                          double(total));
        }
    }

    // A coin shows a coin look of the effects, or a picture.
    void checkItemLook(int at, const ItemDto* item) {
        // An item with the id coin_type_star is exempt from the look check, and without a report
        // nothing is looked up.
        if (!checkFiles_ || std::strcmp(item->getItemId(), "coin_type_star") == 0) {
            return;
        }
        eng::FileUtils* files = eng::FileUtils::getInstance();
        std::string url = item->getUrl();
        // Either form will do: a url "x" is accepted if material/effects/x.ccbi or material/x
        // exists. The warning comes only when both are missing.
        if (!files->isFileExist("material/effects/" + url + ".ccbi") &&
            !files->isFileExist("material/" + url)) {
            file_.warning(
                at, "<Item> '%s': there is no coin look material/effects/%s.ccbi nor picture material/%s",
                item->getItemId(), url.c_str(), url.c_str());
        }
    }

    void readPattens() {
        int count = 0;
        GlobalData* g = GlobalData::shareGlobalData();
        for (const XMLElement* e = counted(root_->FirstChildElement("Patten"), count, "Patten"); e;
             e = counted(e->NextSiblingElement("Patten"), count, "Patten")) {
            int floor = 0;
            // Without a valid floor the candidates have no place to go, so the whole record is
            // skipped. Elsewhere a refused field leaves the record in the stage with a default.
            if (!readInt(e, "AppearFloor", DataFile::Required, 0, kMaxFloor, floor)) {
                continue;
            }
            for (const XMLElement* c = e->FirstChildElement("Candidate"); c;
                 c = c->NextSiblingElement("Candidate")) {
                std::string id = DataFile::textOf(c);
                XMLLoader::trim(id);
                // Candidates are looked up in the shared registry, so the patterns must be loaded
                // before the stages. An unknown id drops only that candidate; the others still
                // join the floor.
                PattenDto* patten = g->getPattenById(id);
                if (patten == nullptr) {
                    file_.error(c->GetLineNum(), "<Candidate> '%s' is not an ordinary pattern; skipped",
                                id.c_str());
                    continue;
                }
                stage_->addFloorPatten(floor, patten);
            }
        }
    }

    // Builds each target in two steps: first its type, lines and text, then the items or bosses it
    // counts. The type has to come first, because it decides which lines are required and how
    // ItemID is understood.
    void readTargets() {
        int count = 0;
        for (const XMLElement* e = counted(root_->FirstChildElement("Target"), count, "Target"); e;
             e = counted(e->NextSiblingElement("Target"), count, "Target")) {
            TargetDto* target = TargetDto::create();
            if (const char* type = file_.text(e, "ScoreType", DataFile::Required)) {
                std::string name = type;
                XMLLoader::trim(name);
                int t = targetTypeByName(name.c_str());
                // An unknown name becomes SCORE_TYPE_NONE and the record is still added. This
                // keeps the number and order of targets as in the file, which matters because only
                // the first three count.
                if (t < 0) {
                    file_.error(line(e->FirstChildElement("ScoreType")),
                                "<ScoreType> '%s' is no target type; the target can never be earned", type);
                    t = SCORE_TYPE_NONE;
                }
                target->setType(static_cast<TargetType>(t));
            }
            // Counting targets score between their count line and best line; flags need neither.
            DataFile::Need lines =
                isCountingTarget(target->getType()) ? DataFile::Required : DataFile::Optional;
            float v = 0;
            if (file_.readFloat(e, "StarScore", DataFile::Required, v)) {
                target->setStarScore(v);
            }
            if (float countLine = 0; file_.readFloat(e, "CountLine", lines, countLine)) {
                target->setCountLine(countLine);
            }
            // StarLine is required for every type of target. It and BestLine go through readLine,
            // so they may say FLT_MAX; CountLine takes only a number.
            if (float star = 0; readLine(e, "StarLine", DataFile::Required, star)) {
                target->setStarLine(star);
            }
            if (float best = 0; readLine(e, "BestLine", lines, best)) {
                target->setBestLine(best);
            }
            if (float rate = 0; file_.readFloat(e, "ScoreRate", DataFile::Optional, rate)) {
                target->setScoreRate(rate);
            }
            if (const char* desc = file_.localized(e, "Description", DataFile::Required)) {
                target->setDescription(desc);
                file_.noteTruncation(line(e->FirstChildElement("Description")), "Description", desc,
                                     target->getDescription());
            }
            stage_->addTarget(target);
            eng::logDebug("SCORE_TYPE[%d] Description[%s].", int(target->getType()),
                          target->getDescription());
            readTargetRecords(e, target);
        }
    }

    // Item targets name the stage's items; boss targets the floors their bosses appear at.
    void readTargetRecords(const XMLElement* e, TargetDto* target) {
        // The same ItemID element means an item's id in an item target and a floor number in a
        // boss target. For other types it is ignored, with a warning if present.
        const XMLElement* first = e->FirstChildElement("ItemID");
        bool items = target->getType() == SCORE_TYPE_ITEM_EAT_COUNT;
        bool bosses = target->getType() == SCORE_TYPE_BOSS_DEFEAT;
        if (!items && !bosses) {
            if (first != nullptr) {
                file_.warning(first->GetLineNum(), "<ItemID> counts only for item and boss targets; ignored");
            }
            return;
        }
        // Reports the empty list but does not return; the loop below then has nothing to visit.
        if (first == nullptr) {
            file_.error(e->GetLineNum(), "the %s target names no <ItemID>; there is nothing to count",
                        items ? "item" : "boss");
        }
        for (const XMLElement* c = first; c; c = c->NextSiblingElement("ItemID")) {
            std::string text = DataFile::textOf(c);
            XMLLoader::trim(text);
            if (items) {
                // Finds only items that readItems stored for this stage. The target is given the
                // stage's own ItemDto, not a new one.
                if (ItemDto* item = stage_->getItemById(text)) {
                    target->addItem(item);
                } else {
                    file_.error(c->GetLineNum(), "<ItemID> '%s' is no <Item> of this stage", text.c_str());
                }
                continue;
            }
            int floor = file_.toInt(text.c_str(), c->GetLineNum(), "ItemID");
            // Bosses are named by floor: an ItemID of 50 picks the boss whose AppearAt is 50. An
            // id such as BOSS_KABA is not a floor and cannot be used here.
            if (BossDto* boss = stage_->getBossByAppearAt(floor)) {
                target->addBoss(boss);
                eng::logDebug("SCORE_TYPE_BOSS_DEFEAT: Boss[%s] at Floor[%s].", boss->getBossId(),
                              text.c_str());
            } else {
                file_.error(c->GetLineNum(), "<ItemID> %s: no <Boss> of this stage appears at that floor",
                            text.c_str());
            }
        }
    }

    // What only the whole stage shows: targets stage play cannot score, a finish that can never
    // come, locks no boss opens.
    void checkWhole() {
        // Only reports and changes nothing, so a stage with these problems still stays in the
        // catalogue. It reads the stored values, after defaults and refused fields have had their
        // effect.
        const StageDto* s = stage_;
        size_t targets = s->getTargets().size();
        if (targets < 3) {
            file_.error(root_->GetLineNum(), "the stage has %zu <Target> records; stage play needs three",
                        targets);
        } else if (targets > 3) {
            file_.warning(root_->GetLineNum(),
                          "the stage has %zu <Target> records; only the first three count", targets);
        }
        int at = line(finish_);
        switch (s->getFinType()) {
        case FINISH_TYPE_NPC_COUNT:
            // The finish by beaten NPCs is matched against the ids of the stage's Boss records.
            if (s->getBossById(s->getFinTargetId()) == nullptr) {
                file_.error(at, "<Finish> counts beaten '%s', but the stage has no such <Boss>",
                            s->getFinTargetId());
            }
            break;
        case FINISH_TYPE_ITEM_COUNT: {
            bool found = false;
            for (const auto& item : s->getItems()) {
                found = found || std::strcmp(item->getItemId(), s->getFinTargetId()) == 0;
            }
            if (!found) {
                file_.error(at, "<Finish> counts eaten '%s', but the stage has no such <Item>",
                            s->getFinTargetId());
            }
            break;
        }
        case FINISH_TYPE_TIME_COUNT:
            // Compares with the time limit in force, whether from the file or the default. A wait
            // of 90 seconds on a clock of 60 is reported; an equal wait passes.
            if (s->getFinLine() > s->getTimeLimit()) {
                file_.error(at, "<Finish> waits %g seconds, but the clock has only %g",
                            double(s->getFinLine()), double(s->getTimeLimit()));
            }
            break;
        case FINISH_TYPE_FLOOR_COUNT:
            // The first test needs a Finish element, so a stage without one is not blamed for a
            // default line below 1. The second applies in both cases: a finish at floor 300 with a
            // TotalFloor of 200 draws a warning.
            if (finish_ != nullptr && s->getFinLine() < 1) {
                file_.error(at, "<Finish> at floor %g: a floor-count finish needs a floor of 1 or more",
                            double(s->getFinLine()));
            } else if (s->getFinLine() > float(s->getTotalFloor())) {
                file_.warning(at, "<Finish> at floor %g is above the stage's <TotalFloor> %d",
                              double(s->getFinLine()), s->getTotalFloor());
            }
            break;
        }
        for (const auto& lock : s->getScreenLocks()) {
            // Looks only at whether the stage has a boss at all, not at which floor it appears.
            // Each waiting lock gets its own message with its floor.
            if (lock->getUnlockType() == 1 && s->getBosses().empty()) {
                file_.error(root_->GetLineNum(),
                            "a <ScreenLock> at floor %d waits for a boss, but the stage has none",
                            lock->getLockFloor());
            }
        }
    }

    DataFile& file_;
    const XMLElement* root_;
    StageDto* stage_;
    // Set when a report is being collected; turns on the searches for pictures and layouts on
    // disk.
    bool checkFiles_;
    // Stays null until readFinish finds the element, and for good if the stage has none;
    // checkWhole tells the two cases apart by it.
    const XMLElement* finish_ = nullptr;
};

} // namespace

// Returns false only when the file is absent, so the caller can count absences. A number of 7
// gives the name data/Stage_0007.xml.
bool XMLLoader::loadStageData(int number) {
    std::string name = numberedName("data/Stage_%04d.xml", number);
    eng::logDebug("Loading... %s", name.c_str());
    DataFile file(name, language_, report_);
    // An absent stage is counted by loadNumbered, with the others of its series.
    if (!openFile(file, DataFile::Absent::Quiet)) {
        // A file that is there but cannot be opened or used still counts as present and returns
        // true, though no stage is added for it.
        return !file.wasAbsent();
    }
    file.checkRoot("Stage");
    StageDto* stage = StageDto::create();
    // The record joins the catalogue before it is filled, so a stage with bad fields is still
    // listed. The reader goes on writing to it through the same pointer.
    GlobalData::shareGlobalData()->stageCatalogue().createIfMissing().emplace_back(stage);
    stage->setStageId(number);
    // The data tool also looks for the pictures a stage names; play finds them when it shows them.
    StageReader(file, file.root(), stage, report_ != nullptr).read();
    return true;
}
