/*
 * Builds the title screen and then runs a loading chain that ends in a change of scene. setViews
 * lays out the pictures, the animated title and a disabled menu; title_play_finished opens the
 * menu once the title has settled. A mode button calls chooseMode, which locks the menu, and then
 * hands a first step to next(); each step does a slice of work and schedules its successor. All
 * routes meet in addCache, which leaves at once when the caches are already filled. The target
 * scene code travels in GlobalData, so it must be set before leave() reads it.
 */
#include "scenes/front/LoadingScene.h"

#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "Layers/InstructionLayer.h"
#include "core/CutinScene.h"
#include "core/DailyClimb.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/NodeUtil.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/DataRequirements.h"
#include "data/XMLLoader.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/LayoutNodeLoaderLibrary.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "platform/HostBridge.h"

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Constructed during static initialisation, which ties the loading code to the factory function
// without a call by name in this code.
SceneRegistration registration(NextSceneCode::kLoading, &LoadingScene::scene);

constexpr const char* kTapSound = "material/sounds/tap.wav";

void tap() {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(kTapSound, false);
    }
}

// Scales a picture so that it covers the whole screen.
void cover(eng::Sprite* sprite) {
    // Takes the larger of the two ratios, so one side fits exactly and the other may run past the
    // screen. An 800 x 1000 picture on a 640 x 1200 screen gives 0.8 and 1.2; scale 1.2 makes it
    // 960 x 1200.
    eng::Size picture = sprite->getContentSize();
    // A picture without a size keeps its scale, as the divisions below would have no usable
    // result.
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    float sx = GlobalData::screenWidth() / picture.width;
    float sy = GlobalData::screenHeight() / picture.height;
    sprite->setScale(sx > sy ? sx : sy);
}

// The dots count the steps: two in pre_addCache_2, three in pre_addCache_3, four in addCache and
// so on up to nine in addCache_6. Modes that begin at addCache start with four.
std::string withLoading(const char* dots) {
    return std::string(GlobalData::shareGlobalData()->getLoading()) + " " + dots;
}

} // namespace

eng::Scene* LoadingScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // When the layer cannot be made the caller still gets a scene, only an empty one.
    if (LoadingScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene* LoadingScene::create() {
    return eng::createRef<LoadingScene>();
}

bool LoadingScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    // Touch settings are only prepared here; touches are switched on in title_play_finished, after
    // the title has settled.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(1);
    setSwallowsTouches(true);
    setViews();
    return true;
}

// Repeats the detaching of onExit for a layer destroyed with its updater still attached. The
// updater is reference counted and may outlive this layer, so its delegate pointer has to be
// cleared.
LoadingScene::~LoadingScene() {
    if (updater_) {
        updater_->setDelegate(nullptr);
        updater_->cancel();
    }
}

void LoadingScene::onEnter() {
    eng::Layer::onEnter();
}

void LoadingScene::onExit() {
    if (updater_) {
        // The delegate is cleared before the cancel, so that nothing the cancel reports can reach
        // a layer that is leaving.
        updater_->setDelegate(nullptr);
        updater_->cancel();
    }
    eng::Layer::onExit();
}

std::string LoadingScene::titleLayoutPath(const std::string& language) {
    return "material/splash_" + (language.empty() ? std::string("ENG") : language) + ".ccbi";
}

// Both faces use the same picture; the pressed one only sits pressedShift lower. The shift is in
// the item's own units, so it shrinks or grows with the item's scale. The item is returned
// unplaced, and menu_ must exist already.
eng::MenuItemSprite* LoadingScene::addButton(const std::string& picture, float scale, float pressedShift,
                                             const std::string& name, eng::MenuItem::Callback callback) {
    eng::Sprite* normal = eng::Sprite::create(picture);
    eng::Sprite* pressed = eng::Sprite::create(picture);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, std::move(callback));
    pressed->setPosition(0, -pressedShift);
    item->setCallbackName(name);
    item->setScale(scale);
    menu_->addChild(item);
    return item;
}

