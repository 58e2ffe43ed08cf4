#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "actors/Dropper.h"
#include "core/GlobalData.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

// The non-player birds of rogue play (play/NpcPool, play/BirdStrike): monsters that drop in with
// the patterns, the clones of a splitting strike and the friends that beaten monsters become.

namespace {

// The monster kinds, by slot mod 10: the attack of each uniform and the agent that steers it. The
// bird ids come from the monster bird table: entry k, and entry k + 10 for the other uniform of
// kinds 0 to 7. Kinds 8 (a spawner) and 9 (a turret) have one uniform and never attack.
struct MonsterKind {
    int attack;
    int attackR;
    int agent;
};
constexpr MonsterKind kMonsterKinds[10] = {
    {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 1, 3}, {0, 1, 2},
    {1, 0, 1}, {1, 0, 3}, {1, 0, 2}, {0, 0, 4}, {0, 0, 5},
};
constexpr int kSwitchingKinds = 8;
constexpr float kCloneScale = 0.75f;
constexpr int kSpawnerId = 100308;
constexpr int kTurretId = 100309;
constexpr float kSpawnMargin = 60;

int roundHalfAway(float v) {
    return int(std::lround(v));
}

// A placed monster starts where it is put, as if it had just landed there.
void standStill(Bird* npc) {
    npc->setFlying(false);
    npc->setFlyVY(0);
    npc->setSecJump(false);
    npc->setTriJump(false);
    npc->setAY(npc->getAY0());
}

} // namespace

BirdStrike::Rules GameScene::strikeRules() {
    BirdStrike::Rules rules;
    rules.floorHeight = kFloorHeight;
    return rules;
}

void GameScene::initNpcBird() {
    GlobalData* g = GlobalData::shareGlobalData();
    const auto& monsters = g->getMonsterBirds();
    std::vector<NpcPool::SlotDef> npcs;
    for (int s = 0; s < kMonsterSlots; ++s) {
        const int k = s % 10;
        NpcPool::SlotDef def;
        def.kind = NpcPool::Kind::Monster;
        def.birdId = monsters[size_t(k)];
        def.alterId = k < kSwitchingKinds ? monsters[size_t(k + 10)] : 0;
        def.attack = kMonsterKinds[k].attack;
        def.attackR = kMonsterKinds[k].attackR;
        def.agent = kMonsterKinds[k].agent;
        npcs.push_back(def);
    }
    for (int s = kMonsterSlots; s < kNpcSlots; ++s) {
        NpcPool::SlotDef def;
        def.kind = NpcPool::Kind::Clone;
        def.birdId = BirdStrike::kCloneId;
        def.scale = kCloneScale;
        npcs.push_back(def);
    }

    // Six friends in a random order of the five friend looks (one look twice).
    const auto& looks = g->getFriendBirds();
    std::vector<int> order;
    std::set<int> seen;
    while (order.size() < size_t(kFriendSlots)) {
        const int p = roundHalfAway(random() * 5);
        if (seen.insert(p).second) {
            eng::logDebug("numbers[%d] = %d", int(order.size()), p);
            order.push_back(p);
        }
    }
    std::vector<NpcPool::SlotDef> friends;
    for (int p : order) {
        NpcPool::SlotDef def;
        def.kind = NpcPool::Kind::Friend;
        def.birdId = looks[size_t(p % 5)];
        def.agent = -1;
        friends.push_back(def);
    }
    npcs_.build(npcs, friends, worldLayer_.get(), this);
    strike_.setLayer(worldLayer_.get());
    strike_.setPlayer(bird_.get());
    npcMotion_.rules() = motion_.rules();
    npcMotion_.rules().flySpeedBonus = false;
}

Bird* GameScene::getNpcBy(int agentKind) const {
    for (size_t s = 0; s < size_t(kMonsterSlots); ++s) {
        if (const BirdAgent* agent = npcs_.agent(s); agent && agent->getKind() == agentKind) {
            return npcs_.bird(s);
        }
    }
    return nullptr;
}

bool GameScene::hasBirdAgent4() const {
    for (size_t s = 0; s < size_t(kMonsterSlots); ++s) {
        if (const BirdAgent* agent = npcs_.agent(s); agent && agent->getKind() == 4 && npcs_.isActive(s)) {
            return true;
        }
    }
    return false;
}

