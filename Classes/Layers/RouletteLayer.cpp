/*
 * Shows a roulette whose result is fixed beforehand: setViews reads the selected ability from
 * GlobalData, and the roll only leads the selector to it. Pressing the roll button, or building
 * the layer with a price of 0, turns the steps of rollPath into one action sequence on the
 * selector. When it ends, the board is hidden, the chosen cell flies to the item slot, and the
 * layer posts its OK notification and removes itself. The back button instead posts the cancel
 * notification, and rolling_ and landed_ shut out both buttons once a roll has begun.
 */
#include "Layers/RouletteLayer.h"

#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kColumnX[] = {-204, -70, 70, 204};
constexpr float kRowY[] = {204, 70, -70, -204};
constexpr float kCellScale = 1.5f;
constexpr eng::Color3B kGrey{100, 100, 100};
constexpr eng::Color3B kDisabled{166, 166, 166};
constexpr int kRollPrice = 100;
constexpr float kPriceSize = 36;
// The price stands between the crystal and the roll button.
constexpr float kPriceWidth = 90;
constexpr int kPulses = 4;

eng::Vec2 centre() {
    return {GlobalData::screenWidth() / 2, GlobalData::screenHeight() * 0.6f};
}

// Cells run row by row from the top left: cell 6 is column 2 of row 1, so it lies at (70, 70) from
// the centre. Four columns and four rows allow indexes 0 to 15.
eng::Vec2 cellPosition(int i) {
    const eng::Vec2 c = centre();
    return {c.x + kColumnX[i % 4], c.y + kRowY[i / 4]};
}

void playSound(const char* path) {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

// A button's picture, `drop` points lower when it is pressed, with an optional picture centred on it.
eng::Node* buttonFace(const char* file, const char* overlay, float overlayScale, float drop) {
    eng::Sprite* picture = eng::Sprite::create(file);
    const eng::Size size = picture->getContentSize();
    eng::Node* face = eng::Node::create();
    face->setContentSize(size);
    picture->setPosition(size.width / 2, size.height / 2 - drop);
    face->addChild(picture);
    if (overlay) {
        eng::Sprite* top = eng::Sprite::create(overlay);
        top->setScale(overlayScale);
        top->setPosition(size.width / 2, size.height / 2);
        picture->addChild(top);
    }
    return face;
}

} // namespace

// Lists the cells the selector visits and the wait before each, ending on `selected`, which must
// be a valid cell index.
std::vector<RouletteLayer::Step> RouletteLayer::rollPath(int selected,
                                                         const std::array<bool, kCellCount>& lit) {
    std::vector<Step> path;
    for (int i = 0; i < kLaps * kCellCount; ++i) {
        const int cell = i % kCellCount;
        // Unlit cells are passed over without a step. The selected one is kept even if it is not
        // marked as lit, since the path could not end on it otherwise.
        if (!lit[size_t(cell)] && cell != selected) {
            continue;
        }
        // Each wait is one kStepSeconds until i is more than 38 past the selected index, then it
        // grows by 1.5 steps per index: at selected + 41 it is 1 + 1.5 * 3 = 5.5 steps. Skipped
        // cells still advance i, so with few lit cells the slowdown comes in bigger jumps.
        const float wait = (1 + 1.5f * float(std::max(0, i - selected - 38))) * kStepSeconds;
        path.push_back({cell, wait});
        // Three full laps come first, so the path ends at index 3 * kCellCount + selected: with
        // sixteen cells and selected 5, at 53, after a wait of 16 steps. kLaps must be above 3 for
        // this index to be reached.
        if (i > 3 * kCellCount - 1 && cell == selected) {
            break;
        }
    }
    return path;
}

RouletteLayer* RouletteLayer::create() {
    return eng::createRef<RouletteLayer>();
}

bool RouletteLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setContentSize(eng::Size(GlobalData::screenWidth(), GlobalData::screenHeight()));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setModal(true);
    setViews();
    return true;
}

