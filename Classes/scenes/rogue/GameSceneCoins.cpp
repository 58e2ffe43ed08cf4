/*
 * Handles the coins of a climb, from placing them on stairs to showing the purse on screen.
 * checkAddCoin puts a coin on a stair using the record stored under its id. checkBirdAndCoins then
 * tests a bird against the coins in play and applies the effect of what it touches, while
 * tick_coin drops the ones left far below. Collecting changes shared counters such as coinCount_
 * and crystalGain_, and updateDisplayInfo later copies the purse, the hearts and the highest floor
 * to the display. An item record must be added before a lookup can find it.
 */
#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "core/SavedKeys.h"
#include "data/ItemDto.h"
#include "platform/HostBridge.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kDropOutLine = -800;
constexpr int kHeartTag = 100;
constexpr float kHeartSpacing = 45;

// A url without a dot has no file extension and counts as an effect name: "gold01" passes,
// "gold01.png" does not. The url must not be null; addItem turns null and empty ones away.
bool isEffectLook(const char* url) {
    return std::strchr(url, '.') == nullptr;
}

} // namespace

void GameScene::addItem(const char* url, const char* id) {
    if (!url || !*url) {
        return;
    }
    ItemDto* item = ItemDto::create();
    item->setUrl(url);
    item->setItemId(id);
    items_.emplace_back(item);
}

// Linear search that returns the first match, so a second record added under the same id is never
// found here. The id must not be null, because strcmp reads it.
ItemDto* GameScene::getItemById(const char* id) const {
    for (const auto& item : items_) {
        if (std::strcmp(item->getItemId(), id) == 0) {
            return item.get();
        }
    }
    return nullptr;
}

void GameScene::countItemEaten(eng::Ref* item) {
    // The cast gives null for a null pointer or another type, so neither is counted.
    if (auto* record = dynamic_cast<ItemDto*>(item)) {
        record->setEatCount(record->getEatCount() + 1);
    }
}

// Rogue play puts coins only where a pattern asks for one (`force`).
bool GameScene::checkAddCoin(Stair* stair, bool force, int revival) {
    if (!stair || stair->isColorCloud() || stair->getFFan() || !force) {
        return false;
    }
    ItemDto* star = getItemById("coin_type_star");
    Coin* coin = Coin::create();
    if (star && isEffectLook(star->getUrl())) {
        coin->initData(star->getUrl());
    } else {
        // Without a star record, or when its url names a picture file, the coin falls back to the
        // standard drop look.
        coin->initData(DROP, 0);
    }
    coin->setCoinType(DROP);
    if (revival > 0) {
        coin->setRevival(revival);
        coin->setRevivalCoinEffect();
    }
    coin->setItem_Dto(star);
    if (star) {
        // Counts coins placed, whether or not they are ever eaten; countItemEaten keeps the other
        // tally.
        star->setTotalCount(star->getTotalCount() + 1);
    }
    coins_.standOnStair(coin, stair);
    return true;
}

void GameScene::eatCoin() {
    playSound("material/sounds/eat.wav");
}

// The star coin with its label rises and fades.
void GameScene::floatUpLabel(eng::Vec2 at, const std::string& text, float scale) {
    eng::Node* coin = createEffect("gold01", EffectPlay::Repeat);
    if (!coin) {
        // The label needs a parent even when the effect can't be made, so an empty node carries
        // it.
        coin = eng::Node::create();
    }
    coin->setPosition(at);
    coin->setScale(scale);
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, "material/Font/BC_txt_01.fnt");
    label->setScale(0.55f);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(coin->getContentSize().width - 2, coin->getContentSize().height / 2);
    coin->addChild(label);
    worldLayer_->addChild(coin);
    coin->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::FadeOut::create(1.0f), eng::MoveBy::create(1.0f, {0, 150})}),
        eng::RemoveSelf::create(),
    }));
}

