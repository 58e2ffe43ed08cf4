#include "scenes/rogue/GameScene.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Layers/GameOverLayer.h"
#include "actors/Bird.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "platform/HostBridge.h"
#include "scenes/rogue/RogueResults.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kReviveSeconds = 8;
// The world zooms on the bird (0.3 s in, 0.3 s held, 0.2 s out), then throws it off the screen.
constexpr float kThrowSeconds = 1;
constexpr int kPanelZ = 5;
constexpr int kResultsZ = 9;
constexpr int kOverlayZ = 11;
const eng::Color3B kReviveTitle{247, 160, 219};

// A button picture (its word is drawn on it, in the player's language); the pressed face sits 5
// points lower. The revive button carries its countdown under the picture.
eng::Node* buttonFace(const char* picture, float drop, eng::LabelBMFont** count) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    const eng::Size size = sprite->getContentSize();
    eng::Node* face = eng::Node::create();
    face->setContentSize(size);
    sprite->setPosition(size.width / 2, size.height / 2 - drop);
    face->addChild(sprite);
    if (count) {
        *count = eng::LabelBMFont::create("0", "material/Font/BC_txt_01.fnt");
        (*count)->setPosition(size.width / 2, -55);
        sprite->addChild(*count, 2);
    }
    return face;
}

std::string withLineBreaks(std::string text) {
    for (char& c : text) {
        if (c == '|') {
            c = '\n';
        }
    }
    return text;
}

} // namespace

// The revive panel: built once, hidden until a death offers the revive.
void GameScene::initRevivePanel() {
    GlobalData* g = GlobalData::shareGlobalData();
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();

    eng::Sprite* panel = eng::Sprite::create("material/revival_bg.png");
    panel->setPosition(screenW / 2, screenH / 2);
    panel->setVisible(false);
    addChild(panel, kPanelZ);
    revivePanel_ = panel;
    const eng::Size size = panel->getContentSize();
    LabelStyle titleStyle = GameLabel::banner(26, kReviveTitle);
    titleStyle.maxWidth = size.width * 0.85f;
    titleStyle.maxLines = 3;
    GameLabel* title = GameLabel::create(withLineBreaks(g->getLocalReviveTitle()), titleStyle);
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(size.width / 2, size.height - 80);
    panel->addChild(title);

    eng::LabelBMFont* normalCount = nullptr;
    eng::LabelBMFont* pressedCount = nullptr;
    eng::Node* normal = buttonFace("material/revive_btn.png", 0, &normalCount);
    eng::Node* pressed = buttonFace("material/revive_btn.png", 5, &pressedCount);
    auto* revive = eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* s) { cancelGameOver(s); });
    revive->setCallbackName("cancelGameOver");
    revive->setAnchorPoint({0.5f, 0.5f});
    revive->setPosition(screenW / 2, screenH / 2);
    revive->setVisible(false);
    reviveButton_ = revive;
    reviveCounts_ = {normalCount, pressedCount};

    eng::Node* giveUpNormal = buttonFace("material/giveup_btn.png", 0, nullptr);
    eng::Node* giveUpPressed = buttonFace("material/giveup_btn.png", 5, nullptr);
    auto* giveUp =
        eng::MenuItemSprite::create(giveUpNormal, giveUpPressed, [this](eng::Ref* s) { kariGameOver(s); });
    giveUp->setCallbackName("kariGameOver");
    giveUp->setPosition(screenW / 2 + 0.18f * size.width, screenH / 2 - 25);
    giveUp->setVisible(false);
    giveUpButton_ = giveUp;
    returnMenu_->addChild(revive);
    returnMenu_->addChild(giveUp);
}

void GameScene::showReviveCount() {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", double(reviveSeconds_));
    for (auto& label : reviveCounts_) {
        if (label) {
            label->setString(text);
        }
    }
}

