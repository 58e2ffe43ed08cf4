/*
 * Builds the result overlay in code, on top of the nodes a layout has bound, and holds its buttons
 * back until the stars are counted. initDatas() creates the menu and, in stage play, has
 * buildStage() add the board and one animated star per target met. Each animation ends in
 * showStarsCallback(), which counts starsToShow_ down and opens the menu at zero. menuEnabled_ is
 * the gate the working button handlers check first. The layout must be read and the stage result
 * set before initDatas() runs.
 */
#include "Layers/GameOverLayer.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "Layers/InstructionLayer.h"
#include "core/CutinScene.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/NodeUtil.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "core/StarAwardDto.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/LabelTTF.h"
#include "engine/LayoutNodeLoaderLibrary.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <cstdio>
#include <cstring>

namespace {

// Serves both as the number of animations to wait for when all targets are met and as the count at
// which the sound changes.
constexpr int kPerfectStar = 4;
// Heights of the three target rows in the board's own coordinates, top row first; shadow, star and
// text of a row share them.
const float kRowY[3] = {290, 193, 96};
// The delays let the stars come one after another, 0.3 seconds apart.
const float kStarDelay[3] = {0.4f, 0.7f, 1.0f};

// Each scale takes 0.2 seconds, so the five-value lists used below last one second.
eng::FiniteTimeAction* scaleSteps(std::initializer_list<float> scales) {
    std::vector<eng::FiniteTimeAction*> steps;
    for (float s : scales) {
        steps.push_back(eng::ScaleTo::create(0.2f, s));
    }
    return eng::Sequence::create(steps);
}

// Returns null when the file yields no RoleAnimationLayer at its root. The loader has to be
// registered before the read, since the reader looks up node classes in this library.
RoleAnimationLayer* readRoleLayout(const std::string& path) {
    eng::NodeLoaderLibrary* library = eng::NodeLoaderLibrary::create();
    library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
    eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
    auto* layer = dynamic_cast<RoleAnimationLayer*>(reader->readNodeGraphFromFile(path));
    if (layer) {
        // Handed over here because the reader is released when this function returns.
        layer->setAnimationManager(reader->getAnimationManager());
    }
    return layer;
}

void playSound(const char* path) {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

} // namespace

GameOverLayer* GameOverLayer::create() {
    return eng::createRef<GameOverLayer>();
}

bool GameOverLayer::init() {
    return eng::Layer::init();
}

GameOverLayer::~GameOverLayer() = default;

// Call once the layout's members are bound. Only stage play goes on to the board; the two other
// modes handled here return early with just their buttons.
void GameOverLayer::initDatas() {
    GlobalData* global = GlobalData::shareGlobalData();
    float screenW = GlobalData::screenWidth();
    float screenH = GlobalData::screenHeight();
    float gameW = GlobalData::gameWidth();

    // The layout's own buttons are placed but hidden; the ones the player uses are created below.
    // A member the layout did not bind is null and is skipped.
    for (eng::Node* member : {playBtn_.get(), shareBtn_.get(), rankingBtn_.get(), adBtn_.get(),
                              soundOnBtn_.get(), soundOffBtn_.get()}) {
        if (member) {
            NodeUtil::shareNodeUtil()->setNodePosition(member);
            member->setVisible(false);
        }
    }

    // The figure starts at three times its size below the field and, within a second, shrinks to
    // normal while rising from y -200 to -40.
    if (RoleAnimationLayer* win = readRoleLayout("material/story_win.ccbi")) {
        win->run(24);
        win->setScale(3);
        win->setPosition(gameW / 2, -200);
        addChild(win);
        win->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.1f),
            eng::Spawn::create(
                {eng::ScaleTo::create(1.0f, 1.0f), eng::MoveBy::create(1.0f, eng::Vec2(0, 160))}),
        }));
    }
    // The saved mute works through the volumes and is separate from the getIsSound() check in
    // playSound().
    if (SavedKeys::getSoundMuted()) {
        eng::Audio::get()->setBackgroundMusicVolume(0);
        eng::Audio::get()->setEffectsVolume(0);
    }

    // Positions are in play-field units: the play screen puts the overlay at the field's left edge.
    retryBtn_ = eng::MenuItemImage::create("material/btn_retry_0.png", "material/btn_retry_1.png",
                                           [this](eng::Ref* sender) { shareBtnCallback(sender); });
    retryBtn_->setCallbackName("shareBtnCallback");
    retryBtn_->setAnchorPoint(eng::Vec2(1, 1));
    // The field's centre is x 320, so half the screen width on either side reaches the screen's
    // edges. On a screen 768 wide the retry button's right edge is at 704 and the list button's
    // left edge at -64.
    retryBtn_->setPosition(screenW / 2 + 320, screenH + 40);
    listBtn_ = eng::MenuItemImage::create("material/btn_list_0.png", "material/btn_list_1.png",
                                          [this](eng::Ref* sender) { playBtnCallback(sender); });
    listBtn_->setCallbackName("playBtnCallback");
    listBtn_->setAnchorPoint(eng::Vec2(0, 1));
    listBtn_->setPosition(320 - screenW / 2, screenH + 40);

    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    int mode = global->getPlayMode();
    if (mode == GlobalData::kPlayModeTreasure || mode == GlobalData::kPlayModeRogue) {
        menu_->addChild(listBtn_);
        if (mode == GlobalData::kPlayModeTreasure) {
            menu_->addChild(retryBtn_);
        } else {
            // The button gets no parent in this mode, so the pointer is dropped and
            // getRetryButton() returns null.
            retryBtn_ = nullptr;
        }
        addChild(menu_, 20);
        // showMenu() or hideMenu() may have been called before the menu existed; the flag they
        // left decides here.
        menu_->setVisible(menuEnabled_);
        return;
    }
    // Needs menu_ to exist, as it adds the buttons to it, and must come before the visibility is
    // set, as it may turn menuEnabled_ on.
    buildStage();
    addChild(menu_, 20);
    menu_->setVisible(menuEnabled_);
}

