/*
 * Builds the rogue play scene and sets its frame clock going. init settles the run's seed and best
 * floor, setViews resets the shared game state, and realSetViews makes the layers, connects the
 * play pieces to them, and then adds the bird, stairs, buttons and labels before scheduling the
 * tick. The order matters, since later steps read what earlier ones leave behind: the pieces need
 * the world layer, and the coin count needs the bird. Game events reach the scene as notifications
 * between onEnter and onExit.
 */
#include "scenes/rogue/GameScene.h"

#include "Layers/InstructionLayer.h"

#include "Animations/RoleAnimationLayer.h"
#include "actors/Bird.h"
#include "actors/Bullet.h"
#include "actors/Stair.h"
#include "core/AvatarDto.h"
#include "core/DailyClimb.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/RogueBests.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/InstructionDto.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/MenuItemImage.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <cstdio>

namespace {

// Constructing this object during static initialization ties the scene code to its factory, so no
// explicit call is needed here.
SceneRegistration registration(NextSceneCode::kGame, &GameScene::scene);

// Background pictures by boss stage.
const char* const kNearTiles[] = {"material/trees_w2_b.png",     "material/hills_w2.png",
                                  "material/sky_w2.png",         "material/boss_w2.png",
                                  "material/volcano_w2.png",     "material/stage_board_bg2.png",
                                  "material/stage_board_bg2.png"};
const char* const kFarTiles[] = {"material/trees_w2_a.png",     "material/hills_w2.png",
                                 "material/sky_w2.png",         "material/boss_w2.png",
                                 "material/volcano_w2.png",     "material/stage_board_bg2.png",
                                 "material/stage_board_bg2.png"};

const char* tileFor(int which, int bossStage) {
    // Clamps the stage to the seven entries of both tables: -1 gives 0 and 9 gives 6. A table made
    // shorter would be read past its end.
    int i = bossStage < 0 ? 0 : (bossStage > 6 ? 6 : bossStage);
    return which == 0 ? kNearTiles[i] : kFarTiles[i];
}

} // namespace

eng::Scene* GameScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer can't be created, the caller still gets a scene, only an empty one.
    if (GameScene* layer = GameScene::create()) {
        scene->addChild(layer, 0, 100);
    }
    return scene;
}

GameScene* GameScene::create() {
    auto* scene = new GameScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

GameScene::~GameScene() {
    // Clears the shared current bird only while it is this scene's own. If another scene has
    // already set its bird, that one must survive this destructor.
    if (GlobalData::shareGlobalData()->getCurrentBird() == bird_.get()) {
        GlobalData::shareGlobalData()->setCurrentBird(nullptr);
    }
}

bool GameScene::init() {
    if (!BasicScene::init()) {
        return false;
    }
    // The daily climb's world comes from the day alone: everything the run draws comes after this.
    dailyDate_ = DailyClimb::takeNext();
    if (dailyDate_) {
        MathUtil::shareMathUtil()->srand48(DailyClimb::seedFor(dailyDate_));
        eng::log("GameScene::init(): the daily climb of %s", DailyClimb::dateText(dailyDate_).c_str());
    }
    startFrame_ = eng::Director::getInstance()->getFrameCount();
    const int bird = GlobalData::shareGlobalData()->getPlayerBid();
    // Read before setViews, because the floor meter built there takes bestFloor_ once and isn't
    // told of later changes.
    bestFloor_ = dailyDate_ ? SavedKeys::getDailyBestFloor(dailyDate_) : SavedKeys::getRogueBestFloor(bird);
    setViews();
    // Hints limited per run start counting again.
    InstructionLayer::clearInstructionShowCount(InstructionLayer::kShowPerRun);
    offerInstruction("info_battle_1");
    return true;
}

void GameScene::onEnter() {
    BasicScene::onEnter();
    ActorSceneHost::install(this);
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](eng::Ref*) { retry_callback(); }, "game_retry");
    centre->addObserver(
        this, [this](eng::Ref*) { died_actions(); }, "game_over");
    centre->addObserver(
        this, [this](eng::Ref*) { boss_over_callback(); }, "boss_over");
    centre->addObserver(
        this, [this](eng::Ref*) { switch_cannon(); }, "switch_cannon");
    centre->addObserver(
        this, [this](eng::Ref*) { story010_end_loop(); }, "story010_End_Loop");
}