void GameScene::pausePlayLayers(bool paused) {
    for (eng::Layer* layer :
         {frameLayer_.get(), worldLayer_.get(), effectLayer_.get(), nearLayer_.get(), farLayer_.get()}) {
        if (paused) {
            layer->pauseSchedulerAndActions();
        } else {
            layer->resumeSchedulerAndActions();
        }
    }
}

// A killing blow: the world zooms in on the bird and out again, then the bird is thrown off the
// bottom of the screen; only then does the run end (die_hard).
void GameScene::died_actions(Bird* bird) {
    if (!bird) {
        bird = bird_.get();
    }
    if (dying_ || playState_ >= kReviveOffer) {
        return;
    }
    dying_ = true;
    zooming_ = true;
    updateHpBox();
    unscheduleTick();
    std::vector<eng::RefPtr<eng::Node>> paused(worldLayer_->getChildren().begin(),
                                               worldLayer_->getChildren().end());
    for (auto& child : paused) {
        child->pauseSchedulerAndActions();
    }
    eng::RefPtr<Bird> held(bird);
    const eng::Vec2 at = bird->getPosition();
    worldLayer_->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::ScaleTo::create(0.3f, 2.0f), eng::MoveBy::create(0.3f, {-at.x, -at.y})}),
        eng::DelayTime::create(0.3f),
        eng::Spawn::create({eng::ScaleTo::create(0.2f, 1.0f), eng::MoveBy::create(0.2f, at)}),
        // The world stays still (die_hard resumes it) while the bird is thrown.
        eng::CallFunc::create([this, held] { died_actions_callback(held.get()); }),
    }));
}

void GameScene::died_actions_callback(Bird* bird) {
    bird->resumeSchedulerAndActions();
    bird->stopAllActions();
    bird->drop(true);
    const eng::Vec2 from = bird->getPosition();
    moveWithParabola(bird, from, {from.x, -800 - camera_.getScrollOffset()}, kThrowSeconds);
}

void GameScene::moveWithParabola(Bird* bird, eng::Vec2 from, eng::Vec2 to, float seconds) {
    eng::BezierConfig curve;
    curve.controlPoint1 = from;
    curve.controlPoint2 = {from.x, from.y + 400};
    curve.endPosition = to;
    eng::RefPtr<Bird> held(bird);
    bird->runAction(eng::Sequence::create({
        eng::BezierTo::create(seconds, curve),
        eng::CallFunc::create([this, held] { moveWithParabola_over(held.get()); }),
    }));
}

void GameScene::moveWithParabola_over(Bird* bird) {
    if (isPlayer(bird)) {
        die_hard();
    }
}

void GameScene::die_hard() {
    for (const auto& child : worldLayer_->getChildren()) {
        child->resumeSchedulerAndActions();
    }
    scheduleTick();
    zooming_ = false;
    gameOver(false);
    playSound("material/sounds/die.wav");
}

void GameScene::gameOver(bool win) {
    if (playState_ == kReviveOffer || playState_ == kOver) {
        return;
    }
    eng::log("GameScene::gameOver(%s)", win ? "true" : "false");
    playState_ = kReviveOffer;
    if (GlobalData::shareGlobalData()->getIsBgm()) {
        eng::Audio::get()->pauseBackgroundMusic();
    }
    if (!finalBossBeaten()) {
        playSound("material/sounds/die.wav");
    }
    SavedKeys::setCanResumeBgm(false);
    returnButton_->setVisible(false);
    pausePlayLayers(true);
    if (win || !reviveAvailable_) {
        kariGameOver();
        return;
    }
    setTouchEnabled(false);
    revivePanel_->setVisible(true);
    reviveButton_->setVisible(true);
    HostBridge::shareHostBridge()->showAdScene(HostBridge::kPlacementRevive);
    reviveSeconds_ = kReviveSeconds;
    showReviveCount();
}

