/*
 * Builds the treasure scene: sizes, layers, background, touch pads, birds, rows of stairs with
 * walls, and the displays. setViews runs the steps in an order they depend on: sprite sheets and
 * layers come first, then birds and stairs, and only then can standOnFirstRow join the two. Slots
 * 1 and 2 get a bird at once, while 3 and 4 get a pad and hidden score labels that joinPlayer
 * completes later through initBird and standOnFirstRow. makeStair and addStair also keep the stone
 * and wall counts that limit further ones.
 */
#include "scenes/versus/GameSceneTreasure.h"

#include "actors/Bird.h"
#include "actors/Stair.h"
#include "actors/TreasureFactory.h"
#include "actors/Wall.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/MathUtil.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <cmath>

namespace {

constexpr const char* kFont = "material/Font/BC_txt_01.fnt";
constexpr float kLabelScale = 0.6f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.5f;
constexpr eng::Color3B kJoinColour{229, 0, 79};
constexpr float kJoinGap = 12;
constexpr eng::Color3B kShadowColour{0, 0, 0};

// The two pictures of each background theme (themes 0 and 1 share the trees).
const char* const kThemes[5][2] = {
    {"material/trees_w1.png", "material/trees_w3.png"}, {"material/trees_w1.png", "material/trees_w3.png"},
    {"material/sky_w1.png", "material/sky_w3.png"},     {"material/hills_w1.png", "material/hills_w3.png"},
    {"material/boss_w1.png", "material/boss_w3.png"},
};

// One cycle lasts a second, half up to 1.2 and half back to 1. Each call builds a new action, so
// the pad and its label each run their own.
eng::Action* pulseForever() {
    return eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kPulseSeconds, kPulseScale), eng::ScaleTo::create(kPulseSeconds, 1.0f)}));
}

} // namespace