// A null item is accepted because the callers pass the result of a dynamic_cast on the sender.
void LoadingScene::swapPictures(eng::MenuItemSprite* item, const std::string& picture) {
    if (!item) {
        return;
    }
    item->setNormalImage(eng::Sprite::create(picture));
    eng::Sprite* pressed = eng::Sprite::create(picture);
    item->setSelectedImage(pressed);
    // The new pressed picture starts without an offset. Five is the shift setViews gave both
    // switches through addButton, so the two values have to change together.
    pressed->setPosition(0, -5);
}

void LoadingScene::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();

    std::string language = HostBridge::shareHostBridge()->getLanguage();
    eng::log("======== language: [%s] ========", language.c_str());
    global->setLanguage(language.c_str());
    // The data files are read in this language from now on (the reader may have been made before
    // the language was known); without a host their English texts are used.
    XMLLoader::shareXMLLoader()->setLanguage(language.empty() ? "ENG" : language.c_str());
    HostBridge::shareHostBridge()->showAdScene(HostBridge::kPlacementTitle);

    // Comes before the saved values are read further down, such as the day's best floor.
    SavedKeys::applyFirstRunDefaults();

    // Seconds by which the title's own animation is held back: 4.5 while the splash plays, 0 on a
    // return visit. Cover and holder both count from it.
    float wait = 0;
    if (global->getJustOpenGame()) {
        eng::Sprite* splash = eng::Sprite::create("material/WOQsplash/Splash.png");
        splash->setPosition(width / 2, height / 2);
        // Must come before the final size is worked out below, which is three times the covering
        // scale.
        cover(splash);
        splash->setOpacity(0);
        addChild(splash, 9);
        float big = splash->getScale() * 3;
        // Fade-in of 2 s and a pause of 2.5 s make the 4.5 s of wait. The splash then grows and
        // fades for 0.5 s, just while the title behind it shrinks into place, and removes itself.
        splash->runAction(eng::Sequence::create({
            eng::FadeIn::create(2.0f),
            eng::CallFunc::create([this] { splash_sound(); }),
            eng::DelayTime::create(2.5f),
            eng::CallFunc::create([this] { title_sound(); }),
            eng::Spawn::create({eng::FadeOut::create(0.5f), eng::ScaleTo::create(0.5f, big)}),
            eng::RemoveSelf::create(),
        }));
        wait = 4.5f;
    } else {
        title_sound();
    }

    // Hides the title until it is nearly settled. The layers stack as splash 9, cover 8, status
    // line and version 6, menu 5, title holder at the bottom. The cover fades from wait + 0.25 to
    // wait + 0.5: from 4.75 s to 5 s on the first visit, from 0.25 s to 0.5 s later on.
    eng::Sprite* coverPicture = eng::Sprite::create(kTitlePicture);
    coverPicture->setPosition(width / 2, height / 2);
    cover(coverPicture);
    addChild(coverPicture, 8);
    coverPicture->runAction(eng::Sequence::create({
        eng::DelayTime::create(wait + 0.25f),
        eng::FadeOut::create(0.25f),
        eng::RemoveSelf::create(),
    }));

    holder_ = eng::Sprite::create(kTitlePicture);
    eng::Size titleSize = holder_->getContentSize();
    // Fits the picture's height to the screen, unlike cover(), so the sides may overhang or fall
    // short. The buttons reuse this scale to stay in proportion with the title. A picture without
    // a height leaves it at 1.
    scale_ = titleSize.height > 0 ? height / titleSize.height : 1.0f;
    holder_->setPosition(width / 2, height / 2);
    addChild(holder_);

    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::create();
    // The layout names its custom class by this string, so the loader has to be registered before
    // the file is read.
    library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
    eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
    std::string layoutPath = titleLayoutPath(language);
    // Null when the file cannot be read or its root is of another type. That is only logged, and
    // the screen goes on with the plain title picture in the holder.
    title_ = dynamic_cast<RoleAnimationLayer*>(reader->readNodeGraphFromFile(layoutPath));
    if (title_) {
        // The layout's animation manager is handed over before run() starts the title.
        title_->setAnimationManager(reader->getAnimationManager());
        title_->setPosition(titleSize.width / 2, titleSize.height / 2);
        holder_->addChild(title_);
        title_->run(22);
    } else {
        eng::logError("LoadingScene::setViews(): cannot read the title layout %s", layoutPath.c_str());
    }
    reader = nullptr;

    // Kept as a copy because the global flag is cleared at the end of this method, long before the
    // action below runs at about 5 s.
    bool firstVisit = global->getJustOpenGame();
    // The title starts at three times its resting size and shrinks to it in half a second. Only
    // the first visit opens the menu from here; a return visit does so at the end of this method.
    holder_->setScale(3 * scale_);
    holder_->runAction(eng::Sequence::create({
        eng::DelayTime::create(wait),
        eng::ScaleTo::create(0.5f, scale_),
        eng::CallFunc::create([this, firstVisit] {
            if (firstVisit) {
                title_play_finished();
            }
        }),
    }));

    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    // Stays disabled until title_play_finished, so no mode can be chosen while splash and cover
    // are showing.
    menu_->setEnabled(false);
    addChild(menu_, 5);

    float s = scale_;
    // As s is screen height over picture height, this is 8 % of the screen height. With a picture
    // 1000 high on a screen 1500 high, s is 1.5, the row lies at 120 and the side buttons stand
    // 337.5 from the centre.
    float buttonY = s * titleSize.height * 0.08f;
    addButton("material/gameMode01.png", s, 5, "direct_start_btn2_callback", [this](eng::Ref* r) {
        direct_start_btn2_callback(r);
    })->setPosition(width / 2, buttonY);
    addButton("material/gameMode02_1.png", s, 5, "direct_start_btn1_callback", [this](eng::Ref* r) {
        direct_start_btn1_callback(r);
    })->setPosition(width / 2 - 225 * s, buttonY);
    addButton("material/gameMode03.png", s, 5, "ios_test_callback_1", [this](eng::Ref* r) {
        ios_test_callback_1(r);
    })->setPosition(width / 2 + 225 * s, buttonY);
    // The day's climb, a smaller pill over the rogue button, with the date and the day's best.
    eng::MenuItemSprite* daily = addButton("material/gameModeDaily.png", s * 0.8f, 4, "daily_btn_callback",
                                           [this](eng::Ref* r) { daily_btn_callback(r); });
    daily->setPosition(width / 2, buttonY + 172 * s);
    const int today = DailyClimb::today();
    const int best = SavedKeys::getDailyBestFloor(today);
    // The best floor is added only when it is above zero, so a day without a result shows just its
    // date.
    std::string line =
        DailyClimb::dateText(today) + (best > 0 ? "   best floor " + std::to_string(best) : "");
    LabelStyle dateStyle = GameLabel::caption(20);
    // Measured in the button's unscaled units, since the label is its child: a button 400 wide
    // allows a caption of 360.
    dateStyle.maxWidth = daily->getContentSize().width - 40;
    GameLabel* date = GameLabel::create(line, dateStyle);
    date->setPosition(daily->getContentSize().width / 2, 32);
    daily->addChild(date, 1);

    if (global->getIsDevVersion()) {
        // Stacks the six buttons upward along the left edge, 75 units apart: button 1 has its top
        // at 40 % of the height, button 6 375 units above that. Each lambda copies k, so every
        // button reports its own number.
        for (int k = 1; k <= 6; ++k) {
            char picture[64];
            std::snprintf(picture, sizeof picture, "material/boss_test_%d.png", k);
            eng::MenuItemSprite* item = addButton(picture, 1.5f, 2, "boss_test_callback_" + std::to_string(k),
                                                  [this, k](eng::Ref*) { boss_test_callback(k); });
            item->setAnchorPoint(eng::Vec2(0, 1));
            item->setPosition(0, height * 0.4f + 75.0f * float(k - 1));
        }
    }

    global->initGlobal();

    status_ = GameLabel::create("", GameLabel::banner(30, eng::Color3B{255, 100, 100}));
    status_->setAnchorPoint(eng::Vec2(0.5f, 0));
    status_->setPosition(width * 0.5f, height * 0.85f - 80);
    // The label exists in every build and setStatus writes to it regardless; only a developer
    // build shows it.
    status_->setVisible(global->getIsDevVersion());
    addChild(status_, 6);

    eng::MenuItemSprite* sound =
        addButton(global->getIsSound() ? "material/soundOn.png" : "material/soundOff.png", s, 5,
                  "sound_onoff_btn_callback", [this](eng::Ref* r) { sound_onoff_btn_callback(r); });
    // Tag and anchor set the switch apart from the mode buttons: it hangs by its top left corner,
    // 10 units below the top edge.
    sound->setTag(kSoundSwitchTag);
    sound->setAnchorPoint(eng::Vec2(0, 1));
    sound->setPosition(5, height - 10);
    eng::MenuItemSprite* music =
        addButton(global->getIsBgm() ? "material/musicOn.png" : "material/musicOff.png", s, 5,
                  "music_onoff_btn_callback", [this](eng::Ref* r) { music_onoff_btn_callback(r); });
    music->setTag(kMusicSwitchTag);
    music->setAnchorPoint(eng::Vec2(0, 1));
    // The content size ignores the item's scale, so the width is multiplied by s to put the music
    // switch right beside the sound switch.
    music->setPosition(s * sound->getContentSize().width + 5, height - 10);

    eng::LabelBMFont* version = eng::LabelBMFont::create(global->getVersion(), "material/Font/BC_txt_01.fnt");
    version->setAnchorPoint(eng::Vec2(1, 0));
    version->setPosition(width - 5, 1);
    version->setScale(0.4f);
    addChild(version, 6);

    // Has to stay last: title_play_finished needs the menu and the holder with its action already
    // running. Clearing the flag makes the next visit skip the splash.
    if (firstVisit) {
        global->setJustOpenGame(false);
    } else {
        title_play_finished();
    }
}

