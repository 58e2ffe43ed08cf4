/*
 * Builds one attempt at a stage and connects it to the application. Creation runs through init
 * into setViews, which reads the stage record first, then makes the layers, hands them to the
 * field helpers, and adds the bird, rivals, stairs and buttons. Touch, the boss, music and the
 * frame tick start last, and only when a stage was found; without one the scene still stands, with
 * its buttons. While the scene is entered it listens for notifications, and on exit it drops them.
 * GlobalData carries shared state both ways: the stage number and records come in, the current
 * bird and seconds left go out.
 */
#include "scenes/stage/TrainingScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/ActorSceneHost.h"
#include "actors/Bird.h"
#include "actors/Bullet.h"
#include "actors/Stair.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "data/StageDto.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItemImage.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

namespace {

SceneRegistration registration(NextSceneCode::kTraining, &TrainingScene::scene);

// onExit unregisters by this list, so it has to name each notification that onEnter observes. One
// left out would keep a callback that holds `this` after the scene has gone.
constexpr const char* kNotifications[] = {"game_retry", "pause_to_resume", "game_over", "oped_skip",
                                          "reset_boss_animation"};
// The stage whose bird starts with the speed boost.
constexpr int kBoostStage = 189;
constexpr float kStartY = 110;
// Measured inside the world layer, which is itself shifted by leftMargin_, so the screen position
// is 220 plus that margin.
constexpr float kStartX = 220;

// The skills a stage can give its bird, by rogue item name.
struct Skill {
    const char* name;
    // A pointer to the Bird setter that turns the skill on; grantSkills calls it with true.
    void (Bird::*grant)(bool);
};
constexpr Skill kSkills[] = {
    {"ROGUE_ITME_SPLITER", &Bird::setSpliter},         {"ROGUE_ITME_UPPER_FIST", &Bird::setUpperFist},
    {"ROGUE_ITME_CAN_FLY", &Bird::setCanFly},          {"ROGUE_ITME_JUMP_PLUS", &Bird::setCanDoubleJump},
    {"ROGUE_ITME_BREAK_STONES", &Bird::setBreakStone}, {"ROGUE_ITME_YUKIHIME", &Bird::setYukihime},
    {"ROGUE_ITME_GOLD_FINGER", &Bird::setGoldFinger},  {"ROGUE_ITME_SLASH", &Bird::setSlash},
};

// Pads to at least three digits: 7 gives "007" and 1234 stays "1234", while a negative count shows
// as "000". Sixteen bytes hold the longest int with its terminator.
std::string threeDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n < 0 ? 0 : n);
    return text;
}

} // namespace

// If the layer can't be created, the caller still gets a scene, but an empty one.
eng::Scene* TrainingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TrainingScene* layer = TrainingScene::create()) {
        scene->addChild(layer, 0, kPlayLayerTag);
    }
    return scene;
}

// The new object starts with one reference. A failed init releases it, which destroys it;
// otherwise autorelease gives that reference to the pool, so the caller must retain the layer or
// add it to a parent to keep it.
TrainingScene* TrainingScene::create() {
    auto* scene = new TrainingScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

TrainingScene::~TrainingScene() {
    // Cleared only while it still points at this scene's bird: another scene may have set its own
    // bird before this one is destroyed, and that one must stay.
    if (GlobalData::shareGlobalData()->getCurrentBird() == bird_.get()) {
        GlobalData::shareGlobalData()->setCurrentBird(nullptr);
    }
}

bool TrainingScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    // A missing stage is not a failure here: setViews returns early and init still succeeds, so
    // that the player has a list button to leave by.
    setViews();
    return true;
}

void TrainingScene::onEnter() {
    BasicScene::onEnter();
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](eng::Ref*) { retry_callback(); }, "game_retry");
    centre->addObserver(
        this, [this](eng::Ref*) { resume_btn_callback(); }, "pause_to_resume");
    centre->addObserver(
        this, [this](eng::Ref*) { died_actions(); }, "game_over");
    centre->addObserver(
        this, [this](eng::Ref*) { oped_skip_callback(); }, "oped_skip");
    // The boss's animations are reset by the boss itself.
    centre->addObserver(
        this, [](eng::Ref*) {}, "reset_boss_animation");
}