void GameScene::activateMonster(size_t slot, eng::Vec2 at, float scale, int maxHp, int startLevel) {
    npcs_.activate(slot, at);
    Bird* npc = npcs_.bird(slot);
    npc->setScale(scale);
    npc->setMaxHp(maxHp, true);
    npc->setStartLevel(startLevel);
}

void GameScene::trick_npc(float height, int count) {
    if (!monsterDrops_) {
        return;
    }
    const int limit = pendingPattern_ ? pendingPattern_->getDropNpc() : -1;
    if (limit >= 0) {
        if (npcDropCount_ >= limit) {
            eng::log("trick_npc() meet drop npc limit(%d), return.", limit);
            return;
        }
        if (count >= limit - npcDropCount_) {
            count = limit - npcDropCount_;
        }
        eng::log("trick_npc() meet drop npc limit(%d), update drop(%d).", limit, count);
    }
    // Spawners and turrets come only where a pattern or a boss places them.
    std::vector<size_t> eligible;
    for (size_t s = 0; s < size_t(kMonsterSlots); ++s) {
        const int bid = npcs_.bird(s)->getBid();
        if (!npcs_.isActive(s) && bid != kSpawnerId && bid != kTurretId) {
            eligible.push_back(s);
        }
    }
    // Fewer free monsters than asked for: the ones there are.
    count = std::min(count, int(eligible.size()));
    if (count <= 0) {
        return;
    }
    std::vector<size_t> chosen;
    while (chosen.size() < size_t(count)) {
        const auto s = size_t(roundHalfAway(random() * float(kMonsterSlots - 1)));
        if (std::find(eligible.begin(), eligible.end(), s) != eligible.end() &&
            std::find(chosen.begin(), chosen.end(), s) == chosen.end()) {
            eng::logDebug("numbers[%d] = %d", int(chosen.size()), int(s));
            chosen.push_back(s);
        }
    }
    for (size_t s : chosen) {
        const float x = kSpawnMargin + random() * (GlobalData::gameWidth() - 2 * kSpawnMargin);
        npcs_.activate(s, {x, height});
        Bird* npc = npcs_.bird(s);
        npc->setScale(1);
        npc->setMaxHp(1 + roundHalfAway(random() * 4), true);
        npc->setStartLevel(roundHalfAway(height / kFloorHeight));
        npc->setSwitcher(true);
        npcDropCount_ += 1;
    }
    offerInstruction("info_monster_1");
}

Bird* GameScene::set_npc(MonsterDto* monster, float x, float y) {
    // The body class names the kind of monster bird: entry Body of the monster bird table.
    const int body = monster->getBody();
    const int bid =
        body >= 0 && body < 10 ? GlobalData::shareGlobalData()->getMonsterBirds()[size_t(body)] : -1;
    for (size_t s = 0; s < size_t(kMonsterSlots); ++s) {
        if (npcs_.isActive(s) || npcs_.bird(s)->getBid() != bid) {
            continue;
        }
        eng::log("!!! GameScene::set_npc(%s, %d) at [%.f, %.f] OK.", monster->getId(), body, double(x),
                 double(y));
        activateMonster(s, {x, y}, float(monster->getHp()) * 0.1f + 0.5f, monster->getHp(),
                        roundHalfAway(y / kFloorHeight));
        Bird* npc = npcs_.bird(s);
        standStill(npc);
        offerInstruction("info_monster_1");
        return npc;
    }
    eng::log("!!! GameScene::set_npc(%s, %d) Lack of resource.", monster->getId(), body);
    return nullptr;
}

void GameScene::addNPC(eng::Vec2 point, int level) {
    for (size_t s = 0; s < size_t(kMonsterSlots); ++s) {
        if (!npcs_.isActive(s)) {
            activateMonster(s, point, 0.7f, 2, level);
            standStill(npcs_.bird(s));
            return;
        }
    }
}