// The revive: the bird comes back at the bottom of the screen with full hearts and floats up in
// the bubble.
void GameScene::cancelGameOver(eng::Ref*) {
    if (playState_ != kReviveOffer || !reviveAvailable_) {
        return;
    }
    playSound("material/sounds/tap.wav");
    reviveAvailable_ = false;
    reviveSeconds_ = 0;
    revivePanel_->setVisible(false);
    reviveButton_->setVisible(false);
    giveUpButton_->setVisible(false);
    Bird* b = bird_.get();
    b->stopAllActions();
    b->resumeSchedulerAndActions();
    b->undamaged(true);
    b->setHp(b->getMaxHp());
    b->setPositionY(-camera_.getScrollOffset());
    dying_ = false;
    setTouchEnabled(true);
    returnButton_->setVisible(true);
    pausePlayLayers(false);
    playState_ = kRunning;
    if (GlobalData::shareGlobalData()->getIsBgm()) {
        eng::Audio::get()->resumeBackgroundMusic();
    }
    SavedKeys::setCanResumeBgm(true);
    // A revive in a shop whose way out is still in the world, or beside a boss, must not lay the
    // next pattern early.
    bool exitInWorld = false;
    for (Coin* coin : *getCoins()) {
        const CoinsType type = coin->getCoinType();
        exitInWorld = exitInWorld || type == STAGE_WIN || type == GAME_WIN || type == BUSINESSMAN;
    }
    if (!bossAreaActive_ && !exitInWorld) {
        generationOpen_ = true;
    }
    displayNotification(GlobalData::shareGlobalData()->getLocalReviveNotification(), 0.34f);
    if (bubbleRescue_) {
        endBubbleRescue();
    }
    finalAnswer();
    updateHpBox();
}

// The run is over: what it counted is saved, then the game-over picture or the ending roll plays.
void GameScene::kariGameOver(eng::Ref* sender) {
    if (playState_ == kOver) {
        return;
    }
    GlobalData* g = GlobalData::shareGlobalData();
    if (sender && sender != this) {
        HostBridge::shareHostBridge()->reportAdRejected(HostBridge::kPlacementRevive);
    }
    reviveSeconds_ = 0;
    itemPanel_.setShown(false);
    for (auto& frame : hpFrames_) {
        frame->setVisible(false);
    }
    for (size_t i = 0; i < npcs_.friendCount(); ++i) {
        npcs_.friendBird(i)->stopSoundEffects();
    }
    for (size_t i = 0; i < npcs_.size(); ++i) {
        npcs_.bird(i)->stopSoundEffects();
    }
    bird_->stopSoundEffects();
    g->setGameOver(true);
    playState_ = kOver;
    if (pendingPattern_) {
        pendingPattern_->setCurId(0);
    }
    eng::Audio::get()->stopBackgroundMusic();
    updateDisplayInfo();
    bird_->finalCountTime();
    {
        // The run's experience for the bird and for all birds, and the crystals it won (paid at the
        // next start should the results never be collected), in one flush.
        SavedKeys::Group group;
        SavedKeys::setCanResumeBgm(true);
        saveBirdExp(bird_->getBid());
        saveBirdExp(0);
        SavedKeys::setPendingCrystals(crystalGain_);
    }
    if (finalBossBeaten()) {
        ending_roll_play();
    } else {
        die_gameover_play();
    }
}

namespace {

// The experience counters a run adds to, by achievement id (the counter is "RPG_EXP_" and the id).
constexpr const char* kRunCounters[] = {
    "GO_LEVELS",   "EAT_COIN",  "SPENT_COIN",  "JUMP",         "DOUBLE_JUMP", "FLY_TIME",
    "SPRING",      "HIT_STONE", "RUN_MILES",   "KILL_NPC",     "BLOW_BOMB",   "HIT_BOSS",
    "STEP_BANANA", "EAT_HP",    "BREAK_STONE", "COOK_BY_FIRE",
};

} // namespace

