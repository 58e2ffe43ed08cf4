/*
 * Builds the stair world upward, one numbered floor at a time, from a stage's patterns or from
 * random draws. initStairs resets the counters and fills the world; after that, tick drops stairs
 * from below and asks chooseNext for one more step while there is room. chooseNext picks between
 * addStairPatten, which can pause and resume, and addStair, which draws a floor with rates_. Both
 * go through newFloor, so floorCount_ gives the height of a row and rowBudget_ tells when to stop.
 * setStage has to come before initStairs, since the pattern lookup and the rates depend on it.
 */
#include "scenes/stage/StageFloors.h"

#include "actors/Coin.h"
#include "actors/Fan.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "data/FloorDto.h"
#include "data/ItemDto.h"
#include "data/PattenDto.h"
#include "data/StageDto.h"
#include "play/CoinField.h"
#include "play/FloorLayer.h"
#include "play/HazardField.h"
#include "play/PlayCamera.h"
#include "play/StairField.h"
#include "play/StairItems.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int kReseedEvery = 50;
constexpr int kColumns = 4;
// Moving-cloud floors come only above this floor.
constexpr int kFirstMovingFloor = 5;
constexpr float kMeltingCloudRate = 0.05f;
// Unforced coins: none below this floor, and then a gap of one or two floors more.
constexpr float kFirstCoinFloor = 3.0f;
constexpr float kCoinGapBase = 1.0f;
constexpr float kCoinGapOffset = 3.0f;
// A forced coin stops drawing after this many misses (an item table whose ranges are all but empty).
constexpr int kForcedDraws = 1000;
constexpr float kColumnWidth = 160;

} // namespace

void StageFloors::Listener::currentPattern(PattenDto*) {}
bool StageFloors::Listener::patternWaits(const PattenDto*, int) {
    return false;
}
void StageFloors::Listener::engaged() {}
void StageFloors::Listener::hangBubble(Stair*) {}
void StageFloors::Listener::hangBalloon(Stair*) {}
void StageFloors::Listener::patternStairLaid(PattenDto*, int, int, Stair*) {}

StageFloors::StageFloors(StairField& stairs, HazardField& hazards, CoinField& coins, FloorLayer& layer)
    : stairs_(stairs), hazards_(hazards), coins_(coins), layer_(layer) {}

void StageFloors::setStage(StageDto* stage) {
    stage_ = stage;
    // A null stage gets default rates. initStairs leaves rates_ alone, so a new attempt needs
    // setStage again to undo a special stretch.
    rates_ = stage ? stage->getRates() : StageRates();
}

float StageFloors::random() const {
    return MathUtil::shareMathUtil()->random01();
}

void StageFloors::initStairs(int lockIndex) {
    floorCount_ = 0;
    rowBudget_ = 0;
    layer_.setTotalStairs(0);
    pendingPattern_ = nullptr;
    lastPattern_ = nullptr;
    finishHeight_ = kUnset;
    while (rowBudget_ < kRowLimit) {
        if (!chooseNext(lockIndex, true)) {
            break;
        }
    }
}

// Takes one step: a random floor, or as many rows of the pending pattern as fit. pendingPattern_
// is kept until its last row is laid, so a paused or waiting pattern goes on before the stage is
// asked for another. On false nothing has been laid, and the next call meets the same pattern.
bool StageFloors::chooseNext(int lockIndex, bool filling) {
    if (!pendingPattern_ && stage_) {
        pendingPattern_ = stage_->getPattenByFloor(floorCount_);
        if (pendingPattern_ && filling) {
            lastPattern_ = pendingPattern_;
        }
    }
    if (!pendingPattern_) {
        listener_->currentPattern(nullptr);
        addStair();
        return true;
    }
    const bool laterLock = pendingPattern_->getLockId() > lockIndex;
    // While filling, the listener is not asked: with lockIndex 1, a pattern of lock 2 stops the
    // filling at once, whereas in play it stops only if patternWaits says so.
    if (laterLock && (filling || listener_->patternWaits(pendingPattern_.get(), lockIndex))) {
        return false;
    }
    listener_->currentPattern(pendingPattern_.get());
    if (addStairPatten(pendingPattern_.get())) {
        pendingPattern_ = nullptr;
    }
    return true;
}

