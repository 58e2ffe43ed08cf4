/*
 * Builds the screen on which the player picks a bird, and carries the choice on to the game.
 * setViews settles the saved crystals and trophies first and then lays out a grid of cells, each
 * with its own button. A button stores the chosen bird in GlobalData and opens a ConfirmLayer,
 * whose answer comes back as a notification and not as a return value. Those notifications are
 * observed between onEnter and onExit. Once leave has run, its flag blocks further choices and
 * exits.
 */
#include "scenes/front/BirdSelectScene.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Layers/ConfirmLayer.h"
#include "Layers/InstructionLayer.h"
#include "core/CutinScene.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "core/SceneRegistry.h"
#include "core/TrophyDto.h"

#include "engine/Audio.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

// Built during static initialisation, which ties the scene code to scene() without a call from
// anywhere in this code.
SceneRegistration registration(NextSceneCode::kBirdSelect, &BirdSelectScene::scene);

constexpr int kRootBird = BirdSelectScene::kBirdIdBase + BirdSelectScene::kRootTag;
// Half the distance between neighbouring stars, which therefore stand 23 apart.
constexpr float kStarPitch = 11.5f;
// A cell is 180 high: the bird stands in its ring a little above the middle, its stars below it, the
// crown on the ring's top and the reward dot in the top-right corner.
constexpr float kBirdRise = 14;
constexpr float kStarDrop = 82;
constexpr float kCrownRise = 88;
constexpr float kCrownScale = 0.6f;
constexpr float kDotRise = 64;
constexpr float kPressedDrop = 5;
// The tiers' inner colours, top to bottom: sky, mint, lemon, pink (tints of a white card).
constexpr eng::Color3B kTierTint[BirdSelectScene::kTiers] = {
    {0xd2, 0xf3, 0xff}, {0xcf, 0xf5, 0xdc}, {0xff, 0xf1, 0xb0}, {0xff, 0xd3, 0xe8}};

void tap() {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect("material/sounds/tap.wav", false);
    }
}

// The bird's card: the plate with the bird's standing figure on it, `drop` lower when pressed.
eng::Node* birdFace(int bid, float drop) {
    eng::Sprite* plate = eng::Sprite::create("material/mods/mod000000.png");
    const eng::Size size = plate->getContentSize();
    eng::Node* face = eng::Node::create();
    face->setContentSize(size);
    // The bird is a child of the plate, so lowering the plate lowers both, while the face keeps
    // its size and the button its outline.
    plate->setPosition(size.width / 2, size.height / 2 - drop);
    face->addChild(plate);
    // Without an animation for this id the card is just the empty plate.
    if (RoleAnimationLayer* bird = AnimationUtil::shareAnimationUtil()->createByRID(bid)) {
        bird->setPosition(size.width / 2, size.height / 2);
        plate->addChild(bird);
        bird->setBird(nullptr);
        bird->run(6);
    }
    return face;
}

} // namespace

eng::Scene* BirdSelectScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (BirdSelectScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

BirdSelectScene* BirdSelectScene::create() {
    return eng::createRef<BirdSelectScene>();
}

bool BirdSelectScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    // Must come before the instruction, which is chosen by the crystal count that setViews loads.
    setViews();
    InstructionLayer::showInstructionBy(crystals_ < 1 ? "info_select_1" : "info_select_3", this, true);
    return true;
}

