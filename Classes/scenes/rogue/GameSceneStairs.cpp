/*
 * Grows the climb upward row by row and clears away what has been left below. While generation is
 * open, each tick adds rows until kRowLimit is reached: a pattern is picked once, held in
 * pendingPattern_ and laid over as many ticks as it needs, with its own cur id as the bookmark.
 * Every stair laid comes back through a callback that puts coins, goods, hazards or birds on it.
 * floorCount_ ties the parts together, since row heights, levels, the camera line and the
 * reseeding come from it. initStairs must run before the first tick, because it sets these
 * counters and lays the row they start from.
 */
#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Dropper.h"
#include "actors/Fan.h"
#include "actors/Stair.h"
#include "actors/Wall.h"
#include "actors/Weapon.h"
#include "core/DailyClimb.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"
#include "data/FloorDto.h"
#include "data/ItemDto.h"
#include "data/MonsterDto.h"
#include "data/PattenDto.h"
#include "play/StairItems.h"
#include "scenes/rogue/FloorMirror.h"

#include "platform/HostBridge.h"

#include "engine/Action.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Measured from the lower edge of the screen; used when releaseStairs gets no positive height.
constexpr float kReleaseBelowScreen = -800;
constexpr int kReseedEvery = 50;
constexpr int kRootBird = 100101;

const char* kindName(PattenCycle::Kind kind) {
    switch (kind) {
    case PattenCycle::Kind::Normal:
        return "normal";
    case PattenCycle::Kind::SecondShop:
        return "second shop";
    case PattenCycle::Kind::Shop:
        return "shop";
    case PattenCycle::Kind::Boss:
        return "boss";
    case PattenCycle::Kind::Final:
        return "final stage";
    }
    return "";
}

} // namespace

// The start row: four unbreakable stones at height 80 where the bird first lands.
void GameScene::initStairs() {
    stairs_.clear();
    weaponField_.clear();
    // layItem gives this list to the bombs it lays, so it has to exist before the first row with a
    // bomb.
    bombTargets_ = ActorList<eng::Node>::create();
    if (bird_) {
        bombTargets_->add(bird_.get());
    }
    // layItem looks this id up for a jelly with value 1; the check avoids adding it again in a
    // later run.
    if (!getItemById("coin_type_star")) {
        addItem("gold01", "coin_type_star");
    }
    for (int column = 0; column < 4; ++column) {
        Stair* stair = Stair::create();
        stair->initStair(column, kFloorHeight, 0);
        stair->setLevel(0);
        stair->setState(STAIR_STONE);
        stair->setUnDefeat(true);
        stair->setTotalId(column);
        stairs_.add(stair);
    }
    // Matches the ids 0 to 3 given out above.
    floors_.setTotalStairs(4);
    rowBudget_ = 1;
    // The start row counts as floor 1, so the next row laid becomes floor 2 at twice kFloorHeight,
    // with level 1.
    floorCount_ = 1;
    pendingPattern_ = nullptr;
    generationOpen_ = false;
    // The boss test starts the cycle at its boss stage, six difficulty steps per stage on.
    const int bossTest = GlobalData::shareGlobalData()->getBossTest();
    // Boss test 3 starts at stage 2 with 12 difficulty steps; 0 means no test and starts both at
    // 0.
    pattenCycle_.reset(bossTest > 0 ? bossTest - 1 : 0, bossTest > 0 ? 6 * (bossTest - 1) : 0);
}