void TrainingScene::onExit() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    for (const char* name : kNotifications) {
        centre->removeObserver(this, name);
    }
    BasicScene::onExit();
}

// Stage play's stairs work as rogue play's: a head bump pushes the bird on, and the first test of
// the scene sets the bird flying (it starts just above the first floor).
StairContact::Rules TrainingScene::contactRules() {
    // The function is static because contact_ takes its result in a default member initialiser,
    // while the scene is still being constructed. hazardRules is used in the same way.
    StairContact::Rules rules;
    rules.bumpPush = 15;
    rules.firstTestLaunches = true;
    return rules;
}

// A downward fan pushes only a bird that has footing.
HazardField::Rules TrainingScene::hazardRules() {
    HazardField::Rules rules;
    rules.downFansNeedFooting = true;
    return rules;
}

eng::Layer* TrainingScene::makeLayer(int z) {
    eng::Layer* layer = eng::Layer::create();
    addChild(layer, z);
    return layer;
}

void TrainingScene::loadStage() {
    GlobalData* global = GlobalData::shareGlobalData();
    // Stage numbers count from 1 and the list from 0, so stage 1 is entry 0. A missing list or a
    // number outside 1 to size leaves stage_ null, which the later steps test for.
    stageNumber_ = global->getPlayingStage();
    const RecordList<StageDto>* stages = global->getStages();
    if (stages && stageNumber_ >= 1 && stageNumber_ <= int(stages->size())) {
        stage_ = (*stages)[size_t(stageNumber_ - 1)].get();
    }
    if (!stage_) {
        eng::logWarning("TrainingScene::setViews(): there is no stage %d to play", stageNumber_);
        return;
    }
    // stage_ refers to the record in GlobalData's list, not to a copy, so it is reset before
    // floors_ receives it.
    stage_->resetData(false);
    global->refreshFlags();
    // Every attempt starts afresh, its coins with it.
    global->resetCoinArray();
    floors_.setStage(stage_.get());
    const auto& backgrounds = stage_->getBackGrounds();
    // The data writes the word "null" for no picture. backgroundPicture_ then stays empty, and
    // initBackgroundLayer lays no tiles.
    if (!backgrounds.empty() && std::strcmp(backgrounds.front()->getBgUrl(), "null") != 0) {
        backgroundPicture_ = std::string("material/") + backgrounds.front()->getBgUrl();
    }
}

