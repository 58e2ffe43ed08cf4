/*
 * Shows the card of the stage that the map stored in GlobalData, with its title, comment and three
 * targets, and starts or leaves it. setViews() looks the stage up once and keeps it in stage_ and
 * number_; without a valid stage the card stays blank and cannot be started. A tick each second
 * keeps the start button in step with the hearts. Both buttons go through leave(), while a
 * notification observed between onEnter() and onExit() can make the card active again.
 */
#include "scenes/stage/PrePlayScene.h"

#include "core/CutinScene.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "data/StageDto.h"
#include "engine/Audio.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstring>

namespace {

SceneRegistration registration(NextSceneCode::kPrePlay, &PrePlayScene::scene);

constexpr const char* kTapSound = "material/sounds/tap.wav";
constexpr const char* kOpedSkip = "stage_op_skip";
// The target rows on the panel, from its bottom, as the results show them.
constexpr float kRowY[3] = {290, 193, 96};
const eng::Color3B kTitleColour{213, 85, 157};
const eng::Color3B kTextColour{126, 107, 90};

void tap() {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(kTapSound, false);
    }
}

void playMusic() {
    // The map stops its own track on leaving, so this check passes on arrival from there.
    if (GlobalData::shareGlobalData()->getIsBgm() && !eng::Audio::get()->isBackgroundMusicPlaying()) {
        eng::Audio::get()->playBackgroundMusic(PrePlayScene::kMusic, true);
    }
}

eng::MenuItemSprite* button(const char* normal, const char* pressed, eng::MenuItem::Callback fn) {
    return eng::MenuItemSprite::create(eng::Sprite::create(normal), eng::Sprite::create(pressed),
                                       std::move(fn));
}

} // namespace

eng::Scene* PrePlayScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (PrePlayScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

PrePlayScene* PrePlayScene::create() {
    return eng::createRef<PrePlayScene>();
}

bool PrePlayScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setViews();
    return true;
}

void PrePlayScene::onEnter() {
    eng::Layer::onEnter();
    // The callback captures this layer, so it is registered only while the scene is on stage and
    // onExit() removes it under the same name.
    eng::NotificationCenter::getInstance()->addObserver(
        this, [this](eng::Ref* sender) { oped_skip_callback(sender); }, kOpedSkip);
}

void PrePlayScene::onExit() {
    eng::NotificationCenter::getInstance()->removeObserver(this, kOpedSkip);
    eng::Layer::onExit();
}