// Existing stairs move on every tick outside a zoom, even when no rows may be added. New rows need
// an open generation, a first landing and no shop.
void GameScene::tick_stair() {
    if (zooming_) {
        return;
    }
    stairs_.tick();
    if (GlobalData::shareGlobalData()->getInShop() || landPhase_ < 1 || !generationOpen_) {
        return;
    }
    // Four stairs make a row and a part row counts as a whole one: 9 stairs give 3 rows. Counting
    // afresh from the standing stairs replaces what addStairPatten added to the budget on the last
    // tick, so released rows make room again.
    rowBudget_ = int(std::ceil(float(stairs_.size()) * 0.25f));
    if (rowBudget_ >= kRowLimit) {
        return;
    }
    // Only a finished pattern leaves this null; a paused one is carried on without a new choice.
    if (!pendingPattern_) {
        chooseNextPatten();
        // The height of the topmost row so far, taken before the new pattern raises floorCount_.
        // The forced release line lies one row above it and is left alone while landPhase_ is
        // still 1.
        camera_.lock().lineY = kFloorHeight * float(floorCount_);
        if (landPhase_ > 1) {
            stairs_.setForceReleaseLine(camera_.lock().lineY + kFloorHeight);
        }
    }
    // Done before the null check below, so the boss also hears when no pattern was found.
    if (boss_) {
        boss_->setCurPatten(pendingPattern_.get());
    }
    if (!pendingPattern_) {
        return;
    }
    // False means the pattern paused at the row limit; it stays pending and goes on from its cur
    // id on a later tick. True closes generation, so the next pattern waits until generationOpen_
    // is set again.
    if (addStairPatten(pendingPattern_.get(), true)) {
        pendingPattern_ = nullptr;
        generationOpen_ = false;
    }
}

void GameScene::chooseNextPatten() {
    GlobalData* g = GlobalData::shareGlobalData();
    const int count = pattenCycle_.getPatternCount();
    // Worked out from the count and stage before next() is called, because the shop handling below
    // needs the kind of the pattern now being chosen.
    const PattenCycle::Kind kind = PattenCycle::kindFor(count, pattenCycle_.getBossStage());
    if (kind == PattenCycle::Kind::Normal && pattenCycle_.getLastLevel() == 1) {
        SavedKeys::setPendingCrystals(crystalGain_);
    }
    PattenCycle::Choice choice = pattenCycle_.next(bird_.get(), firstBlood_);
    // firstBlood_ stays set over several choices until one of them reports a changed filter set.
    if (choice.filtersetChanged) {
        firstBlood_ = false;
    }
    // A shop that is not in the catalogue is not entered: the run would wait in it for good.
    if ((kind == PattenCycle::Kind::Shop || kind == PattenCycle::Kind::SecondShop) && choice.patten) {
        secondShop_ = kind == PattenCycle::Kind::SecondShop;
        // tick_stair stops adding rows while this flag is set, but it has already passed that
        // check, so laying of the shop's pattern begins in this same tick.
        g->setInShop(true);
        monkeyShowOut();
        shopArrived_ = false;
        shopLock_ = 0;
    }
    eng::log("tick_stair(): patten #%d is %s [%s]", count + 1, kindName(kind), choice.id.c_str());
    pendingPattern_ = choice.patten;
    npcDropCount_ = 0;
    // Read after next(), so that stage, follow rate and difficulty go with the pattern just
    // chosen.
    bossStage_ = pattenCycle_.getBossStage();
    camera_.setFollowRate(pattenCycle_.getFollowRate());
    difficultyLevel_ = pattenCycle_.getDifficultyLevel();
    // Shown in the developer build only; a label's text is drawn into a picture when it is set.
    if (devLabel_ && devLabel_->isVisible()) {
        devLabel_->setString(pattenCycle_.describe(choice));
    }
    // Restarts the fade-in delays for the new pattern. A paused pattern does not come through
    // here, so its delays go on counting.
    fadeCount_ = 0;
}