// Opens the title for use. It is reached from the holder's action on the first visit and directly
// from setViews later; the finished_ flag keeps the payment and the developer controls from being
// handled twice.
void LoadingScene::title_play_finished() {
    if (finished_) {
        return;
    }
    finished_ = true;
    menu_->setEnabled(true);
    scheduleUpdate();
    setTouchEnabled(true);

    // The payment happens at once, whatever the result; only the notice about it may be put off.
    // Nothing is shown when nothing was owed.
    if (SavedKeys::payPendingCrystals() > 0) {
        // The pop-up holds the title still; on a return visit let the title settle first (the
        // cover fades and the title shrinks for half a second) so it is not frozen half-way.
        if (holder_ && holder_->getNumberOfRunningActions() > 0) {
            scheduleOnce(
                [this](float) { InstructionLayer::showInstructionBy("info_lost_and_found", this, true); },
                "lost_and_found", 0.5f);
        } else {
            InstructionLayer::showInstructionBy("info_lost_and_found", this, true);
        }
    }

    GlobalData* global = GlobalData::shareGlobalData();
    // The rest builds the data update controls, which other builds do without.
    if (!global->getIsDevVersion()) {
        return;
    }
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    GameLabel* goLabel = GameLabel::create(" GO ", GameLabel::caption(40));
    eng::MenuItemLabel* go = eng::MenuItemLabel::create(goLabel, [this](eng::Ref* r) { go_btn_callback(r); });
    go->setCallbackName("go_btn_callback");
    go->setPosition(width - 125 + go->getContentSize().width, height * 0.85f);
    menu_->addChild(go);

    // Starts at x = 10 and is 95 narrower than the screen, which leaves 85 units on the right for
    // the GO button. On a width of 640 the box runs from 10 to 555.
    editBox_ =
        eng::EditBox::create(eng::Size(width - 95, 50), eng::Scale9Sprite::create("material/editbox_bg.png"));
    editBox_->setAnchorPoint(eng::Vec2(0, 0.5f));
    editBox_->setPosition(10, height * 0.85f);
    editBox_->setPlaceHolder(" Input data url here.");
    editBox_->setInputMode(eng::EditBox::InputMode::Url);
    editBox_->setFont("Helvetica", 36);
    editBox_->setReturnType(eng::EditBox::ReturnType::Go);
    std::string stored = SavedKeys::getDataUrl();
    // The bare prefix doubles as the mark for "no address": editBoxReturn starts no update when it
    // finds exactly this text.
    editBox_->setText(stored.empty() ? "http://" : stored);
    editBox_->setReturnCallback([this](eng::EditBox* box) { editBoxReturn(box); });
    addChild(editBox_, 6);
}

