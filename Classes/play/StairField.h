#pragma once

#include "actors/ActorList.h"
#include "actors/Stair.h"
#include "engine/Node.h"

#include <functional>
#include <vector>

class PlayCamera;

// The stairs of a play world, in the order they were laid: a stair's id is its index in the list,
// and the stairs of one row stand next to each other. The field owns the stairs, puts them into its
// layer and takes them out of play again: below a release line (the rows far below the birds
// dissolve and leave room in the row budget for new ones), or all at once. A stair taken out of
// play lets go of every link to it (Stair::leavePlay), so no bird or coin stays on it.
class StairField {
public:
    StairField();

    // The layer the stairs stand in (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }
    eng::Node* getLayer() const { return layer_.get(); }

    // Adds a stair at the end of the list (its id is its index) and into the layer.
    Stair* add(Stair* stair);

    const std::vector<eng::RefPtr<Stair>>& getStairs() const { return list_->items(); }
    // The list itself, for actors that walk the stairs (a bomb's blast).
    ActorList<Stair>* getList() const { return list_.get(); }
    size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    Stair* at(size_t index) const { return list_->at(index); }
    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }
    // True while the stair is in play in this field.
    bool contains(const Stair* stair) const;
    // The stair next to `stair` in the list (index - 1 for direction -1, else + 1), when it is in
    // play, not empty and of the same row; null otherwise.
    Stair* sideOf(const Stair* stair, int direction) const;

    // Every stair's own frame (moving clouds move); a stair may leave the list meanwhile.
    void tick();

    // Heights at which the rows below may dissolve: once a bird is half its height above one, the
    // scene releases them. -1 when unset.
    float getReleaseLine() const { return releaseLine_; }
    void setReleaseLine(float y) { releaseLine_ = y; }
    float getForceReleaseLine() const { return forceReleaseLine_; }
    void setForceReleaseLine(float y) { forceReleaseLine_ = y; }

    // Takes every stair strictly below height y out of play, the others keeping their order (and
    // ids renumbered): an empty stair leaves the layer at once, the others sink away one after
    // another. Returns them, so that the caller can let go of what stood on them.
    std::vector<eng::RefPtr<Stair>> release(float y);
    // Takes every stair that has scrolled further below the screen than `line` (a screen height) out
    // of play and out of the layer at once, the others keeping their order (and ids renumbered);
    // `leaving` sees each one first.
    void dropBelow(const PlayCamera& camera, float line, const std::function<void(Stair*)>& leaving);
    // Takes every stair out of play and out of the layer.
    void clear();
    // Exchanges the list places (and so the ids) of two stairs.
    void swap(size_t a, size_t b);

    // The drawing depth of a stair a bird has landed on (in front of its row), and of one it left.
    void raise(Stair* stair) const;
    void lower(Stair* stair) const;

private:
    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<ActorList<Stair>> list_;
    float releaseLine_ = -1;
    float forceReleaseLine_ = -1;
};
