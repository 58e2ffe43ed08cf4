/*
 * Builds the stage map from the stage and group tables and the saved progress, then runs its
 * scrolling, its buttons and its star award. The order inside setViews() matters: the sky sets
 * scale_, addStageButtons() lays out the board with it and fills buttons_ and totalStars_, and the
 * award panel is created and filled from those last. A touch moves the board through scrollTo()
 * and leaves a velocity behind, which tick() spends once the finger is up. The stage and back
 * buttons both end in leave(), which lets a single scene change through.
 */
#include "scenes/stage/ChooseScene.h"

#include "Layers/InstructionLayer.h"
#include "core/CutinScene.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/GroupDto.h"
#include "core/MathUtil.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "core/StarAwardDto.h"
#include "data/StageDto.h"
#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

SceneRegistration registration(NextSceneCode::kChoose, &ChooseScene::scene);

constexpr const char* kTapSound = "material/sounds/tap.wav";
const eng::Color3B kTitleColour{213, 85, 157};
// Where the stars, the title and the number sit on a stage picture (from its bottom-left); the
// pressed picture draws everything 6 lower.
constexpr float kStarX[3] = {40, 89, 138};
constexpr float kStarY = 102;
constexpr float kTitleX = 295;
constexpr float kTitleY = 100;
constexpr float kPressedDrop = 6;
// The title has the plate between the stars and the number badge.
constexpr float kTitleWidth = 220;
constexpr float kNumberX = 548;
// All three stars: the ribbon between the title and the number.
constexpr float kPerfectX = 468;
constexpr float kGroupGap = 400;
// The award's text over its bar.
constexpr float kAwardTextWidth = 430;
constexpr float kGroupDrop = 67.5f;

void tap() {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(kTapSound, false);
    }
}

// A label no wider than `width`: a longer text is drawn smaller rather than cut.
GameLabel* fittedLabel(const std::string& text, LabelStyle style, float width) {
    style.maxWidth = width;
    return GameLabel::create(text, style);
}

} // namespace

eng::Scene* ChooseScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (ChooseScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

ChooseScene* ChooseScene::create() {
    return eng::createRef<ChooseScene>();
}

bool ChooseScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setViews();
    InstructionLayer::showInstructionBy("info_training_1", this, true);
    return true;
}

void ChooseScene::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    // Music that is already playing is left alone, so it does not start again from the beginning.
    if (global->getIsBgm() && !eng::Audio::get()->isBackgroundMusicPlaying()) {
        eng::Audio::get()->playBackgroundMusic(kMusic, true);
    }

    backdrop_ = eng::Node::create();
    addChild(backdrop_, 0);
    board_ = eng::Node::create();
    addChild(board_, 1);

    // The sky behind the board: a bottom, six middles and a top, each as wide as the screen.
    float y = 0;
    const char* const sky[] = {"material/stage_board_bg1.png", "material/stage_board_bg2.png",
                               "material/stage_board_bg2.png", "material/stage_board_bg2.png",
                               "material/stage_board_bg2.png", "material/stage_board_bg2.png",
                               "material/stage_board_bg2.png", "material/stage_board_bg3.png"};
    for (size_t k = 0; k < std::size(sky); ++k) {
        eng::Sprite* part = eng::Sprite::create(sky[k]);
        eng::Size size = part->getContentSize();
        // Scaling to the screen's width changes the height too, so y grows by the scaled height
        // and the parts meet without a gap. A picture without a width keeps scale 1 instead of
        // dividing by zero.
        float s = size.width > 0 ? width / size.width : 1;
        part->setAnchorPoint(eng::Vec2(0, 0));
        part->setScale(s);
        part->setPosition(0, y);
        backdrop_->addChild(part);
        y += size.height * s;
        // The bottom part's scale becomes the scale of the whole board. It has to be known before
        // addStageButtons() runs, for pictures, buttons and gaps are all multiplied by it.
        if (k == 0) {
            scale_ = s;
        }
    }

    addStageButtons();

    backButton_ = eng::MenuItemSprite::create(eng::Sprite::create("material/btn_list_0.png"),
                                              eng::Sprite::create("material/btn_list_1.png"),
                                              [this](eng::Ref* r) { return_btn_callback(r); });
    backButton_->setCallbackName("return_btn_callback");
    backButton_->setAnchorPoint(eng::Vec2(0, 1));
    backButton_->setPosition(0, height + 40);
    eng::Menu* back = eng::Menu::createWithItem(backButton_);
    back->setPosition(0, 0);
    back->setTag(kBackMenuTag);
    addChild(back, 6);

    hearts_.load();
    struct Hidden {
        int tag;
        int value;
    };
    // Invisible labels that hold the hearts, gold and diamonds as they stood when the map was
    // built, to be found by their tags.
    for (const Hidden& h :
         {Hidden{kHeartLabelTag, hearts_.count()}, Hidden{kGoldLabelTag, SavedKeys::getGold()},
          Hidden{kDiamondLabelTag, SavedKeys::getDiamond()}}) {
        GameLabel* label = GameLabel::create(std::to_string(h.value), GameLabel::caption(30));
        label->setTag(h.tag);
        label->setVisible(false);
        addChild(label, 6);
    }

    setTouchMode(TouchMode::OneByOne);
    // Before the buttons and without taking the touch from them: a press on a stage button that
    // turns into a drag still moves the board.
    setTouchPriority(eng::Menu::kTouchPriority - 1);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    dragging_ = false;
    schedule([this](float dt) { tick(dt); }, "tick");
    schedule([this](float) { hearts_.tickSecond(MathUtil::shareMathUtil()->secondNow()); }, "hearts", 1.0f);
    // The nodes must exist before updateStarAward() writes to them, and the stars must already be
    // counted by addStageButtons().
    initStarAwardNode();
    updateStarAward();
}