// Music that is already playing is left alone, so coming back to the title does not restart the
// tune.
void LoadingScene::title_sound() {
    GlobalData* global = GlobalData::shareGlobalData();
    if (global->getIsBgm() && !eng::Audio::get()->isBackgroundMusicPlaying()) {
        eng::Audio::get()->playBackgroundMusic(kTitleMusic, true);
    }
}

void LoadingScene::splash_sound() {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/transfer.wav", false);
    }
}

// Flips the saved value rather than the one in GlobalData, then writes the result to both so that
// they agree from here on. The running session reads GlobalData; the saved value lasts to the next
// start.
void LoadingScene::sound_onoff_btn_callback(eng::Ref* sender) {
    bool on = !SavedKeys::getSoundOn();
    SavedKeys::setSoundOn(on);
    GlobalData::shareGlobalData()->setIsSound(on);
    swapPictures(dynamic_cast<eng::MenuItemSprite*>(sender),
                 on ? "material/soundOn.png" : "material/soundOff.png");
}

void LoadingScene::music_onoff_btn_callback(eng::Ref* sender) {
    bool on = !SavedKeys::getBgmOn();
    SavedKeys::setBgmOn(on);
    GlobalData::shareGlobalData()->setIsBgm(on);
    swapPictures(dynamic_cast<eng::MenuItemSprite*>(sender),
                 on ? "material/musicOn.png" : "material/musicOff.png");
    // Unlike title_sound this starts the tune without asking whether music is playing.
    if (on) {
        eng::Audio::get()->playBackgroundMusic(kTitleMusic, true);
    } else {
        eng::Audio::get()->stopBackgroundMusic();
    }
}