void GameScene::onExit() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    // The names must cover each one added in onEnter, because the callbacks capture this scene.
    // The two instruction names are not added there but are dropped here as well.
    for (const char* name : {"game_retry", "game_over", "boss_over", "switch_cannon", "story010_End_Loop",
                             "instruction_ok", "instruction_cancel"}) {
        centre->removeObserver(this, name);
    }
    // Another scene may have installed itself as host before this one exits, so the host is
    // cleared only if it is still this scene.
    if (ActorSceneHost::get() == this) {
        ActorSceneHost::install(nullptr);
    }
    BasicScene::onExit();
}

void GameScene::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    global->setInGame(true);
    global->setInShop(false);
    global->InGameInit();
    storedCrystals_ = SavedKeys::getCrystals();
    // Half of the width left over centres the play area: a screen 1000 wide with a play area of
    // 640 gives a margin of 180.
    leftMargin_ = (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2;
    motion_.rules().right = GlobalData::gameWidth();
    eng::Audio::get()->stopBackgroundMusic();
    // The figures of birds and clouds come from two sheets; loading one twice is harmless.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");
    setTouchMode(eng::Layer::TouchMode::OneByOne);
    setTouchPriority(1);
    setSwallowsTouches(true);
    setTouchEnabled(false);
    realSetViews();
    runIntro();
}

// Rogue play's stairs: a head bump pushes the bird on along its way, and the first stair test of the
// scene sets the player flying.
StairContact::Rules GameScene::contactRules() {
    // The member initializer of contact_ calls this while the scene is still being constructed,
    // which is why it is static and uses constants alone.
    StairContact::Rules rules;
    rules.bumpPush = 15;
    rules.firstTestLaunches = true;
    return rules;
}

void GameScene::playWorldEffect(const std::string& name, eng::Vec2 at, bool flipY) {
    // The position is in world layer coordinates, so the effect scrolls with the world. When no
    // effect is created, nothing is shown.
    if (eng::Node* effect = createEffect(name, EffectPlay::Once)) {
        effect->setPosition(at);
        if (flipY) {
            effect->setScaleY(-1);
        }
        worldLayer_->addChild(effect);
    }
}

eng::Layer* GameScene::makeLayer(int z) {
    eng::Layer* layer = eng::Layer::create();
    addChild(layer, z);
    return layer;
}