void StageFloors::tick(const PlayCamera& camera, float deathLine, int lockIndex) {
    stairs_.tick();
    stairs_.dropBelow(camera, deathLine, [this](Stair* stair) {
        // A fan goes with its stair: it is taken out of the hazards while the stair can still name
        // it, and then the stair's reference is cleared.
        if (Fan* fan = stair->getFFan()) {
            hazards_.remove(fan);
            stair->setFFan(nullptr);
        }
    });
    // Recounted from the stairs that are left, rounding up so that a partly dropped row still
    // counts: 61 stairs give 16 and no new floor, 60 give 15 and one step.
    rowBudget_ = int(std::ceil(float(stairs_.size()) * 0.25f));
    if (rowBudget_ < kRowLimit) {
        chooseNext(lockIndex, false);
    }
}

// The counters of a new floor (random or a pattern's row).
void StageFloors::newFloor() {
    rowBudget_ += 1;
    floorCount_ += 1;
    if (floorCount_ % kReseedEvery == 0) {
        MathUtil::shareMathUtil()->initSeed();
    }
}

void StageFloors::addStair() {
    if (stage_) {
        const auto& specials = stage_->getSpecialRates();
        auto special = std::find_if(specials.begin(), specials.end(), [this](const auto& s) {
            // Compared before newFloor, so a trigger of 10 matches when ten floors are laid, and
            // its rates first shape floor 11.
            return int(s->getTriggerFloor()) == floorCount_;
        });
        if (special != specials.end()) {
            rates_ = (*special)->getRates();
            eng::log("addStair(): the special rates of floor %d take over", floorCount_);
        }
    }
    newFloor();
    checkAddWallSet(floorCount_);
    const int n = floorCount_;
    const float h = float(n) * kFloorHeight;
    if (n > kFirstMovingFloor && random() < rates_.moveCloudRate) {
        addMovingFloor(n);
        return;
    }

    // For an even draw, rounding makes the outer columns half as likely as the inner ones: below
    // 1/6 gives 0, up to 1/2 gives 1, up to 5/6 gives 2, and the rest 3.
    const int k = int(std::lround(3 * random()));
    const std::array<int, 4> line = MathUtil::shareMathUtil()->randomCloudLine(rates_.cloudRateByFloor);
    const int gap = stage_ ? stage_->getRestFloorGap() : 0;
    // With a gap of 4 the rest floors are 1, 6, 11 and so on; a gap of 0 turns them off.
    const bool restFloor = gap >= 1 && (n - 1) % (gap + 1) == 0;
    const bool floorFinish = stage_ && stage_->getFinType() == FINISH_TYPE_FLOOR_COUNT;
    for (int c = 0; c < kColumns; ++c) {
        int v = line[size_t(c)];
        const int colour =
            c == k && v == 1 && random() < rates_.colorCloudRate ? int(std::lround(2 * random())) + 1 : 0;
        Stair* stair = Stair::create();
        stair->initStair(c, h, colour);
        stair->setLevel(n - 1);
        // The first random floor at or past FinLine fixes the finish, and hasFinishHeight keeps
        // later floors from raising it. A stair standing at 2400 gives a finish of 2480.
        if (!hasFinishHeight() && floorFinish && float(n) >= stage_->getFinLine()) {
            finishHeight_ = stair->getPositionY() + kFloorHeight;
        }
        if (restFloor) {
            v = 1;
        } else if (v == 1) {
            const size_t count = stairs_.size();
            // This stair is not in stairs_ yet, so four places back is the same column of the
            // floor below: with 18 stairs that is index 14, column 2 in both rows. It relies on
            // floors adding four stairs, empty ones included.
            const Stair* below = count >= kColumns ? stairs_.at(count - kColumns) : nullptr;
            // The draws run in order and the first success wins, so a later rate applies only to
            // what the earlier ones left. A bubble also needs a stair below without coin, jelly or
            // fan; failing that, the cloud gets the plain coin chance.
            if (random() < rates_.vFanRate) {
                layer_.carryFan(stair, random() < rates_.vFanUpRate ? FAN_UP : FAN_DOWN);
            } else if (random() < rates_.jellyRate) {
                hazards_.standJelly(stair, nullptr);
            } else if (random() < rates_.balloonRate && below && !below->getCCoin() && !below->getJJelly() &&
                       !below->getFFan()) {
                listener_->hangBubble(stair);
                checkAddCoin(stair, false, 0);
            } else {
                checkAddCoin(stair, false, 0);
            }
        }
        int state = STAIR_EMPTY;
        if (v == 1) {
            // Melting is drawn from what the springs leave: with a spring rate of 0.2, 20% are
            // springs, 4% melt and 76% are normal.
            state = random() < rates_.springCloudRate
                        ? STAIR_SPRING
                        : (random() < kMeltingCloudRate ? STAIR_DISAPPEAR : STAIR_NORMAL);
        }
        stair->setState(state);
        // Every column of a rest floor is a colour cloud, and none carries a coin.
        stair->setColorCloud(restFloor);
        // A fan takes the place of the cloud's picture.
        stair->setFFan(stair->getFFan());
        stair->setTotalId(layer_.getTotalStairs());
        layer_.setTotalStairs(layer_.getTotalStairs() + 1);
        stairs_.add(stair);
    }

    if (random() < rates_.wallRate) {
        // The wall stands between two columns, not at the outer edges: x is 160, 320 or 480, and
        // the middle one comes up about half the time.
        layer_.standWall((std::lround(2 * random()) + 1) * kColumnWidth, h, n - 1);
    }
    if (random() < rates_.hFanRate) {
        // Side fans stand at x 0 to 640 in steps of 160. At the two ends the direction is fixed to
        // point inward; between them it is drawn.
        const int at = int(std::lround(4 * random()));
        int direction = at == 0 ? FAN_RIGHT : FAN_LEFT;
        if (at > 0 && at < 4) {
            direction = random() < rates_.hFanRightRate ? FAN_RIGHT : FAN_LEFT;
        }
        layer_.standSideFan(direction, false, float(at) * kColumnWidth, h);
    }
}