void TrainingScene::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    global->setInGame(true);
    global->setInShop(false);
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();
    // The play field is centred: a screen 768 wide with a field of 640 leaves a margin of 64 on
    // each side.
    leftMargin_ = (screenW - GlobalData::gameWidth()) / 2;
    // The limit is the field's width without the margin, because the bird moves in the coordinates
    // of the already shifted world layer.
    motion_.rules().right = GlobalData::gameWidth();
    eng::Audio::get()->stopBackgroundMusic();
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");
    setTouchMode(eng::Layer::TouchMode::OneByOne);
    setTouchPriority(1);
    setSwallowsTouches(true);
    // Touches stay off during set-up and are turned on near the end, only if there is a stage to
    // play.
    setTouchEnabled(false);

    // Must exist before setWeapons takes its pointer and before initBird adds the bird to it.
    bombTargets_ = ActorList<eng::Node>::create();
    loadStage();
    abilityStepMs_ = ActorSceneHost::get()->millisecondNow();

    backgroundLayer_ = makeLayer(0);
    backLayer_ = makeLayer(1);
    worldLayer_ = makeLayer(3);
    hudLayer_ = makeLayer(13);
    // The frame lies over the world's sides and under the boxes of the head-up display, whose ends
    // reach over it.
    frameLayer_ = makeLayer(4);
    // Only these three layers shift by the margin. The frame and the head-up display keep screen
    // coordinates.
    for (eng::Layer* layer : {backgroundLayer_.get(), backLayer_.get(), worldLayer_.get()}) {
        layer->setPositionX(leftMargin_);
    }
    eng::Sprite* frame = eng::Sprite::create("material/IPADscrenFrame.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(screenW / 2, 0);
    // Scales the frame to the screen's height; a picture without height is left alone, as it would
    // mean dividing by zero.
    if (frame->getContentSize().height > 0) {
        frame->setScale(screenH / frame->getContentSize().height);
    }
    frameLayer_->addChild(frame);

    stairs_.setLayer(worldLayer_);
    coins_.setLayer(worldLayer_);
    hazards_.setLayer(worldLayer_);
    balloons_.setLayer(worldLayer_);
    floors_.setListener(this);
    weaponField_.setLayer(worldLayer_);
    floors_.setWeapons(weaponField_.getWeapons(), bombTargets_.get());
    depth_.setLayer(worldLayer_);
    // Empty stairs and rivals not in play are left out of the sort, while the player's bird counts
    // whatever its flag says. bird_ is read when the function is called, so it may be set here
    // before initBird has made the bird.
    depth_.setCountsIn([this](const eng::Node* child) {
        if (auto* stair = dynamic_cast<const Stair*>(child)) {
            return stair->getState() != STAIR_EMPTY;
        }
        if (auto* bird = dynamic_cast<const Bird*>(child)) {
            return bird == bird_.get() || bird->getNpcActived();
        }
        return true;
    });
    camera_.setWorld(worldLayer_);
    camera_.addWorldLayer(backLayer_);
    camera_.addBackground(backgroundLayer_, 0.5f);
    // The camera starts from the world height that lies at mid-screen; with the world layer at
    // height 0 and a screen 1136 high, that is 568.
    camera_.reset(worldLayer_->convertToNodeSpace(eng::Vec2(0, screenH / 2)).y);
    // Nothing caps the camera: a stage is as high as its floors.
    camera_.setWorldTop(FLT_MAX);

    global->initCheckPoints();
    initBackgroundLayer();
    initBird();
    initNpcBird();
    initStairs();
    initButtons();
    if (stage_ && stage_->getStageId() == kBoostStage) {
        bird_->setBoost(true);
    }
    clock_.start(stage_ ? stage_->getTimeLimit() : 0);
    global->setLeftSecond(clock_.getLeftSecond());
    eatenCoins_ = 0;
    updateDisplayInfo();
    refreshTargetBars();

    if (!stage_) {
        // Nothing to play: the list button leads back to the map.
        return;
    }
    setTouchEnabled(true);
    initBoss();
    playMusic();
    onSort();
    scheduleTick();
    // A world height y shows at y + scrollOffset, so -scrollOffset is the screen's bottom edge in
    // the world. Adding the screen height and 160 places the rivals just above the view: at offset
    // 0 and height 1136, y is 1296.
    trick_npc(-camera_.getScrollOffset() + screenH + 160, stage_->getNPCNumber());
}

void TrainingScene::playMusic() {
    if (!GlobalData::shareGlobalData()->getIsBgm() || !stage_) {
        return;
    }
    const bool boss = !stage_->getBosses().empty();
    eng::Audio::get()->playBackgroundMusic(
        boss ? "material/sounds/bossStage1.mp3" : "material/sounds/normalStage1.mp3", true);
}

void TrainingScene::scheduleTick() {
    // The flag makes repeated calls harmless: the tick is scheduled once, and unscheduleTick
    // removes it only if it is there.
    if (!tickScheduled_) {
        schedule([this](float dt) { tick(dt); }, "tick");
        tickScheduled_ = true;
    }
}

void TrainingScene::unscheduleTick() {
    if (tickScheduled_) {
        unschedule("tick");
        tickScheduled_ = false;
    }
}

// The stage's first background, stacked three high (play/Backdrop), and its mask over the play.
void TrainingScene::initBackgroundLayer() {
    backdrop_.setLayer(backgroundLayer_);
    backdrop_.setPicture([this] { return backgroundPicture_; });
    if (!backgroundPicture_.empty()) {
        for (int i = 0; i < 3; ++i) {
            renderBackground();
        }
    }
    if (stage_ && !stage_->getBackGrounds().empty()) {
        const char* mask = stage_->getBackGrounds().front()->getMaskUrl();
        // A null pointer, an empty string and the word "null" all mean no mask. The mask goes on
        // backLayer_, in front of the background and behind the world layer.
        if (mask && *mask && std::strcmp(mask, "null") != 0) {
            eng::Sprite* sprite = eng::Sprite::create(std::string("material/") + mask);
            sprite->setAnchorPoint({0, 0});
            backLayer_->addChild(sprite);
        }
    }
    setAnchorPoint({0, 0});
}

