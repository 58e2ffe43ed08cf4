/*
 * Writes the state of the bird selection screen, and of its confirm dialog when one is open, as
 * JSON members. addFrontDumpers hands StateDump two callbacks under the same screen name:
 * dumpSelection for the full picture and selectionFingerprint for the open dialog's bird alone.
 * Both cast the screen they are given and add nothing when it is of another type.
 */
#include "driver/FrontDumpers.h"

#include "Layers/ConfirmLayer.h"
#include "driver/StateDump.h"
#include "scenes/front/BirdSelectScene.h"

#include "engine/MenuItemSprite.h"

namespace {

void dumpConfirm(const ConfirmLayer& dialog, JsonLine& out) {
    out.beginObject("confirm");
    out.add("bird", dialog.getBird());
    out.add("firstRun", dialog.isFirstRun());
    out.beginArray("slots");
    for (int i = 0; i < dialog.getSlotCount(); ++i) {
        const ConfirmLayer::Slot& slot = dialog.getSlot(i);
        // Locked holds only while the unlock item exists, is visible and the slot is not yet
        // unlocked. The pointer test comes first, so a slot without one gives price 0 and usable
        // false, and unlock is not dereferenced.
        const bool locked = slot.unlock && slot.unlock->isVisible() && !slot.unlocked;
        out.beginObject();
        out.add("index", i);
        out.add("item", slot.item);
        out.add("unlocked", slot.unlocked);
        // What unlocking the slot costs now (0: nothing to buy).
        out.add("price", locked ? SlotRules::unlockPrice(i) : 0);
        out.add("usable", locked && slot.unlock->isEnabled());
        out.add("progress", slot.progress);
        out.add("reroll", slot.reroll && slot.reroll->isVisible());
        out.endObject();
    }
    out.endArray();
    out.endObject();
}

void dumpSelection(const eng::Node* screen, JsonLine& out) {
    auto* select = dynamic_cast<const BirdSelectScene*>(screen);
    if (!select) {
        return;
    }
    out.add("crystals", select->getCrystals());
    out.add("trainedBirds", select->getTrainedBirds());
    out.beginArray("birds");
    for (const BirdSelectScene::Cell& cell : select->getCells()) {
        out.beginObject();
        out.add("id", cell.bid);
        out.add("tier", cell.tier);
        out.add("stars", cell.stars);
        out.add("rewardDot", cell.rewardDot);
        out.add("progress", cell.progress);
        out.add("complete", cell.complete);
        out.endObject();
    }
    out.endArray();
    // With no dialog open the confirm member is left out altogether, not written as null.
    if (const ConfirmLayer* dialog = select->getConfirm()) {
        dumpConfirm(*dialog, out);
    }
}

// Which bird's dialog is open is a choice of play; what it changes is in the store.
void selectionFingerprint(const eng::Node* screen, JsonLine& out) {
    if (auto* select = dynamic_cast<const BirdSelectScene*>(screen)) {
        const ConfirmLayer* dialog = select->getConfirm();
        out.add("confirmBird", dialog ? dialog->getBird() : 0);
    }
}

} // namespace

void addFrontDumpers(StateDump& dump) {
    dump.add("BirdSelectScene", &dumpSelection);
    dump.addPlay("BirdSelectScene", &selectionFingerprint);
}
