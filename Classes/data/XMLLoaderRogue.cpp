// The rogue item and experience files only decorate records that their registries have built.
#include "core/GlobalData.h"
#include "data/DataFile.h"
#include "data/XMLLoader.h"

#include "engine/Log.h"

#include <set>
#include <string>

#include "core/RougeItemDto.h"
#include "core/RpgDto.h"

using tinyxml2::XMLElement;

// Fills in the description and price of items found by their Id and creates none, so the items
// must be registered before this runs. If the file does not open, it returns before touching one.
void XMLLoader::loadRogueItemData() {
    constexpr const char* kFile = "data/Rogue_Item_Data.xml";
    eng::logDebug("Loading... %s", kFile);
    DataFile file(kFile, language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("RogueItems");
    GlobalData* g = GlobalData::shareGlobalData();
    std::set<int> seen;
    for (const XMLElement* r = file.firstRecord("RogueItem"); r; r = r->NextSiblingElement("RogueItem")) {
        // Without an Id there is no item to look up, so the record is passed over.
        const char* name = file.text(r, "Id", DataFile::Required);
        if (name == nullptr) {
            continue;
        }
        RougeItemDto* item = g->getRougeItemById(name);
        if (item == nullptr) {
            file.silentError(r->GetLineNum(), "unknown rogue item '%s'; skipped", name);
            continue;
        }
        // The set holds the rid of the item found, not the Id text. A duplicate is reported and
        // then applied anyway: a second record that has only a Desc replaces the text but leaves
        // the price set by the first.
        if (!seen.insert(static_cast<int>(item->getRid())).second) {
            file.error(r->GetLineNum(), "rogue item '%s': duplicate; the later one wins", name);
        }
        if (const char* desc = file.localized(r, "Desc", DataFile::Required)) {
            item->setDesc(desc);
            // The check compares the file's text with what the item now holds, so it has to follow
            // setDesc.
            file.noteTruncation(r->GetLineNum(), "Desc", desc, item->getDesc());
        }
        // Starts again at 0 for each record. Without a Price the setter is not called and the item
        // keeps its price; the 0 then shows only in the log line.
        float p = 0;
        if (file.readFloat(r, "Price", DataFile::Optional, p)) {
            if (p < 0) {
                file.warning(r->FirstChildElement("Price")->GetLineNum(),
                             "rogue item '%s': <Price> %g is below 0; the item is free (price 0)", name,
                             static_cast<double>(p));
            }
            item->setPriceFromFile(p);
        }
        eng::logDebug("RougeItem:[%s][%d][%s][%f]", name, item->getType(), item->getDesc(),
                      static_cast<double>(p));
    }
}

// Works like loadRogueItemData but sets only the description, on records that must already be
// registered.
void XMLLoader::loadRpgExpData() {
    constexpr const char* kFile = "data/Rpg_Exp_Data.xml";
    eng::logDebug("Loading... %s", kFile);
    DataFile file(kFile, language_, report_);
    if (!openFile(file)) {
        return;
    }
    file.checkRoot("RpgExps");
    GlobalData* g = GlobalData::shareGlobalData();
    std::set<std::string> seen;
    for (const XMLElement* r = file.firstRecord("RpgExp"); r; r = r->NextSiblingElement("RpgExp")) {
        const char* id = file.text(r, "Id", DataFile::Required);
        if (id == nullptr) {
            continue;
        }
        RpgDto* rpg = g->getRpgByType(id);
        if (rpg == nullptr) {
            file.silentError(r->GetLineNum(), "unknown experience record '%s'; skipped", id);
            continue;
        }
        // Duplicates are told apart by the Id text itself here, not by a number taken from the
        // record found.
        if (!seen.insert(id).second) {
            file.error(r->GetLineNum(), "experience record '%s': duplicate; the later one wins", id);
        }
        if (const char* desc = file.localized(r, "Desc", DataFile::Required)) {
            rpg->setDesc(desc);
            file.noteTruncation(r->GetLineNum(), "Desc", desc, rpg->getRawDesc());
        }
        eng::logDebug("RpgExp:[%s][%s]", id, rpg->getDesc());
    }
}