void BirdSelectScene::setViews() {
    GlobalData* g = GlobalData::shareGlobalData();
    const float sw = GlobalData::screenWidth();
    const float sh = GlobalData::screenHeight();
    g->setInShop(true);

    eng::Sprite* background = eng::Sprite::create("material/trees_w3.png");
    background->setPosition(sw / 2, sh / 2);
    const eng::Size picture = background->getContentSize();
    // The larger ratio makes the picture cover the screen without gaps: 640 x 960 on a 720 x 960
    // screen is scaled by 1.125. The test avoids dividing by a zero size.
    if (picture.width > 0 && picture.height > 0) {
        background->setScale(std::max(sw / picture.width, sh / picture.height));
    }
    addChild(background);

    crystalPanel_ = eng::Sprite::create("material/totalCrystal.png");
    crystalPanel_->setAnchorPoint({0.5f, 1});
    crystalPanel_->setPosition(sw / 2, sh);
    addChild(crystalPanel_, 4);
    // Pending crystals are paid in before the balance is read, so the label already includes them.
    if (SavedKeys::payPendingCrystals() > 0) {
        InstructionLayer::showInstructionBy("info_lost_and_found", this, true);
    }
    crystals_ = SavedKeys::getCrystals();
    crystalLabel_ = eng::LabelBMFont::create(std::to_string(crystals_), "material/Font/BC_txt_01.fnt");
    crystalLabel_->setAnchorPoint({0, 0.5f});
    crystalLabel_->setPosition(78, 69);
    crystalLabel_->setScale(0.5f);
    crystalPanel_->addChild(crystalLabel_);

    grid_ = eng::Node::create();
    addChild(grid_, 1);
    starContainer_ = eng::Node::create();
    addChild(starContainer_, 3);

    // Every other bird's abilities are its own from its first check; the root bird's slots open as
    // that count grows. One flush for the whole recount.
    {
        // Lives to the end of this block, so the saves made inside it belong to one group.
        SavedKeys::Group group;
        trained_ = 0;
        for (const auto& tier : kGrid) {
            for (int tag : tier) {
                // The root bird is left out of the count because its own progress is built from
                // the others.
                if (tag != kRootTag && g->checkTrophys(kBirdIdBase + tag)) {
                    ++trained_;
                }
            }
        }
        // Stored before the root bird's check, so that the check finds the new count.
        SavedKeys::setExpInt(kRootBird, "RPG_EXP_MAIN_SPECIAL", trained_);
        g->checkTrophys(kRootBird);
    }

    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    grid_->addChild(menu_, 2);
    eng::Sprite* pressed = eng::Sprite::create("material/btn_list_1.png");
    returnButton_ = eng::MenuItemSprite::create(eng::Sprite::create("material/btn_list_0.png"), pressed,
                                                [this](eng::Ref* r) { return_callback(r); });
    returnButton_->setCallbackName("return_callback");
    returnButton_->setAnchorPoint({0, 1});
    // With its top-left corner as anchor, the button sits 20 to the left of the screen and 40
    // above its top edge.
    returnButton_->setPosition(-20, sh + 40);
    menu_->addChild(returnButton_);

    eng::Sprite* strip = eng::Sprite::create("material/tmp.png");
    strip->setPosition(sw / 2, sh * 0.86f);
    // Stretches the strip to the full screen width, whatever the width of its picture.
    strip->setScaleX(sw / strip->getContentSize().width);
    strip->setScaleY(0.5f);
    strip->setOpacity(100);
    addChild(strip, 2);
    LabelStyle titleStyle = GameLabel::banner(28, eng::Color3B{220, 120, 180});
    GameLabel* title = GameLabel::create(g->getLocalSelectHero(), titleStyle);
    title->setPosition(sw / 2, sh * 0.86f);
    addChild(title, 2);

    // The menu, the grid and the star container must exist by now, because addCell puts its nodes
    // into them.
    for (int i = 0; i < kTiers; ++i) {
        for (int k = 0; k < kPlaces; ++k) {
            addCell(i, k);
        }
    }

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Until the first roulette is done, the dialog opens at once for the root bird. This comes
    // last because the callback uses the cells, the return button and the crystal count.
    if (!SavedKeys::getFirstRouletteDone()) {
        bird_btn_callback(nullptr);
    }
}

