#include "driver/Bot.h"

#include "Layers/ConfirmLayer.h"
#include "Layers/SlotRules.h"
#include "core/GlobalData.h"
#include "core/TrophyDto.h"
#include "driver/Buttons.h"
#include "scenes/front/BirdSelectScene.h"

#include "engine/MenuItemSprite.h"

#include <string>

namespace {

// About how long a person looks over the birds, or a bird's abilities, before pressing.
constexpr int kLookFrames = 60;

// The bird a player goes for: the root bird while its next slot can be bought (slots are bought in
// order, so the next is the first not taken), else the first bird of the grid that has come least
// far against the monkey boss.
int chosenBird(const BirdSelectScene* select) {
    const TrophyDto* root = GlobalData::shareGlobalData()->getTrophyByBirdID(SlotRules::kRootBird);
    const BirdSelectScene::Cell* pick = nullptr;
    for (const BirdSelectScene::Cell& cell : select->getCells()) {
        if (cell.tag == BirdSelectScene::kRootTag && cell.rewardDot && root &&
            select->getCrystals() >= SlotRules::unlockPrice(root->getFinalCount())) {
            return cell.tag;
        }
        if (!pick || cell.progress < pick->progress) {
            pick = &cell;
        }
    }
    return pick ? pick->tag : BirdSelectScene::kRootTag;
}

} // namespace

bool Bot::pressSelection(const BirdSelectScene* select) {
    if (++menuFrames_ < kLookFrames) {
        return true;
    }
    menuFrames_ = 0;
    if (const ConfirmLayer* dialog = select->getConfirm()) {
        for (int i = 0; i < dialog->getSlotCount(); ++i) {
            const eng::MenuItemSprite* unlock = dialog->getSlot(i).unlock;
            if (unlock && unlock->isVisible() && unlock->isEnabled() &&
                tapButton(("unlock_callback:" + std::to_string(unlock->getTag())).c_str())) {
                return true;
            }
        }
        tapButton(("btn_callback:" + std::to_string(ConfirmLayer::kOkTag)).c_str());
        return true;
    }
    tapButton(("bird_btn_callback:" + std::to_string(chosenBird(select))).c_str());
    return true;
}
