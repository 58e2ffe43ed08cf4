#include "scenes/rogue/GameScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Bullet.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"
#include "core/SavedKeys.h"
#include "play/BossFight.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Texture.h"

#include <cmath>
#include <cstdio>

// The boss battles of the climb. One monkey lives for the whole run; every boss pattern locks the
// screen at its line, engages it, and is passed when the monkey has lost a point and flown off.
// With 12 hit points and 2 lost per encounter, the sixth encounter kills it.

namespace {

constexpr int kRootBird = 100101;
// The boss backgrounds in the near layer, by tag.
constexpr int kBossBackgroundTag = 900;
constexpr int kBossBackgroundBelowTag = 901;
constexpr int kBossBackgroundAboveTag = 902;
// The sprite that marks an item icon as blocked while a boss fights.
constexpr int kMonkeyBlockTag = ItemPanel::kBossBlockTag;
// The overlay above the world layer that holds the last phase's cannons.
constexpr int kBossOverlayZ = 4;
constexpr int kWarningZ = 3;
// The Part puts the boss at z-order 2 of the world layer, which the drawing order by height would
// give it anyway as the highest thing there: behind every cloud. It flies in front of them, out of
// that order.
constexpr int kBossZ = 1000;
constexpr float kGoldBoxLift = 100;
// The peeking monkey comes down this far from above the screen.
constexpr float kPeekAbove = 200;
constexpr float kPeekDrop = 400;

// Boss test (a development setting D): the monkey's phase for D = 1...5, 4 from 6 on.
int bossTestPhase(int d) {
    static const int kPhases[] = {1, 1, 2, 3, 3};
    return d >= 1 && d <= 5 ? kPhases[d - 1] : 4;
}

} // namespace

void GameScene::initBoss() {
    boss_ = Boss::create();
    boss_->setTargets(bombTargets_.get());
    boss_->setCurPatten(pendingPattern_.get());
    worldLayer_->addChild(boss_, kBossZ);
    bossDto_ = BossDto::create();
    bossDto_->setBossId("BOSS_MONKEY");
    bossDto_->setBossAppearAt(0);
    bossDto_->setHp(int(Boss::kMonkeyHp));
    boss_->initBoss(BOSS_MONKEY, {0, -500}, {1, 0});
    boss_->setDto(bossDto_.get());
    boss_->setWeapons(weaponField_.getWeapons());
    boss_->setGameScene(this);
    boss_->setBird(bird_.get());
    const int test = GlobalData::shareGlobalData()->getBossTest();
    if (test >= 1) {
        boss_->setHp(Boss::kMonkeyHp - 2.0f * float(test - 1));
        boss_->setPhase(bossTestPhase(test));
        eng::log("GameScene::initBoss(): boss test %d: hp %.0f, phase %d", test, double(boss_->getHp()),
                 boss_->getPhase());
    }
}

// ---- The frame's boss step ----

void GameScene::tick_boss() {
    if (zooming_) {
        return;
    }
    if (!boss_) {
        initBoss();
        return;
    }
    if (!bossAreaActive_) {
        return;
    }
    Bird* b = bird_.get();
    if (boss_->damaged(BossFight::hitDamage(boss_.get()), b)) {
        ++bossHitCount_;
    }
    boss_->tick();
    BossFight::driveMonkey(boss_.get(), b, camera_.getScrollOffset());
    if (b->getHp() < 1 || b->getDamaging()) {
        return;
    }
    if (BossFight::touches(boss_.get(), b) && BossFight::hurtsOnContact(boss_.get())) {
        // The blow may knock a held item away.
        flush_item_list(2);
        hurtByBoss(b);
    }
}

void GameScene::hurtByBoss(Bird* b) {
    const int cost = b->getVampire() ? 2 : 1;
    b->setHp(std::max(b->getHp() - cost, 0));
    if (b->getHp() > 0) {
        b->damaged();
    } else {
        playSound("material/sounds/punch.wav");
        died_actions(b);
        if (boss_) {
            boss_->setScaleX(1);
        }
    }
    updateHpBox();
}

// ---- The boss area's camera step ----

bool GameScene::tickBossArea() {
    if (boss_->getHp() > 0) {
        if (!boss_->getEngaging()) {
            engageBoss();
        } else if (!boss_->inFight()) {
            passEncounter();
        }
        return true;
    }
    if (!generationOpen_) {
        // The monkey is still falling away; "boss_over" opens generation at the end.
        return true;
    }
    stone_meltdown();
    stopBossLoop();
    bossAreaActive_ = false;
    // The monkey fell in this encounter: it is passed too, the last one there is.
    passedBossStage_ = bossStage_;
    storeBossProgress(false);
    return false;
}

