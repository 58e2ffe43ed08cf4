#pragma once

#include "actors/ActorList.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "data/CastDto.h"
#include "engine/Node.h"
#include "engine/Types.h"

#include <vector>

class BirdSceneHost;

// The computer-driven birds of a play world: a fixed pool of non-player birds (monsters and the
// clones a splitting strike makes), each with the agent that steers it, and the friends that beaten
// monsters turn into. The pool is built once and never grows; a bird is in play while it is active
// and waits parked below the world otherwise. The pool remembers every bird that left the run (the
// cast list of the ending roll). What a mode does with its birds (where they drop in, how they
// move, what beating one earns) is the scene's; the slots and their lives are here. World units.
class NpcPool {
public:
    enum class Kind { Monster, Clone, Friend };

    // How the bird of one slot is made.
    struct SlotDef {
        Kind kind = Kind::Monster;
        int birdId = 0;
        // The figure of its other uniform, 0 for none.
        int alterId = 0;
        int attack = 0;
        int attackR = 0;
        // The agent kind (0 the base agent, 1 to 5 BA1 to BA5); -1 for none.
        int agent = 0;
        float scale = 1;
    };

    // Where a bird out of play waits.
    static constexpr float kParkX = 0;
    static constexpr float kParkY = -1000;

    NpcPool();

    // Makes every bird once (parked, inactive, in the layer at z-order 1, without double jump or
    // flight) with its agent, given the host and the puppet. Non-player birds are made from `npcs`
    // (slot i is npcs[i]), friends from `friends`. Monsters and clones join the target list.
    void build(const std::vector<SlotDef>& npcs, const std::vector<SlotDef>& friends, eng::Node* layer,
               BirdSceneHost* host);

    size_t size() const { return npcs_.size(); }
    Bird* bird(size_t slot) const;
    BirdAgent* agent(size_t slot) const;
    Kind kind(size_t slot) const { return npcs_[slot].kind; }
    bool isActive(size_t slot) const;
    // Active non-player birds among slots [from, to).
    int countActive(size_t from, size_t to) const;
    // The slot of a non-player bird of the pool, or -1 (a friend, the player, a stranger).
    int slotOf(const Bird* bird) const;

    size_t friendCount() const { return friends_.size(); }
    Bird* friendBird(size_t i) const;
    bool isFriend(const Bird* bird) const;

    // The birds a weapon may hit: every monster and clone of the pool.
    ActorList<eng::Node>* getTargets() const { return targets_.get(); }

    // Brings the bird of a slot into play at a point: its sounds stop, it is active and falling with
    // no spring, fan or stair, it faces left with probability one half (else right), and its agent is
    // re-armed and ticked once with a random draw.
    void activate(size_t slot, eng::Vec2 at);
    // The same for a bird that is placed facing a given way (a clone): no draws, no agent tick.
    void place(Bird* bird, eng::Vec2 at, float directionX);
    // Takes a bird out of play: unfrozen, parked, silent, inactive, its shell cleared, standing.
    void park(Bird* bird);
    // The bird leaves the run: its cast record (row of leaving by `floorHeight`), then `park`.
    void leave(Bird* bird, float floorHeight);
    // Appends the bird's cast record: id, shell, start level, the row it is at now, hit points.
    void remember(const Bird* bird, float floorHeight);
    const std::vector<eng::RefPtr<CastDto>>& getCastList() const { return castList_; }

private:
    struct Slot {
        Kind kind = Kind::Monster;
        eng::RefPtr<Bird> bird;
        eng::RefPtr<BirdAgent> agent;
    };
    static BirdAgent* makeAgent(int kind);
    Bird* makeBird(const SlotDef& def, eng::Node* layer, BirdSceneHost* host) const;

    std::vector<Slot> npcs_;
    std::vector<eng::RefPtr<Bird>> friends_;
    eng::RefPtr<ActorList<eng::Node>> targets_;
    std::vector<eng::RefPtr<CastDto>> castList_;
};