void RouletteLayer::setViews() {
    GlobalData* g = GlobalData::shareGlobalData();
    const eng::Vec2 slotPos = g->getItemSlotPos();
    eng::log("SLOT POS: [%f, %f]", double(slotPos.x), double(slotPos.y));
    price_ = g->getSlotPrice();
    const int wanted = g->getItemSelected();
    const auto found = std::find(kCells.begin(), kCells.end(), wanted);
    // A wanted ability that is not on the wheel falls back to cell 0.
    selected_ = found == kCells.end() ? 0 : int(found - kCells.begin());
    const auto& pool = g->getMainAbilityPool();
    for (int i = 0; i < kCellCount; ++i) {
        const int type = kCells[size_t(i)];
        // A cell is lit when its ability is in the main pool; null entries in the pool are
        // skipped. The selected cell is lit in any case, so the roll never ends on a grey one.
        lit_[size_t(i)] =
            i == selected_ || std::any_of(pool.begin(), pool.end(), [type](const RougeItemDto* item) {
                return item && item->getRid() == type;
            });
    }

    // The board and its buttons, behind the cells.
    const eng::Vec2 c = centre();
    container_ = eng::Node::create();
    container_->setPosition(0, 0);
    addChild(container_);
    wheel_ = eng::Sprite::create("material/roulette_wheel.png");
    wheel_->setPosition(c.x, c.y - 40);
    container_->addChild(wheel_);
    const eng::Size board = wheel_->getContentSize();

    eng::Sprite* crystal = eng::Sprite::create("material/crystal_bg.png");
    crystal->setPosition(board.width / 2 - 155, 75);
    wheel_->addChild(crystal);
    LabelStyle priceStyle = GameLabel::price(kPriceSize);
    priceStyle.onTop = false;
    priceStyle.maxWidth = kPriceWidth;
    priceLabel_ = GameLabel::create(std::to_string(price_ != 0 ? kRollPrice : 0), priceStyle);
    priceLabel_->setPosition(100, crystal->getContentSize().height / 2);
    crystal->addChild(priceLabel_);

    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    // The layer claims every touch, so the menu's priority has to put it before the layer's own
    // kTouchPriority.
    menu_->setTouchPriority(kMenuPriority);
    wheel_->addChild(menu_);
    rollButton_ =
        eng::MenuItemSprite::create(buttonFace("material/pay_button.png", "material/refresh.png", 1.2f, 0),
                                    buttonFace("material/pay_button.png", "material/refresh.png", 1.2f, 5),
                                    [this](eng::Ref* sender) { roll_btn_callback(sender); });
    rollButton_->setCallbackName("roll_btn_callback");
    rollButton_->setAnchorPoint({0.5f, 0});
    rollButton_->setPosition(board.width / 2 + 70, 7);
    if (price_ < 1) {
        rollButton_->setEnabled(false);
        rollButton_->setColor(kDisabled);
    }
    menu_->addChild(rollButton_);
    // With a price of 0 there is no way back: the button is not made, and the roll starts by
    // itself below.
    if (price_ != 0) {
        backButton_ =
            eng::MenuItemSprite::create(buttonFace("material/confirm_board_cancel.png", nullptr, 1, 0),
                                        buttonFace("material/confirm_board_cancel.png", nullptr, 1, 5),
                                        [this](eng::Ref* sender) { back_btn_callback(sender); });
        backButton_->setCallbackName("back_btn_callback");
        backButton_->setAnchorPoint({0.8f, 0.8f});
        backButton_->setPosition(board.width, board.height);
        menu_->addChild(backButton_);
    }

    for (int i = 0; i < kCellCount; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "material/role_%d.png", kCells[size_t(i)]);
        eng::Sprite* cell = eng::Sprite::create(name);
        cell->setScale(kCellScale);
        cell->setPosition(cellPosition(i));
        if (!lit_[size_t(i)]) {
            cell->setColor(kGrey);
        }
        // The cells are children of the layer and not of container_, so the chosen one stays
        // visible when the board is hidden.
        addChild(cell);
        cells_[size_t(i)] = cell;
    }
    setTouchEnabled(true);
    // This has to come last, as the roll uses menu_, selected_ and lit_, and the selector must be
    // added after the cells to be drawn over them. The null sender leaves out the tap sound.
    if (price_ == 0) {
        roll_btn_callback(nullptr);
    }
}