// Puts a star over the shadow of its row. Delay and scaling end after 1.4, 1.7 and 2.0 seconds for
// rows 0, 1 and 2.
void GameOverLayer::makeStar(int row) {
    eng::Sprite* star = eng::Sprite::create("material/golden-star.png");
    star->setPosition(120, kRowY[row]);
    star->setScale(0.1f);
    board_->addChild(star, 10);
    std::vector<eng::FiniteTimeAction*> steps = {
        eng::DelayTime::create(kStarDelay[row]),
        scaleSteps({1.5f, 0.8f, 1.2f, 0.9f, 1.0f}),
    };
    // The five moves add up to zero, so the star ends where it began. Four rounds of half a second
    // add 2 seconds, which makes the last star finish at 4.0.
    if (stageResult_.stars == 3) {
        eng::FiniteTimeAction* shake = eng::Sequence::create({
            eng::MoveBy::create(0.1f, eng::Vec2(5, 5)),
            eng::MoveBy::create(0.1f, eng::Vec2(-10, -10)),
            eng::MoveBy::create(0.1f, eng::Vec2(0, 10)),
            eng::MoveBy::create(0.1f, eng::Vec2(10, -10)),
            eng::MoveBy::create(0.1f, eng::Vec2(-5, 5)),
        });
        steps.push_back(eng::Repeat::create(shake, 4));
    }
    // Last in the sequence, so a star counts only when its whole animation is over.
    steps.push_back(eng::CallFunc::create([this, star] { showStarsCallback(star); }));
    star->runAction(eng::Sequence::create(steps));
}