void GameScene::checkBirdAndCoins(Bird* bird) {
    if (!bird) {
        return;
    }
    GlobalData* g = GlobalData::shareGlobalData();
    const bool player = isPlayer(bird);
    // The music restarts only if the shop was really open, so a stage win outside it leaves the
    // current track alone.
    auto leaveShop = [g] {
        if (g->getInShop()) {
            g->setInShop(false);
            if (g->getIsBgm()) {
                eng::Audio::get()->playBackgroundMusic("material/sounds/normalStage1.mp3", true);
            }
        }
    };
    // The body removes coins from coins_, so the loop walks a snapshot and skips entries that have
    // left play since it was taken.
    for (auto& held : coins_.snapshot()) {
        Coin* coin = held.get();
        if (!coin->getEatAble() || !coins_.contains(coin)) {
            continue;
        }
        // Half the sum of both widths: a bird 60 wide and a coin 40 wide meet at a distance of 50
        // or less.
        const float reach = (bird->getWidth() + coin->getWidth()) / 2;
        if (MathUtil::distance(bird->getPosition(), coin->getPosition()) > reach) {
            continue;
        }
        // This must come before the general visibility test, which would skip hidden rogue items
        // without pointing the arrow at the television coin.
        if ((coin->getCoinType() == ROGUE_ITEM && !coin->isVisible()) ||
            (coin->getCoinType() == GIFT_BOX && coin->isVisible() && !coin->canExchange())) {
            if (tvCoin_) {
                tvCoin_->setArrow(true);
            }
            continue;
        }
        if (!coin->isVisible()) {
            continue;
        }
        switch (coin->getCoinType()) {
        case STAGE_WIN:
            // Once the final boss is beaten the coin has no effect here, but it is still collected
            // below.
            if (!finalBossBeaten()) {
                generationOpen_ = true;
                leaveShop();
                playWorldEffect("next", coin->getPosition(), false);
                displayNotification(stageClearNotice(), 0.4f);
                playSound("material/sounds/touch_down.wav");
            }
            break;
        case BUSINESSMAN:
            generationOpen_ = true;
            leaveShop();
            playWorldEffect("next", coin->getPosition(), false);
            playSound("material/sounds/touch_down.wav");
            break;
        case GAME_WIN:
            gameOver(true);
            // Ends the whole pass: this coin is not marked collected and the remaining ones are
            // not tested.
            return;
        case TV:
            adCoinPending_ = true;
            adCoinMs_ = millisecondNow();
            eng::Audio::get()->pauseAllEffects();
            eng::Audio::get()->pauseBackgroundMusic();
            SavedKeys::setCanResumeBgm(false);
            break;
        case GIFT_BOX:
            exchangeBird(coin);
            break;
        case ROGUE_ITEM: {
            if (coinCount_ < coin->getRoguePrice()) {
                // Inside the switch this continues the coin loop, so an item the purse can't pay
                // for stays in play. An exact match is enough: 30 coins buy an item priced 30 and
                // leave 0.
                continue;
            }
            coinCount_ -= coin->getRoguePrice();
            const int type = coin->getRogueID();
            goods_.add(type);
            playSound("material/sounds/eat_rogueitem.wav");
            if (auto* item = dynamic_cast<RougeItemDto*>(coin->getRougeItem())) {
                // A positive result pays 100 back. With 150 coins and a price of 60 the purse goes
                // to 90, then 190, while coinsEarned_ rises by 100 only, since spending never
                // lowers it.
                if (item->flushBird(bird_.get(), false) > 0) {
                    coinCount_ += 100;
                    coinsEarned_ += 100;
                    floatUpLabel(coin->getPosition(), "+100");
                }
            }
            g->updateFilterset(bird_.get(), difficultyLevel_ - 1, false);
            if (coin->getRogueDisplay()) {
                // The coin and the frame layer have different coordinate spaces, so the centre
                // goes through world space to keep its place on screen.
                const eng::Vec2 centre = coin->convertToWorldSpace(
                    {coin->getContentSize().width / 2, coin->getContentSize().height / 2});
                displayRouge(type, frameLayer_->convertToNodeSpace(centre));
            }
            break;
        }
        case CRYSTAL:
            if (bird_->getDoubleCrystal()) {
                crystalGain_ += 2;
                playSound("material/sounds/doublecrystal.wav");
                playWorldEffect("doubleCrystal", coin->getPosition(), false);
            } else {
                crystalGain_ += 1;
                playSound("material/sounds/eat.wav");
                playWorldEffect("getCrystal", coin->getPosition(), false);
            }
            break;
        case HUGE_CRYSTAL:
            crystalGain_ += 100;
            playSound("material/sounds/doublecrystal.wav");
            playWorldEffect("Crystal100", coin->getPosition(), false);
            break;
        case BIG_CRYSTAL:
            crystalGain_ += 50;
            playSound("material/sounds/doublecrystal.wav");
            playWorldEffect("Crystal50", coin->getPosition(), false);
            break;
        default: {
            eatCoin();
            if (player) {
                // The double coin flag skips the random roll. Otherwise a rate of 0.25 doubles
                // about one coin in four. Other birds eat the coin without adding to the purse.
                const bool twice =
                    bird_->getRDoubleCoin() || MathUtil::shareMathUtil()->random01() < bird_->getCoinRate();
                const int worth = twice ? 2 : 1;
                if (worth == 2) {
                    floatUpLabel(coin->getPosition(), "+2");
                }
                coinCount_ += worth;
                coinsEarned_ += worth;
            }
            break;
        }
        }
        coin->collected(player);
        // A coin with revivals left stays in play. When it does leave, tvCoin_ is cleared first so
        // that no later check points at a removed coin.
        if (coin->getRevival() < 1) {
            if (coin == tvCoin_.get()) {
                tvCoin_ = nullptr;
            }
            coins_.remove(coin);
        }
    }
}

