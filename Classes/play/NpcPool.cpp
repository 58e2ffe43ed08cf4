/*
 * Builds a fixed set of birds once and then moves them between play and a parking place instead of
 * creating and freeing them. Non-player birds sit in numbered slots, with their agents where they
 * have one, and join the target list; friends are held apart, without agents or slots. A bird
 * enters through activation or placing, and leaves through parking, which wipes the state it
 * gathered in play. Anything to be recorded about it must therefore be read before it is parked.
 */
#include "play/NpcPool.h"

#include "actors/ActorSceneHost.h"
#include "actors/BA1.h"
#include "actors/BA2.h"
#include "actors/BA3.h"
#include "actors/BA4.h"
#include "actors/BA5.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "data/CastDto.h"

#include <algorithm>
#include <cmath>

NpcPool::NpcPool() : targets_(ActorList<eng::Node>::create()) {}

BirdAgent* NpcPool::makeAgent(int kind) {
    switch (kind) {
    case 1:
        return BA1::create();
    case 2:
        return BA2::create();
    case 3:
        return BA3::create();
    case 4:
        return BA4::create();
    case 5:
        return BA5::create();
    // Kind 0 and any number outside 1 to 5 get the base agent; a slot without an agent is sorted
    // out in build().
    default:
        return BirdAgent::create();
    }
}

Bird* NpcPool::makeBird(const SlotDef& def, eng::Node* layer, BirdSceneHost* host) const {
    Bird* bird = Bird::create();
    // Only the Monster kind is flagged as a monster; clones and friends are not.
    bird->setMonster(def.kind == Kind::Monster);
    bird->setCanDoubleJump(false);
    bird->setCanFly(false);
    // Set before the figure is made: an armed monster's figure makes it slower.
    bird->setAttack(def.attack);
    bird->setAttackR(def.attackR);
    bird->initBird(def.birdId, host);
    if (def.alterId > 0) {
        bird->initAlterAnimation(def.alterId);
    }
    bird->setScale(def.scale);
    bird->setNpcActived(false);
    bird->setPosition(kParkX, kParkY);
    // Without a layer the birds are still made, but have no parent.
    if (layer) {
        layer->addChild(bird, 1);
    }
    return bird;
}

void NpcPool::build(const std::vector<SlotDef>& npcs, const std::vector<SlotDef>& friends, eng::Node* layer,
                    BirdSceneHost* host) {
    // A later call changes nothing, so slot numbers and bird pointers stay valid. Only a build
    // from two empty lists leaves the pool open to another.
    if (!npcs_.empty() || !friends_.empty()) {
        return; // built once
    }
    for (const SlotDef& def : npcs) {
        Slot slot;
        slot.kind = def.kind;
        slot.bird = makeBird(def, layer, host);
        // A negative kind leaves the agent null, which activate() and park() test for.
        if (def.agent >= 0) {
            slot.agent = makeAgent(def.agent);
            slot.agent->setGameScene(host);
            slot.agent->trustee(slot.bird.get());
        }
        targets_->add(slot.bird.get());
        npcs_.push_back(slot);
    }
    for (const SlotDef& def : friends) {
        SlotDef friendDef = def;
        // The kind is forced on a copy, because a definition left at its default would make the
        // friend a monster. The agent number of a friend's definition goes unused.
        friendDef.kind = Kind::Friend;
        friends_.emplace_back(makeBird(friendDef, layer, host));
    }
}

// A slot past the end gives null rather than an error, and agent() and friendBird() do the same.
Bird* NpcPool::bird(size_t slot) const {
    return slot < npcs_.size() ? npcs_[slot].bird.get() : nullptr;
}

BirdAgent* NpcPool::agent(size_t slot) const {
    return slot < npcs_.size() ? npcs_[slot].agent.get() : nullptr;
}

bool NpcPool::isActive(size_t slot) const {
    return slot < npcs_.size() && npcs_[slot].bird->getNpcActived();
}

