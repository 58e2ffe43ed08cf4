/*
 * Plays the opening of a run as timed actions on introLayer_, and shows short notices on
 * frameLayer_. Two action sequences start together in the intro and share no state: one clears the
 * sky and gives touch back, the other flies the mother bird through and then hands over to bird_.
 * Their order rests on their durations alone, so a change to one delay can reorder the handover
 * and the return of touch.
 */
#include "scenes/rogue/GameScene.h"

#include "actors/Bird.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"

#include "engine/Action.h"
#include "engine/LabelTTF.h"

#include <algorithm>

namespace {
constexpr int kSkyPictures = 7;
}

// The run opens with the sky sliding past while the mother bird carries the player's bird up and
// drops it above the start row; touches wait until the last of the sky has gone.
void GameScene::runIntro() {
    setTouchEnabled(false);
    const float screenW = GlobalData::screenWidth();
    const float screenH = GlobalData::screenHeight();

    eng::Node* sky = eng::Node::create();
    introLayer_->addChild(sky);
    float y = 0;
    float pictureHeight = 0;
    for (int i = 0; i < kSkyPictures; ++i) {
        eng::Sprite* picture = eng::Sprite::create("material/sky_w2.png");
        picture->setAnchorPoint({0, 0});
        picture->setPosition(leftMargin_, y);
        pictureHeight = picture->getContentSize().height;
        y += pictureHeight;
        sky->addChild(picture);
    }
    // The seven pictures stack up from y = 0, yet the stack moves down ten heights, so its top
    // edge passes the layer's origin after about 7/10 of 5.3 s, or 3.7 s.
    sky->runAction(eng::MoveTo::create(5.3f, {0, -10 * pictureHeight}));

    eng::Sprite* fade = eng::Sprite::create("material/mumfade.png");
    fade->setAnchorPoint({0, 1});
    fade->setPosition(leftMargin_, 0);
    introLayer_->addChild(fade);
    // The counted reference keeps the sky node alive until the callback below has run, 1.25 + 4.0
    // = 5.25 s in, just before the sky's own move would end.
    eng::RefPtr<eng::Node> skyRef = sky;
    fade->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.25f),
        eng::MoveTo::create(4.0f, {leftMargin_, 1.25f * fade->getContentSize().height}),
        eng::CallFunc::create([this, skyRef] {
            skyRef->removeFromParent();
            setTouchEnabled(true);
        }),
        eng::RemoveSelf::create(),
    }));

    eng::Node* mother = eng::Node::create();
    mother->setPosition(screenW / 2, -screenH);
    introLayer_->addChild(mother);
    if (eng::Node* flight = createEffect("mumfly100001", EffectPlay::Repeat)) {
        mother->addChild(flight);
    }
    Bird* carried = Bird::create();
    carried->initBird(GlobalData::shareGlobalData()->getPlayerBid(), nullptr);
    carried->drop(false);
    mother->addChild(carried, 1);
    if (eng::Node* speed = createEffect("speed", EffectPlay::Repeat)) {
        mother->addChild(speed, 2);
    }
    // Two moves of 2 s each end at 4 s, so bird_ jumps about 1.25 s before touch returns. The
    // callback must come before RemoveSelf, while mother still holds the carried bird its raw
    // pointer refers to.
    mother->runAction(eng::Sequence::create({
        eng::Ease::create(eng::MoveTo::create(2.0f, {screenW / 2, screenH * 3 / 7}), eng::EaseKind::Out,
                          1.8f),
        eng::Ease::create(eng::MoveTo::create(2.0f, {screenW / 2, screenH * 1.5f}), eng::EaseKind::In, 1.75f),
        eng::CallFunc::create([this, carried] {
            carried->destroyAnimations();
            mum_fly_overcall();
        }),
        eng::RemoveSelf::create(),
    }));
    playSound("material/sounds/mom.wav");
}

void GameScene::mum_fly_overcall() {
    introDone_ = true;
    bird_->jump2();
}

void GameScene::displayNotification(const std::string& text, float heightFraction) {
    const eng::Vec2 at(GlobalData::screenWidth() / 2, GlobalData::screenHeight() * heightFraction);
    eng::Sprite* band = eng::Sprite::create("material/tmp.png");
    band->setAnchorPoint({0.5f, 0.5f});
    // A picture without width keeps its own scale, which avoids a division by zero.
    if (band->getContentSize().width > 0) {
        band->setScaleX(GlobalData::screenWidth() / band->getContentSize().width);
    }
    band->setScaleY(0.6f);
    band->setOpacity(0);
    band->setPosition(at);
    // A "|" in a text of the data file starts a new line; a long text wraps within the game area.
    std::string lines = text;
    std::replace(lines.begin(), lines.end(), '|', '\n');
    LabelStyle style = GameLabel::banner(40, {220, 120, 180});
    style.maxLines = 3;
    GameLabel* label = GameLabel::create(lines, style);
    label->setOpacity(0);
    label->setPosition(at);
    for (eng::Node* node : {static_cast<eng::Node*>(band), static_cast<eng::Node*>(label)}) {
        frameLayer_->addChild(node);
        // Each node needs its own actions. The fades add up to 1.5 + 1.0 + 1.5 = 4 s, matching the
        // rise, so both nodes are invisible again when removed.
        node->runAction(eng::Sequence::create({
            eng::Spawn::create({
                eng::MoveBy::create(4.0f, {0, 75}),
                eng::Sequence::create(
                    {eng::FadeIn::create(1.5f), eng::DelayTime::create(1.0f), eng::FadeOut::create(1.5f)}),
            }),
            eng::RemoveSelf::create(),
        }));
    }
}
