/*
 * Shows the engine's features on a single screen: sprites with actions, labels, a menu, progress
 * displays, a scroll view and a text box. applicationDidFinishLaunching builds one scene, passing
 * it and the visible size to a helper for each group, and then runs it. The menu and the text box
 * report through a shared status label, which therefore has to exist before them. Pictures are
 * made in code by DemoAssets, and the two remaining handlers pause and resume drawing and music.
 */
#include "DemoApp.h"

#include "DemoAssets.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/ProgressTo.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"

#include <cstdio>

using namespace eng;

namespace {

Sprite* ballSprite(int d, Color3B c, Vec2 at) {
    Sprite* s = Sprite::createWithTexture(DemoAssets::ball(d, c));
    s->setPosition(at);
    return s;
}

void addSprites(Node* root, Size v) {
    Sprite* sun = ballSprite(140, {255, 200, 40}, {v.width - 120, v.height - 130});
    sun->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f)})));
    root->addChild(sun);
    Sprite* spinner = Sprite::createWithTexture(DemoAssets::solid(80, 80, {80, 200, 120, 255}));
    spinner->setPosition(120, v.height - 130);
    // 360 degrees in 4 seconds, repeated without a jump because each turn ends where it began.
    spinner->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
    root->addChild(spinner);
    Sprite* mirrored = Sprite::createWithTexture(DemoAssets::ball(60, {120, 160, 255}));
    mirrored->setPosition(240, v.height - 130);
    mirrored->setFlipX(true);
    mirrored->setOpacity(160);
    root->addChild(mirrored);
}

void addLabels(Node* root, Size v) {
    LabelTTF* title =
        LabelTTF::create("Engine demo  \xE3\x82\xA8\xE3\x83\xB3\xE3\x82\xB8\xE3\x83\xB3", "Helvetica", 48);
    title->setPosition(v.width / 2, v.height - 60);
    root->addChild(title);
    LabelTTF* body =
        LabelTTF::create("System-font text wraps inside its box and can be centred, left or right "
                         "aligned.",
                         "Helvetica", 26, Size(520, 0), TextHAlignment::Center);
    body->setColor({220, 120, 180});
    body->setPosition(v.width / 2, v.height - 260);
    root->addChild(body);
    LabelBMFont* score = LabelBMFont::create("0", "demo_digits.fnt");
    score->setPosition(v.width / 2, v.height - 360);
    root->addChild(score);
    // Scheduled on the label itself, so the captured pointer is used just as long as the label
    // lives and its schedule runs.
    score->schedule(
        [score](float) {
            char text[32];
            // Whole-number arithmetic: frame 60 gives 60 * 7 / 6 = 70. The cast matches %llu, and
            // 32 bytes hold a sign and the longest 64-bit number.
            std::snprintf(text, sizeof text, "+%llu",
                          static_cast<unsigned long long>(Director::getInstance()->getFrameCount() * 7 / 6));
            score->setString(text);
        },
        "count", 0.1f);
}

// The callbacks keep the plain status pointer, so the label must live as long as the menu; here
// both are children of the same scene.
void addMenu(Node* root, Size v, LabelTTF* status) {
    auto* play = MenuItemSprite::create(Sprite::createWithTexture(DemoAssets::ball(110, {240, 80, 80})),
                                        Sprite::createWithTexture(DemoAssets::ball(110, {160, 40, 40})),
                                        [status](Ref*) {
                                            status->setString("play pressed");
                                            Audio::get()->playEffect("material/sounds/tap.wav");
                                        });
    play->setPosition(v.width / 2 - 150, 420);
    auto* toggle = MenuItemLabel::create(LabelTTF::create("Stats", "Helvetica", 40), [status](Ref*) {
        Director* d = Director::getInstance();
        d->setDisplayStats(!d->isDisplayStats());
        // Read back after the switch, so the text tells the new state.
        status->setString(d->isDisplayStats() ? "statistics on" : "statistics off");
    });
    toggle->setPosition(v.width / 2, 420);
    auto* off = MenuItemLabel::create(LabelTTF::create("Off", "Helvetica", 40));
    off->setEnabled(false);
    off->setPosition(v.width / 2 + 150, 420);
    Menu* menu = Menu::create(play, toggle, off);
    menu->setPosition(0, 0);
    root->addChild(menu, 5);
}

