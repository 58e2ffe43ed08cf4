#include "scenes/stage/TrainingScene.h"

#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/BirdAgent.h"
#include "actors/Coin.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/SavedKeys.h"
#include "data/StageDto.h"

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

// The birds of a stage (play/NpcPool, play/BirdStrike) and its balloons and bubbles
// (play/BalloonField). Slots 0 to 5 hold birds of the stage's rival look, of which the set-up
// drops a few in at random among slots 1 to 5; slots 6 to 15 hold the clones a splitting strike
// makes. A rival that falls off the screen or is beaten is out for the attempt. Only the player
// meets balloons and bubbles.

namespace {

constexpr size_t kRivalSlots = 6;
constexpr float kCloneScale = 0.75f;
constexpr float kRivalScale = 0.7f;
constexpr float kDropMargin = 60;
constexpr float kRiseBy = 150;
constexpr float kRiseTime = 0.5f;
constexpr float kCoinGap = 0.25f;
constexpr int kBalloon = 0;
constexpr int kBubble = 1;
// Rising rewards are drawn over the world.
constexpr int kFloatZ = 50;

// A draw of the game's one random stream, in [0, 1).
float chance() {
    return MathUtil::shareMathUtil()->random01();
}

// The agent that steers a rival, by its look.
int agentFor(int avatar) {
    switch (avatar) {
    case 100302:
    case 100305:
        return 1;
    case 100303:
    case 100306:
        return 3;
    case 100304:
    case 100307:
        return 2;
    case 100308:
        return 4;
    case 100309:
        return 5;
    default:
        return 0;
    }
}

} // namespace

// Stage play's strikes: the splitter splits every bird it strikes, immune or not, into clones of two
// hit points, and does nothing else when no clone slot is free; the counter-hit follows either way.
BirdStrike::Rules TrainingScene::strikeRules() {
    BirdStrike::Rules rules;
    rules.splitChance = 1;
    rules.splitHonoursImmunity = false;
    rules.cloneMaxHp = 2;
    rules.counterHitAfterSplit = true;
    rules.strikeWithoutFreeClone = false;
    rules.floorHeight = kFloorHeight;
    return rules;
}

void TrainingScene::initNpcBird() {
    const int avatar = stage_ ? stage_->getNPCAvatar() : 0;
    std::vector<NpcPool::SlotDef> defs;
    for (size_t s = 0; s < kRivalSlots; ++s) {
        NpcPool::SlotDef def;
        def.kind = NpcPool::Kind::Monster;
        def.birdId = avatar > 0 ? avatar : BirdStrike::kCloneId;
        def.agent = agentFor(avatar);
        defs.push_back(def);
    }
    for (size_t s = kRivalSlots; s < size_t(kNpcSlots); ++s) {
        NpcPool::SlotDef def;
        def.kind = NpcPool::Kind::Clone;
        def.birdId = BirdStrike::kCloneId;
        def.scale = kCloneScale;
        defs.push_back(def);
    }
    npcs_.build(defs, {}, worldLayer_.get(), this);
    for (size_t s = 0; s < npcs_.size(); ++s) {
        bombTargets_->add(npcs_.bird(s));
    }
    strike_.setLayer(worldLayer_.get());
    strike_.setPlayer(bird_.get());
    npcMotion_.rules() = motion_.rules();
    npcMotion_.rules().flySpeedBonus = false;
}

// `count` rivals drop in at height y, each at a random place of the field, of a random slot among
// 1 to 5 that is free.
void TrainingScene::trick_npc(float y, int count) {
    std::vector<size_t> free;
    for (size_t s = 1; s < kRivalSlots; ++s) {
        if (!npcs_.isActive(s)) {
            free.push_back(s);
        }
    }
    if (count > int(free.size())) {
        eng::logWarning("TrainingScene::trick_npc(): the stage asks for %d rival birds; there are %d", count,
                        int(free.size()));
        count = int(free.size());
    }
    std::vector<size_t> chosen;
    while (int(chosen.size()) < count) {
        const auto s = size_t(std::lround(4 * chance())) + 1;
        if (std::find(free.begin(), free.end(), s) != free.end() &&
            std::find(chosen.begin(), chosen.end(), s) == chosen.end()) {
            eng::log("numbers[%d] = %d", int(chosen.size()), int(s));
            chosen.push_back(s);
        }
    }
    for (size_t s : chosen) {
        const float x = chance() * (GlobalData::gameWidth() - 2 * kDropMargin) + kDropMargin;
        npcs_.activate(s, {x, y});
        Bird* npc = npcs_.bird(s);
        npc->setScale(kRivalScale);
        npc->setMaxHp(stage_->getNPCHP(), true);
        npc->setStartLevel(int(std::lround(y / kFloorHeight)));
        npc->setAttack(stage_->getNPCAttack());
    }
}

// The rival birds' step of the frame: a bird frozen in a bubble counts its freeze down; an active one
// meets the player, moves, and (unless knocked out) takes its agent's draw and the fans' push.
void TrainingScene::npcStep() {
    for (size_t s = 0; s < npcs_.size(); ++s) {
        Bird* npc = npcs_.bird(s);
        if (npc->getPaused()) {
            npc->unfreezee(false);
        }
        if (!npc->getNpcActived()) {
            continue;
        }
        checkBirdHitBird(bird_.get(), npc);
        tick_npcbird(npc);
        if (npc->getNpcActived() && npc->getHp() > 0 && npc->getBid() != 100300) {
            if (BirdAgent* agent = npcs_.agent(s)) {
                agent->tick(chance());
            }
            tick_fan(npc);
        }
    }
}