void GameSceneTreasure::setViews() {
    GlobalData* global = GlobalData::shareGlobalData();
    global->setPlayMode(GlobalData::kPlayModeTreasure);
    eng::Audio::get()->stopBackgroundMusic();
    // The bird bodies and the cloud pictures are frames of two sheets.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/Bird.plist");
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("material/cloud.plist");

    // Centres the game area: a screen 1000 wide and an area 800 wide give 100 on each side. Layers
    // placed at margin_ use game coordinates; padLayer_, frameLayer_ and the back menu use screen
    // coordinates and add margin_ themselves where needed.
    margin_ = (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2;
    rows_ = int(std::lround(GlobalData::screenHeight() / kFloorHeight));
    motion_.rules().right = GlobalData::gameWidth();
    // Row n lies at n * kFloorHeight, so the limits sit half a floor below row 1 and half a floor
    // above the top row. For 9 rows that is 0.5 to 9.5 floors, a span of exactly 9.
    motion_.rules().wrapBottom = 0.5f * kFloorHeight;
    motion_.rules().wrapTop = (float(rows_) + 0.5f) * kFloorHeight;

    bgLayer_ = eng::Layer::create();
    bgLayer_->setPositionX(margin_);
    addChild(bgLayer_, 0);
    playLayer_ = eng::Layer::create();
    playLayer_->setPositionX(margin_);
    addChild(playLayer_, 3);
    // Both collections need their layer before initStairs starts adding stairs and walls.
    stairs_.setLayer(playLayer_);
    hazards_.setLayer(playLayer_);
    hudLayer_ = eng::Layer::create();
    hudLayer_->setPositionX(margin_);
    addChild(hudLayer_, 5);
    padLayer_ = eng::Layer::create();
    addChild(padLayer_, 6);
    frameLayer_ = eng::Layer::create();
    addChild(frameLayer_, 15);

    initBackground();
    initFrame();
    initTouchSPs();

    initBird(1);
    initBird(2);
    initStairs();
    // Has to follow initBird, which sets the x used for the search, and initStairs, which makes
    // the row to stand on.
    standOnFirstRow(getBird(1));
    standOnFirstRow(getBird(2));
    TreasureFactory::shareTreasureFactory()->init(playLayer_.get());

    initBackButton();
    initTimer();
    for (int slot = 1; slot <= kSlots; ++slot) {
        initScoreLabels(slot);
    }

    // Stays hidden; startCountdown uses it as the node that runs the countdown's actions.
    readyLabel_ = GameLabel::create("READY", GameLabel::banner(40, GameLabel::kWhite));
    readyLabel_->setVisible(false);
    hudLayer_->addChild(readyLabel_);

    onSort();
    schedule([this](float dt) { tick(dt); }, "tick");
    // ccTouchesBegan and ccTouchesEnded take whole lists of touches, which is what this mode
    // delivers.
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
}

// Theme must be 0 to 4, an index into kThemes that is not checked here. The first call adds the
// two background sprites; later calls from refreshStairs keep those nodes and swap just their
// texture and rectangle, so nothing piles up in the layer.
void GameSceneTreasure::applyTheme(int theme) {
    theme_ = theme;
    const char* const* pictures = kThemes[theme];
    eng::Sprite* low = eng::Sprite::create(pictures[0]);
    eng::Sprite* high = eng::Sprite::create(pictures[1]);
    if (!bgLow_) {
        bgLow_ = low;
        bgHigh_ = high;
        bgLow_->setAnchorPoint({0, 0});
        bgHigh_->setAnchorPoint({0, 0});
        bgLayer_->addChild(bgLow_, 0);
        bgLayer_->addChild(bgHigh_, 0);
    } else {
        bgLow_->setTexture(low->getTexture());
        bgLow_->setTextureRect(low->getTextureRect());
        bgHigh_->setTexture(high->getTexture());
        bgHigh_->setTextureRect(high->getTextureRect());
    }
    bgLow_->setPosition(0, 0);
    // The upper picture starts where the lower one ends. This is set again on each call because
    // the height comes from the picture just applied.
    bgHigh_->setPosition(0, bgLow_->getContentSize().height);
}

void GameSceneTreasure::initBackground() {
    // Rounding a draw between 0 and 1 gives 0 to 4, with the two ends half as likely as the rest:
    // below 0.125 gives 0, while 0.125 up to 0.375 gives 1.
    applyTheme(int(std::lround(4 * randomDraw())));
}

void GameSceneTreasure::initFrame() {
    eng::Sprite* frame = eng::Sprite::create("material/IPADscrenFrame.png");
    frame->setAnchorPoint({0.5f, 0});
    frame->setPosition(GlobalData::screenWidth() / 2, 0);
    float h = frame->getContentSize().height;
    // Scales the frame evenly to the screen's height; a picture without height keeps scale 1
    // instead of dividing by zero.
    frame->setScale(h > 0 ? GlobalData::screenHeight() / h : 1);
    frameLayer_->addChild(frame);
}

void GameSceneTreasure::initTouchSPs() {
    for (int slot = 1; slot <= kSlots; ++slot) {
        const SlotLook& look = slotLook(slot);
        Slot& s = slots_[size_t(slot - 1)];
        s.pad = eng::Sprite::create(look.pad);
        s.pad->setPosition(margin_ + look.padX * GlobalData::gameWidth(),
                           look.padY * GlobalData::screenHeight());
        padLayer_->addChild(s.pad);
        if (slot <= 2) {
            continue;
        }
        s.pad->runAction(pulseForever());
        // Over the pad's top edge, in the arena's corner: on the pad it would hide the pad's
        // number, beside it the start banners in the middle.
        s.joinLabel = GameLabel::create("TOUCH\nTO JOIN", GameLabel::banner(26, kJoinColour));
        // The label's bottom edge: a pad centred at 100 and 120 high gives 100 + 60 + 12 = 172.
        // The content size ignores the scale, so the running pulse does not shift it.
        float top = s.pad->getPositionY() + s.pad->getContentSize().height / 2 + kJoinGap;
        s.joinLabel->setAnchorPoint({slot == 3 ? 0.0f : 1.0f, 0});
        s.joinLabel->setPosition(slot == 3 ? margin_ + GameLabel::kAreaInset
                                           : margin_ + GlobalData::gameWidth() - GameLabel::kAreaInset,
                                 top);
        s.joinLabel->runAction(pulseForever());
        padLayer_->addChild(s.joinLabel, 1);
    }
}

// Sets x and facing but no height, so the caller has to follow with standOnFirstRow. For slots 3
// and 4 this runs at joining, when the partner (slot 1 for 3, slot 2 for 4) already exists.
void GameSceneTreasure::initBird(int slot) {
    const SlotLook& look = slotLook(slot);
    Bird* bird = Bird::create();
    bird->setCanDoubleJump(true);
    bird->setCanFly(true);
    bird->initBird(look.bid, this);
    bird->setPositionX(look.startX);
    bird->setDirectionX(look.facing);
    if (look.facing < 0) {
        bird->faceLeft();
    } else {
        bird->faceRight();
    }
    // Birds 3 and 4 are drawn at the depth of the bird on their side of the screen.
    int depth = 1;
    if (slot > 2) {
        if (Bird* partner = getBird(slot - 2)) {
            depth = partner->getZOrder();
        }
    }
    playLayer_->addChild(bird, depth);
    slots_[size_t(slot - 1)].bird = bird;
}

// Empty places are stored too, so a row always takes four entries: row 3, column 2 is at index 2 *
// 4 + 2 = 10. checkSideOfStair and refreshStairs count on that layout.
Stair* GameSceneTreasure::makeStair(int column, int row, int state) {
    Stair* stair = Stair::create();
    stair->initStair(column, float(row) * kFloorHeight, 1);
    stair->setLevel(row);
    stair->setState(state);
    if (state == STAIR_STONE) {
        ++stones_;
    }
    return stairs_.add(stair);
}

// Each bird starts with its feet on the bottom row under its start x, standing, so that its
// player's first press is a jump.
void GameSceneTreasure::standOnFirstRow(Bird* bird) {
    for (const auto& ref : stairs_) {
        Stair* stair = ref.get();
        if (stair->getLevel() != 1 ||
            std::fabs(stair->getPositionX() - bird->getPositionX()) > stair->getWidth() / 2) {
            continue;
        }
        // The same height as in landOn, so checkBirdAndStairs finds the bird resting properly on
        // its stair. If no stair of row 1 is under its x, the bird is left as it was.
        bird->setPositionY(stair->getPositionY() + bird->getHeight() / 2 + stair->getHeight() / 2);
        bird->setCurrentStair(stair);
        bird->setFlying(false);
        bird->setFlyVY(0);
        bird->setDirectionY(-1);
        bird->stand();
        return;
    }
}

void GameSceneTreasure::initStairs() {
    // The bottom row has no gaps, which gives each start position a stair and leaves a floor while
    // the other rows are shuffled.
    for (int column = 0; column < 4; ++column) {
        makeStair(column, 1, STAIR_NORMAL)->setUnDefeat(true);
    }
    for (int row = 2; row <= rows_; ++row) {
        addStair(row);
    }
}

void GameSceneTreasure::addStair(int row) {
    std::array<int, 4> line = MathUtil::shareMathUtil()->randomCloudLine(0.5f);
    for (int column = 0; column < 4; ++column) {
        float r = randomDraw();
        int state = line[size_t(column)] ? STAIR_NORMAL : STAIR_EMPTY;
        // A special stair replaces the plain or empty place from the line. Once kMaxStones is
        // reached, a draw below 0.05 keeps that place as it was, since melting stairs take just
        // 0.05 up to 0.1.
        if (r < 0.05f && stones_ < kMaxStones) {
            state = STAIR_STONE;
        } else if (r >= 0.05f && r < 0.1f) {
            state = STAIR_DISAPPEAR;
        }
        makeStair(column, row, state);
    }
    float r = randomDraw();
    // One new draw for the whole row: below 0.1 a low wall, 0.1 up to 0.2 a high one, otherwise
    // none.
    if (r < 0.2f && wallCount_ < kMaxWalls) {
        Wall* wall = Wall::create();
        wall->setWallHigh(r >= 0.1f);
        wall->setLevel(row);
        // Gives 160, 320 or 480 for draws between 0 and 1; the middle is twice as likely, as 0.25
        // up to 0.75 rounds to it.
        float x = float(std::lround(2 * randomDraw()) + 1) * 160;
        wall->setPosition(x, float(row) * kFloorHeight + wall->getHeight() / 2);
        hazards_.add(wall);
        ++wallCount_;
    }
}

void GameSceneTreasure::initBackButton() {
    auto* item = eng::MenuItemImage::create("material/btn_list_0.png", "material/btn_list_1.png",
                                            [this](eng::Ref* sender) {
                                                playSound("material/sounds/tap.wav");
                                                retry_callback(sender);
                                            });
    item->setCallbackName("retry_callback");
    item->setAnchorPoint({0, 1});
    item->setPosition(margin_ - 20, GlobalData::screenHeight() + 40);
    backItem_ = item;
    backMenu_ = eng::Menu::createWithItem(item);
    // With the menu at the origin, the item's position counts directly in screen coordinates.
    backMenu_->setPosition(0, 0);
    addChild(backMenu_, 7);
}

void GameSceneTreasure::initTimer() {
    timerBg_ = eng::Sprite::create("material/timer_bg.png");
    float half = timerBg_->getContentSize().height / 2;
    // The 20 lets the top of the dial stand out above the screen's edge.
    eng::Vec2 at(GlobalData::gameWidth() / 2, GlobalData::screenHeight() - half + 20);
    timerBg_->setPosition(at);
    hudLayer_->addChild(timerBg_, 0, kTimerBgTag);
    timer_ = eng::ProgressTimer::create(eng::Sprite::create("material/timer.png"));
    timer_->setType(eng::ProgressTimer::Type::Radial);
    timer_->setReverseDirection(true);
    // The share of time left: 45 of 60 seconds shows 75 percent. secondsTotal_ must not be zero.
    timer_->setPercentage(float(secondsLeft_) * 100 / float(secondsTotal_));
    timer_->setPosition(at);
    hudLayer_->addChild(timer_, 1, kTimerTag);
}

// The number is drawn twice, the coloured face 2 to the right of and 4 above its dark shadow, so
// both labels need the same text. Slots 3 and 4 stay hidden until joinPlayer shows them.
void GameSceneTreasure::initScoreLabels(int slot) {
    const SlotLook& look = slotLook(slot);
    Slot& s = slots_[size_t(slot - 1)];
    bool shown = slot <= 2;
    s.goldBox = eng::Sprite::create("material/gold_bg.png");
    s.goldBox->setPosition(look.labelX - 10, 22.5f);
    s.goldBox->setVisible(shown);
    hudLayer_->addChild(s.goldBox, 0);
    s.shadow = eng::LabelBMFont::create("0", kFont);
    s.shadow->setScale(kLabelScale);
    s.shadow->setColor(kShadowColour);
    s.shadow->setPosition(look.labelX + 40, 20);
    s.shadow->setVisible(shown);
    hudLayer_->addChild(s.shadow, 1);
    s.face = eng::LabelBMFont::create("0", kFont);
    s.face->setScale(kLabelScale);
    s.face->setColor(look.colour);
    s.face->setPosition(look.labelX + 42, 24);
    s.face->setVisible(shown);
    hudLayer_->addChild(s.face, 2);
}