void TrainingScene::renderBackground() {
    backdrop_.addTile();
}

void TrainingScene::initBird() {
    GlobalData* global = GlobalData::shareGlobalData();
    bird_ = Bird::create();
    // These stage settings come before grantSkills, which can turn on the same double jump and
    // flight. In the other order a setting of 0 would switch a granted skill off again.
    bird_->setCanDoubleJump(stage_ && stage_->getCanDoubleJump() > 0);
    bird_->setCanFly(stage_ && stage_->getCanFly() > 0);
    bird_->setCanTribleJump(false);
    grantSkills();
    bird_->initBird(1, this);
    contact_.setPlayer(bird_.get());
    bird_->setAttack(1);
    bird_->setMaxHp(1, true);
    worldLayer_->addChild(bird_, 1);
    // Just above the first floor, where the first test of the stairs lands it: no lower than the
    // height it stands at there.
    const float onFloor = kFloorHeight + Stair::kHeight / 2 + bird_->getHeight() / 2;
    // For example, with a stair 40 high and a bird 60 high, onFloor is 80 + 20 + 30 = 130, which
    // beats kStartY's 110. maxFloor_ is 0 in a new scene, so the bird starts at 130.
    bird_->setPosition(kStartX, float(maxFloor_) * kFloorHeight + std::max(kStartY, onFloor));
    bombTargets_->add(bird_.get());
    global->setCurrentBird(bird_.get());
    eng::log("Bird body[%f, %f]", double(bird_->getWidth()), double(bird_->getHeight()));
}

// The abilities the stage gives its bird, each shown by its icon on the right of the play field.
void TrainingScene::grantSkills() {
    if (!stage_) {
        return;
    }
    int shown = 0;
    for (const std::string& name : stage_->getTrainingSkills()) {
        // Granting and showing are separate tests: a name outside kSkills grants nothing, yet
        // still gets an icon if it has a positive item type.
        for (const Skill& skill : kSkills) {
            if (name == skill.name) {
                (bird_.get()->*skill.grant)(true);
            }
        }
        if (int(GlobalData::getRougeItemTypeByName(name)) > 0) {
            // The slot number advances only for icons shown, so a name without an item type leaves
            // no gap in the column.
            showSkillIcon(name, shown++);
        }
    }
}

void TrainingScene::showSkillIcon(const std::string& skill, int i) {
    char path[48];
    std::snprintf(path, sizeof path, "material/role_%d.png", int(GlobalData::getRougeItemTypeByName(skill)));
    eng::Sprite* icon = eng::Sprite::create(path);
    // The right edge of the play field in screen coordinates: (768 + 640) / 2 = 704, the same as
    // the margin of 64 plus 640.
    const float right = (GlobalData::screenWidth() + GlobalData::gameWidth()) / 2;
    icon->setPosition(right - 35, 330 - 100 * float(i));
    addChild(icon, 6);
    // The icon waits, pulses three times, shrinks while sliding 10 to the right, then moves to its
    // place in the column at the top. The slide already brings x from right - 35 to right - 25, so
    // the last move is straight up or down. Before it, icon i waits another 0.5 * i seconds: icon
    // 0 leaves after 2.6 seconds and icon 2 after 3.6.
    std::vector<eng::FiniteTimeAction*> steps = {eng::DelayTime::create(0.5f)};
    for (int k = 0; k < 3; ++k) {
        steps.push_back(eng::ScaleTo::create(0.3f, 1.5f));
        steps.push_back(eng::ScaleTo::create(0.3f, 1.0f));
    }
    steps.push_back(
        eng::Spawn::create({eng::ScaleTo::create(0.3f, 0.75f), eng::MoveBy::create(0.3f, {10, 0})}));
    steps.push_back(eng::DelayTime::create(0.5f * float(i)));
    steps.push_back(
        eng::MoveTo::create(0.5f, {right - 25, GlobalData::screenHeight() - 130 - 50 * float(i)}));
    icon->runAction(eng::Sequence::create(steps));
    hudIcons_.emplace_back(icon);
}