// One cloud drifting alone across the floor, maybe carrying a fan; no coins, walls or side fans.
void StageFloors::addMovingFloor(int n) {
    const int k = int(std::lround(3 * random()));
    const float h = float(n) * kFloorHeight;
    // The other three columns still get empty stairs, which keeps the row at four for the column
    // lookup in addStair and the row count in tick.
    for (int c = 0; c < kColumns; ++c) {
        Stair* stair = Stair::create();
        stair->initStair(c, h, 0);
        stair->setLevel(n - 1);
        stair->setState(c == k ? STAIR_MOVE_TURN : STAIR_EMPTY);
        if (c == k && random() < rates_.vFanRate) {
            layer_.carryFan(stair, random() < rates_.vFanUpRate ? FAN_UP : FAN_DOWN);
        }
        stair->setTotalId(layer_.getTotalStairs());
        layer_.setTotalStairs(layer_.getTotalStairs() + 1);
        stairs_.add(stair);
    }
}

void StageFloors::checkAddWallSet(int floor) {
    if (!stage_) {
        return;
    }
    const auto& sets = stage_->getWallSet();
    auto set =
        std::find_if(sets.begin(), sets.end(), [floor](const auto& s) { return s->getStartLine() == floor; });
    if (set == sets.end()) {
        return;
    }
    // The whole set stands at once, before the floors above are laid, and includes its end floor:
    // 10 to 12 puts walls at heights 800, 880 and 960.
    for (int f = (*set)->getStartLine(); f <= (*set)->getEndLine(); ++f) {
        layer_.standWall(float((*set)->getColumn()) * kColumnWidth, float(f) * kFloorHeight, f - 1);
    }
}

