#pragma once

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

#include <vector>

class RougeItemDto;
namespace eng {
class Node;
}

// The item panel of rogue play's head-up display: what the bird holds, as icons in a column to the
// right of the 640-wide game area, from the top down 57 points apart. The bird's own abilities come
// first, then the goods bought in this run. Each icon ("material/role_%d.png", scale 0.75) carries
// its item as user object and stands on a background of its own in the same layer: "rogueitem_bg_def"
// for the bird's own, "rogueitem_bg_temp" for a one-round good and "rogueitem_bg_buy" for the other
// goods. A background moves and leaves with its icon. The panel is built from nothing in every run.
class ItemPanel {
public:
    struct Icon {
        eng::RefPtr<eng::Sprite> icon;
        eng::RefPtr<eng::Sprite> background;
        RougeItemDto* item = nullptr; // the registry's; the icon holds it as its user object
    };

    static constexpr float kIconScale = 0.75f;
    static constexpr float kSlotStep = 57;
    // The tag of the mark an attack item wears while a boss holds it back.
    static constexpr int kBossBlockTag = 444;

    // The HUD layer the icons go to (held).
    void setLayer(eng::Node* layer);

    // Slot k: x = (screen width + game width) / 2 - 25, y = screen height - 50 - 57 k (screen units).
    static eng::Vec2 slot(int k);

    // One of the bird's own abilities, placed at once in the next slot of the default column.
    void addDefault(RougeItemDto* item);
    // A good just bought: its background takes the next free slot at once; the icon flies from
    // `from` (screen units) to the middle of the screen at double size, waits, then to its slot.
    void addBought(RougeItemDto* item, eng::Vec2 from);
    // The bird's own abilities leave the panel (the bird is exchanged back or for another one).
    void clearDefaults();
    // A round ends: the one-round goods fly out one after another, a second apart.
    void endRound();
    // A blow from the boss: one bought icon at index round(r x (n - 1)) loses its boss-block mark;
    // a lasting good among them flies out and is returned (the caller takes it from the bird); any
    // other kind stays and null is returned. Null also when nothing is bought.
    RougeItemDto* loseOne(float r);
    // Every bought icon moves back into its slot over a second (after one has left, or the defaults
    // have changed).
    void relayout();
    // Shows or hides every icon and background (the end of a run hides them).
    void setShown(bool shown);

    const std::vector<Icon>& getDefaults() const { return defaults_; }
    const std::vector<Icon>& getBought() const { return bought_; }
    // Icons in slot order: the defaults, then the bought ones.
    std::vector<const Icon*> icons() const;

private:
    Icon makeIcon(RougeItemDto* item, const char* background, eng::Vec2 at);
    void flyOut(const Icon& icon, float wait);
    static void removeNow(const Icon& icon);

    eng::RefPtr<eng::Node> layer_;
    std::vector<Icon> defaults_;
    std::vector<Icon> bought_;
};