void TrainingScene::initStairs() {
    floors_.initStairs(lockIndex_);
}

// A box of the head-up display with its three-digit count, in the game's label style (its own
// outline and shadow).
eng::Node* TrainingScene::makeBox(const char* picture, const std::string& text, eng::Color3B faceColour) {
    eng::Sprite* box = eng::Sprite::create(picture);
    GameLabel* label = GameLabel::create(text, GameLabel::banner(32, faceColour));
    label->setPosition(95, 37);
    // The tag is how setBoxText and the text getters find the label again.
    box->addChild(label, 1, kLabelTag);
    return box;
}

// The box must not be null. A box without a tagged label is left as it is, and an unchanged text
// costs only a comparison.
void TrainingScene::setBoxText(eng::Node* box, const std::string& text) {
    if (auto* label = dynamic_cast<GameLabel*>(box->getChildByTag(kLabelTag))) {
        if (label->getString() != text) {
            label->setString(text);
        }
    }
}

std::string TrainingScene::getClockText() const {
    // Before initButtons has made the box there is no label to read, and the result is an empty
    // string.
    auto* label = countdownBox_ ? dynamic_cast<GameLabel*>(countdownBox_->getChildByTag(kLabelTag)) : nullptr;
    return label ? label->getString() : "";
}

std::string TrainingScene::getCoinText() const {
    auto* label = goldBox_ ? dynamic_cast<GameLabel*>(goldBox_->getChildByTag(kLabelTag)) : nullptr;
    return label ? label->getString() : "";
}

void TrainingScene::initButtons() {
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();
    // With their top anchors, the two buttons begin 40 above the screen's upper edge; the coin and
    // star boxes are measured down from the same height.
    const float top = screenH + 40;
    // The picture and the handler differ in name: the retry picture runs pause_btn_callback, and
    // the list picture below runs retry_callback, which the "game_retry" notification also calls.
    retryButton_ = eng::MenuItemImage::create("material/btn_retry_0.png", "material/btn_retry_1.png",
                                              [this](eng::Ref*) { pause_btn_callback(); });
    retryButton_->setCallbackName("pause_btn_callback");
    retryButton_->setAnchorPoint({1, 1});
    retryButton_->setPosition(screenW - leftMargin_, top);
    listButton_ = eng::MenuItemImage::create("material/btn_list_0.png", "material/btn_list_1.png",
                                             [this](eng::Ref*) { retry_callback(); });
    listButton_->setCallbackName("retry_callback");
    listButton_->setAnchorPoint({0, 1});
    listButton_->setPosition(leftMargin_, top);
    menu_ = eng::Menu::create(retryButton_.get(), listButton_.get());
    // With the menu at the origin, the positions given to its items are screen positions.
    menu_->setPosition(0, 0);
    addChild(menu_, 6, kMenuTag);

    goldBox_ = makeBox("material/gold_bg.png", threeDigits(0), GameLabel::kLine);
    goldBox_->setAnchorPoint({0.5f, 1});
    goldBox_->setPosition(leftMargin_ + 50, top - 190);
    addChild(goldBox_, 5);

    countdownBox_ =
        makeBox("material/countdown_bg.png", threeDigits(clock_.getLeftSecond()), GameLabel::kWhite);
    countdownBox_->setAnchorPoint({0.5f, 1});
    const eng::Size box = countdownBox_->getContentSize();
    // The size is the unscaled one, and the box is then doubled about its top centre. A box 150 by
    // 70 is centred 150 left of mid-screen and drawn 300 wide, so its right edge meets the middle
    // line; it reaches from 70 above mid-height to 70 below, and so is centred vertically.
    countdownBox_->setPosition(screenW / 2 - box.width, screenH / 2 + box.height);
    countdownBox_->setScale(2.0f);
    addChild(countdownBox_, 5);

    starsBox_ = eng::Sprite::create("material/starsbox.png");
    starsBox_->setAnchorPoint({0, 1});
    starsBox_->setPosition(screenW / 2 + 75, top - 45);
    starsBox_->setVisible(false);
    addChild(starsBox_, 6);
}