void ChooseScene::addStageButtons() {
    GlobalData* global = GlobalData::shareGlobalData();
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    float s = scale_;
    const RecordList<StageDto>* stages = global->getStages();
    const RecordList<GroupDto>* groups = global->getGroups();
    size_t count = stages ? stages->size() : 0;

    // Stage 1 is unlocked before any lock is looked up, so a player without progress still finds
    // an open stage.
    SavedKeys::setStageUnlocked(1, true);
    boardMenu_ = eng::Menu::create();
    boardMenu_->setPosition(0, 0);
    board_->addChild(boardMenu_, 2);

    // The groups take the stages in order, each after a gap; a group's picture sits under its
    // buttons with its title on its top edge.
    auto addGroup = [&](size_t group, float bottom) {
        // Reads groups without a check: both callers make sure that it is not null and that the
        // index is in range.
        eng::Sprite* picture =
            eng::Sprite::create(std::string("material/") + (*groups)[group]->getBackground());
        picture->setAnchorPoint(eng::Vec2(0.5f, 0));
        picture->setScale(s);
        picture->setPosition(width / 2 + 10, bottom);
        board_->addChild(picture, 0);
        char name[64];
        // The file number is the group's index counted from 0, so the first group takes
        // stage_title_0.png.
        std::snprintf(name, sizeof name, "material/stage_title_%zu.png", group);
        eng::Sprite* title = eng::Sprite::create(name);
        title->setScale(s);
        title->setPosition(width / 2 + 10, bottom + picture->getContentSize().height * s);
        board_->addChild(title, 1);
    };
    size_t group = 0;
    int left = 0;
    if (groups && !groups->empty()) {
        addGroup(0, 160 * s);
        // `left` is how many stages the current group still takes. With groups of 3 and 4, stages
        // 0 to 2 use up the first; at i = 3 `left` is 0, so the second group opens with left = 4
        // and everything from there on sits one gap higher.
        left = (*groups)[0]->getNums();
    }
    float gaps = 0;
    float buttonHeight = eng::Sprite::create("material/stage.png")->getContentSize().height;
    float lastY = 0;
    buttons_.clear();
    totalStars_ = 0;
    for (size_t i = 0; i < count; ++i) {
        bool newGroup = false;
        // The last group has no successor: `left` then runs below zero and the remaining stages
        // stay in that group.
        if (left <= 0 && groups && group + 1 < groups->size()) {
            ++group;
            left = (*groups)[group]->getNums();
            gaps += kGroupGap * s;
            newGroup = true;
        }
        --left;
        // Buttons stand 0.64 of a picture's height apart, so neighbouring pictures overlap. With s
        // = 1, a picture 200 high and a screen 1000 high, the first three sit at 200, 328 and 456,
        // plus the gaps passed so far.
        float y = gaps + s * (buttonHeight * 0.64f * float(i) + height * 0.2f);
        if (newGroup) {
            addGroup(group, y - kGroupDrop * s);
        }
        StageDto* stage = (*stages)[i].get();
        StageButton b;
        b.index = static_cast<int>(i);
        b.id = stage->getStageId();
        b.locked = StageMapRules::isLocked(global->getIsStageLock(), b.id);
        // A locked stage shows no stars and adds none to the total, whatever is saved for it.
        b.stars = b.locked ? 0 : StageMapRules::starsOf(b.id);
        b.all = !b.locked && StageMapRules::allStarsOf(b.id);
        totalStars_ += b.stars;
        b.item = makeStageButton(b, stage->getTitle());
        // The locked plate's shift to the right is made up for in makeStageButton(), which moves
        // the number back by the same 28, so the numbers stay in one column.
        b.item->setPosition(width / 2 + (b.locked ? 28 * s : 0), y);
        // The vector takes a copy, so the item has to be set in b before this.
        buttons_.push_back(b);
        lastY = y;
        // Written into the shared stage table, not into the button: after the loop just the last
        // stage is marked final.
        stage->setIsFinal(i + 1 == count);
    }
    // The menu finds the topmost item under a touch first: the buttons are added from the top down,
    // so that where two pictures overlap the one whose plate is there takes the touch.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        boardMenu_->addChild(it->item);
    }
    // Leaves room above the last button, and is never less than the screen, so that a short board
    // simply does not scroll.
    boardHeight_ = std::max(lastY + 100 * s + 360 * s, height);
    // Needs the board's final height, for scrollTo() clamps against it; a stored position that no
    // longer fits is pulled back into range.
    scrollTo(global->getMenuPosition());
}