bool StageFloors::addStairPatten(PattenDto* patten) {
    const auto& floors = patten->getFloors();
    // Rows are laid from the end of the list, which is the bottom of the pattern. CurId counts the
    // rows already laid: with five rows and CurId 2, work resumes at index 2.
    int i = int(floors.size()) - patten->getCurId() - 1;
    while (i >= 0) {
        // With Swallow 0 the pattern pauses when the world is full; otherwise its remaining rows
        // go down in one call, past the limit if need be.
        if (patten->getSwallow() == 0 && rowBudget_ >= kRowLimit) {
            eng::log("Patten to be continued, paused at id(%d)", i);
            return false;
        }
        newFloor();
        layPatternRow(patten, i, floorCount_);
        patten->setCurId(patten->getCurId() + 1);
        --i;
    }
    patten->setCurId(0);
    return true;
}

void StageFloors::layPatternRow(PattenDto* patten, int row, int n) {
    const FloorDto* floor = patten->getFloors()[size_t(row)].get();
    const std::string text = floor->getFloorPatten();
    std::string speed = floor->getStairSpeed();
    eng::log("addStairPatten() : [%s]", text.c_str());
    // newFloor has already counted this row, so a short one leaves its height empty instead of
    // shifting the rows above.
    if (text.size() < 10) {
        eng::logWarning(
            "addStairPatten(): pattern %s row %d '%s' is shorter than 10 characters; nothing laid",
            patten->getId(), row, text.c_str());
        return;
    }
    if (speed.empty()) {
        speed.assign(10, '=');
    }
    // The last index is the bottom row, so a resumed pattern does not engage the lock a second
    // time.
    const bool firstRow = row == int(patten->getFloors().size()) - 1;
    const FloorLayer::Line line{text,  speed, float(n) * kFloorHeight,
                                n - 1, false, patten->getEngage() && firstRow};
    layer_.lay(
        line,
        [&](Stair* stair, int column, bool hasItems, char item, int value) {
            listener_->patternStairLaid(patten, row, column, stair);
            if (hasItems) {
                layItem(stair, item, value);
            } else if (stair->getState() != STAIR_EMPTY) {
                checkAddCoin(stair, false, 0);
            }
        },
        [this] { listener_->engaged(); });
}

// What an item code of a pattern row stands on its stair.
void StageFloors::layItem(Stair* stair, char code, int value) {
    auto typedCoin = [&](CoinsType type, ItemDto* item) {
        Coin* coin = Coin::create();
        coin->initData(type, 0);
        coin->setItem_Dto(item);
        coins_.standOnStair(coin, stair);
        return coin;
    };
    ItemDto* star = stage_ ? stage_->getItemById("coin_type_star") : nullptr;
    switch (code) {
    case '1':
        checkAddCoin(stair, true, value);
        break;
    case '2':
        hazards_.standJelly(stair, value == 1 ? star : nullptr);
        break;
    case '3':
        listener_->hangBalloon(stair);
        break;
    // This coin bypasses checkAddCoin, so its star has to be counted here; StageScoring compares
    // placed with eaten counts when a target asks for all.
    case '5': {
        Coin* coin = Coin::create();
        coin->initData(star ? star->getUrl() : "gold01");
        coin->setCoinType(DROP);
        if (value > 0) {
            coin->setRevival(value);
            coin->setRevivalCoinEffect();
        }
        coin->setItem_Dto(star);
        if (star) {
            star->setTotalCount(star->getTotalCount() + 1);
        }
        coins_.standOnStair(coin, stair);
        break;
    }
    case '6':
        typedCoin(TV, nullptr);
        break;
    case '8':
        if (GlobalData::shareGlobalData()->getInShop()) {
            typedCoin(BUSINESSMAN, nullptr);
        } else {
            typedCoin(STAGE_WIN, stage_ ? stage_->getItemById("coin_type_byebye") : nullptr);
        }
        break;
    case '9':
        typedCoin(GAME_WIN, nullptr);
        break;
    case 'B':
        if (weapons_) {
            StairItems::standBomb(stair, stairs_.getLayer(), weapons_, hazards_.getWalls(), bombTargets_);
        }
        break;
    case 'b':
        if (weapons_) {
            StairItems::standBanana(stair, stairs_.getLayer(), weapons_);
        }
        break;
    default:
        break;
    }
}