// Title and perfect sticker are children of the layer and use its coordinates; comment, rows and
// stars are children of the board and are placed from its bottom-left corner.
void GameOverLayer::buildStage() {
    GlobalData* global = GlobalData::shareGlobalData();
    float screenH = GlobalData::screenHeight();
    float gameW = GlobalData::gameWidth();

    board_ = eng::Sprite::create("material/messagebox.png");
    board_->setPosition(gameW / 2 + 5, screenH * 0.6f);
    addChild(board_, 1);
    eng::Vec2 boardPos = board_->getPosition();
    eng::Size boardSize = board_->getContentSize();

    nextBtn_ = eng::MenuItemImage::create("material/next.png", "material/next_down.png",
                                          [this](eng::Ref* sender) { rankingBtnCallback(sender); });
    nextBtn_->setCallbackName("rankingBtnCallback");
    nextBtn_->setPosition(gameW / 2, boardPos.y - 350);
    menu_->addChild(listBtn_);
    menu_->addChild(retryBtn_);
    menu_->addChild(nextBtn_);
    // The pointer is cleared together with the removal, so getNextButton() returns null instead of
    // a button that is gone.
    if (global->getGameClear()) {
        nextBtn_->removeFromParent();
        nextBtn_ = nullptr;
    }

    LabelStyle titleStyle = GameLabel::banner(48, eng::Color3B{213, 85, 157});
    titleStyle.maxWidth = boardSize.width * 0.85f;
    GameLabel* title = GameLabel::create(stageResult_.title, titleStyle);
    title->setPosition(gameW / 2, boardPos.y + 165);
    addChild(title, 2);

    LabelStyle commentStyle = GameLabel::board(26, eng::Color3B{126, 107, 90});
    commentStyle.maxWidth = boardSize.width * 0.85f;
    commentStyle.maxLines = 3;
    GameLabel* comment = GameLabel::create(stageResult_.comment, commentStyle);
    // Hung from its line so that a long comment grows downwards, away from the title.
    comment->setAnchorPoint(eng::Vec2(0.5f, 1));
    comment->setPosition(boardSize.width / 2, 390);
    board_->addChild(comment, 2);

    bool japanese = std::strcmp(global->getLanguage(), "JPN") == 0;
    int met = 0;
    for (int row = 0; row < 3; ++row) {
        eng::Sprite* shadow = eng::Sprite::create("material/golden-star_shadow.png");
        shadow->setPosition(120, kRowY[row]);
        board_->addChild(shadow, 9);
        // Japanese descriptions are set smaller, at 20 instead of 30.
        LabelStyle rowStyle = GameLabel::board(japanese ? 20 : 30, eng::Color3B{126, 107, 90});
        // The text starts at x 160, so this width leaves 30 units free at the board's right side.
        rowStyle.maxWidth = boardSize.width - 190;
        rowStyle.maxLines = 2;
        rowStyle.align = eng::TextHAlignment::Left;
        GameLabel* text = GameLabel::create(stageResult_.targets[row].description, rowStyle);
        text->setAnchorPoint(eng::Vec2(0, 0.5f));
        text->setPosition(160, kRowY[row]);
        board_->addChild(text, 9);
        if (stageResult_.targets[row].met) {
            ++met;
            ++starsToShow_;
            makeStar(row);
        }
    }

    // The row stars have already raised the counter to 3; the sticker's own callback is the fourth
    // to wait for.
    if (met == 3) {
        starsToShow_ = kPerfectStar;
        eng::Sprite* perfect = eng::Sprite::create("material/golden-star-perfect.png");
        // Stuck on the board's top-left corner, over its rim: clear of a title of any length.
        const eng::Size sticker = perfect->getContentSize();
        // The sticker's left edge ends up 6 units outside the board, and a quarter of its height
        // stands above the top rim.
        perfect->setPosition(boardPos.x - boardSize.width / 2 + sticker.width / 2 - 6,
                             boardPos.y + boardSize.height / 2 - sticker.height / 4);
        perfect->setScale(0.01f);
        addChild(perfect, 12);
        // Starts at 3.3 seconds and ends at 4.3, just after the last shaking star at 4.0, so its
        // callback is the one that opens the menu.
        perfect->runAction(eng::Sequence::create({
            eng::DelayTime::create(3.3f),
            scaleSteps({0.8f, 0.8f, 0.6f, 0.9f, 1.0f}),
            eng::CallFunc::create([this, perfect] { showStarsCallback(perfect); }),
        }));
    }
    // Without a star no callback will ever come, so the menu has to be enabled here; initDatas()
    // then makes it visible.
    if (starsToShow_ == 0) {
        menuEnabled_ = true;
    }
}