// Only stores the number; no scene change follows, and a mode still has to be picked from the
// menu.
void LoadingScene::boss_test_callback(int k) {
    GlobalData* global = GlobalData::shareGlobalData();
    if (global->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/cannon_ready.wav", false);
    }
    global->setBossTest(k);
}

// Common start of all four mode buttons. Disabling the menu keeps a second press from starting
// another chain during the pauses between steps; nothing in this class enables it again after a
// choice, so the layer is meant to be left.
void LoadingScene::chooseMode(int playMode) {
    tap();
    menu_->setEnabled(false);
    NodeUtil::shareNodeUtil()->pauseAll(title_);
    GlobalData::shareGlobalData()->setPlayMode(playMode);
}

// A true result means the refusal is already under way: the caller must return without scheduling
// another step.
bool LoadingScene::refusedWithout(int playMode) {
    std::string missing = DataRequirements::missingFor(playMode);
    if (missing.empty()) {
        return false;
    }
    DataRequirements::refuse(missing);
    return true;
}

// Runs one member function after kStepSeconds. The gap lets frames be drawn between steps, so the
// text a step has set can appear before the next step blocks the thread. Each step schedules at
// most one successor, so a single key is enough.
void LoadingScene::next(void (LoadingScene::*step)()) {
    scheduleOnce([this, step](float) { (this->*step)(); }, "loading_step", kStepSeconds);
}

void LoadingScene::setStatus(const std::string& text) {
    if (status_) {
        status_->setString(text);
    }
}

// Rogue play takes the long route, pre_addCache_2 and pre_addCache_3 before addCache; the target
// scene is picked in the second of them.
void LoadingScene::direct_start_btn2_callback(eng::Ref*) {
    chooseMode(GlobalData::kPlayModeRogue);
    next(&LoadingScene::pre_addCache_2);
}

// Loads the stage data within the button press itself and joins the chain at addCache. The next
// scene is set before that, because addCache may leave straight away.
void LoadingScene::direct_start_btn1_callback(eng::Ref*) {
    chooseMode(GlobalData::kPlayModeStage);
    GlobalData* global = GlobalData::shareGlobalData();
    global->initPattens();
    global->initStages();
    global->initRougeItems();
    if (refusedWithout(GlobalData::kPlayModeStage)) {
        return;
    }
    global->setNextScene(NextSceneCode::kChoose);
    next(&LoadingScene::addCache);
}