// Lays rows from the pattern's last entry to its first, as the list runs from the top down. With 6
// floors and cur id 0 it starts at index 5; if it pauses after two rows, cur id is 2 and the next
// call starts at index 3. Returns true once index 0 is done, with cur id back at 0 so that the
// pattern can be laid again.
bool GameScene::addStairPatten(PattenDto* patten, bool fadeIn) {
    goods_.clearDrawn();
    stageWinTop_ = -1;
    const auto& floors = patten->getFloors();
    int i = int(floors.size()) - patten->getCurId() - 1;
    float lastHeight = -1;
    while (i >= 0) {
        if (landPhase_ == 1) {
            // The start row stands in for the first row laid after the first landing.
            landPhase_ = 2;
            // Skipped without raising floorCount_, so the next row still comes directly above the
            // start row.
            patten->setCurId(patten->getCurId() + 1);
            --i;
            continue;
        }
        // A pattern with a nonzero swallow ignores the limit and is laid whole in one call.
        if (patten->getSwallow() == 0 && rowBudget_ >= kRowLimit) {
            eng::log("Patten to be continued, paused at id(%d)", i);
            break;
        }
        ++rowBudget_;
        // Raised before the height is taken, while layFloor gets the level as one less: floor 2
        // has level 1.
        ++floorCount_;
        const float h = float(floorCount_) * kFloorHeight;
        if (floorCount_ % kReseedEvery == 0) {
            // From the clock; a daily climb's layouts stay the day's own.
            if (dailyDate_) {
                // Seeding from the day and the floor makes the draws from here on independent of
                // how many were made before, so the same floor of the same day starts from the
                // same seed.
                MathUtil::shareMathUtil()->srand48(DailyClimb::seedFor(dailyDate_) + floorCount_);
            } else {
                MathUtil::shareMathUtil()->initSeed();
            }
        }
        std::string floorText = floors[size_t(i)]->getFloorPatten();
        const std::string speedText = floors[size_t(i)]->getStairSpeed();
        eng::log("addStairPatten() : [%s]", floorText.c_str());
        // Only the floor text is mirrored here; the speed text goes on unchanged, and layFloor
        // passes the flip along in the line.
        if (patten->getIsFlip()) {
            floorText = FloorMirror::mirror(floorText);
        }
        layFloor(patten, i, floorText, speedText, h, floorCount_ - 1, fadeIn);
        lastHeight = h;
        patten->setCurId(patten->getCurId() + 1);
        --i;
    }
    // When no row was laid the camera keeps its old top. A stage or game exit laid by layItem sets
    // stageWinTop_, and the world then ends at that stair even if higher rows follow.
    if (lastHeight >= 0) {
        camera_.setWorldTop(stageWinTop_ >= 0 ? stageWinTop_ : lastHeight);
    }
    if (i < 0) {
        eng::log("addStairPatten() return true");
        patten->setCurId(0);
        topUpNpcBirds(true);
        return true;
    }
    eng::log("addStairPatten() return false");
    topUpNpcBirds(false);
    return false;
}

// Lays a single row without a pattern, so there are no boss targets, no engaging and no fading in.
// Returns how many stairs were added, 0 when the text is too short.
int GameScene::addStairRow(int level, const std::string& floorText, const std::string& speedText) {
    if (floorText.size() < 10) {
        eng::log("GameScene::addStairRow(): floor text '%s' is shorter than 10 characters; nothing laid",
                 floorText.c_str());
        return 0;
    }
    const size_t before = stairs_.size();
    // Without speeds each of the ten places gets '='.
    const std::string speed = speedText.empty() ? std::string(10, '=') : speedText;
    layFloor(nullptr, -1, floorText, speed, float(level + 1) * kFloorHeight, level, false);
    // Never lowers the counter, so a row added further down does not make later patterns overlap
    // rows already laid.
    floorCount_ = std::max(floorCount_, level + 1);
    return int(stairs_.size() - before);
}

// One row of a pattern (play/FloorLayer), with the items of rogue play and its fading in.
void GameScene::layFloor(PattenDto* patten, int i, const std::string& floorText, const std::string& speedText,
                         float h, int level, bool fadeIn) {
    // The last entry is the bottom row and is laid first, so a pattern engages the boss at most
    // once, on its lowest row.
    const bool firstRow = patten && i == int(patten->getFloors().size()) - 1;
    const FloorLayer::Line line{floorText,
                                speedText,
                                h,
                                level,
                                patten && patten->getIsFlip(),
                                patten && patten->getEngage() && firstRow};
    auto engage = [this] {
        camera_.lock().engagePending = true;
        // While set, this also keeps topUpNpcBirds from sending in more birds.
        bossAreaActive_ = true;
        monkeyShowOut();
    };
    auto laid = [&](Stair* stair, int column, bool hasItems, char item, int value) {
        // The boss aims at the stairs its pattern marks, by row and column.
        if (patten && boss_) {
            for (const auto& target : patten->getBossTargets()) {
                if (target->getIntValue1() == i && target->getIntValue2() == column) {
                    boss_->setTargetStair(target.get(), stair);
                }
            }
        }
        if (stair->getMagma()) {
            offerInstruction("info_magma_1");
        }
        if (fadeIn) {
            // Each stair gets a delay one higher than the one before, so a pattern appears stair
            // by stair.
            stair->fadeInDelay(++fadeCount_);
        }
        if (!hasItems) {
            checkAddCoin(stair, false, 0);
        } else if (patten) {
            layItem(patten, stair, item, value);
        } else {
            // A blank pattern stands in, because the goods case hands its pattern on to layGood.
            layItem(PattenDto::create(), stair, item, value);
        }
    };
    floors_.lay(line, laid, engage);
}