// Builds both faces of a button with the same decoration, since the menu item swaps the whole
// picture when pressed and anything on one face alone would vanish. The caller must have filled in
// the index, lock and stars of b; its item is still null here.
eng::MenuItemSprite* ChooseScene::makeStageButton(const StageButton& b, const char* title) {
    eng::Sprite* normal = eng::Sprite::create(b.locked ? "material/lockstage.png" : "material/stage.png");
    eng::Sprite* pressed =
        eng::Sprite::create(b.locked ? "material/lockstage_down.png" : "material/stage_down.png");
    for (eng::Sprite* picture : {normal, pressed}) {
        float drop = picture == pressed ? kPressedDrop : 0;
        if (!b.locked) {
            if (b.all) {
                eng::Sprite* perfect = eng::Sprite::create("material/golden-star-perfect.png");
                perfect->setScale(0.45f);
                perfect->setPosition(kPerfectX, kTitleY - drop);
                picture->addChild(perfect, 2);
            }
            for (int k = 0; k < 3; ++k) {
                // With 2 stars, k = 0 and 1 are golden and k = 2 is a shadow.
                eng::Sprite* star = eng::Sprite::create(k < b.stars ? "material/golden-star.png"
                                                                    : "material/golden-star_shadow.png");
                star->setScale(0.75f);
                star->setPosition(kStarX[k], kStarY - drop);
                picture->addChild(star, 1);
            }
        }
        LabelStyle titleStyle = GameLabel::banner(30, kTitleColour);
        titleStyle.shadow = false;
        GameLabel* label = fittedLabel(title, titleStyle, kTitleWidth);
        label->setPosition(kTitleX, kTitleY - drop);
        picture->addChild(label, 1);
        GameLabel* number = fittedLabel(std::to_string(b.index + 1), GameLabel::caption(30), 52);
        // A locked plate is drawn 28 shorter, for the map puts it 28 further right.
        number->setPosition(kNumberX - (b.locked ? 28 : 0), kTitleY - drop);
        picture->addChild(number, 1);
    }
    eng::MenuItemSprite* item =
        eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* r) { mode_btn_callback(r); });
    item->setCallbackName("mode_btn_callback");
    // The tag carries the index to mode_btn_callback(), which turns it back into a stage number.
    item->setTag(kButtonTagBase + b.index);
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setScale(scale_);
    // A locked button stays in the menu but cannot be pressed, so the callback needs no lock check
    // of its own.
    item->setEnabled(!b.locked);
    return item;
}

float ChooseScene::getScroll() const {
    return board_ ? board_->getPositionY() : 0;
}

// The one place that moves the board, so its limits hold for drags, coasting and the restored
// position alike. On a screen 960 high with a board of 3000, y may run from -2040 to 0: -2500
// becomes -2040, and 50 becomes 0. The inner min keeps the lower limit from rising above the upper
// one, which std::clamp does not allow.
void ChooseScene::scrollTo(float y) {
    float lowest = GlobalData::screenHeight() - boardHeight_;
    y = std::clamp(y, std::min(lowest, 0.0f), 0.0f);
    board_->setPositionY(y);
    backdrop_->setPositionY(y / kParallax);
}