double GameScene::runAmount(const std::string& id) const {
    const Bird* b = bird_.get();
    if (id == "GO_LEVELS") {
        return maxFloor_;
    }
    if (id == "EAT_COIN") {
        return coinsEarned_;
    }
    if (id == "SPENT_COIN") {
        return b->getDefaultCoins() + coinsEarned_ - coinCount_;
    }
    if (id == "JUMP") {
        return b->getJumpCount();
    }
    if (id == "DOUBLE_JUMP") {
        return b->getSecJumpCount();
    }
    if (id == "FLY_TIME") {
        return double(b->getFlyTime()) / 1000; // seconds
    }
    if (id == "SPRING") {
        return b->getSpringJumpCount();
    }
    if (id == "HIT_STONE") {
        return b->getHitStoneCount();
    }
    if (id == "RUN_MILES") {
        return double(b->getRunVX()) * (b->getRunSpeed() + 1) * double(b->getRunTime()) / 10000;
    }
    if (id == "KILL_NPC") {
        return b->getKillNpc();
    }
    if (id == "BLOW_BOMB") {
        return b->getBombBlowCount();
    }
    if (id == "HIT_BOSS") {
        return bossHitCount_;
    }
    if (id == "STEP_BANANA") {
        return bananaSlipCount_;
    }
    if (id == "EAT_HP") {
        return b->getEatHpRecoverAll();
    }
    if (id == "BREAK_STONE") {
        return stonesBroken_;
    }
    if (id == "COOK_BY_FIRE") {
        return magmaHits_;
    }
    return 0;
}

void GameScene::saveBirdExp(int birdId) {
    SavedKeys::Group group;
    for (const char* id : kRunCounters) {
        SavedKeys::addExp(birdId, std::string("RPG_EXP_") + id, runAmount(id));
    }
}

// This run's count for an achievement: what the run adds to the achievement's counter, the two
// timed ones (flight seconds, miles run) rounded. Every counter a run adds to counts, so that an
// achievement of one run ("jumps in one run") can be reached whatever it counts.
int GameScene::getNumByAchievementId(const std::string& id) const {
    return int(std::lround(runAmount(id)));
}

void GameScene::die_gameover_play() {
    revivePanel_->setVisible(false);
    reviveButton_->setVisible(false);
    giveUpButton_->setVisible(false);
    endPicture_ = eng::Sprite::create("material/endingroll_bg.png");
    endPicture_->setAnchorPoint({0, 0});
    // Over the play area (the overlay layer spans the whole screen).
    endPicture_->setPosition(leftMargin_, 0);
    endPicture_->setOpacity(0);
    overlayLayer_->addChild(endPicture_);
    const eng::Size size = endPicture_->getContentSize();
    eng::Node* holder = eng::Node::create();
    holder->setPosition(size.width / 2, size.height / 2);
    endPicture_->addChild(holder);
    if (eng::Node* effect = createEffect("gameOver", EffectPlay::StopAtEnd)) {
        effect->setScale(1.25f);
        holder->addChild(effect);
    }
    endPicture_->runAction(eng::Sequence::create({
        eng::FadeIn::create(1.5f),
        eng::CallFunc::create([this] { die_gameover_play_over(); }),
    }));
}

void GameScene::die_gameover_play_over() {
    resultsPending_ = true;
    resultsRequestMs_ = millisecondNow();
    immediateResults_ = false;
}

// The result overlay and the results of the run.
void GameScene::realGameOver() {
    if (resultOverlay_) {
        return;
    }
    setTouchEnabled(false);
    revivePanel_->setVisible(false);
    recordBests();
    showGameOver();
}

void GameScene::showGameOver() {
    resultsHolder_ = eng::Node::create();
    addChild(resultsHolder_, kResultsZ);
    showShadow();
    if (endPicture_) {
        endPicture_->removeAllChildren();
        endPicture_->stopAllActions();
        endPicture_->runAction(eng::FadeOut::create(1.0f));
    }
    if (GlobalData::shareGlobalData()->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/stageWin.mp3", false);
    }
    frameLayer_->removeAllChildren();
    eng::Node* overlay = AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer");
    auto* layer = dynamic_cast<GameOverLayer*>(overlay);
    if (!layer) {
        eng::logWarning("GameScene::showGameOver(): the layout \"GameOverLayer\" gives no result overlay");
    } else {
        layer->setPosition(worldLayer_->getPositionX(), 0);
        addChild(layer, kOverlayZ);
        resultOverlay_ = layer;
        setUserObject(bird_.get());
        layer->initDatas();
        layer->showMenu();
    }
    GlobalData::shareGlobalData()->setInGame(false);
    displayFinalInfo();
}