// A monster moves as the player does, without the fly-speed bonus, the zoom, the camera or the shop.
void GameScene::tick_npcbird(Bird* npc) {
    if (zooming_ || !npc->getNpcActived()) {
        return;
    }
    if (camera_.screenY(npc->getPositionY()) < kDeathLine) {
        npcs_.leave(npc, kFloorHeight);
        return;
    }
    if (npc->getPaused()) {
        npc->tickInFreeze();
        return;
    }
    if (npc->getHp() < 1) {
        // Knocked out: it drops through its stair and out of the world.
        if (npc->getCurrentStair()) {
            npc->setCurrentStair(nullptr);
            BirdMotion::fallIntoAir(npc);
        }
    } else {
        checkBirdAndWalls(npc);
        checkBirdAndJellys(npc);
        checkBirdAndStairs(npc);
    }
    if (npc->getFreeze() && !npc->getBirdCannonFire()) {
        return;
    }
    npc->tick();
    if (npcMotion_.move(npc, speedBoost_) == BirdMotion::Arc::Normal) {
        BirdMotion::applyHold(npc);
    }
}

// A friend flies off the way it was launched, through every stair, until it falls off the screen.
void GameScene::tick_friendbird(Bird* friendBird) {
    if (zooming_ || !friendBird->getNpcActived()) {
        return;
    }
    if (camera_.screenY(friendBird->getPositionY()) < kDeathLine) {
        npcs_.leave(friendBird, kFloorHeight);
        return;
    }
    if (friendBird->getPaused()) {
        return;
    }
    friendBird->tick();
    npcMotion_.step(friendBird, speedBoost_);
}

void GameScene::trick_friend(Bird* npc) {
    bool anyFree = false;
    for (size_t i = 0; i < npcs_.friendCount(); ++i) {
        anyFree = anyFree || !npcs_.friendBird(i)->getNpcActived();
    }
    if (!anyFree) {
        // Every friend is in the air: the beaten bird is remembered as it is.
        npcs_.remember(npc, kFloorHeight);
        return;
    }
    Bird* f = nullptr;
    while (!f) {
        Bird* candidate = npcs_.friendBird(size_t(roundHalfAway(random() * float(kFriendSlots - 1))));
        f = candidate->getNpcActived() ? nullptr : candidate;
    }
    npcs_.place(f, npc->getPosition(), npc->getDirectionX());
    if (npc->isFacingLeft()) {
        f->faceLeft();
    } else {
        f->faceRight();
    }
    f->setStartLevel(roundHalfAway(npc->getPositionY() / kFloorHeight));
    f->setShellId(npc->getBid());
    f->burn();
    f->fly(false);
    playSound("material/sounds/rescue_npc.wav");
}

void GameScene::checkBirdHitBird(Bird* a, Bird* b) {
    strike_.meet(a, b);
}

// A screen lock that opens sends every non-player bird away, each cashed in as if beaten.
void GameScene::kill_all_npcbird() {
    if (zooming_ || bossStage_ == 6) {
        return;
    }
    const bool goldFinger = bird_->getGoldFinger();
    for (size_t s = 0; s < npcs_.size(); ++s) {
        if (npcs_.isActive(s)) {
            Bird* npc = npcs_.bird(s);
            strike_.cashIn(npc, goldFinger ? npc->getHp() : npc->getMaxHp(), 0.45f);
        }
    }
}

// The snow princess freezes every non-player bird near the player.
void GameScene::freezeNearbyNpcs() {
    if (!bird_->getYukihime()) {
        return;
    }
    for (size_t s = 0; s < npcs_.size(); ++s) {
        Bird* npc = npcs_.bird(s);
        if (npcs_.isActive(s) && npc->getPosition().distance(bird_->getPosition()) < 200) {
            npc->freezee();
        }
    }
}

void GameScene::coinsEarned(int n, eng::Vec2 at, float scale) {
    coinCount_ += n;
    coinsEarned_ += n;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", n);
    floatUpLabel(at, text, scale);
}

void GameScene::npcBeaten(Bird* npc) {
    if (npc->getBid() == BirdStrike::kCloneId) {
        npcs_.remember(npc, kFloorHeight);
    } else {
        trick_friend(npc);
    }
}

void GameScene::heartDropped(eng::Vec2 at) {
    Dropper* dropper = Dropper::create();
    dropper->setPosition(at);
    hazards_.add(dropper);
    dropper->showup();
}

void GameScene::playerHpChanged(Bird* player) {
    updateHpBox();
    if (player->getHp() == 0) {
        died_actions();
    }
}
