#pragma once

#include "actors/ActorList.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Jelly.h"
#include "actors/Wall.h"
#include "engine/Node.h"

class Bird;
class CoinField;
class PlayCamera;
class Stair;
class StairField;

// The small actors beside the stairs of a play world and what they do to the birds: walls (and
// the bars of open gates) that turn a bird back, fans that lift, push down or blow it along,
// question-box jellies that a bird knocks and that fall onto the stairs and break, and health packs
// (droppers) that fall, rest on a stair and heal the player. The field owns their lists; the same
// tests serve every bird. World units; per frame.
class HazardField {
public:
    struct Rules {
        // A wall stops a bird as soon as their edges meet, instead of once the wall stands within
        // the bird's front half.
        bool wallsStopAtEdges = false;
        // A downward fan blows only a bird that has a stair under its feet (not one of stair type 5).
        bool downFansNeedFooting = false;
    };

    HazardField();
    explicit HazardField(const Rules& rules);

    // The layer the actors are put in (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }

    ActorList<Fan>* getFans() const { return fans_.get(); }
    ActorList<Wall>* getWalls() const { return walls_.get(); }
    ActorList<Jelly>* getJellys() const { return jellys_.get(); }
    ActorList<Dropper>* getDrops() const { return drops_.get(); }

    // Into the list, and into the layer unless it is already placed (a fan on its stair).
    void add(Fan* fan);
    void add(Wall* wall);
    void add(Jelly* jelly);
    void add(Dropper* dropper);
    // Out of the list and out of its parent.
    void remove(Fan* fan);
    // A question-box jelly standing on a stair (linked to it), wearing `accessory` (an item record,
    // or none), knocked back by the field's walls.
    Jelly* standJelly(Stair* stair, eng::Ref* accessory);

    // The fans acting on a bird: a bird of normal weight is lifted, pushed down or blown along; a
    // bird that has left every fan comes out of its fan state.
    void blow(Bird* bird) const;
    // A bird running into a wall or into the bar of an open gate turns back from it; a gate that
    // the bird turns away from in its closing direction closes.
    void bounceOffWalls(Bird* bird, const StairField& stairs) const;
    // A bird running into a jelly turns back and knocks it a column away.
    void bounceOffJellies(Bird* bird) const;
    // Jellies below `dropOutLine` on screen leave; the others rest on a stair, break there (what
    // they wore becomes a coin on it) or fall. `unbreakable` jellies (while stage play's hippo is
    // about) settle on the stair they fall onto and never break.
    void tickJellies(const StairField& stairs, CoinField& coins, const PlayCamera& camera, float dropOutLine,
                     bool unbreakable = false);
    // Droppers below `deathLine` on screen leave; the others land on a stair or fall.
    void tickDrops(const StairField& stairs, const PlayCamera& camera, float deathLine);
    // Every dropper the bird touches heals it by one point (not above its maximum); returns how many.
    int heal(Bird* bird);
    // The stones turn into clouds, and the clouds that carried a downward fan lose it.
    void meltStones(const StairField& stairs);
    // Walls, and fans that blow from the side, that have scrolled further below the screen than
    // `line` (a screen height) leave play.
    void dropWallsBelow(const PlayCamera& camera, float line);
    void dropSideFansBelow(const PlayCamera& camera, float line);
    // Every actor leaves its parent and the lists empty.
    void clear();
    // Everything strictly below height y sinks away, kind by kind: the side fans, the walls, the
    // droppers that can be eaten, the jellies.
    void release(float y);

private:
    bool footingFor(const Bird* bird) const;
    void breakJelly(Jelly* jelly, Stair* stair, CoinField& coins);

    Rules rules_;
    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<ActorList<Fan>> fans_;
    eng::RefPtr<ActorList<Wall>> walls_;
    eng::RefPtr<ActorList<Jelly>> jellys_;
    eng::RefPtr<ActorList<Dropper>> drops_;
};