// Called once per finished star. With two targets met, starsToShow_ goes 2, 1, 0, star sounds 1
// and 2 play, and the second call opens the menu. With all three met, the fourth call plays the
// new-item sound.
void GameOverLayer::showStarsCallback(eng::Node* star) {
    --starsToShow_;
    ++starsShown_;
    if (starsShown_ >= kPerfectStar) {
        playSound("material/sounds/stageWinNewItem.wav");
    } else {
        char path[64];
        std::snprintf(path, sizeof path, "material/sounds/stageWinStar%d.wav", starsShown_);
        playSound(path);
    }
    // The burst joins the star's own parent, so the star's position is valid for it whether that
    // is the board or this layer. It is drawn one step above the star.
    if (star && star->getParent()) {
        if (RoleAnimationLayer* effect = AnimationUtil::shareAnimationUtil()->createEffect("Energy_baikai")) {
            effect->setPosition(star->getPosition());
            star->getParent()->addChild(effect, star->getZOrder() + 1);
            effect->playEffect(0);
        }
    }
    if (starsToShow_ <= 0) {
        showMenu();
        checkShowInstruction();
    }
}

// Has a side effect: stage 1 is saved as unlocked, so its stars count even on a fresh save. Other
// locked stages are skipped while stage locking is on; with it off, every stage counts.
int GameOverLayer::countAllStars() {
    GlobalData* global = GlobalData::shareGlobalData();
    SavedKeys::setStageUnlocked(1, true);
    int count = 0;
    for (int stage = 1; stage <= global->getStageNum(); ++stage) {
        if (global->getIsStageLock() && !SavedKeys::getStageUnlocked(stage)) {
            continue;
        }
        for (int star = 1; star <= 3; ++star) {
            count += SavedKeys::getStageStar(stage, star) ? 1 : 0;
        }
    }
    return count;
}

// The saved step is the index of the award to reach next. Past the end of the list there is none
// left and no hint appears. The step itself is not advanced here.
void GameOverLayer::checkShowInstruction() {
    int stars = countAllStars();
    RecordList<StarAwardDto>* awards = GlobalData::shareGlobalData()->getStarAwards();
    int step = SavedKeys::getStarAwardStep();
    if (awards && step >= 0 && step < int(awards->size()) && stars >= (*awards)[size_t(step)]->getStarNum()) {
        // Laid out on the whole screen: the board lies at the game area's edge (stage play places
        // it there), the pop-up at the screen's origin.
        if (InstructionLayer* hint =
                InstructionLayer::showInstructionBy("info_training_new_reward", this, true)) {
            hint->setPosition(-getPosition());
        }
    }
}

// Sets the flag even when there is no menu yet; initDatas() applies it later.
void GameOverLayer::showMenu() {
    menuEnabled_ = true;
    if (menu_) {
        menu_->setVisible(true);
        menu_->setEnabled(true);
    }
}

void GameOverLayer::hideMenu() {
    menuEnabled_ = false;
    if (menu_) {
        menu_->setVisible(false);
        menu_->setEnabled(false);
    }
}

// Only posts the notification and leaves the menu enabled; leaving the screen is up to whoever
// listens.
void GameOverLayer::playBtnCallback(eng::Ref*) {
    if (!menuEnabled_) {
        return;
    }
    eng::NotificationCenter::getInstance()->postNotification(kRetryNotification);
}

void GameOverLayer::shareBtnCallback(eng::Ref*) {
    if (!menuEnabled_) {
        return;
    }
    eng::Audio::get()->stopBackgroundMusic();
    playSound("material/sounds/tap.wav");
    // Cleared before the scene change, so that a second tap on this or another button is ignored
    // while the transition runs.
    menuEnabled_ = false;
    if (menu_) {
        menu_->setEnabled(false);
    }
    // Play modes without a case of their own go back to the bird selection.
    int code = NextSceneCode::kBirdSelect;
    switch (GlobalData::shareGlobalData()->getPlayMode()) {
    case GlobalData::kPlayModeStage:
        code = NextSceneCode::kPrePlay;
        break;
    case GlobalData::kPlayModeTreasure:
        code = NextSceneCode::kTreasure;
        break;
    default:
        break;
    }
    CutinScene::changeScene(code);
}

void GameOverLayer::rankingBtnCallback(eng::Ref*) {
    if (!menuEnabled_) {
        return;
    }
    eng::Audio::get()->stopBackgroundMusic();
    playSound("material/sounds/tap.wav");
    menuEnabled_ = false;
    if (menu_) {
        menu_->setEnabled(false);
    }
    rankingBtnCallback_callback();
}

