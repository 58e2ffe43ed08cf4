/*
 * Keeps an ordered list of stairs in which a stair's id equals its index. Membership and neighbour
 * lookups rely on that equality, so each operation that removes or swaps stairs restores it before
 * returning. Stairs leaving the field are first told to leave play and only then dropped from the
 * list.
 */
#include "play/StairField.h"

#include "play/PlayCamera.h"

namespace {
constexpr int kLandedDepth = 2;
} // namespace

StairField::StairField() : list_(ActorList<Stair>::create()) {}

Stair* StairField::add(Stair* stair) {
    // The size before the insertion is the index the stair is about to get.
    stair->setId(int(list_->size()));
    if (layer_) {
        layer_->addChild(stair);
    }
    list_->add(stair);
    return stair;
}

bool StairField::contains(const Stair* stair) const {
    const int id = stair ? stair->getId() : -1;
    // A stair that has left may keep an id now used by another, so the pointer is compared as well
    // as the range.
    return id >= 0 && size_t(id) < list_->size() && list_->at(size_t(id)) == stair;
}

Stair* StairField::sideOf(const Stair* stair, int direction) const {
    if (!contains(stair)) {
        return nullptr;
    }
    const int index = stair->getId() + (direction == -1 ? -1 : 1);
    if (index < 0 || size_t(index) >= list_->size()) {
        return nullptr;
    }
    Stair* side = list_->at(size_t(index));
    if (side->getState() == STAIR_EMPTY || side->getLevel() != stair->getLevel()) {
        return nullptr;
    }
    return side;
}

void StairField::tick() {
    for (auto& stair : list_->snapshot()) {
        stair->tick();
    }
}

std::vector<eng::RefPtr<Stair>> StairField::release(float y) {
    std::vector<eng::RefPtr<Stair>> released;
    int kept = 0;
    int sinking = 0;
    for (const auto& stair : list_->items()) {
        // Ids are given out in advance and must match the list after `removeIf`, so both use the
        // same height test. For heights 0, 0, 80, 80 and 160 with y 80, the last three become 0, 1
        // and 2, and the first two sink with ranks 0 and 1.
        if (stair->getPositionY() >= y) {
            stair->setId(kept++);
            continue;
        }
        stair->leavePlay();
        if (stair->getState() == STAIR_EMPTY) {
            stair->removeFromParent();
        } else {
            stair->direct_dispear(float(sinking++));
        }
        released.push_back(stair);
    }
    list_->removeIf([y](const eng::RefPtr<Stair>& stair) { return stair->getPositionY() < y; });
    return released;
}

void StairField::dropBelow(const PlayCamera& camera, float line, const std::function<void(Stair*)>& leaving) {
    auto below = [&camera, line](const eng::RefPtr<Stair>& stair) {
        return camera.screenY(stair->getPositionY()) < line;
    };
    // The callback may change the list, hence the snapshot.
    for (auto& stair : list_->snapshot()) {
        if (below(stair)) {
            leaving(stair.get());
            stair->leavePlay();
            stair->removeFromParent();
        }
    }
    list_->removeIf(below);
    int id = 0;
    for (const auto& stair : list_->items()) {
        stair->setId(id++);
    }
}

void StairField::clear() {
    for (const auto& stair : list_->items()) {
        stair->leavePlay();
        stair->removeFromParent();
    }
    list_->clear();
}

void StairField::swap(size_t a, size_t b) {
    Stair* first = list_->at(a);
    Stair* second = list_->at(b);
    // Ids and places are exchanged together to keep id and index equal; equal indexes change
    // nothing.
    const int id = first->getId();
    first->setId(second->getId());
    second->setId(id);
    list_->swap(a, b);
}

void StairField::raise(Stair* stair) const {
    layer_->reorderChild(stair, kLandedDepth);
}

void StairField::lower(Stair* stair) const {
    // A stair already taken out of the layer is no longer its child and cannot be reordered there.
    if (stair->getParent() == layer_.get()) {
        layer_->reorderChild(stair, 0);
    }
}
