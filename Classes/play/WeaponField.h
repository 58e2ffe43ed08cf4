#pragma once

#include "actors/ActorList.h"
#include "actors/Bullet.h"
#include "actors/Weapon.h"
#include "engine/Node.h"

#include <functional>
#include <vector>

class Bird;
class HazardField;
class StairField;

// The weapons of a play world (bananas, coconuts and bombs the bosses throw or the patterns place,
// and the stage bosses' props; the node tag tells the kind, actors/WeaponTags.h) and the bullets in
// flight, with what they do: bombs settle on the stairs, fall and count down, sweeping and burning
// props blow the clouds away, and a bird that touches one slides, is dazed, knocks a bomb away, burns,
// is pushed down or dies; a bullet that reaches the player hurts it. The field owns both lists; the
// bosses share the weapon list. What a touch costs a mode comes back to it through its `Listener`.
// World units; per frame.
class WeaponField {
public:
    struct Rules {
        // Bombs that come down on a stair keep their count-down as it is instead of starting it.
        bool saveLand = false;
        // A bird touches a weapon when their boxes overlap turned as they are drawn.
        bool orientedBoxes = false;
    };

    // What only the mode decides.
    class Listener {
    public:
        virtual ~Listener() = default;
        // The bird slid on a banana.
        virtual void bananaSlipped(Bird*) {}
        // A deadly prop caught the bird.
        virtual void deadlyTouch(Bird*) {}
        // A bullet reached the player (it was not blinking from an earlier hit).
        virtual void bulletHit(Bird*) {}
    };

    // The frame's values that the weapons' step needs.
    struct Frame {
        float scrollOffset = 0;
        // The screen height under which a weapon has left play.
        float deathLine = -80;
        // Bombs that land count down 18 seconds (the monkey's last phase).
        bool longFuse = false;
        // A weapon that fell below the death line explodes and comes back instead of leaving
        // (stage play while the hippo fights); null for none.
        std::function<bool(const Weapon*)> revivesWhenFallen;
    };

    WeaponField();
    explicit WeaponField(const Rules& rules);

    // The layer the weapons and bullets are in (held).
    void setLayer(eng::Node* layer) { layer_ = layer; }
    const Rules& rules() const { return rules_; }

    WeaponList* getWeapons() const { return weapons_.get(); }
    const std::vector<eng::RefPtr<Bullet>>& getBullets() const { return bullets_; }

    // Into the list, and into the layer unless it is already placed.
    void add(Weapon* weapon);
    // A fired bullet: into the layer (z 5) and the list.
    void addBullet(Bullet* bullet);

    // The weapons' frame, in list order.
    void tick(const StairField& stairs, const HazardField& hazards, const Frame& frame);
    // Walks the weapons in list order and stops at the first that acts on the bird (and at some that
    // do not).
    void checkBird(Bird* bird, const StairField& stairs, const HazardField& hazards,
                   Listener& listener) const;
    // The bullets fly; those off the screen leave, and the first that reaches the player hits it.
    void tickBullets(Bird* player, float scrollOffset, eng::Size screen, Listener& listener);

    // The weapons strictly below height y sink away one after another; their stairs forget them.
    void release(float y, const StairField& stairs);
    // Every weapon and bullet leaves its parent and the lists empty.
    void clear();

    // Whether a bird and a weapon touch (centres closer than the half sizes summed on both axes, or
    // by their turned boxes under `orientedBoxes`).
    bool touches(const Bird* bird, const eng::Node* weapon) const;

private:
    bool slipOnBanana(Bird* bird, Weapon* banana, Listener& listener) const;
    void knockBomb(Bird* bird, Weapon* bomb, const StairField& stairs, const HazardField& hazards) const;
    void settle(Weapon* weapon, const StairField& stairs, const HazardField& hazards, const Frame& frame);

    Rules rules_;
    eng::RefPtr<eng::Node> layer_;
    eng::RefPtr<WeaponList> weapons_;
    std::vector<eng::RefPtr<Bullet>> bullets_;
};