void GameScene::showShadow() {
    if (shadow_) {
        return;
    }
    eng::Sprite* sky = eng::Sprite::create("material/sky_w3.png");
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();
    const eng::Size size = sky->getContentSize();
    if (size.width > 0 && size.height > 0) {
        const bool wider = size.width / size.height > screenW / screenH;
        sky->setScale(wider ? screenH / size.height : screenW / size.width);
    }
    sky->setOpacity(0);
    sky->setAnchorPoint({0.5f, 0});
    sky->setPosition(screenW / 2, 0);
    resultsHolder_->addChild(sky);
    sky->runAction(eng::FadeIn::create(0.6f));
    shadow_ = sky;
}

void GameScene::displayFinalInfo() {
    RogueResults::Run run;
    run.birdId = bird_->getBid();
    run.storedCrystals = storedCrystals_;
    run.crystalGain = crystalGain_;
    run.passedBossStage = passedBossStage_;
    run.floor = maxFloor_;
    run.newBest = bestBird_;
    run.newDailyBest = bestDay_;
    run.daily = dailyDate_ != 0;
    run.leftMargin = leftMargin_;
    run.countOf = [this](const std::string& id) { return getNumByAchievementId(id); };
    RogueResults* results = RogueResults::create(run, getResultOverlay());
    if (results) {
        addChild(results, kResultsZ + 1);
        results_ = results;
    }
}

GameOverLayer* GameScene::getResultOverlay() const {
    return dynamic_cast<GameOverLayer*>(resultOverlay_.get());
}

RogueResults* GameScene::getResults() const {
    return dynamic_cast<RogueResults*>(results_.get());
}

namespace {

constexpr const char* kCastFont = "material/Font/BC_txt_01.fnt";
constexpr float kCastPictureScale = 0.6f;
constexpr float kCastWait = 17;
constexpr float kCastRise = 20;

// A cast picture: "material/mods/mod%d.png" of the id, or the blank card when the game has none for
// it (a bird the data knows but the art does not).
eng::Sprite* castPicture(int id) {
    char path[64];
    std::snprintf(path, sizeof path, "material/mods/mod%d.png", id);
    if (!eng::FileUtils::getInstance()->isFileExist(path)) {
        eng::logWarning("ending roll: no cast picture %s, the blank card stands in", path);
        std::snprintf(path, sizeof path, "material/mods/mod000000.png");
    }
    eng::Sprite* picture = eng::Sprite::create(path);
    picture->setScale(kCastPictureScale);
    return picture;
}

eng::LabelBMFont* castText(const char* text, float scale, eng::Vec2 anchor) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, kCastFont);
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    return label;
}

} // namespace