void GameScene::engageBoss() {
    const float lockY = camera_.lock().lineY;
    // The Part puts it at half the screen's width, right of the play area's middle in the world
    // layer; it comes from above the play area's middle instead.
    boss_->setPosition(GlobalData::gameWidth() / 2,
                       GlobalData::screenHeight() - camera_.getScrollOffset() + 100);
    boss_->engaged();
    if (GlobalData::shareGlobalData()->getIsSound()) {
        boss_->setLoopSoundEffect(eng::Audio::get()->playEffect("material/sounds/orangFly.wav", true));
    }
    camera_.holdAt(lockY);
    if (camera_.lock().locked) {
        releaseScreenLock();
        bird_->resumeSchedulerAndActions();
    }
    if (!boss_->getCaution()) {
        BossFight::showWarning(this, kWarningZ);
        boss_->setCaution(true);
    }
    totalGoldBox_->runAction(eng::MoveBy::create(1.0f, {0, kGoldBoxLift}));
    displayMonkeyBlock(false);
    eng::log("!!!!!!!!!!!!! Screen Lock by BOSS ENGAGE !!!!!!!!!!!!");
}

void GameScene::passEncounter() {
    totalGoldBox_->runAction(eng::MoveBy::create(1.0f, {0, -kGoldBoxLift}));
    turnBackground(false);
    eng::log("!!!!!!!!!!!!! Screen UnLock by BOSS PASS !!!!!!!!!!!!");
    boss_->setEngaging(false);
    stopBossLoop();
    stone_meltdown();
    bossAreaActive_ = false;
    // The results show the encounters passed by the boss stage of the last one.
    passedBossStage_ = bossStage_;
    generationOpen_ = true;
    displayMonkeyBlock(true);
    storeBossProgress(true);
    displayNotification(stageClearNotice(), 0.4f);
}

void GameScene::stopBossLoop() {
    if (boss_ && boss_->getLoopSoundEffect() != 0) {
        eng::Audio::get()->stopEffect(boss_->getLoopSoundEffect());
        boss_->setLoopSoundEffect(0);
    }
}

// The best boss stage reached with this bird; a new best is first blood (never for the root bird).
void GameScene::storeBossProgress(bool offerFirstBlood) {
    const int bid = bird_->getBid();
    if (bossStage_ <= SavedKeys::getBossMonkeyProgress(bid)) {
        return;
    }
    if (offerFirstBlood && bid != kRootBird) {
        offerInstruction("info_boss_firstblood");
        firstBlood_ = true;
    }
    SavedKeys::setBossMonkeyProgress(bid, bossStage_);
}

// "<first piece> N <second piece>" of the local stage-clear text, N the patterns met so far.
std::string GameScene::stageClearNotice() const {
    const std::string text = GlobalData::shareGlobalData()->getLocalStageClear();
    const size_t bar = text.find('|');
    std::string shown = text.substr(0, bar) + " " + std::to_string(pattenCycle_.getSegmentCount()) + " ";
    if (bar != std::string::npos) {
        shown += text.substr(bar + 1);
    }
    return shown;
}

void GameScene::boss_over_callback() {
    generationOpen_ = true;
    turnBackground(false);
}

void GameScene::switch_cannon() {
    if (boss_) {
        boss_->switchCannon(1);
    }
}

// ---- Backgrounds ----

// The boss stage's sky: three pictures stacked in the near layer around the lock line, the middle
// one breathing; back to the stage's own tiles after the encounter.
void GameScene::turnBackground(bool boss) {
    GlobalData* g = GlobalData::shareGlobalData();
    if (boss) {
        char name[48];
        const float lockY = camera_.lock().lineY;
        auto picture = [&](int frame) {
            std::snprintf(name, sizeof name, "material/boss_bg_%02d_%d.jpg", bossStage_, frame);
            eng::Sprite* sprite = eng::Sprite::create(name);
            sprite->setAnchorPoint({0, 0});
            sprite->setOpacity(0);
            sprite->runAction(eng::FadeIn::create(2.0f));
            return sprite;
        };
        eng::Sprite* middle = picture(1);
        middle->setPosition(0, lockY * 0.5f + 150);
        nearLayer_->addChild(middle, 1, kBossBackgroundTag);
        middle->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::ScaleTo::create(1.25f, 1, 1.01f),
            eng::ScaleTo::create(1.25f, 1, 1),
        })));
        eng::Sprite* below = picture(0);
        below->setPosition(0, middle->getPositionY() - below->getContentSize().height);
        nearLayer_->addChild(below, 1, kBossBackgroundBelowTag);
        eng::Sprite* above = picture(2);
        above->setPosition(0, middle->getPositionY() + middle->getContentSize().height);
        nearLayer_->addChild(above, 1, kBossBackgroundAboveTag);
        if (g->getIsBgm()) {
            eng::Audio::get()->playBackgroundMusic("material/sounds/bossStage1.mp3", true);
        }
        return;
    }
    nearTiles_.repaint();
    farTiles_.repaint();
    for (int tag : {kBossBackgroundTag, kBossBackgroundBelowTag, kBossBackgroundAboveTag}) {
        while (eng::Node* old = nearLayer_->getChildByTag(tag)) {
            old->setTag(-1);
            old->stopAllActions();
            old->setScale(1);
            old->runAction(eng::Sequence::create({eng::FadeOut::create(2.0f), eng::RemoveSelf::create()}));
        }
    }
    if (g->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/normalStage1.mp3", true);
    }
}