void addProgress(Node* root, Size v) {
    Sprite* barPicture = Sprite::createWithTexture(DemoAssets::solid(300, 30, {90, 220, 90, 255}));
    // 8 larger than the bar each way, which leaves a border of 4 around it. It is added first, so
    // the bar is drawn on top.
    Sprite* frame = Sprite::createWithTexture(DemoAssets::solid(308, 38, {40, 40, 40, 255}));
    frame->setPosition(v.width / 2 - 120, 560);
    root->addChild(frame);
    ProgressTimer* bar = ProgressTimer::create(barPicture);
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint on the left edge and a change rate in x alone make the bar grow from left to
    // right at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(frame->getPosition());
    bar->runAction(RepeatForever::create(
        Sequence::create({ProgressFromTo::create(2.0f, 0, 100), DelayTime::create(0.5f)})));
    root->addChild(bar);
    ProgressTimer* dial =
        ProgressTimer::create(Sprite::createWithTexture(DemoAssets::ball(120, {255, 170, 0})));
    dial->setPosition(v.width / 2 + 200, 560);
    dial->setPercentage(62);
    // ProgressTo starts from the current value: the first round goes from 62 to 100, later ones
    // from 0 to 100, as each round ends at 0.
    dial->runAction(RepeatForever::create(
        Sequence::create({ProgressTo::create(1.5f, 100), ProgressTo::create(1.5f, 0)})));
    root->addChild(dial);
}

void addScrollView(Node* root, Size v) {
    Scale9Sprite* back = Scale9Sprite::createWithSprite(
        Sprite::createWithTexture(DemoAssets::panel(48, 14, {30, 50, 90, 255}, {200, 220, 255, 255})),
        Rect(16, 16, 16, 16));
    back->setContentSize(Size(v.width - 80, 250));
    back->setAnchorPoint({0, 0});
    back->setPosition(40, 60);
    root->addChild(back);
    Node* content = Node::create();
    content->setContentSize(Size(v.width - 100, 900));
    for (int i = 0; i < 15; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "Row %d of the scroll view", i + 1);
        LabelTTF* row = LabelTTF::create(text, "Helvetica", 30);
        row->setAnchorPoint({0, 0.5f});
        // Rows run down from the top of the content: the first at 870, the fifteenth at 900 - 30 -
        // 840 = 30, which fills the 900 evenly.
        row->setPosition(20, 900 - 30 - float(i) * 60);
        content->addChild(row);
    }
    ScrollView* view = ScrollView::create(Size(v.width - 100, 230), content);
    view->setDirection(ScrollView::Direction::Vertical);
    // 10 inside the back panel on each side: 230 + 2 * 10 is the panel's 250.
    view->setPosition(50, 70);
    // The content is taller than the view and measured from the bottom, so the lowest offset, 230
    // - 900 = -670, shows row 1 at the start.
    view->setContentOffset(view->minContainerOffset());
    root->addChild(view);
}

} // namespace

bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // Set before the visible size is read, since the layout below is built from that size.
    director->setDesignResolution(Size(854, 1138));
    // The font file has to be written before addLabels loads it. A failure is just logged, and the
    // demo goes on.
    if (!DemoAssets::writeBitmapFont(assetDir_)) {
        log("engine-demo: the bitmap-font label will show placeholders");
    }
    Size v = director->getVisibleSize();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({24, 28, 44, 255}), -10);
    addSprites(scene, v);
    addLabels(scene, v);
    LabelTTF* status = LabelTTF::create("tap a button", "Helvetica", 28);
    status->setPosition(v.width / 2, 340);
    scene->addChild(status);
    addMenu(scene, v, status);
    addProgress(scene, v);
    addScrollView(scene, v);
    EditBox* box = EditBox::create(
        Size(500, 56),
        Scale9Sprite::createWithSprite(
            Sprite::createWithTexture(DemoAssets::panel(48, 10, {250, 250, 250, 255}, {120, 120, 120, 255})),
            Rect(16, 16, 16, 16)));
    box->setPlaceHolder(" Type here and press Return");
    box->setFontColor({20, 20, 20});
    box->setPosition(v.width / 2, 660);
    // Runs when typing is finished and copies the text into the status label.
    box->setReturnCallback([status](EditBox* b) { status->setString("typed: " + b->getText()); });
    scene->addChild(box);
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    // Stops drawing and music while the app is out of sight; applicationWillEnterForeground undoes
    // both.
    Director::getInstance()->stopAnimation();
    Audio::get()->pauseBackgroundMusic();
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    Audio::get()->resumeBackgroundMusic();
}