// Nothing is loaded by hand for this mode: after the check it goes directly to the shared caches.
void LoadingScene::ios_test_callback_1(eng::Ref*) {
    chooseMode(GlobalData::kPlayModeTreasure);
    if (refusedWithout(GlobalData::kPlayModeTreasure)) {
        return;
    }
    GlobalData::shareGlobalData()->setNextScene(NextSceneCode::kTreasure);
    next(&LoadingScene::addCache);
}

void LoadingScene::daily_btn_callback(eng::Ref*) {
    chooseMode(GlobalData::kPlayModeRogue);
    // Read by pre_addCache_3 to bypass the bird selection. Flag and day are both set before the
    // first step is scheduled.
    daily_ = true;
    DailyClimb::setNext(DailyClimb::today());
    next(&LoadingScene::pre_addCache_2);
}

void LoadingScene::pre_addCache_2() {
    setStatus(withLoading(".."));
    GlobalData* global = GlobalData::shareGlobalData();
    // Endless patterns may lay ordinary patterns inside them: load those first.
    global->initPattens();
    global->initInfPattens();
    // Ends the chain here when something is missing, since no further step gets scheduled.
    if (refusedWithout(GlobalData::kPlayModeRogue)) {
        return;
    }
    next(&LoadingScene::pre_addCache_3);
}

// Loads the remaining rogue data and picks the target. Bird selection comes up only when the first
// roulette is done and this is not the daily climb; a new player and a daily climb both go
// directly to the game.
void LoadingScene::pre_addCache_3() {
    setStatus(withLoading("..."));
    GlobalData* global = GlobalData::shareGlobalData();
    global->initRougeItems();
    global->initRpgs();
    global->initTrophys();
    global->setPlayingStage(1);
    // The daily climb is everyone's same climb: straight into play with the bird as it is.
    global->setNextScene(SavedKeys::getFirstRouletteDone() && !daily_ ? NextSceneCode::kBirdSelect
                                                                      : NextSceneCode::kGame);
    global->setInGame(false);
    next(&LoadingScene::addCache);
}

// Both addCache and addCache_6 end here, and the flag lets only the first call change the scene.
// The target is read at this moment, so the last setNextScene counts.
void LoadingScene::leave() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    CutinScene::changeScene(GlobalData::shareGlobalData()->getNextScene());
}

void LoadingScene::addCache() {
    // The pictures and sounds are loaded once; later choices skip the five steps that follow and
    // leave immediately.
    if (GlobalData::shareGlobalData()->getCacheOk()) {
        leave();
        return;
    }
    // Clearing out comes before loading, as pictures just added are held by the cache alone and
    // would count as unused. Frames go before textures because a frame keeps hold of its texture.
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    eng::TextureCache::getInstance()->removeUnusedTextures();
    setStatus(withLoading("...."));
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    static const char* const kPictures[] = {
        "material/bg100001_0.png",     "material/messagebox.png", "material/messagebox_bg.png",
        "material/messagebox_bg2.png", "material/trees_w2.png",   "material/trees_w2_a.png",
        "material/trees_w2_b.png",     "material/hills_w2.png",   "material/boss_w2.png",
        "material/volcano_w2.png",     "material/sky_w2.png",     "material/sky_w3.png",
    };
    for (const char* picture : kPictures) {
        cache->addImage(picture);
    }
    // Three frames for each of six bosses make 18 pictures, from boss_bg_01_0.jpg to
    // boss_bg_06_2.jpg.
    for (int frame = 0; frame <= 2; ++frame) {
        for (int boss = 1; boss <= 6; ++boss) {
            char path[64];
            std::snprintf(path, sizeof path, "material/boss_bg_%02d_%d.jpg", boss, frame);
            cache->addImage(path);
        }
    }
    next(&LoadingScene::addCache_2);
}