// Puts on the stair what the item code stands for; an unknown code leaves it empty. The value
// matters only to '1', '2', 'Z' and 'z'.
void GameScene::layItem(PattenDto* patten, Stair* stair, char code, int value) {
    GlobalData* g = GlobalData::shareGlobalData();
    auto typedCoin = [&](CoinsType type, int id) {
        Coin* coin = Coin::create();
        coin->initData(type, id);
        coins_.standOnStair(coin, stair);
        return coin;
    };
    switch (code) {
    case '1':
        checkAddCoin(stair, true, value);
        break;
    case '2':
        hazards_.standJelly(stair, value == 1 ? getItemById("coin_type_star") : nullptr);
        break;
    case '5':
        typedCoin(CRYSTAL, 0);
        break;
    case 'R':
        typedCoin(HUGE_CRYSTAL, 0);
        break;
    case 'r':
        typedCoin(BIG_CRYSTAL, 0);
        break;
    case '6':
        tvCoin_ = typedCoin(TV, 0);
        HostBridge::shareHostBridge()->showAdScene(HostBridge::kPlacementAdCoin);
        break;
    case '7':
        layGood(patten, stair);
        break;
    case '8':
        // The same code serves both places: a businessman inside a shop, the stage exit elsewhere.
        // Either one marks the top of the world for addStairPatten.
        typedCoin(g->getInShop() ? BUSINESSMAN : STAGE_WIN, 0);
        stageWinTop_ = stair->getPositionY();
        break;
    case '9':
        typedCoin(GAME_WIN, 0);
        stageWinTop_ = stair->getPositionY();
        break;
    case 'B':
        // The bomb is given the weapons, the walls, the targets from initStairs and, last, the
        // list of stairs.
        StairItems::standBomb(stair, worldLayer_, weaponField_.getWeapons(), hazards_.getWalls(),
                              bombTargets_.get())
            ->setStairs(stairs_.getList());
        offerInstruction("info_bomb_1");
        break;
    case 'b':
        StairItems::standBanana(stair, worldLayer_, weaponField_.getWeapons());
        break;
    case 'Z':
    case 'z': {
        // Value 3 gives the id "3"; the value must be 0 to 9 to give a digit.
        const std::string id(1, char('0' + value));
        if (MonsterDto* monster = g->getMonsterById(id)) {
            // The stair's upper edge. The bird's height is known only once it exists, so it is
            // lifted afterwards: a stair at 800 with height 20 gives 810, and a bird 60 high ends
            // up centred at 840.
            const float top = stair->getPositionY() + stair->getHeight() / 2;
            if (Bird* npc = set_npc(monster, stair->getPositionX(), top)) {
                // Standing on the stair; "Z" switches uniforms, "z" keeps its own.
                npc->setPositionY(top + npc->getHeight() / 2);
                npc->setSwitcher(code == 'Z');
            }
        }
        break;
    }
    default:
        break;
    }
}