void PrePlayScene::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    playMusic();

    eng::Sprite* backdrop = eng::Sprite::create("material/messagebox_bg.png");
    backdrop->setPosition(width / 2, height / 2);
    eng::Size bs = backdrop->getContentSize();
    if (bs.width > 0 && bs.height > 0) {
        // The larger ratio covers the screen in both directions: a 320 x 320 picture on a 640 x
        // 960 screen gives 2 and 3, and at 3 nothing is left bare. The smaller one would leave
        // strips.
        backdrop->setScale(std::max(width / bs.width, height / bs.height));
    }
    addChild(backdrop, 0);
    panel_ = eng::Sprite::create("material/messagebox.png");
    panel_->setPosition(width / 2 + 5, height * 0.6f);
    addChild(panel_, 1);
    eng::Vec2 at = panel_->getPosition();
    eng::Size size = panel_->getContentSize();

    number_ = global->getPlayingStage();
    const RecordList<StageDto>* stages = global->getStages();
    // Stage numbers count from 1 and the list from 0, so stage 5 is entry 4. A number out of range
    // leaves stage_ null, which the code below and the callbacks check.
    if (stages && number_ >= 1 && number_ <= static_cast<int>(stages->size())) {
        stage_ = (*stages)[static_cast<size_t>(number_ - 1)].get();
    } else {
        eng::logWarning("PrePlayScene::setViews(): there is no stage %d", number_);
    }
    if (stage_) {
        int id = stage_->getStageId();
        if (SavedKeys::getStageAllStars(id)) {
            eng::Sprite* perfect = eng::Sprite::create("material/golden-star-perfect.png");
            perfect->setPosition(at.x + 20 - size.width / 2 + perfect->getContentSize().width / 2,
                                 at.y + 170);
            addChild(perfect, 3);
        }
        LabelStyle titleStyle = GameLabel::banner(48, kTitleColour);
        titleStyle.maxWidth = size.width * 0.85f;
        GameLabel* title = GameLabel::create(stage_->getTitle(), titleStyle);
        // The title is a child of the layer and is placed from the panel's centre; the comment and
        // the rows are children of the panel and count from its bottom-left corner.
        title->setPosition(at.x, at.y + 165);
        addChild(title, 2);

        // Hung from its line so that a long comment grows downwards, away from the title.
        LabelStyle commentStyle = GameLabel::board(26, kTextColour);
        commentStyle.maxWidth = size.width * 0.85f;
        commentStyle.maxLines = 3;
        GameLabel* comment = GameLabel::create(stage_->getComment(), commentStyle);
        comment->setAnchorPoint(eng::Vec2(0.5f, 1));
        comment->setPosition(size.width / 2, 390);
        panel_->addChild(comment, 2);

        bool japanese = std::strcmp(global->getLanguage(), "JPN") == 0;
        const auto& targets = stage_->getTargets();
        for (int k = 0; k < 3; ++k) {
            // Saved stars are numbered 1 to 3, the rows 0 to 2.
            stars_[k] = SavedKeys::getStageStar(id, k + 1);
            eng::Sprite* star = eng::Sprite::create(stars_[k] ? "material/golden-star.png"
                                                              : "material/golden-star_shadow.png");
            star->setPosition(120, kRowY[k]);
            // Each row owns a block of ten tags: row 1 has its star at base + 10 and its text at
            // base + 11.
            star->setTag(kTargetTagBase + 10 * k);
            panel_->addChild(star, 2);
            // A stage with fewer than three targets still gets all three rows, the spare ones with
            // a star and no text.
            const char* desc =
                k < static_cast<int>(targets.size()) ? targets[static_cast<size_t>(k)]->getDescription() : "";
            // A description longer than the row goes on to a second line.
            LabelStyle rowStyle = GameLabel::board(japanese ? 20 : 30, kTextColour);
            // The text starts at 160, so this width ends it 30 short of the panel's right edge.
            rowStyle.maxWidth = size.width - 190;
            rowStyle.maxLines = 2;
            rowStyle.align = eng::TextHAlignment::Left;
            GameLabel* text = GameLabel::create(desc, rowStyle);
            text->setAnchorPoint(eng::Vec2(0, 0.5f));
            text->setPosition(160, kRowY[k]);
            text->setTag(kTargetTagBase + 1 + 10 * k);
            panel_->addChild(text, 2);
        }
    }

    // The hearts must be loaded before the start button is made, for their count decides whether
    // it can be pressed.
    hearts_.load();
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    menu_->setTag(kMenuTag);
    addChild(menu_, 4);
    startButton_ =
        button("material/go.png", "material/go_down.png", [this](eng::Ref* r) { start_btn_callback(r); });
    startButton_->setCallbackName("start_btn_callback");
    startButton_->setTag(kStartTag);
    startButton_->setPosition(width / 2, at.y - 375);
    startButton_->setEnabled(hearts_.count() > 0 && stage_ != nullptr);
    menu_->addChild(startButton_);
    backButton_ = button("material/btn_list_0.png", "material/btn_list_1.png",
                         [this](eng::Ref* r) { return_btn_callback(r); });
    backButton_->setCallbackName("return_btn_callback");
    backButton_->setAnchorPoint(eng::Vec2(0, 1));
    backButton_->setPosition(0, height + 40);
    menu_->addChild(backButton_);

    schedule([this](float dt) { tick(dt); }, "tick", 1.0f);
}

// Tests the start button again after the hearts have had their second, so a change in their number
// shows without rebuilding the card. The condition must match the one in setViews().
void PrePlayScene::tick(float) {
    hearts_.tickSecond(MathUtil::shareMathUtil()->secondNow());
    startButton_->setEnabled(hearts_.count() > 0 && stage_ != nullptr);
}

void PrePlayScene::leave(int code) {
    if (leaving_) {
        return;
    }
    // Set once and never cleared, so whichever button comes first decides where the scene goes.
    leaving_ = true;
    eng::Audio::get()->stopBackgroundMusic();
    CutinScene::changeScene(code);
}

// Checks the stage but not the hearts: the disabled button is what holds back a player who has
// none. No heart is taken here either.
void PrePlayScene::start_btn_callback(eng::Ref*) {
    if (leaving_ || stage_ == nullptr) {
        return;
    }
    tap();
    // Stops the once-a-second update, which would otherwise go on changing the button while the
    // scene is being replaced.
    unschedule("tick");
    GlobalData::shareGlobalData()->setPlayingStage(number_);
    leave(NextSceneCode::kTraining);
}

void PrePlayScene::return_btn_callback(eng::Ref*) {
    if (leaving_) {
        return;
    }
    tap();
    leave(NextSceneCode::kChoose);
}

// Runs on the notification and not on a button. It lets the menu take touches, starts the music if
// it is silent, and schedules the update again under the key that start_btn_callback() had
// stopped.
void PrePlayScene::oped_skip_callback(eng::Ref*) {
    menu_->setEnabled(true);
    playMusic();
    schedule([this](float dt) { tick(dt); }, "tick", 1.0f);
}