int NpcPool::countActive(size_t from, size_t to) const {
    int n = 0;
    // The range is cut to the pool: in a pool of 5, the range from 3 to 9 looks at slots 3 and 4.
    // A start past the end counts 0.
    for (size_t s = from; s < to && s < npcs_.size(); ++s) {
        n += isActive(s) ? 1 : 0;
    }
    return n;
}

int NpcPool::slotOf(const Bird* bird) const {
    for (size_t s = 0; s < npcs_.size(); ++s) {
        if (npcs_[s].bird.get() == bird) {
            return int(s);
        }
    }
    return -1;
}

Bird* NpcPool::friendBird(size_t i) const {
    return i < friends_.size() ? friends_[i].get() : nullptr;
}

bool NpcPool::isFriend(const Bird* bird) const {
    return std::any_of(friends_.begin(), friends_.end(),
                       [bird](const eng::RefPtr<Bird>& f) { return f.get() == bird; });
}

void NpcPool::place(Bird* b, eng::Vec2 at, float directionX) {
    b->setPosition(at);
    b->stopSoundEffects();
    b->setNpcActived(true);
    // A bird comes in falling (a bird parked while standing would otherwise hang in the air).
    b->setFlying(true);
    b->setFlyVY(0);
    b->setAY(b->getAY0());
    b->setDirectionY(-1);
    b->setSpring(false);
    b->setFanned(0);
    b->setFanThrough(false);
    // The stair links date from the bird's last time in play; kept, they would tie it to stairs
    // far from where it now comes in.
    b->setCurrentStair(nullptr);
    b->setLastStair(nullptr);
    b->setLastNormalStair(nullptr);
    b->setNextStair(nullptr);
    b->setDirectionX(directionX);
    // A direction of 0 faces right.
    if (directionX < 0) {
        b->faceLeft();
    } else {
        b->faceRight();
    }
}

void NpcPool::activate(size_t slot, eng::Vec2 at) {
    if (slot >= npcs_.size()) {
        return;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    Bird* b = npcs_[slot].bird.get();
    // A draw of exactly 0.5 faces right. The facing uses the first draw and the agent's tick the
    // second; a bird without an agent takes only one.
    place(b, at, host->random() > 0.5f ? -1.0f : 1.0f);
    if (BirdAgent* a = npcs_[slot].agent.get()) {
        a->refresh();
        a->tick(host->random());
    }
}

// Serves pool birds and friends alike; for a friend the agent search at the end finds nothing.
void NpcPool::park(Bird* b) {
    if (b->getPaused()) {
        b->unfreezee(true);
    }
    // A kick's slide or an agent's timed tap must not move or press a bird out of play.
    b->stopAllActions();
    // An action cut off midway could have left the bird hidden.
    b->setVisible(true);
    b->setPosition(kParkX, kParkY);
    b->stopSoundEffects();
    b->setNpcActived(false);
    b->setShellId(0);
    b->setSlashTarget(nullptr);
    b->setCurrentStair(nullptr);
    b->stand();
    for (Slot& s : npcs_) {
        if (s.agent && s.bird.get() == b) {
            s.agent->refresh();
        }
    }
}

void NpcPool::remember(const Bird* b, float floorHeight) {
    CastDto* cast = CastDto::create();
    cast->setBirdId(b->getBid());
    cast->setShellId(b->getShellId());
    cast->setInFloor(b->getStartLevel());
    // Rounds to the nearest row instead of cutting off: with rows 80 high, a bird at 1010 is at
    // 12.6 and recorded in row 13. The row height must not be 0.
    cast->setOutFloor(int(std::lround(b->getPositionY() / floorHeight)));
    cast->setLeftHp(b->getHp());
    castList_.emplace_back(cast);
}

void NpcPool::leave(Bird* b, float floorHeight) {
    // The record comes first, since parking clears the shell and moves the bird to -1000; with
    // rows of 80 it would then be recorded in row -13.
    remember(b, floorHeight);
    park(b);
}
