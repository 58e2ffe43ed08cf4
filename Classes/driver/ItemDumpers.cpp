/*
 * Writes rogue play's item panel, purchase counts, goods and shop state, and the open roulette, as
 * JSON members. writePanel serves both dumpRogueItems and rogueItemFingerprint, so a member added
 * there changes the full dump and the fingerprint together. dumpOverlays stands apart: it searches
 * the node tree for a roulette, whatever the screen.
 */
#include "driver/ItemDumpers.h"

#include "Layers/RouletteLayer.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"
#include "driver/JsonLine.h"

#include "engine/Audio.h"
#include "engine/Node.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Coin.h"
#include "scenes/rogue/GameScene.h"
// Defined only when the GameScene header can be found. Without it the two rogue functions compile
// to empty bodies, while dumpOverlays still works.
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif

#include <string>

namespace {

// Searches depth first, a node before its children, and returns the first match. The node must not
// be null, which dumpOverlays checks.
const RouletteLayer* findRoulette(const eng::Node* node) {
    if (auto* roulette = dynamic_cast<const RouletteLayer*>(node)) {
        return roulette;
    }
    for (const eng::Node* child : node->getChildren()) {
        if (const RouletteLayer* found = findRoulette(child)) {
            return found;
        }
    }
    return nullptr;
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

void writePanel(const GameScene& scene, JsonLine& out) {
    out.beginArray("items");
    const ItemPanel& panel = scene.getItemPanel();
    for (const ItemPanel::Icon* icon : panel.icons()) {
        out.beginObject();
        out.add("type", icon->item->getRid());
        out.add("kind", icon->item->getType());
        // An icon is a default when its address lies inside the storage of getDefaults(). With
        // three defaults, elements 0 to 2 pass and data() + 3 does not; a copy of an icon would
        // not pass.
        out.add("default", icon < panel.getDefaults().data() + panel.getDefaults().size() &&
                               icon >= panel.getDefaults().data());
        out.endObject();
    }
    out.endArray();
    out.beginObject("itemBuyCounts");
    const auto counts = scene.getGoods().counts();
    for (size_t type = 0; type < counts.size(); ++type) {
        if (counts[type] != 0) {
            // The index is the item type and becomes the key: counts {0, 2, 0, 1} give
            // {"1":2,"3":1}.
            out.add(std::to_string(type).c_str(), counts[type]);
        }
    }
    out.endObject();
}

#endif

} // namespace

void dumpRogueItems([[maybe_unused]] const eng::Node* screen, [[maybe_unused]] JsonLine& out) {
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    auto* scene = dynamic_cast<const GameScene*>(screen);
    if (!scene) {
        return;
    }
    writePanel(*scene, out);
    out.beginArray("goods");
    if (const ActorList<Coin>* coins = scene->getCoins()) {
        for (const auto& coin : *coins) {
            // Adding the scroll offset turns world height into screen height: 1500 with offset
            // -1200 is 300 and may be listed, 1000 is -200 and is skipped. The y written below
            // stays in world units.
            const float screenY = coin->getPositionY() + scene->getScrollOffset();
            if (coin->getCoinType() != ROGUE_ITEM || screenY < 0 || screenY > GlobalData::screenHeight()) {
                continue;
            }
            out.beginObject();
            out.add("type", coin->getRogueID());
            out.add("price", coin->getRoguePrice());
            out.add("x", coin->getPositionX());
            out.add("y", coin->getPositionY());
            out.add("shown", coin->isVisible());
            out.endObject();
        }
    }
    out.endArray();
    const bool inShop = GlobalData::shareGlobalData()->getInShop();
    out.add("shop", !inShop ? 0 : scene->getSecondShop() ? 2 : 1);
    out.add("tvPending", scene->getAdCoinPending());
    out.add("music", eng::Audio::get()->isBackgroundMusicPlaying());
#endif
}

void rogueItemFingerprint([[maybe_unused]] const eng::Node* screen, [[maybe_unused]] JsonLine& out) {
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    if (auto* scene = dynamic_cast<const GameScene*>(screen)) {
        writePanel(*scene, out);
    }
#endif
}

void dumpOverlays(const eng::Node* scene, JsonLine& out) {
    const RouletteLayer* roulette = scene ? findRoulette(scene) : nullptr;
    if (!roulette) {
        return;
    }
    out.beginObject("roulette");
    out.add("selected", roulette->getSelectedType());
    out.add("cell", roulette->getSelectedCell());
    out.add("price", roulette->getPrice());
    out.add("rolling", roulette->isRolling());
    out.add("landed", roulette->isLanded());
    out.add("at", roulette->getSelectorCell());
    out.add("steps", roulette->getSteps());
    out.beginArray("lit");
    for (int i = 0; i < RouletteLayer::kCellCount; ++i) {
        if (roulette->isLit(i)) {
            // A null key writes a bare array element, so lit cells 2 and 5 give "lit":[2,5].
            out.add(nullptr, i);
        }
    }
    out.endArray();
    out.endObject();
}