// Stops any coasting and starts a new move count. This layer gets the touch ahead of the menu, so
// the count that mode_btn_callback() reads belongs to the press that triggered it. Returning true
// is what brings the later moves and the end of the touch here.
bool ChooseScene::onTouchBegan(eng::Touch* touch) {
    lastTouch_ = touch->getLocation();
    velocity_ = 0;
    moveCount_ = 0;
    dragging_ = true;
    return true;
}

void ChooseScene::onTouchMoved(eng::Touch* touch) {
    ++moveCount_;
    eng::Vec2 at = touch->getLocation();
    float dy = at.y - lastTouch_.y;
    lastTouch_ = at;
    // The last move alone decides the coasting. A move under 12 leaves none, so a finger that
    // slows down before lifting stops the board where it is; a jump of 150 moves the board by 150
    // but coasts at 100.
    velocity_ = std::fabs(dy) < 12 ? 0 : std::clamp(dy, -100.0f, 100.0f);
    scrollTo(getScroll() + dy);
}

void ChooseScene::onTouchEnded(eng::Touch*) {
    dragging_ = false;
    // A slow positive velocity is raised, so a release at 20 coasts as one at 50 would.
    if (velocity_ > 0 && velocity_ < 50) {
        velocity_ = 50;
    }
}

// Moves the board by the velocity and takes 1 off it on each call, without regard to the elapsed
// time. From 50 the board travels 50 + 49 + ... + 1 = 1275 in 50 calls, unless scrollTo() stops it
// at an edge first.
void ChooseScene::tick(float) {
    if (dragging_ || velocity_ == 0) {
        return;
    }
    scrollTo(getScroll() + velocity_);
    // A rest below 1 is set to zero; taking 1 off it would flip its sign and the board would
    // jitter back and forth.
    velocity_ = std::fabs(velocity_) < 1 ? 0 : velocity_ - std::copysign(1.0f, velocity_);
}

// The flag is never reset, so a second tap during the change of scene does nothing. The music is
// stopped here because the pre-play card starts its own only when none is playing.
void ChooseScene::leave(int code) {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    eng::Audio::get()->stopBackgroundMusic();
    CutinScene::changeScene(code);
}

void ChooseScene::mode_btn_callback(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItemSprite*>(sender);
    // The menu still reports a press that turned into a drag, so the move count decides: up to 5
    // moves are a tap, the sixth makes it a drag.
    if (!item || moveCount_ > kTapMoves || leaving_) {
        return;
    }
    tap();
    // Stage numbers count from 1: tag 20004 is index 4 and gives stage 5. PrePlayScene reads this
    // number back from GlobalData.
    int stage = item->getTag() - (kButtonTagBase - 1);
    // Ends any coasting, so the board stands still while the scene changes.
    unschedule("tick");
    GlobalData* global = GlobalData::shareGlobalData();
    global->setPlayingStage(stage);
    float lowest = std::min(GlobalData::screenHeight() - boardHeight_, 0.0f);
    // The board position that puts the chosen button at mid-screen. On a screen 960 high, a button
    // at 2000 gives 480 - 2000 = -1520; one at 200 gives 280, which is cut to 0, the bottom of the
    // board.
    global->setMenuPosition(std::clamp(GlobalData::screenHeight() / 2 - item->getPositionY(), lowest, 0.0f));
    eng::log("ChooseScene::mode_btn_callback(): stage %d", stage);
    leave(NextSceneCode::kPrePlay);
}

void ChooseScene::return_btn_callback(eng::Ref*) {
    if (leaving_) {
        return;
    }
    tap();
    leave(NextSceneCode::kLoading);
}

