/*
 * Keeps the bird's own abilities and the bought goods in two lists that share one column of slots.
 * No slot is stored: a bought icon's place is the number of defaults plus its index, so a change
 * in either list shifts the places behind it. The sprites do not follow by themselves; relayout
 * has to be called to move the bought ones. An icon that flies out leaves its list at once, while
 * its sprites finish on the layer and remove themselves.
 */
#include "scenes/rogue/ItemPanel.h"

#include "core/GlobalData.h"
#include "core/RogueItemType.h"
#include "core/RougeItemDto.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kDefaultBackground = "material/rogueitem_bg_def.png";
constexpr const char* kRoundBackground = "material/rogueitem_bg_temp.png";
constexpr const char* kBoughtBackground = "material/rogueitem_bg_buy.png";

} // namespace

// Needed before the first icon is made, since makeIcon attaches sprites only to a layer that is
// already set.
void ItemPanel::setLayer(eng::Node* layer) {
    layer_ = layer;
}

eng::Vec2 ItemPanel::slot(int k) {
    // With a screen of 1136 by 960 and a game width of 640, slot 2 is at x 863 and y 796.
    return {(GlobalData::screenWidth() + GlobalData::gameWidth()) / 2 - 25,
            GlobalData::screenHeight() - 50 - kSlotStep * float(k)};
}

ItemPanel::Icon ItemPanel::makeIcon(RougeItemDto* item, const char* background, eng::Vec2 at) {
    Icon out;
    out.item = item;
    out.background = eng::Sprite::create(background);
    out.background->setScale(kIconScale);
    out.background->setPosition(at);
    char name[40];
    std::snprintf(name, sizeof name, "material/role_%d.png", item->getRid());
    out.icon = eng::Sprite::create(name);
    out.icon->setScale(kIconScale);
    out.icon->setPosition(at);
    out.icon->setUserObject(item);
    if (layer_) {
        // Added before the icon, so that the icon is drawn over it.
        layer_->addChild(out.background);
        layer_->addChild(out.icon);
    }
    return out;
}

void ItemPanel::addDefault(RougeItemDto* item) {
    // Takes the slot after the last default. If goods are already bought, the first of them holds
    // that slot until relayout moves it down.
    defaults_.push_back(makeIcon(item, kDefaultBackground, slot(int(defaults_.size()))));
}

void ItemPanel::addBought(RougeItemDto* item, eng::Vec2 from) {
    // Three defaults and two goods make this slot 5.
    const int k = int(defaults_.size() + bought_.size());
    const char* background =
        item->getType() == RogueItem::KindOneRound ? kRoundBackground : kBoughtBackground;
    Icon icon = makeIcon(item, background, slot(k));
    // Only the icon starts from the purchase; its background already waits in the slot. The flight
    // takes 1.25 seconds in all.
    icon.icon->setPosition(from);
    const eng::Vec2 show(GlobalData::screenWidth() / 2, GlobalData::gameHeight() / 1.5f);
    icon.icon->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveTo::create(0.25f, show), eng::ScaleTo::create(0.25f, 2)}),
        eng::DelayTime::create(0.5f),
        eng::Spawn::create({eng::MoveTo::create(0.5f, slot(k)), eng::ScaleTo::create(0.5f, kIconScale)}),
    }));
    bought_.push_back(icon);
}

void ItemPanel::removeNow(const Icon& icon) {
    icon.icon->stopAllActions();
    icon.background->stopAllActions();
    icon.icon->removeFromParent();
    icon.background->removeFromParent();
}

void ItemPanel::clearDefaults() {
    for (const Icon& icon : defaults_) {
        removeNow(icon);
    }
    defaults_.clear();
}

// After the wait, which is in seconds, leaving takes 1.1 seconds. Each sprite gets its own
// sequence, and stopping the old actions first ends a purchase flight still under way.
void ItemPanel::flyOut(const Icon& icon, float wait) {
    const eng::Vec2 aside(GlobalData::gameWidth() * 0.75f, GlobalData::screenHeight() / 2);
    for (eng::Sprite* node : {icon.icon.get(), icon.background.get()}) {
        node->stopAllActions();
        node->runAction(eng::Sequence::create({
            eng::DelayTime::create(wait),
            eng::Spawn::create({eng::MoveTo::create(0.5f, aside), eng::ScaleTo::create(0.5f, 1.5f)}),
            eng::DelayTime::create(0.1f),
            eng::Spawn::create({eng::MoveBy::create(0.5f, {0, -100}), eng::FadeOut::create(0.5f)}),
            eng::RemoveSelf::create(),
        }));
    }
}

void ItemPanel::endRound() {
    int m = 0;
    std::vector<Icon> kept;
    for (const Icon& icon : bought_) {
        if (icon.item->getType() == RogueItem::KindOneRound) {
            // m counts only the goods that leave, so lasting ones between them cause no gap: the
            // waits are 0, 1, 2 and so on.
            flyOut(icon, float(m++));
        } else {
            kept.push_back(icon);
        }
    }
    bought_ = std::move(kept);
}

RougeItemDto* ItemPanel::loseOne(float r) {
    if (bought_.empty()) {
        return nullptr;
    }
    // With 4 goods, r = 0.5 gives 1.5, rounded to index 2. The cap keeps an r above 1 inside the
    // list.
    const auto index = std::min(size_t(std::lround(r * float(bought_.size() - 1))), bought_.size() - 1);
    // A copy, because the entry is erased before flyOut uses it.
    const Icon icon = bought_[index];
    // Taken off before the kind is checked, so a good that stays loses its mark too.
    if (eng::Node* mark = icon.icon->getChildByTag(kBossBlockTag)) {
        mark->removeFromParent();
    }
    if (icon.item->getType() != RogueItem::KindPermanent) {
        return nullptr;
    }
    bought_.erase(bought_.begin() + std::ptrdiff_t(index));
    flyOut(icon, 0);
    return icon.item;
}

void ItemPanel::relayout() {
    const int first = int(defaults_.size());
    for (size_t i = 0; i < bought_.size(); ++i) {
        const eng::Vec2 to = slot(first + int(i));
        for (eng::Sprite* node : {bought_[i].icon.get(), bought_[i].background.get()}) {
            // Cuts short a purchase flight, which is why the scale is brought back along with the
            // place.
            node->stopAllActions();
            node->runAction(
                eng::Spawn::create({eng::ScaleTo::create(1.0f, kIconScale), eng::MoveTo::create(1.0f, to)}));
        }
    }
}

void ItemPanel::setShown(bool shown) {
    // Icons already flying out are in neither list, so they are not reached.
    for (const std::vector<Icon>* list : {&defaults_, &bought_}) {
        for (const Icon& icon : *list) {
            icon.icon->setVisible(shown);
            icon.background->setVisible(shown);
        }
    }
}

// The pointers lead into the two lists and hold only until either of them changes.
std::vector<const ItemPanel::Icon*> ItemPanel::icons() const {
    std::vector<const Icon*> out;
    for (const Icon& icon : defaults_) {
        out.push_back(&icon);
    }
    for (const Icon& icon : bought_) {
        out.push_back(&icon);
    }
    return out;
}