// Loads the smaller play pictures as a step of its own, which keeps each blocking stretch short.
void LoadingScene::addCache_2() {
    setStatus(withLoading("....."));
    static const char* const kPictures[] = {
        "material/golden-star.png",
        "material/wall_body.png",
        "material/wall.png",
        "material/aimmark.png",
        "material/arrow.png",
        "material/fan.png",
        "material/fan_1.png",
        "material/fan_h.png",
        "material/fan_h_1.png",
        "material/fan_h_four.png",
        "material/fan_h_1_four.png",
        "material/cloud_j.png",
        "material/cloud_j_2.png",
        "material/cloud_m.png",
        "material/cloud_stone_1.png",
        "material/cloud_stone_2.png",
        "material/cloud_disappear.png",
        "material/b100001_track.png",
        "material/byebye.png",
        "material/warning.png",
        "material/hashiko.png",
        "material/hashiko_point.png",
        "material/timeover.png",
        "material/stage.png",
        "material/stage_down.png",
        "material/golden-star-perfect.png",
        "material/giftBox.png",
        "material/tmp.png",
        "material/monkey_block.png",
    };
    for (const char* picture : kPictures) {
        eng::TextureCache::getInstance()->addImage(picture);
    }
    next(&LoadingScene::addCache_3);
}

void LoadingScene::addCache_3() {
    setStatus(withLoading("......"));
    static const char* const kPictures[] = {
        "material/boss_monkey_bomb_boom.png",
        "material/banana0.png",
        "material/banana1.png",
        "material/bomb0.png",
        "material/bomb1.png",
        "material/bomb2.png",
        "material/coco0.png",
        "material/coco1.png",
    };
    for (const char* picture : kPictures) {
        eng::TextureCache::getInstance()->addImage(picture);
    }
    next(&LoadingScene::addCache_4);
}

// The sheets register their frames by name, so later scenes can ask for single frames without
// reading the plist files again.
void LoadingScene::addCache_4() {
    setStatus(withLoading("......."));
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");
    eng::TextureCache::getInstance()->addImage("material/ui/backdrop.png");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/ui/ui.plist");
    next(&LoadingScene::addCache_5);
}

void LoadingScene::addCache_5() {
    setStatus(withLoading("........"));
    for (const char* music : {"material/sounds/bossStage1.mp3", "material/sounds/normalStage1.mp3",
                              "material/sounds/splash.mp3", "material/sounds/stageWin.mp3"}) {
        eng::Audio::get()->preloadBackgroundMusic(music);
    }
    next(&LoadingScene::addCache_6);
}

void LoadingScene::addCache_6() {
    setStatus(withLoading("........."));
    // Bare names: folder and extension are added in the loop, so "tap" becomes
    // material/sounds/tap.wav. An entry must therefore be a wav file in that folder.
    static const char* const kSounds[] = {
        "case",
        "clover",
        "die",
        "drop",
        "eat",
        "fly",
        "hit",
        "jump1",
        "jump2",
        "orang_Bomb",
        "orangAttack",
        "orangBanana1",
        "orangBanana2",
        "orangCoconut",
        "orangFly",
        "orangHit",
        "run",
        "springCloud",
        "stageWinNewItem",
        "stageWinStar1",
        "stageWinStar2",
        "stageWinStar3",
        "stand",
        "stoneCloud",
        "story1_talk",
        "tap",
        "transfer",
        "wind",
        "bossdie",
        "punch",
        "brokenstone",
        "doublecrystal",
        "goldenfist",
        "miner",
        "recoverhp",
        "slash",
        "spliter",
        "yukihime",
        "eat_rogueitem",
        "magma",
        "rescue_npc",
        "touch_down",
        "new_skill_open",
        "boss_swing",
        "boss_sneer",
        "gamble",
        "crossboss",
    };
    for (const char* sound : kSounds) {
        eng::Audio::get()->preloadEffect(std::string("material/sounds/") + sound + ".wav");
    }
    leave();
    // Marks the caches as filled, which turns addCache into a plain exit on later visits. It is
    // set only here, after the last step, so a chain that stopped early is run in full the next
    // time.
    GlobalData::shareGlobalData()->setCacheOk(true);
}