void BirdSelectScene::addCell(int tier, int place) {
    GlobalData* g = GlobalData::shareGlobalData();
    // Place 0 stands at 22% of the screen width and place 1 at 50%. Tier 0 is the top row at
    // height 810, and each further tier is 180 lower, down to 270 for tier 3.
    const float x = GlobalData::screenWidth() * (0.22f + 0.28f * float(place));
    const float y = float(3 - tier) * 180 + 270;
    // Cells are stored row by row, so the tier picks the row and the place the position in it.
    Cell& cell = cells_[size_t(tier * kPlaces + place)];
    cell.tag = kGrid[size_t(tier)][size_t(place)];
    cell.bid = kBirdIdBase + cell.tag;
    cell.tier = tier;
    cell.stars = cell.tag == kRootTag ? 0 : tier + 1;
    const TrophyDto* set = g->getTrophyByBirdID(cell.bid);
    // A bird without a trophy set gets no dot and is not complete. The count test also keeps an
    // empty set, where 0 equals 0, from passing as complete.
    cell.rewardDot = set && set->getRedDotCount() >= 1;
    cell.complete = set && set->getCount() > 0 && set->getFinalCount() == set->getCount();
    cell.progress = SavedKeys::getBossMonkeyProgress(cell.bid);

    cell.frame = eng::Sprite::create("material/bottom_0.png");
    cell.frame->setPosition(x, y);
    grid_->addChild(cell.frame);
    cell.inner = eng::Sprite::create("material/bottom_1.png");
    cell.inner->setPosition(x, y);
    cell.inner->setColor(kTierTint[tier]);
    grid_->addChild(cell.inner);
    cell.dot = eng::Sprite::create("material/red_dot.png");
    cell.dot->setPosition(x + cell.frame->getContentSize().width / 2 - 20, y + kDotRise);
    cell.dot->setVisible(cell.rewardDot);
    grid_->addChild(cell.dot, 3);

    cell.ring = eng::ProgressTimer::create(eng::Sprite::create("material/bottom_2.png"));
    cell.ring->setType(eng::ProgressTimer::Type::Radial);
    cell.ring->setTag(kProgressTag);
    // The progress becomes a float before the division, so part-way stages fill part of the ring;
    // it is full when the progress equals kMonkeyStages.
    cell.ring->setPercentage(float(cell.progress) * 100 / kMonkeyStages);
    cell.ring->setPosition(x, y + kBirdRise);
    grid_->addChild(cell.ring, 1);
    // The crown follows the ring's own value, so it appears with a full ring. Otherwise the cell's
    // crown is not set here.
    if (cell.ring->getPercentage() >= 100) {
        cell.crown = eng::Sprite::create("material/Crown.png");
        cell.crown->setScale(kCrownScale);
        cell.crown->setPosition(x, y + kCrownRise);
        grid_->addChild(cell.crown, 3);
    }

    if (cell.tag != kRootTag) {
        cell.starRow = eng::Node::create();
        // Shifting the row left by one half-gap per tier centres it. In tier 2 the stars stand at
        // 0, 23 and 46 from a start at x - 23, so the middle one is on x.
        cell.starRow->setPosition(x - float(tier) * kStarPitch, y - kStarDrop);
        starContainer_->addChild(cell.starRow);
        for (int s = 0; s < cell.stars; ++s) {
            eng::Sprite* star = eng::Sprite::create("material/bird_star.png");
            star->setAnchorPoint({0.5f, 0});
            star->setPosition(float(s) * 2 * kStarPitch, 0);
            cell.starRow->addChild(star);
        }
    }

    cell.button = makeBirdButton(cell.tag);
    cell.button->setPosition(x, y + kBirdRise);
    // The menu is above the rings in the grid, so the card is drawn over the ring that shares its
    // centre.
    menu_->addChild(cell.button);
}

eng::MenuItemSprite* BirdSelectScene::makeBirdButton(int tag) {
    const int bid = kBirdIdBase + tag;
    // Each state gets a face of its own, because the pressed one is laid out lower.
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(birdFace(bid, 0), birdFace(bid, kPressedDrop),
                                                            [this](eng::Ref* r) { bird_btn_callback(r); });
    item->setCallbackName("bird_btn_callback");
    item->setAnchorPoint({0.5f, 0.5f});
    // The tag is how bird_btn_callback learns which bird was pressed.
    item->setTag(tag);
    return item;
}