// The cast of the ending roll, from the top down below its holder's origin: "CAST", a row for each
// bird that left the run in the order it left (the shell it wore, an arrow, the bird; or the bird,
// an arrow and "missed"), then "and" half a screen lower and "YOU". Returns the height "YOU" ends at.
float GameScene::buildCast(eng::Node* holder) const {
    const float gameW = GlobalData::gameWidth();
    const float screenH = GlobalData::screenHeight();
    eng::LabelBMFont* title = castText("CAST", 0.75f, {0.5f, 1});
    title->setPosition(gameW / 2, 0);
    holder->addChild(title);
    const float h = title->getContentSize().height * 0.75f;
    float y = -title->getContentSize().height;
    for (const auto& cast : getCastList()) {
        const bool shelled = cast->getShellId() > 0;
        eng::Sprite* left = castPicture(shelled ? cast->getShellId() : cast->getBirdId());
        eng::Sprite* right = shelled ? castPicture(cast->getBirdId()) : nullptr;
        // A row is as high as the title, and never lower than its pictures (the cards are taller).
        float rowH = std::max(h, left->getContentSize().height * kCastPictureScale);
        if (right) {
            rowH = std::max(rowH, right->getContentSize().height * kCastPictureScale);
        }
        const float rowY = y - rowH / 2;
        eng::LabelBMFont* arrow = castText("===>", 0.5f, {0.5f, 0.5f});
        arrow->setPosition(gameW / 2, rowY);
        holder->addChild(arrow);
        left->setAnchorPoint({1, 0.5f});
        left->setPosition(gameW * 0.4f, rowY);
        holder->addChild(left);
        if (right) {
            right->setAnchorPoint({0, 0.5f});
            right->setPosition(gameW * 0.6f, rowY);
            holder->addChild(right);
        } else {
            LabelStyle style = GameLabel::caption(36);
            style.align = eng::TextHAlignment::Left;
            style.maxWidth = gameW * 0.4f - 18;
            GameLabel* missed = GameLabel::create(GlobalData::shareGlobalData()->getLocalMissed(), style);
            missed->setAnchorPoint({0, 0.5f});
            missed->setPosition(gameW * 0.6f + 10, rowY);
            holder->addChild(missed);
        }
        y -= std::max(1.1f * h, rowH + 10);
    }
    eng::LabelBMFont* andText = castText("and", 0.55f, {0.5f, 1});
    andText->setPosition(gameW / 2, y - screenH / 2);
    holder->addChild(andText);
    eng::LabelBMFont* you = castText("YOU", 0.75f, {0.5f, 1});
    you->setPosition(gameW / 2, andText->getPositionY() - 50);
    holder->addChild(you);
    return you->getPositionY();
}

// The final boss is beaten: the end picture with its turning sun and its words, and the cast
// rolling up from below after a while. It stays until a touch (ending_roll_play_over).
void GameScene::ending_roll_play() {
    GlobalData* g = GlobalData::shareGlobalData();
    if (g->getIsBgm()) {
        eng::Audio::get()->playBackgroundMusic("material/sounds/allWin.mp3", true);
    }
    setTouchEnabled(true);
    revivePanel_->setVisible(false);
    reviveButton_->setVisible(false);
    giveUpButton_->setVisible(false);
    endPicture_ = eng::Sprite::create("material/endingroll_bg.png");
    endPicture_->setAnchorPoint({0, 0});
    endPicture_->setPosition(leftMargin_, 0);
    endPicture_->setOpacity(0);
    overlayLayer_->addChild(endPicture_);
    const eng::Size size = endPicture_->getContentSize();
    AnimationUtil* util = AnimationUtil::shareAnimationUtil();
    if (RoleAnimationLayer* loop = util->createLayout("material/story010_End_Loop.ccbi")) {
        loop->setPosition(size.width / 2, 0);
        endPicture_->addChild(loop);
    }
    if (RoleAnimationLayer* words =
            util->createLayout(std::string("material/story010_") + g->getLanguage() + ".ccbi")) {
        words->setPosition(size.width / 2, 0);
        endPicture_->addChild(words);
        words->run(14);
    }
    castHolder_ = eng::Node::create();
    endPicture_->addChild(castHolder_, 1);
    const float youY = buildCast(castHolder_.get());
    endingRoll_ = true;
    endPicture_->runAction(eng::FadeIn::create(1.0f));
    castHolder_->runAction(eng::Sequence::create({
        eng::DelayTime::create(kCastWait),
        eng::MoveBy::create(kCastRise, {0, std::fabs(youY) + GlobalData::screenHeight() + 50}),
    }));
}

void GameScene::ending_roll_play_over() {
    endingRoll_ = false;
    if (castHolder_) {
        castHolder_->removeFromParent();
        castHolder_ = nullptr;
    }
    if (endPicture_) {
        endPicture_->stopAllActions();
    }
    resultsPending_ = true;
    resultsRequestMs_ = millisecondNow();
    immediateResults_ = false;
}