void RouletteLayer::onEnter() {
    setTouchPriority(kTouchPriority);
    eng::Layer::onEnter();
}

bool RouletteLayer::onTouchBegan(eng::Touch*) {
    return true;
}

void RouletteLayer::moveSelectorTo(int cell) {
    at_ = cell;
    ++steps_;
    selector_->setPosition(cellPosition(cell));
    playGambleSoundEffect();
}

void RouletteLayer::roll_btn_callback(eng::Ref* sender) {
    // One layer gives one roll: landed_ is not reset here, so after landing the result can only
    // play out.
    if (rolling_ || landed_) {
        return;
    }
    if (sender) {
        playSound("material/sounds/tap.wav");
    }
    rolling_ = true;
    menu_->setEnabled(false);
    selector_ = eng::Sprite::create("material/roulette_select.png");
    selector_->setPosition(cellPosition(0));
    addChild(selector_);
    std::vector<eng::FiniteTimeAction*> actions;
    for (const Step& step : rollPath(selected_, lit_)) {
        actions.push_back(eng::DelayTime::create(step.wait));
        // The delay stands before its move, so a step's wait is the time spent on the previous
        // cell. The cell is captured by value because the path is gone when the action runs.
        actions.push_back(eng::CallFunc::create([this, cell = step.cell] { moveSelectorTo(cell); }));
    }
    // landed_ takes over from rolling_ in the same call, so there is no moment in the pulses or
    // the flight when a button would be accepted.
    actions.push_back(eng::CallFunc::create([this] {
        rolling_ = false;
        landed_ = true;
    }));
    // Four pulses of 0.25 seconds up and 0.25 down hold the selector on the result for two seconds
    // before the board disappears.
    actions.push_back(eng::Repeat::create(
        eng::Sequence::create({eng::ScaleTo::create(0.25f, 1.2f), eng::ScaleTo::create(0.25f, 1.0f)}),
        kPulses));
    actions.push_back(eng::CallFunc::create([this] { setViews_callback(); }));
    selector_->runAction(eng::Sequence::create(actions));
}

void RouletteLayer::back_btn_callback(eng::Ref*) {
    if (rolling_ || landed_) {
        return;
    }
    playSound("material/sounds/tap.wav");
    // Holds the layer until the function returns, since removal from the parent may drop the last
    // other reference. Observers are told while the layer is still in place.
    eng::RefPtr<RouletteLayer> keep(this);
    eng::NotificationCenter::getInstance()->postNotification(kCancelNotification);
    removeFromParent();
}

void RouletteLayer::setViews_callback() {
    for (int i = 0; i < kCellCount; ++i) {
        cells_[size_t(i)]->setVisible(i == selected_);
    }
    container_->setVisible(false);
    selector_->setVisible(false);
    eng::Sprite* chosen = cells_[size_t(selected_)].get();
    chosen->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveTo::create(0.5f, GlobalData::shareGlobalData()->getItemSlotPos()),
                            eng::ScaleTo::create(0.5f, 0)}),
        eng::CallFunc::create([this] { setViews_callback_callback(); }),
    }));
}

void RouletteLayer::setViews_callback_callback() {
    eng::RefPtr<RouletteLayer> keep(this);
    eng::NotificationCenter::getInstance()->postNotification(kOkNotification);
    removeFromParent();
}

void RouletteLayer::playGambleSoundEffect() {
    playSound("material/sounds/gamble.wav");
}