// Moves on to the following stage and wraps round: with 60 stages, stage 60 leads to 1. The new
// stage is stored before the scene change, so the next scene can read it.
void GameOverLayer::rankingBtnCallback_callback() {
    GlobalData* global = GlobalData::shareGlobalData();
    int next = global->getPlayingStage() + 1;
    if (next > global->getStageNum()) {
        next = 1;
    }
    global->setPlayingStage(next);
    CutinScene::changeScene(NextSceneCode::kPrePlay);
}

void GameOverLayer::adBtnCallback(eng::Ref*) {}

// Swaps the two sound buttons, so that only the one for the opposite action shows. The choice is
// saved, and initDatas() applies it again on the next overlay.
void GameOverLayer::soundOnBtnCallback(eng::Ref*) {
    if (!menuEnabled_) {
        return;
    }
    // Sound is on: this button mutes it.
    if (soundOnBtn_) {
        soundOnBtn_->setVisible(false);
    }
    if (soundOffBtn_) {
        soundOffBtn_->setVisible(true);
    }
    eng::Audio::get()->setBackgroundMusicVolume(0);
    eng::Audio::get()->setEffectsVolume(0);
    SavedKeys::setSoundMuted(true);
}

// The reverse of soundOnBtnCallback(): both volumes return to full, not to an earlier level.
void GameOverLayer::soundOffBtnCallback(eng::Ref*) {
    if (!menuEnabled_) {
        return;
    }
    if (soundOffBtn_) {
        soundOffBtn_->setVisible(false);
    }
    if (soundOnBtn_) {
        soundOnBtn_->setVisible(true);
    }
    eng::Audio::get()->setBackgroundMusicVolume(1);
    eng::Audio::get()->setEffectsVolume(1);
    SavedKeys::setSoundMuted(false);
}

// Returns true only when the value was stored. Other targets and unknown names are left alone.
bool GameOverLayer::onAssignMember(eng::Ref* target, const std::string& name, eng::Ref* value) {
    if (target != this) {
        return false;
    }
    struct Member {
        const char* name;
        eng::RefPtr<eng::Node>* slot;
    };
    // Built on each call because it holds the addresses of this object's members. A new layout
    // member needs a row here.
    const Member members[] = {
        {"play_btn", &playBtn_}, {"share_btn", &shareBtn_},      {"ranking_btn", &rankingBtn_},
        {"ad_btn", &adBtn_},     {"sound_on_btn", &soundOnBtn_}, {"sound_off_btn", &soundOffBtn_},
    };
    for (const Member& m : members) {
        if (name == m.name) {
            *m.slot = dynamic_cast<eng::Node*>(value);
            // A value of the wrong type has already cleared the member at this point, so it reads
            // as null afterwards.
            if (!*m.slot) {
                eng::logWarning("GameOverLayer::onAssignMember(): member \"%s\" is not a node", m.name);
                return false;
            }
            return true;
        }
    }
    return false;
}

// An empty selector means the name was not found or the target is another object.
eng::CallbackResolver::MenuSelector GameOverLayer::onResolveMenuSelector(eng::Ref* target,
                                                                         const std::string& name) {
    if (target != this) {
        return {};
    }
    using Handler = void (GameOverLayer::*)(eng::Ref*);
    struct Selector {
        const char* name;
        Handler handler;
    };
    // Can be shared by all instances, since member function pointers are not tied to an object.
    // The handlers are virtual, so a subclass's override is the one that runs.
    static const Selector selectors[] = {
        {"playBtnCallback", &GameOverLayer::playBtnCallback},
        {"shareBtnCallback", &GameOverLayer::shareBtnCallback},
        {"rankingBtnCallback", &GameOverLayer::rankingBtnCallback},
        {"adBtnCallback", &GameOverLayer::adBtnCallback},
        {"soundOnBtnCallback", &GameOverLayer::soundOnBtnCallback},
        {"soundOffBtnCallback", &GameOverLayer::soundOffBtnCallback},
    };
    for (const Selector& s : selectors) {
        if (name == s.name) {
            Handler handler = s.handler;
            // The selector holds a plain pointer to this layer, so it must not be called after the
            // layer is gone.
            return [this, handler](eng::Ref* sender) { (this->*handler)(sender); };
        }
    }
    return {};
}