// The item of a coin, by the draw of the stage's item table: the first whose range holds r.
ItemDto* StageFloors::drawItem(bool force) const {
    if (!stage_) {
        return nullptr;
    }
    const auto& items = stage_->getItems();
    auto pick = [&items](float r) -> ItemDto* {
        for (const auto& item : items) {
            // The ranges are half open, so neighbours do not overlap: with 0 to 0.2 and 0.2 to
            // 0.5, a draw of 0.2 picks the second and 0.7 picks nothing.
            if (item->getAppearRateLeft() <= r && r < item->getAppearRateRight()) {
                return item.get();
            }
        }
        return nullptr;
    };
    ItemDto* item = pick(random());
    if (item || !force) {
        return item;
    }
    // A table of empty ranges can never match, so the redraws are skipped. Even a forced draw can
    // therefore come back null.
    const bool drawable = std::any_of(items.begin(), items.end(), [](const auto& i) {
        return i->getAppearRateRight() > i->getAppearRateLeft();
    });
    for (int k = 0; drawable && !item && k < kForcedDraws; ++k) {
        item = pick(random());
    }
    return item;
}

bool StageFloors::checkAddCoin(Stair* stair, bool force, int revival) {
    if (!stair || stair->isColorCloud() || stair->getFFan()) {
        return false;
    }
    if (!force) {
        const int total = stage_ ? stage_->getTotalFloor() : 0;
        const float gap =
            kCoinGapOffset + kCoinGapBase + float(MathUtil::shareMathUtil()->randomBetweenInt(0, 1));
        // The gap is 4 or 5 by draw, so floor 4 passes only some of the time. With 100 floors in
        // total, 98 is the last that can get a coin; without a stage the total is 0 and no
        // unforced coin passes.
        if (floorCount_ >= total - 1 || float(floorCount_) < kFirstCoinFloor || float(floorCount_) < gap) {
            return false;
        }
    }
    ItemDto* item = drawItem(force);
    if (!item) {
        return false;
    }
    if (GlobalData::shareGlobalData()->hasPoint(stair->getPositionX(), stair->getPositionY())) {
        return false;
    }
    Coin* coin = Coin::create();
    if (revival > 0) {
        coin->setRevival(revival);
        coin->setRevivalCoinEffect();
    }
    const char* id = item->getItemId();
    if (std::strcmp(id, "coin_type_star") == 0) {
        coin->initData("gold01");
        coin->setCoinType(DROP);
    } else if (std::strcmp(id, "coin_type_moon") == 0 || std::strcmp(id, "coin_type_sun") == 0) {
        coin->initData(item->getUrl());
        coin->setCoinType(CoinsType(std::strcmp(id, "coin_type_moon") == 0 ? 1 : 2));
    }
    coin->setItem_Dto(item);
    coins_.standOnStair(coin, stair);
    // Counted only once the coin stands, so a refused one does not enter the total.
    item->setTotalCount(item->getTotalCount() + 1);
    return true;
}