void BirdSelectScene::onEnter() {
    eng::Layer::onEnter();
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    // The handlers capture this layer, so onExit has to remove the same three names; a name added
    // here must be added there too.
    centre->addObserver(
        this, [this](eng::Ref*) { confirm_callback(); }, ConfirmLayer::kOkNotification);
    centre->addObserver(
        this, [this](eng::Ref*) { confirm_not_callback(); }, ConfirmLayer::kNotOkNotification);
    centre->addObserver(
        this, [this](eng::Ref*) { update_crystal_callback(); }, ConfirmLayer::kCrystalNotification);
}

void BirdSelectScene::onExit() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    for (const char* name : {ConfirmLayer::kOkNotification, ConfirmLayer::kNotOkNotification,
                             ConfirmLayer::kCrystalNotification}) {
        centre->removeObserver(this, name);
    }
    eng::Layer::onExit();
}

bool BirdSelectScene::onTouchBegan(eng::Touch*) {
    // Claims the touch, which together with swallowing keeps it from going on to listeners behind
    // this layer.
    return true;
}

ConfirmLayer* BirdSelectScene::getConfirm() const {
    // The reference may outlast the dialog on screen. A dialog that has left this layer counts as
    // closed, so a new one can be opened.
    return confirm_ && confirm_->getParent() == this ? confirm_.get() : nullptr;
}

void BirdSelectScene::bird_btn_callback(eng::Ref* sender) {
    // Keeps a second dialog from opening over the first, and ignores presses once the scene is
    // leaving.
    if (leaving_ || getConfirm()) {
        return;
    }
    auto* item = dynamic_cast<eng::Node*>(sender);
    // A null sender, as in the automatic opening from setViews, stands for the root bird and makes
    // no tap sound.
    const int tag = item ? item->getTag() : kRootTag;
    const int bid = kBirdIdBase + tag;
    const auto found =
        std::find_if(cells_.begin(), cells_.end(), [tag](const Cell& c) { return c.tag == tag; });
    if (sender) {
        tap();
    }
    GlobalData* g = GlobalData::shareGlobalData();
    // Bird, crystals and stars are stored before the dialog is created, so they are already in
    // place when it is built.
    g->setPlayerBid(bid);
    g->setCrystalNum(crystals_);
    // The root bird and an unknown tag get 0 stars; otherwise tier 0 gives 1 and tier 3 gives 4.
    const int star = tag == kRootTag || found == cells_.end() ? 0 : found->tier + 1;
    g->setBirdStar(star);
    eng::log("Bird[%d] setBirdStar(%d)", bid, star);
    // Hidden while the dialog is open; both answers show it again.
    returnButton_->setVisible(false);
    confirm_ = ConfirmLayer::create();
    addChild(confirm_.get(), kConfirmZ);
}

void BirdSelectScene::confirm_callback() {
    if (leaving_) {
        return;
    }
    GlobalData::shareGlobalData()->setInShop(false);
    returnButton_->setVisible(true);
    // Gives up this scene's hold on the dialog before the change to the game.
    confirm_ = nullptr;
    leave(NextSceneCode::kGame);
}

void BirdSelectScene::confirm_not_callback() {
    returnButton_->setVisible(true);
    confirm_ = nullptr;
}

void BirdSelectScene::update_crystal_callback() {
    // The member is refreshed along with the label, because the next choice hands it on to
    // GlobalData.
    crystals_ = SavedKeys::getCrystals();
    crystalLabel_->setString(std::to_string(crystals_));
}

void BirdSelectScene::return_callback(eng::Ref*) {
    if (leaving_) {
        return;
    }
    tap();
    eng::Audio::get()->stopBackgroundMusic();
    leave(NextSceneCode::kLoading);
}

void BirdSelectScene::leave(int code) {
    // Set before the change of scene and not reset here, so a second press during the change is
    // ignored.
    leaving_ = true;
    CutinScene::changeScene(code);
}