// ---- The peeking monkey ----

void GameScene::monkeyShowIn() {
    if (!boss_ || boss_->getHp() <= 0 || bossAreaActive_ || GlobalData::shareGlobalData()->getInShop()) {
        return;
    }
    if (!monkeyPeek_) {
        monkeyPeek_ = eng::Node::create();
        for (const char* name : {"boss1_fly_1", "boss1_fly_2", "boss1_fly_3"}) {
            if (RoleAnimationLayer* look =
                    Boss::initAnimation_outsider(std::string("material/") + name + ".ccbi")) {
                look->setName(name);
                look->setVisible(false);
                monkeyPeek_->addChild(look);
            }
        }
        monkeyPeek_->setVisible(false);
        effectLayer_->addChild(monkeyPeek_);
    }
    if (monkeyShown_) {
        return;
    }
    monkeyShown_ = true;
    // The Part leaves all three looks hidden, so nothing would peek in; the one of the monkey's phase
    // shows.
    const int phase = std::min(3, std::max(1, boss_->getPhase()));
    for (eng::Node* child : monkeyPeek_->getChildren()) {
        child->setVisible(child->getName() == "boss1_fly_" + std::to_string(phase));
    }
    monkeyPeek_->setVisible(true);
    playSound("material/sounds/boss_sneer.wav");
    monkeyPeek_->stopAllActions();
    monkeyPeek_->setPosition(GlobalData::gameWidth() / 2, GlobalData::screenHeight() + kPeekAbove);
    monkeyPeek_->runAction(eng::MoveBy::create(2.0f, {0, -kPeekDrop}));
}

void GameScene::monkeyShowOut() {
    if (!monkeyShown_ || !monkeyPeek_) {
        return;
    }
    monkeyShown_ = false;
    eng::Node* peek = monkeyPeek_.get();
    peek->stopAllActions();
    peek->runAction(eng::Sequence::create({
        eng::MoveTo::create(2.0f, {GlobalData::gameWidth() / 2, GlobalData::screenHeight() + kPeekAbove}),
        eng::Hide::create(),
    }));
}

// ---- The item panel during a fight ----

void GameScene::displayMonkeyBlock(bool unblock) {
    for (const auto& [icon, item] : itemPanelIcons()) {
        if (!item || !item->getBossBlock()) {
            continue;
        }
        if (unblock) {
            while (eng::Node* mark = icon->getChildByTag(kMonkeyBlockTag)) {
                mark->removeFromParent();
            }
        } else if (!icon->getChildByTag(kMonkeyBlockTag)) {
            eng::Sprite* mark = eng::Sprite::create("material/monkey_block.png");
            const eng::Size s = icon->getContentSize();
            mark->setPosition(s.width / 2, s.height / 2);
            icon->addChild(mark, 1, kMonkeyBlockTag);
        }
    }
}

std::vector<std::pair<eng::Node*, const RougeItemDto*>> GameScene::itemPanelIcons() const {
    std::vector<std::pair<eng::Node*, const RougeItemDto*>> out;
    for (const ItemPanel::Icon* icon : itemPanel_.icons()) {
        out.emplace_back(icon->icon.get(), icon->item);
    }
    return out;
}

// ---- Weapons and bullets ----

void GameScene::tick_weapons() {
    if (zooming_) {
        return;
    }
    WeaponField::Frame frame;
    frame.scrollOffset = camera_.getScrollOffset();
    frame.deathLine = kDeathLine;
    frame.longFuse = boss_ && boss_->getPhase() >= 4;
    weaponField_.tick(stairs_, hazards_, frame);
}

void GameScene::checkBirdAndWeapons(Bird* bird) {
    weaponField_.checkBird(bird, stairs_, hazards_, *this);
}

void GameScene::tick_bullets() {
    weaponField_.tickBullets(bird_.get(), camera_.getScrollOffset(),
                             {GlobalData::screenWidth(), GlobalData::screenHeight()}, *this);
}

void GameScene::addBullet(Bullet* bullet) {
    weaponField_.addBullet(bullet);
}

void GameScene::bananaSlipped(Bird*) {
    ++bananaSlipCount_;
}

void GameScene::deadlyTouch(Bird* bird) {
    died_actions(bird);
}

void GameScene::bulletHit(Bird* bird) {
    hurtByBoss(bird);
}

// ---- BossSceneHost ----

eng::Node* GameScene::getBossOverlay() {
    if (!bossOverlay_) {
        bossOverlay_ = makeLayer(kBossOverlayZ);
    }
    return bossOverlay_.get();
}