void TrainingScene::npcMeetings() {
    for (size_t i = 0; i < npcs_.size(); ++i) {
        for (size_t j = i + 1; j < npcs_.size(); ++j) {
            if (npcs_.isActive(i) && npcs_.isActive(j)) {
                checkBirdHitBird(npcs_.bird(i), npcs_.bird(j));
            }
        }
    }
}

// A rival moves as the player does, without the fly-speed bonus or the camera; one that falls below
// the screen is out for the attempt.
void TrainingScene::tick_npcbird(Bird* npc) {
    if (frozen_ || !npc->getNpcActived()) {
        return;
    }
    if (camera_.screenY(npc->getPositionY()) < kDeathLine) {
        npcs_.park(npc);
        return;
    }
    if (npc->getPaused()) {
        return;
    }
    if (npc->getHp() < 1) {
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
    if (npcMotion_.move(npc) == BirdMotion::Arc::Normal) {
        BirdMotion::applyHold(npc);
    }
}

// A spawning rival lays another: the first free rival slot, small, with two hit points, standing
// where it is put.
void TrainingScene::addNPC(eng::Vec2 point, int level) {
    for (size_t s = 0; s < kRivalSlots; ++s) {
        if (!npcs_.isActive(s)) {
            npcs_.activate(s, point);
            Bird* npc = npcs_.bird(s);
            npc->setScale(kRivalScale);
            npc->setMaxHp(2, true);
            npc->setStartLevel(level);
            npc->setFlying(false);
            npc->setFlyVY(0);
            return;
        }
    }
}

void TrainingScene::checkBirdHitBird(Bird* a, Bird* b) {
    strike_.meet(a, b);
}

int TrainingScene::getActiveNpcCount() const {
    return npcs_.countActive(0, npcs_.size());
}

// ---- What striking a rival earns ----

// Star coins: each counts as a coin eaten and as a star eaten, and rises from where it was earned.
void TrainingScene::coinsEarned(int n, eng::Vec2 at, float) {
    ItemDto* star = stage_ ? stage_->getItemById("coin_type_star") : nullptr;
    for (int i = 0; i < n; ++i) {
        eatenCoins_ += 1;
        if (star) {
            star->setEatCount(star->getEatCount() + 1);
        }
        Coin* coin = Coin::create();
        coin->initData(star ? star->getUrl() : "gold01");
        coin->setCoinType(DROP);
        coin->setPosition(at);
        coin->setOpacity(0);
        worldLayer_->addChild(coin, kFloatZ);
        coin->runAction(eng::Sequence::create({
            eng::DelayTime::create(kCoinGap * float(i)),
            eng::FadeIn::create(0.01f),
            eng::Spawn::create(
                {eng::MoveBy::create(kRiseTime, {0, kRiseBy}), eng::FadeOut::create(kRiseTime)}),
            eng::RemoveSelf::create(),
        }));
    }
}

// A beaten rival that could hit back is worth a crystal (two with the double crystal).
void TrainingScene::npcBeaten(Bird* npc) {
    if (npc->getAttack() <= 0) {
        return;
    }
    ActorSceneHost* host = ActorSceneHost::get();
    int crystals = 1;
    if (bird_->getDoubleCrystal()) {
        crystals = 2;
        host->playSound("material/sounds/doublecrystal.wav");
        playEffectOn(bird_.get(), "doubleCrystal");
    }
    SavedKeys::setCrystals(SavedKeys::getCrystals() + crystals);
    eng::Sprite* crystal = eng::Sprite::create("material/crystal_bg.png");
    crystal->setPosition(bird_->getPosition());
    worldLayer_->addChild(crystal, kFloatZ);
    crystal->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(kRiseTime, {0, kRiseBy}), eng::FadeOut::create(kRiseTime)}),
        eng::RemoveSelf::create(),
    }));
}

// The vampire's bite heals the player where it stands; stage play drops no health pack.
void TrainingScene::heartDropped(eng::Vec2) {
    ActorSceneHost::get()->playSound("material/sounds/recoverhp.wav");
    playEffectOn(bird_.get(), "recoverHP");
}

void TrainingScene::playerHpChanged(Bird* player) {
    if (player->getHp() == 0) {
        died_actions();
    }
}

void TrainingScene::playEffectOn(Bird* bird, const char* name) {
    if (eng::Node* effect = ActorSceneHost::get()->createEffect(name, ActorSceneHost::EffectPlay::Once)) {
        effect->setPosition(bird->getContentSize().width / 2, bird->getContentSize().height / 2);
        bird->addChild(effect, 2);
    }
}

// ---- Balloons and bubbles ----

void TrainingScene::hangBubble(Stair* stair) {
    balloons_.hang(stair, kBubble, hazards_.getWalls());
}

void TrainingScene::hangBalloon(Stair* stair) {
    balloons_.hang(stair, kBalloon, hazards_.getWalls());
}

void TrainingScene::tick_balloon() {
    if (frozen_) {
        return;
    }
    balloons_.tick(stairs_, hazards_, coins_, camera_, kDeathLine,
                   [this](Stair* below) { checkAddCoin(below, true, 0); });
}

void TrainingScene::checkBirdAndBalloons(Bird* bird) {
    if (!isPlayer(bird)) {
        return;
    }
    switch (balloons_.checkBird(bird)) {
    case BalloonField::Meeting::Bubble:
        ActorSceneHost::get()->playSound("material/sounds/bubble.wav");
        break;
    case BalloonField::Meeting::Balloon:
        ActorSceneHost::get()->playSound("material/sounds/balloon_pop.wav");
        break;
    case BalloonField::Meeting::None:
        break;
    }
}