void ChooseScene::initStarAwardNode() {
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    eng::Sprite* panel = eng::Sprite::create("material/choose_scene_ui/cs_ui_bg_a.png");
    panel->setPosition(width / 2, GlobalData::gameHeight() - 160);
    // Added to the layer and not to the board, so the panel stays in place while the map scrolls.
    addChild(panel, 5);
    eng::Size size = panel->getContentSize();
    eng::Vec2 centre(size.width / 2, size.height / 2);

    eng::Sprite* frame = eng::Sprite::create("material/choose_scene_ui/cs_ui_bg_b.png");
    frame->setPosition(centre + eng::Vec2(-38, 3));
    panel->addChild(frame, 1);
    awardBar_ = eng::ProgressTimer::create(eng::Sprite::create("material/choose_scene_ui/cs_ui_bg_b_p.png"));
    awardBar_->setType(eng::ProgressTimer::Type::Bar);
    // With the midpoint at the left edge and change along x alone, the bar keeps its height and
    // fills from left to right.
    awardBar_->setMidpoint(eng::Vec2(0, 0.5f));
    awardBar_->setBarChangeRate(eng::Vec2(1, 0));
    awardBar_->setPosition(centre + eng::Vec2(-38, 3));
    panel->addChild(awardBar_, 2);

    // Lies at the same spot as the collect button but below it, so hiding that button uncovers
    // this one.
    idleButton_ = eng::Sprite::create("material/choose_scene_ui/cs_ui_uncollect_btn.png");
    idleButton_->setPosition(centre + eng::Vec2(260, 3));
    panel->addChild(idleButton_, 1);
    eng::Sprite* pressed = eng::Sprite::create("material/choose_scene_ui/cs_ui_collect_btn.png");
    pressed->setPosition(0, -4);
    collectButton_ =
        eng::MenuItemSprite::create(eng::Sprite::create("material/choose_scene_ui/cs_ui_collect_btn.png"),
                                    pressed, [this](eng::Ref* r) { award_btn_callback(r); });
    collectButton_->setCallbackName("award_btn_callback");
    collectButton_->setPosition(centre + eng::Vec2(260, 3));
    eng::Menu* menu = eng::Menu::createWithItem(collectButton_);
    menu->setPosition(0, 0);
    panel->addChild(menu, 3);

    // The award's crystals over the button, the text over the bar.
    eng::Sprite* crystal = eng::Sprite::create("material/choose_scene_ui/cs_ui_crystal.png");
    crystal->setPosition(centre + eng::Vec2(226, 50));
    panel->addChild(crystal, 4);
    // The texts start empty; updateStarAward() fills them in.
    rewardLabel_ = GameLabel::create("", GameLabel::caption(30));
    rewardLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
    rewardLabel_->setPosition(centre + eng::Vec2(250, 50));
    panel->addChild(rewardLabel_, 4);
    LabelStyle awardStyle = GameLabel::caption(30);
    awardStyle.maxWidth = kAwardTextWidth;
    awardText_ = GameLabel::create("", awardStyle);
    awardText_->setPosition(centre + eng::Vec2(-38, 40));
    panel->addChild(awardText_, 4);

    eng::Sprite* purse = eng::Sprite::create("material/totalCrystal_s.png");
    purse->setAnchorPoint(eng::Vec2(0.5f, 1));
    purse->setPosition(width / 2, height - 6);
    addChild(purse, 5);
    crystalLabel_ = eng::LabelBMFont::create("0", "material/Font/BC_txt_01.fnt");
    crystalLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
    crystalLabel_->setScale(0.5f);
    crystalLabel_->setPosition(78, 69);
    purse->addChild(crystalLabel_, 1);
}

// Works out the current award from the stars and the saved award step and shows it. It is called
// once when the map is built and again after each payout. Without an award table the list stays
// empty, and awardFor() is still asked.
void ChooseScene::updateStarAward() {
    GlobalData* global = GlobalData::shareGlobalData();
    std::vector<const StarAwardDto*> awards;
    if (const RecordList<StarAwardDto>* list = global->getStarAwards()) {
        for (const auto& a : *list) {
            awards.push_back(a.get());
        }
    }
    award_ = StageMapRules::awardFor(totalStars_, SavedKeys::getStarAwardStep(), awards,
                                     static_cast<int>(buttons_.size()));
    collectButton_->setVisible(award_.collectable);
    // More stars than the award asks for would take the percentage past 100, so the bar is capped
    // at full.
    awardBar_->setPercentage(std::min(award_.percent, 100.0f));
    std::string text = StageMapRules::awardText(award_, totalStars_, global->getLocalGetStars(),
                                                global->getLocalGetReward());
    awardText_->setString(text);
    rewardLabel_->setString("x " + std::to_string(award_.reward));
    crystalLabel_->setString(std::to_string(SavedKeys::getCrystals()));
}

void ChooseScene::award_btn_callback(eng::Ref*) {
    if (!award_.collectable) {
        return;
    }
    tap();
    // award_ still describes the award being paid, so the payout comes before updateStarAward()
    // replaces it. The saved step is raised first, or the same award would be worked out again.
    SavedKeys::setCrystals(SavedKeys::getCrystals() + award_.reward);
    SavedKeys::setStarAwardStep(SavedKeys::getStarAwardStep() + 1);
    updateStarAward();
}