void GameScene::realSetViews() {
    frameCounter_ = 60;
    segmentStartMs_ = abilityStepMs_ = millisecondNow();
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();

    farLayer_ = makeLayer(0);
    nearLayer_ = makeLayer(0);
    backLayer_ = makeLayer(1);
    effectLayer_ = makeLayer(2);
    worldLayer_ = makeLayer(3);
    // Tags on goods are drawn over the clouds that the depth sort puts in front of the goods.
    worldLayer_->setGathersOnTop(true);
    introLayer_ = makeLayer(9);
    hudLayer_ = makeLayer(13);
    overlayLayer_ = makeLayer(14);
    frameLayer_ = makeLayer(15);
    // Only the layers of the play world move in by the margin. The intro, head-up, overlay and
    // frame layers stay at the screen's origin, so whatever is placed outside the world must add
    // the margin itself.
    for (eng::Layer* layer :
         {farLayer_.get(), nearLayer_.get(), backLayer_.get(), effectLayer_.get(), worldLayer_.get()}) {
        layer->setPositionX(leftMargin_);
    }

    // The avatar is optional. Its effect is looked up by name, so an effect id of 7 asks for "e7",
    // and avatarEffect_ stays null if there is none.
    if (AvatarDto* avatar = GlobalData::shareGlobalData()->getCurrentAvatar()) {
        char name[32];
        std::snprintf(name, sizeof name, "e%d", avatar->getEffectRid());
        avatarEffect_ = createEffect(name, EffectPlay::Repeat);
        if (avatarEffect_) {
            avatarEffect_->setPosition(GlobalData::gameWidth() / 2, GlobalData::gameHeight());
            effectLayer_->addChild(avatarEffect_);
        }
    }

    nearTiles_.setLayer(nearLayer_);
    // The callback reads bossStage_ each time it runs instead of capturing a value, so a change of
    // stage needs no new callback.
    nearTiles_.setPicture([this] { return std::string(tileFor(0, bossStage_)); });
    farTiles_.setLayer(farLayer_);
    farTiles_.setPicture([this] { return std::string(tileFor(1, bossStage_)); });
    stairs_.setLayer(worldLayer_);
    depth_.setLayer(worldLayer_);
    // Vanished stairs and birds out of play are not sorted.
    depth_.setCountsIn([this](const eng::Node* child) {
        if (auto* stair = dynamic_cast<const Stair*>(child)) {
            return stair->getState() != STAIR_EMPTY;
        }
        if (auto* bird = dynamic_cast<const Bird*>(child)) {
            return bird == bird_.get() || bird->getNpcActived();
        }
        // The boss flies in front of the clouds (GameSceneBoss.cpp).
        return dynamic_cast<const Boss*>(child) == nullptr;
    });
    coins_.setLayer(worldLayer_);
    hazards_.setLayer(worldLayer_);
    weaponField_.setLayer(worldLayer_);
    camera_.setWorld(worldLayer_);
    camera_.addWorldLayer(backLayer_);
    camera_.addBackground(nearLayer_, 0.5f);
    camera_.addBackground(farLayer_, 0.25f);
    camera_.setFollowRate(kFirstFollowRate);
    // Starts from the world height that lies at mid-screen now: on a screen 960 high, with the
    // world layer not yet moved vertically, that is 480.
    camera_.reset(worldLayer_->convertToNodeSpace(eng::Vec2(0, screenH / 2)).y);

    initBackgroundLayer();
    initCoin();
    initBird();
    initNpcBird();
    initStairs();
    initButtons();
    // Needs the bird from initBird, and must come before the coin label below, which takes its
    // first text from this count.
    coinCount_ = bird_->getDefaultCoins();
    int bossTest = GlobalData::shareGlobalData()->getBossTest();
    // A boss test value counts from 1 and 0 means no test: a value of 3 starts at boss stage 2
    // with 999 coins.
    if (bossTest > 0) {
        coinCount_ = 999;
        bossStage_ = bossTest - 1;
    }

    totalGoldBox_ = eng::Node::create();
    addChild(totalGoldBox_, 5);
    eng::Sprite* gold = eng::Sprite::create("material/totalGold.png");
    gold->setAnchorPoint({0.5f, 1});
    gold->setPosition(screenW / 2, screenH);
    totalGoldBox_->addChild(gold);
    coinLabel_ = eng::LabelBMFont::create(std::to_string(coinCount_), "material/Font/BC_txt_01.fnt");
    coinLabel_->setAnchorPoint({0, 0.5f});
    // Relative to the gold picture, since the label is its child and moves with it.
    coinLabel_->setPosition(78, 69);
    coinLabel_->setScale(0.5f);
    gold->addChild(coinLabel_);

    floorMeter_ = FloorMeter::create(bestFloor_, dailyDate_ != 0);
    // The meter's own point is its right edge, so this is the play area's right side less 14. With
    // a margin of 180 and a width of 640 that is 806.
    floorMeter_->setPosition(worldLayer_->getPositionX() + GlobalData::gameWidth() - 14, screenH - 14);
    addChild(floorMeter_, 5);

    LabelStyle devStyle = GameLabel::tag(20, GlobalData::gameWidth());
    devStyle.onTop = false;
    devLabel_ = GameLabel::create("", devStyle);
    devLabel_->setAnchorPoint({1, 0});
    devLabel_->setPosition(worldLayer_->getPositionX() + GlobalData::gameWidth(), 0);
    devLabel_->setVisible(GlobalData::shareGlobalData()->getIsDevVersion());
    addChild(devLabel_, 6);

    eng::Sprite* frame = eng::Sprite::create("material/IPADscrenFrame.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(screenW / 2, 0);
    // Guards the division for a picture without height. The scale is uniform, so the width
    // follows: a picture 512 high on a screen 1024 high is doubled both ways.
    if (frame->getContentSize().height > 0) {
        frame->setScale(screenH / frame->getContentSize().height);
    }
    frameLayer_->addChild(frame);

    // Sorts once by hand so that the depth order doesn't have to wait for the first tick.
    onSort();
    scheduleTick();
}

void GameScene::scheduleTick() {
    // The flag makes repeated calls harmless and must change together with the schedule. If it
    // stayed true after an unschedule, play could not be started again.
    if (!tickScheduled_) {
        schedule([this](float dt) { tick(dt); }, "tick");
        tickScheduled_ = true;
    }
}

void GameScene::unscheduleTick() {
    if (tickScheduled_) {
        unschedule("tick");
        tickScheduled_ = false;
    }
}

void GameScene::initBackgroundLayer() {
    // Lays three tiles of each background in advance.
    for (int i = 0; i < 3; ++i) {
        renderBackground(0);
        renderBackground(1);
    }
    setAnchorPoint({0, 0});
}

// The near (0) or far (1) backgrounds (play/Backdrop) get a tile of the current boss stage.
void GameScene::renderBackground(int which) {
    (which == 0 ? nearTiles_ : farTiles_).addTile();
}

void GameScene::initCoin() {
    // The coin list belongs to the coin step.
}

void GameScene::initBird() {
    GlobalData* global = GlobalData::shareGlobalData();
    bird_ = Bird::create();
    // Plain values go in first, then those of a boss test, and setBirdAbility comes after both, so
    // that nothing here overwrites what the abilities set.
    bird_->setCanDoubleJump(false);
    bird_->setCanTribleJump(false);
    bird_->setCanFly(false);
    bird_->initBird(global->getPlayerBid(), this);
    contact_.setPlayer(bird_.get());
    bird_->setMaxHp(3, true);
    bird_->setAttack(1);
    if (global->getBossTest() > 0) {
        bird_->setCanFly(true);
        bird_->setCanDoubleJump(true);
        bird_->setAttack(3);
        bird_->setMaxHp(9, true);
    }
    resetRunItems();
    global->setBirdAbility(bird_.get(), this, true);
    // The difficulty level counts from 1 while this argument counts from 0, so the first level
    // passes 0.
    global->updateFilterset(bird_.get(), difficultyLevel_ - 1, false);
    worldLayer_->addChild(bird_, 1);
    // With maxFloor_ at 0 the bird starts at height 1200, which is fifteen floors of 80 up.
    bird_->setPosition(220, float(maxFloor_) * kFloorHeight + 1200);

    if (eng::Node* fire = createEffect("fire", EffectPlay::Repeat)) {
        // Only an effect of this type can serve as the burn effect; another type is not added to
        // the scene at all.
        if (auto* burn = dynamic_cast<RoleAnimationLayer*>(fire)) {
            burn->setPosition(bird_->getPositionX(), bird_->getPositionY() - 15);
            burn->setVisible(false);
            // A child of the world layer, not of the bird, so it doesn't inherit the bird's
            // movement. The bird is handed it below.
            worldLayer_->addChild(burn);
            bird_->setBurnEffect(burn);
        }
    }
    playerBirds_.emplace_back(bird_.get());
    // Comes after the last setMaxHp and the abilities, so that the hearts are drawn from the final
    // values.
    updateHpBox();
    global->setCurrentBird(bird_.get());
}

void GameScene::initButtons() {
    // The return button, and the revive panel with its two buttons in the same menu.
    returnButton_ = eng::MenuItemImage::create("material/btn_pause_0.png", "material/btn_pause_1.png",
                                               [this](eng::Ref*) { retry_callback(); });
    returnButton_->setCallbackName("retry_callback");
    returnButton_->setScale(0.9f);
    returnButton_->setAnchorPoint({0, 1});
    returnButton_->setPosition(leftMargin_ + 5, GlobalData::screenHeight() + 5);
    returnButton_->setVisible(false);
    returnMenu_ = eng::Menu::createWithItem(returnButton_.get());
    // With the menu at the origin, the button positions above are plain scene coordinates.
    returnMenu_->setPosition(0, 0);
    addChild(returnMenu_, 6);
    // Must follow the creation of returnMenu_, since the panel's two buttons go into that menu.
    initRevivePanel();
}