// Takes the same path as the return key of the edit box. The box exists only in a developer build,
// hence the check.
void LoadingScene::go_btn_callback(eng::Ref*) {
    tap();
    if (editBox_) {
        editBoxReturn(editBox_);
    }
}

void LoadingScene::editBoxReturn(eng::EditBox* box) {
    if (!box) {
        return;
    }
    std::string text = box->getText();
    // Saved even when no update follows, so the box shows the same text on the next visit.
    SavedKeys::setDataUrl(text);
    if (text != "http://") {
        // Must precede loadXMLDatas, as getAssetsManager builds its addresses from the value in
        // GlobalData.
        GlobalData::shareGlobalData()->setDataUrl(text.c_str());
        loadXMLDatas();
    }
}

// Assigns the path afresh on each call, so repeated updates do not append the folder name twice. A
// writable path of /data/app, with or without its final slash, becomes /data/app/change_tmpdir.
void LoadingScene::createDownloadedDir() {
    downloadDir_ = eng::FileUtils::getInstance()->getWritablePath();
    if (!downloadDir_.empty() && downloadDir_.back() != '/') {
        downloadDir_ += '/';
    }
    downloadDir_ += "change_tmpdir";
    // Opening the directory serves as the test for its existence; one that is there already is
    // kept with its contents.
    if (DIR* dir = opendir(downloadDir_.c_str())) {
        closedir(dir);
        return;
    }
    // Only this user may write here: what lands in this directory is read as game data.
    if (mkdir(downloadDir_.c_str(), 0700) != 0) {
        // A failure is only logged, and the update is still attempted.
        eng::logWarning("LoadingScene::createDownloadedDir(): cannot create %s", downloadDir_.c_str());
    }
}

void LoadingScene::loadXMLDatas() {
    // Has to run first, because a new updater is given downloadDir_ when it is made.
    createDownloadedDir();
    setStatus("Loading start ...");
    getAssetsManager()->update();
}

// Returns the one updater of this layer, made on first use and kept for later presses of GO.
eng::PackageUpdater* LoadingScene::getAssetsManager() {
    const char* url = GlobalData::shareGlobalData()->getDataUrl();
    char package[1200];
    char version[1200];
    // Longer addresses are cut to the buffer, 1199 characters and the terminator.
    std::snprintf(package, sizeof package, "%s/download/Ostrela/stage_data/DUMMY.zip", url);
    std::snprintf(version, sizeof version, "%s/version/Ostrela", url);
    // A new address in the box gets a new updater, unless one is still at work.
    if (updater_ && !updater_->isUpdating() && updater_->getPackageUrl() != package) {
        // The old updater is detached before it is dropped, in case something else still holds a
        // reference to it.
        updater_->setDelegate(nullptr);
        updater_ = nullptr;
    }
    if (!updater_) {
        updater_ = eng::PackageUpdater::create(package, version, downloadDir_);
        // The updater reports to onProgress, onSuccess and onError through this pointer, which
        // onExit and the destructor clear again.
        updater_->setDelegate(this);
        updater_->setConnectionTimeout(3);
    }
    return updater_.get();
}

void LoadingScene::onProgress(int percent) {
    char text[64];
    // The doubled percent sign prints a single one: 42 gives "Downloading 42% ...".
    std::snprintf(text, sizeof text, "Downloading %d%% ...", percent);
    setStatus(text);
}

void LoadingScene::onSuccess() {
    setStatus("Download OK.");
    // Runs the same initialisation as setViews, this time after the download. The "no new version"
    // case does so as well, while other errors do not.
    GlobalData::shareGlobalData()->initGlobal();
}

void LoadingScene::onError(ErrorCode code) {
    if (code == ErrorCode::NoNewVersion) {
        setStatus("No new version.");
        GlobalData::shareGlobalData()->initGlobal();
        return;
    }
    // A refused or unwritable package leaves the packaged data in use, like a failed transfer.
    setStatus("Network error.");
}

// Claims every touch that gets here. With swallowing switched on in init, such a touch goes no
// further than the title.
bool LoadingScene::onTouchBegan(eng::Touch*) {
    return true;
}

void LoadingScene::update(float) {}