// Non-player birds come in just above the screen when the world runs short of them.
void GameScene::topUpNpcBirds(bool finished) {
    if (hasBirdAgent4() || GlobalData::shareGlobalData()->getInShop() || bossAreaActive_) {
        return;
    }
    auto active = [this](int from, int to) { return npcs_.countActive(size_t(from), size_t(to)); };
    // 160 above the upper edge of the screen. The scroll offset falls as the world climbs: at
    // -1000 with a screen 960 high this is 2120.
    const float height = -camera_.getScrollOffset() + GlobalData::screenHeight() + 160;
    MathUtil* m = MathUtil::shareMathUtil();
    if (finished) {
        // Any active bird in slots 30 to 35 holds back the top-up after a finished pattern.
        if (active(30, 36) > 0) {
            return;
        }
        const int a = active(0, 30);
        if (a <= 2) {
            // Fills up to three birds but sends one or two at a time: with none active one or two
            // come, with two active just one.
            const int n1 = 3 - a;
            const int n2 = 1 + int(std::lround(m->random01()));
            const int spawn = std::min(n1, n2);
            eng::log("[TRUE][n1=%d][n2=%d] trick_npc_count = %d, will spawn %d.", n1, n2, a, spawn);
            trick_npc(height, spawn);
        }
        return;
    }
    if (active(10, 16) > 0) {
        return;
    }
    const int a = active(0, 10);
    // After a pause the limit is two birds, and even then they come only half the time.
    if (a <= 1 && m->random01() < 0.5f) {
        const int n1 = 2 - a;
        const int n2 = 1 + int(std::lround(m->random01()));
        const int spawn = std::min(n1, n2);
        eng::log("[FALSE][n1=%d][n2=%d] trick_npc_count = %d, will spawn %d.", n1, n2, a, spawn);
        trick_npc(height, spawn);
    }
}

// A bird of the ability sets to exchange the root bird for: any but the root bird itself and the
// sets without abilities. (The draw by boss stage belongs to the global state; until it has one,
// every such bird may come.)
int GameScene::randomExchangeBird() {
    const RecordList<TrophyDto>* sets = GlobalData::shareGlobalData()->getTrophys();
    // 0 tells the caller that there is no bird to exchange for, here and when no set qualifies.
    if (!sets) {
        return 0;
    }
    std::vector<int> birds;
    for (const auto& set : *sets) {
        if (set->getBirdID() != kRootBird && set->getCount() > 0) {
            birds.push_back(set->getBirdID());
        }
    }
    if (birds.empty()) {
        return 0;
    }
    const float r = MathUtil::shareMathUtil()->random01();
    // Maps a draw from 0 to 1 onto the indices 0 to n - 1: with 5 birds, 0.6 gives 2.4 and so
    // index 2.
    return birds[size_t(std::lround(r * float(birds.size() - 1)))];
}

// A price tag fades out while it grows.
void GameScene::dropPriceTag(Coin* coin) {
    auto it =
        std::find_if(priceTags_.begin(), priceTags_.end(), [coin](const auto& t) { return t.first == coin; });
    if (it == priceTags_.end()) {
        return;
    }
    it->second->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::FadeOut::create(0.5f), eng::ScaleTo::create(0.5f, 2)}),
        eng::RemoveSelf::create(),
    }));
    // Forgotten at once, while the tag itself plays on and removes itself; a second call for the
    // same coin finds nothing.
    priceTags_.erase(it);
}

// Everything strictly below y dissolves, kind by kind, one after another.
void GameScene::releaseStairs(float y) {
    // Zero or less asks for the default line: at a scroll offset of -1000 it is 200, which is 800
    // below the lower edge of the screen.
    if (y <= 0) {
        y = kReleaseBelowScreen - camera_.getScrollOffset();
    }
    releaseWorld(y);
}

void GameScene::releaseWorld(float y) {
    weaponField_.release(y, stairs_);
    // A fan belongs to its stair but is kept among the hazards, so it has to be taken out there
    // when the stair goes.
    for (auto& stair : stairs_.release(y)) {
        if (Fan* fan = stair->getFFan()) {
            hazards_.remove(fan);
        }
    }
    int n = 0;
    // Walking a snapshot lets coins_ change while goods sink. Only goods and gift boxes are
    // handled here, and n counts just those that sink, so their turns follow without gaps.
    for (auto& coin : coins_.snapshot()) {
        if ((coin->getCoinType() == ROGUE_ITEM || coin->getCoinType() == GIFT_BOX) &&
            coin->getPositionY() < y) {
            dropPriceTag(coin.get());
            coins_.sinkAway(coin.get(), n++);
        }
    }
    hazards_.release(y);
}