// Coins that scrolled far below the screen leave play; the television tells the host it was
// passed by.
void GameScene::tick_coin() {
    if (zooming_) {
        return;
    }
    coins_.dropBelow(camera_, kDropOutLine, [this](Coin* coin) {
        if (coin->getCoinType() == 3) {
            if (eng::Node* mark = coin->getChildByTag(Coin::kEatEffectTag)) {
                mark->removeFromParent();
            }
        }
        // Eating the television coin for good clears tvCoin_, so the rejection is reported only
        // for one that was passed by.
        if (coin == tvCoin_.get()) {
            tvCoin_ = nullptr;
            HostBridge::shareHostBridge()->reportAdRejected(HostBridge::kPlacementAdCoin);
        }
        dropPriceTag(coin);
    });
}

// One heart frame per point of maximum HP; the full hearts sit in the first `hp` frames.
void GameScene::updateHpBox() {
    if (!bird_ || !hudLayer_) {
        return;
    }
    const int maxHp = std::max(0, bird_->getMaxHp());
    // Surplus frames go from the right end and take their hearts with them; a negative maximum
    // counts as 0.
    while (int(hpFrames_.size()) > maxHp) {
        hpFrames_.back()->removeFromParent();
        hpFrames_.pop_back();
    }
    while (int(hpFrames_.size()) < maxHp) {
        eng::Sprite* frame = eng::Sprite::create("material/HP_0.png");
        frame->setAnchorPoint({0, 0.5f});
        // The size before the new frame is added serves as its index, so the third frame sits 90
        // right of the margin.
        frame->setPosition(leftMargin_ + kHeartSpacing * float(hpFrames_.size()),
                           GlobalData::screenHeight() - 120);
        hudLayer_->addChild(frame);
        hpFrames_.emplace_back(frame);
    }
    // The clamp keeps the hearts within the frames: 5 points with a maximum of 3 fill 3.
    const int hp = std::clamp(bird_->getHp(), 0, maxHp);
    for (int i = 0; i < maxHp; ++i) {
        eng::Sprite* frame = hpFrames_[size_t(i)].get();
        eng::Node* heart = frame->getChildByTag(kHeartTag);
        // Only frames whose state differs are touched, so repeated calls are harmless. With 2
        // points of 3, frames 0 and 1 hold a heart and frame 2 loses any it had.
        if (i < hp && !heart) {
            eng::Sprite* full = eng::Sprite::create("material/HP_1.png");
            full->setAnchorPoint({0, 0});
            full->setPosition(0, 0);
            full->setTag(kHeartTag);
            frame->addChild(full);
        } else if (i >= hp && heart) {
            heart->removeFromParent();
        }
    }
}

void GameScene::updateDisplayInfo() {
    if (landPhase_ > 1 && bird_) {
        updateHpBox();
        const int f = int(std::floor(bird_->getPositionY() / kFloorHeight));
        // The highest floor only rises; falling back leaves it and the stored level unchanged.
        if (f > maxFloor_) {
            maxFloor_ = f;
            GlobalData::shareGlobalData()->setMaxBirdLevel(f);
        }
    }
    if (coinLabel_) {
        coinLabel_->setString(std::to_string(coinCount_));
    }
    if (floorMeter_) {
        floorMeter_->show(maxFloor_);
    }
}

// Counts the hearts on display, which match the bird's points as of the last updateHpBox call.
int GameScene::getHeartCount() const {
    int n = 0;
    for (const auto& frame : hpFrames_) {
        n += frame->getChildByTag(kHeartTag) ? 1 : 0;
    }
    return n;
}
