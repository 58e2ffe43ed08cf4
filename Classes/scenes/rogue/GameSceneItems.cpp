#include "scenes/rogue/GameScene.h"

#include "Layers/InstructionLayer.h"
#include "actors/Bird.h"
#include "actors/Coin.h"
#include "actors/Stair.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/RougeItemDto.h"
#include "core/SavedKeys.h"
#include "data/PattenDto.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kRootBird = 100101;
constexpr int kPriceTag = 711;
constexpr int kDescriptionTag = 712;
// The gift box that covers a good until the television is watched stands this far above it.
constexpr float kCoverRise = 11;
// A description wraps within its stair column.
constexpr float kDescriptionWidth = 150;
constexpr float kDescriptionSize = 19;
constexpr float kPriceSize = 26;

} // namespace

// The run starts with nothing held: what an earlier run in this process put on its items goes.
void GameScene::resetRunItems() {
    if (RecordList<RougeItemDto>* items = GlobalData::shareGlobalData()->getRougeItems()) {
        for (auto& item : *items) {
            item->setCurToken(0);
            item->setHasDefault(false);
        }
    }
    itemPanel_.setLayer(hudLayer_.get());
}

int GameScene::role_a_item(int kindA, int kindB) {
    const RecordList<RougeItemDto>* items = GlobalData::shareGlobalData()->getRougeItems();
    if (!items) {
        return 0;
    }
    return goods_.draw(*items, kindA, kindB, [] { return MathUtil::shareMathUtil()->random01(); });
}

// A good for sale on a stair ("7"): in the mini store the root bird is offered a bird exchange
// after its first good; the second shop and the mini store keep their goods under a gift box until
// the television is watched.
void GameScene::layGood(PattenDto* patten, Stair* stair) {
    const bool mini = std::string(patten->getId()) == "mini_store";
    if (mini && bird_ && bird_->getBid() == kRootBird && !goods_.drawn().empty()) {
        // The box waits for the television before it can be opened.
        if (const int bid = randomExchangeBird(); bid > 0) {
            Coin* box = Coin::create();
            box->initData(GIFT_BOX, bid);
            coins_.standOnStair(box, stair);
        }
        return;
    }
    const int type = mini ? role_a_item(RogueItem::KindOneRound, RogueItem::KindInstant)
                          : role_a_item(RogueItem::KindPermanent, RogueItem::KindFullRecovery);
    if (type <= 0) {
        return;
    }
    Coin* coin = Coin::create();
    coin->initData(ROGUE_ITEM, type);
    coins_.standOnStair(coin, stair);
    // The tags stand above the good, in front of the clouds, inside the game area.
    char text[32];
    std::snprintf(text, sizeof text, "Price %d", coin->getRoguePrice());
    GameLabel* price = GameLabel::create(text, GameLabel::price(kPriceSize));
    price->setTag(kPriceTag);
    price->setPosition(coin->getWidth() / 2, coin->getHeight() + 14);
    coin->addChild(price);
    GameLabel::keepInGameArea(price);
    GameLabel* desc = GameLabel::create(coin->getDesc(), GameLabel::tag(kDescriptionSize, kDescriptionWidth));
    desc->setTag(kDescriptionTag);
    desc->setAnchorPoint({0.5f, 0});
    desc->setPosition(coin->getWidth() / 2, coin->getHeight() + 30);
    coin->addChild(desc);
    GameLabel::keepInGameArea(desc);
    if (mini || (GlobalData::shareGlobalData()->getInShop() && secondShop_)) {
        coin->setVisible(false);
        eng::Sprite* cover = eng::Sprite::create("material/giftBox.png");
        cover->setPosition(coin->getPositionX(), coin->getPositionY() + kCoverRise);
        worldLayer_->addChild(cover);
        priceTags_.emplace_back(coin, cover);
    }
}

// The television was watched (the frame after its coin was eaten): the hidden goods show and the
// gift boxes open; the music and the sound effects go on again.
void GameScene::revealGoods() {
    for (auto& held : coins_.snapshot()) {
        Coin* coin = held.get();
        if (coin->getCoinType() == ROGUE_ITEM) {
            coin->setVisible(true);
            dropPriceTag(coin);
            offerInstruction("info_rogueitem_" + std::to_string(coin->getRogueID()));
        } else if (coin->getCoinType() == GIFT_BOX) {
            const std::string id = "info_exchangebird_" + std::to_string(coin->getRogueID());
            eng::log("GameScene::offerInstruction(): %s", id.c_str());
            offeredInstructions_.push_back(id);
            InstructionLayer::showBirdInstructionBy(id, this);
            coin->activeExchange();
        }
    }
    adCoinPending_ = false;
    GlobalData* g = GlobalData::shareGlobalData();
    if (g->getIsBgm()) {
        eng::Audio::get()->resumeBackgroundMusic();
    }
    if (g->getIsSound()) {
        eng::Audio::get()->resumeAllEffects();
    }
    SavedKeys::setCanResumeBgm(true);
}

// The camera has brought the shop's bottom row to its lock line: the world holds there while the bird
// shops. The first such frame opens the shop.
void GameScene::shopArrival() {
    GlobalData* g = GlobalData::shareGlobalData();
    const float line = camera_.lock().lineY;
    if (!g->getInShop() || std::fabs(camera_.getScrollOffset()) < line || shopLock_ != 2) {
        return;
    }
    camera_.holdAt(line);
    if (!camera_.lock().locked) {
        return;
    }
    releaseScreenLock();
    bird_->roundRougeItemRefresh();
    if (secondShop_) {
        flush_item_list(1);
        offerInstruction("info_adshop_1");
    } else {
        for (auto& coin : coins_.snapshot()) {
            if (coin->getCoinType() == ROGUE_ITEM) {
                offerInstruction("info_rogueitem_" + std::to_string(coin->getRogueID()));
            }
        }
        if (bird_->getExchanging()) {
            endExchange();
        } else {
            flush_item_list(1);
        }
    }
    bird_->resumeSchedulerAndActions();
    if (g->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/splash.mp3", true);
    }
}

// An exchanged bird turns back into the bird the run began with, abilities and all.
void GameScene::endExchange() {
    GlobalData* g = GlobalData::shareGlobalData();
    itemPanel_.clearDefaults();
    g->flushBirdAbility(bird_.get(), this);
    bird_->reversePlayer();
    g->setBirdAbility(bird_.get(), this, false);
    g->updateFilterset(bird_.get(), difficultyLevel_ - 1, false);
    flush_item_list(1);
    playWorldEffect("NPCdie_3", bird_->getPosition(), false);
}

// The player bird becomes the bird of a gift box: its own abilities and their icons go, the new
// bird's come.
void GameScene::exchangeBird(Coin* box) {
    GlobalData* g = GlobalData::shareGlobalData();
    itemPanel_.clearDefaults();
    g->flushBirdAbility(bird_.get(), this);
    bird_->switchPlayer(box->getRogueID());
    g->setBirdAbility(bird_.get(), this, false);
    g->updateFilterset(bird_.get(), difficultyLevel_ - 1, false);
    flush_item_list(0);
    if (eng::Node* effect = createEffect("NPCdie_3", EffectPlay::Once)) {
        effect->setScale(2);
        effect->setPosition(bird_->getPosition());
        worldLayer_->addChild(effect);
    }
}

// A good was bought and asks to be shown: it flies from its place on screen into the panel.
void GameScene::displayRouge(int type, eng::Vec2 from) {
    RougeItemDto* item = GlobalData::shareGlobalData()->getRougeItemById(RogueItemType(type));
    if (!item) {
        return;
    }
    item->setCurToken(item->getCurToken() + 1);
    itemPanel_.addBought(item, from);
}

bool GameScene::displayRougeDef(RogueItemType type, eng::Vec2, bool count) {
    RougeItemDto* item = GlobalData::shareGlobalData()->getRougeItemById(type);
    if (!item || item->getCurToken() >= item->getMaxToken()) {
        return false;
    }
    if (count) {
        goods_.add(type);
    }
    itemPanel_.addDefault(item);
    item->setHasDefault(true);
    return true;
}

void GameScene::flush_item_list(int mode) {
    if (mode == 1) {
        itemPanel_.endRound();
    } else if (mode == 2 && !itemPanel_.getBought().empty()) {
        if (RougeItemDto* lost = itemPanel_.loseOne(MathUtil::shareMathUtil()->random01())) {
            lost->reverseBird(bird_.get());
            goods_.takeBack(lost->getRid());
            lost->setCurToken(lost->getCurToken() - 1);
        }
    }
    itemPanel_.relayout();
}
