/*
 * Shows a board with the ability slots of the player's bird and lets the player confirm or cancel.
 * init() makes the layer modal and calls setViews(), which builds the board, the standing preview,
 * the stars and the empty slots; updateBirdDesc() then fills each slot as a mystery, an ability,
 * or an ability under an unlock button. The slots_ array ties these steps together: positions
 * first, then views, then contents. The two closing buttons post a notification and remove the
 * layer, and roulette notifications are heard between onEnter() and onExit().
 */
#include "Layers/ConfirmLayer.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Layers/InstructionLayer.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/RougeItemDto.h"
#include "core/RpgDto.h"
#include "core/SavedKeys.h"
#include "core/TrophyDto.h"
#include "core/TrophyRegistry.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kRoot = SlotRules::kRootBird;
constexpr float kPressedDrop = 5;
constexpr float kRerollDrop = 2;
constexpr float kPreviewScale = 2.0f;
constexpr int kPreviewRun = 6; // standing
constexpr float kStarPitch = 11.5f;
constexpr float kStarScale = 1.4f;
constexpr float kStarDrop = 104;
// The slot's text stands between the ability's picture (the mask's left 72) and the re-roll button
// (64 wide at 125 right of the slot's centre), centred in that room.
constexpr float kDescSize = 25;
constexpr float kDescShift = 17;
constexpr float kDescWidth = 146;
// Without a re-roll button (every bird but the root bird) the text has the slot's whole right part.
constexpr float kWideDescShift = 30;
constexpr float kWideDescWidth = 170;
constexpr float kPriceSize = 28;
constexpr float kPriceWidth = 140;

void playSound(const char* path) {
    if (GlobalData::shareGlobalData()->getIsSound()) {
        eng::Audio::get()->playEffect(path, false);
    }
}

// A button's picture in a node of its size, `drop` lower (the pressed look).
eng::Node* face(const char* file, float drop) {
    eng::Sprite* picture = eng::Sprite::create(file);
    const eng::Size size = picture->getContentSize();
    // The node keeps the picture's size whatever the drop, so the normal and the pressed look
    // cover the same area and only the picture inside moves.
    eng::Node* node = eng::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(size.width / 2, size.height / 2 - drop);
    // The picture has to stay the first child: closeButton and makeUnlockButton() fetch it with
    // getChildren().front().
    node->addChild(picture);
    return node;
}

std::string rolePicture(const RougeItemDto* item) {
    char path[40];
    // An ability that was not found falls back to MainSpecial's picture. The longest int has 11
    // characters and makes a path of 29, which fits the buffer.
    std::snprintf(path, sizeof path, "material/role_%d.png", item ? item->getRid() : RogueItem::MainSpecial);
    return path;
}

// The slot's mask with a picture (an ability, or the question mark) on its left end.
eng::Sprite* maskWith(const std::string& picture) {
    eng::Sprite* mask = eng::Sprite::create("material/skill_btn_mask.png");
    eng::Sprite* icon = eng::Sprite::create(picture);
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(0, mask->getContentSize().height / 2);
    mask->addChild(icon);
    return mask;
}

} // namespace

ConfirmLayer* ConfirmLayer::create() {
    return eng::createRef<ConfirmLayer>();
}

bool ConfirmLayer::init() {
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

// The order of the steps matters: menu_ and the slot positions have to exist before addSlotViews()
// uses them, and the slot views before updateBirdDesc() fills them.
void ConfirmLayer::setViews() {
    GlobalData* g = GlobalData::shareGlobalData();
    const float sw = GlobalData::screenWidth();
    const float sh = GlobalData::screenHeight();
    bird_ = g->getPlayerBid();
    firstRun_ = !SavedKeys::getFirstRouletteDone();
    const TrophyDto* set = g->getTrophyByBirdID(bird_);
    // A bird without a trophy set gets no slots, so the loops over count_ do nothing.
    count_ = set ? TrophyRegistry::usedSlots(*set) : 0;

    container_ = eng::Node::create();
    container_->setPosition(0, 0);
    addChild(container_);
    board_ = eng::Sprite::create("material/confirm_board.png");
    board_->setPosition(sw / 2, sh / 2);
    container_->addChild(board_);
    const float w = board_->getContentSize().width;
    const float h = board_->getContentSize().height;

    LabelStyle titleStyle = GameLabel::banner(26, GameLabel::kSun);
    titleStyle.maxWidth = 200;
    GameLabel* title = GameLabel::create(g->getLocalAbility(), titleStyle);
    title->setPosition(w / 2 - 177, h / 2 + 140);
    board_->addChild(title, 2);

    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    board_->addChild(menu_, 1);

    // Makes the cancel and the OK button, which share btn_callback() and are told apart by their
    // tags. Until the first roulette is done both start disabled, and the tint goes on the picture
    // inside the node that face() returned.
    auto closeButton = [this](const char* file, int tag, eng::Vec2 at) {
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(face(file, 0), face(file, kPressedDrop),
                                                                [this](eng::Ref* r) { btn_callback(r); });
        item->setCallbackName("btn_callback");
        item->setTag(tag);
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(at);
        if (firstRun_) {
            item->getNormalImage()->getChildren().front()->setColor(kDisabled);
            item->setEnabled(false);
        }
        menu_->addChild(item);
        return item;
    };
    cancel_ = closeButton("material/confirm_board_cancel.png", kCancelTag, {w - 50, h - 120});
    eng::Sprite* tray = eng::Sprite::create("material/payed_bg.png");
    tray->setPosition(w / 2, h * 0.175f);
    board_->addChild(tray);
    ok_ = closeButton("material/confirm_ok.png", kOkTag, {w / 2, h * 0.175f - 15});

    previewHolder_ = eng::Node::create();
    previewHolder_->setPosition(sw / 2, sh * 0.7f);
    container_->addChild(previewHolder_);
    preview_ = AnimationUtil::shareAnimationUtil()->createByRID(bird_);
    // The figure is null when its layout cannot be read, and the board then goes without it. There
    // is no bird to tell about sequence ends; type 6 repeats "stand" by itself.
    if (preview_) {
        preview_->setPosition(0, 0);
        preview_->setScale(kPreviewScale);
        previewHolder_->addChild(preview_);
        preview_->setBird(nullptr);
        preview_->run(kPreviewRun);
    }

    // The rank stands on the cloud under the bird's feet, a little larger than on the grid.
    const int stars = g->getBirdStar();
    stars_ = eng::Node::create();
    // Star i has its centre i star widths to the right of this node, so the node moves left by
    // half the distance between the first and the last star. For 3 stars that is 2 * 11.5 * 1.4 =
    // 32.2, which centres the row when the picture is 23 wide.
    stars_->setPosition(sw / 2 - float(stars - 1) * kStarPitch * kStarScale, sh * 0.7f - kStarDrop);
    container_->addChild(stars_);
    for (int i = 0; i < stars; ++i) {
        eng::Sprite* star = eng::Sprite::create("material/bird_star.png");
        star->setAnchorPoint({0, 0});
        star->setScale(kStarScale);
        star->setPosition((float(i) - 0.5f) * star->getContentSize().width * kStarScale, 0);
        stars_->addChild(star);
    }

    // Two columns, three rows, filled left to right and top to bottom.
    for (int i = 0; i < SlotRules::kSlots; ++i) {
        // Slot 0 is at (w/2 - 145, h/2 + 70). Slot 3 has 3 % 2 = 1 and 3 / 2 = 1, so it is at (w/2
        // + 145, h/2 - 30). The integer division comes before the cast, which keeps both slots of
        // a row at one height.
        slots_[size_t(i)].at = {w / 2 + (i % 2 == 0 ? -145.0f : 145.0f), h / 2 + 70 - 100 * float(i / 2)};
    }
    for (int i = 0; i < count_; ++i) {
        addSlotViews(i);
    }

    // The reward panel is for birds other than the root bird. Each slot after the first counts 50,
    // so three slots give (3 - 1) * 50 = 100.
    if (bird_ != kRoot) {
        firstBlood_ = eng::Sprite::create("material/firstblood_reward.png");
        firstBlood_->setPosition(w / 2 + 160, h / 2 - 120);
        board_->addChild(firstBlood_);
        const eng::Size panel = firstBlood_->getContentSize();
        char reward[160];
        std::snprintf(reward, sizeof reward, "%s %d", g->getLocalReward(), (count_ - 1) * 50);
        LabelStyle rewardStyle = GameLabel::caption(32);
        rewardStyle.maxWidth = panel.width - 24;
        GameLabel* amount = GameLabel::create(reward, rewardStyle);
        amount->setPosition(panel.width / 2 + 5, panel.height / 2 + 5);
        firstBlood_->addChild(amount);
        LabelStyle noteStyle = GameLabel::caption(24);
        noteStyle.maxWidth = panel.width - 24;
        GameLabel* note = GameLabel::create(g->getLocalFirstBlood(), noteStyle);
        note->setPosition(panel.width / 2, panel.height / 2 - 35);
        firstBlood_->addChild(note);
    }

    updateBirdDesc(bird_);
    setTouchEnabled(true);
}

// Makes slot i's empty frame, bar, text and re-roll button; updateBirdDesc() fills them and
// decides whether the re-roll button shows. It reads bird_, firstRun_ and slot.at, so setViews()
// sets these beforehand.
void ConfirmLayer::addSlotViews(int i) {
    Slot& slot = slots_[size_t(i)];
    slot.background = eng::Sprite::create("material/bird_exp_bg.png");
    slot.background->setPosition(slot.at);
    board_->addChild(slot.background);
    slot.bar = eng::ProgressTimer::create(eng::Sprite::create("material/bird_exp_progress.png"));
    slot.bar->setType(eng::ProgressTimer::Type::Bar);
    // The bar grows from its left edge and in width only: the midpoint fixes the edge, and the
    // change rate of 0 leaves the height alone.
    slot.bar->setMidpoint({0, 0});
    slot.bar->setBarChangeRate({1, 0});
    slot.bar->setPosition(slot.at);
    slot.bar->setPercentage(0);
    board_->addChild(slot.bar);
    const bool reroll = bird_ == kRoot;
    LabelStyle descStyle = GameLabel::tag(kDescSize, reroll ? kDescWidth : kWideDescWidth);
    descStyle.onTop = false;
    slot.desc = GameLabel::create("", descStyle);
    slot.desc->setPosition(slot.at.x + (reroll ? kDescShift : kWideDescShift), slot.at.y);
    // Over the slot's mask, which is a button of the menu.
    board_->addChild(slot.desc, 2);

    eng::Sprite* pressed = eng::Sprite::create("material/refresh.png");
    pressed->setPosition(0, -kRerollDrop);
    slot.reroll = eng::MenuItemSprite::create(eng::Sprite::create("material/refresh.png"), pressed,
                                              [this](eng::Ref* r) { gambleAbility(r); });
    slot.reroll->setCallbackName("gambleAbility");
    // The tag carries the slot number, as the base plus i; the callback receives just the sender.
    slot.reroll->setTag(kRerollTagBase + i);
    slot.reroll->setAnchorPoint({0.5f, 0.5f});
    slot.reroll->setPosition(slot.at.x + 125, slot.at.y);
    menu_->addChild(slot.reroll, 1);

    // On a first run a looping effect marks the first slot. createEffect() gives null for an
    // absent file, and the slot then goes unmarked.
    if (i == 0 && firstRun_) {
        focus_ = AnimationUtil::shareAnimationUtil()->createEffect("focus");
        if (focus_) {
            focus_->setPosition(slot.at);
            focus_->setScaleX(1.3f);
            focus_->setScaleY(0.6f);
            board_->addChild(focus_, 1);
            focus_->playCircleEffect(0);
        }
    }
}

// Works in two passes: the first resets bars, text colours and re-roll buttons, the second fills
// the slots. The order matters because makeUnlockButton(), called in the second pass, hides a
// re-roll button that the first may have shown.
void ConfirmLayer::updateBirdDesc(int bid) {
    GlobalData* g = GlobalData::shareGlobalData();
    TrophyDto* set = g->getTrophyByBirdID(bid);
    if (!set) {
        return;
    }
    const int trained = SavedKeys::getExpInt(kRoot, "RPG_EXP_MAIN_SPECIAL");
    for (int i = 0; i < count_; ++i) {
        Slot& slot = slots_[size_t(i)];
        slot.bar->setPercentage(0);
        slot.desc->setColor(kEnabled);
        slot.reroll->setVisible(SlotRules::thresholdReached(bid, i, trained));
    }
    for (int i = 0; i < count_; ++i) {
        Slot& slot = slots_[size_t(i)];
        slot.item = set->getSlotItem(i);
        RougeItemDto* item = g->getRougeItemById(slot.item);
        RpgDto* record = g->getRpgByType(set->getSlotExpType(i));
        // Without a record the slot stays as the first pass left it, with an empty bar and no
        // ability button, and the loop goes on to the next slot.
        if (!record) {
            eng::logWarning("ConfirmLayer::updateBirdDesc(): bird %d slot %d has no experience record", bid,
                            i);
            continue;
        }
        // The record is given this slot's limit and bird before its progress is read below.
        record->setMaxExp(set->getSlotMaxExp(i));
        record->setBirdId(bid);
        // The root bird's slots each have their own level on the one counter; every other bird's
        // abilities are its own from the start (thresholds of 0).
        if (bid == kRoot) {
            slot.progress = record->getProgress(i);
        } else {
            record->updateGot(0);
            slot.progress = 100;
        }
        slot.bar->setPercentage(slot.progress);
        // Anything below 100, even 99, leaves the slot a mystery: it shows the record's text
        // instead of the ability's, and no ability button is made.
        if (slot.progress < 100) {
            slot.desc->setString(record->getDesc());
            // A node can have only one parent, so the normal and the pressed look are two separate
            // sprites.
            eng::Sprite* normal = maskWith("material/bird_skill_nazo.png");
            eng::Sprite* pressed = maskWith("material/bird_skill_nazo.png");
            eng::MenuItemSprite* mystery =
                eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* r) { special_callback(r); });
            mystery->setCallbackName("special_callback");
            mystery->setTag(kMysteryTag);
            mystery->setAnchorPoint({0.5f, 0.5f});
            mystery->setPosition(slot.at);
            menu_->addChild(mystery);
            continue;
        }
        slot.desc->setString(item ? item->getDesc() : "");
        slot.skill = makeSkillButton(i, item);
        // On the root bird GotReached marks a slot that is full but still has to be unlocked with
        // crystals. Its ability button is made all the same, but disabled and beneath the unlock
        // button. Slots of other birds that get here count as unlocked.
        slot.unlocked = !(bid == kRoot && record->getGot() == Rpg::GotReached);
        if (!slot.unlocked) {
            slot.skill->setEnabled(false);
            makeUnlockButton(i, record);
        }
    }
}

// The ability travels with the button as its user object, where skill_callback() finds it. A null
// item still gives a button, with the fallback picture, but tapping it does nothing.
eng::MenuItemSprite* ConfirmLayer::makeSkillButton(int i, RougeItemDto* item) {
    const std::string picture = rolePicture(item);
    eng::MenuItemSprite* skill = eng::MenuItemSprite::create(maskWith(picture), maskWith(picture),
                                                             [this](eng::Ref* r) { skill_callback(r); });
    skill->setCallbackName("skill_callback");
    skill->setAnchorPoint({0.5f, 0.5f});
    skill->setPosition(slots_[size_t(i)].at);
    skill->setUserObject(item);
    menu_->addChild(skill);
    return skill;
}

// Covers a full but unpaid slot with a button showing its price. The labels and crystal icons of
// both faces are kept in the slot, so a later change can reach the normal and the pressed look
// alike. The button is enabled only if unlockUsable() agrees.
void ConfirmLayer::makeUnlockButton(int i, RpgDto* record) {
    GlobalData* g = GlobalData::shareGlobalData();
    Slot& slot = slots_[size_t(i)];
    const int price = SlotRules::unlockPrice(i);
    auto priceText = [g](int crystals, const char* between) {
        char text[160];
        std::snprintf(text, sizeof text, "%d%s%s", crystals, between, g->getLocalForever());
        return std::string(text);
    };
    LabelStyle priceStyle = GameLabel::caption(kPriceSize);
    priceStyle.maxWidth = kPriceWidth;
    // When the dearest price is too long for one line, every price goes above its word, whatever
    // the language's own breaks: the six buttons look alike.
    std::string shown = priceText(price, " ");
    // A fitted size below kPriceSize means that the text had to shrink to stay within kPriceWidth,
    // which is the test for too long. It takes the last slot's price as the dearest.
    if (GameLabel::fit(priceText(SlotRules::unlockPrice(SlotRules::kSlots - 1), " "), priceStyle).size <
        kPriceSize) {
        shown = priceText(price, "\n");
        priceStyle.maxLines = 2;
    }
    eng::Node* faces[2] = {};
    for (int k = 0; k < 2; ++k) {
        // Face 0 is the normal look and face 1 the pressed one. The question mark, price and
        // crystal are added to the picture and not to the node, so they move down with it when
        // pressed.
        eng::Node* node = face("material/bird_exp_unlock.png", k == 0 ? 0 : kPressedDrop);
        eng::Node* picture = node->getChildren().front();
        const eng::Size size = picture->getContentSize();
        eng::Sprite* nazo = eng::Sprite::create("material/bird_skill_nazo.png");
        nazo->setAnchorPoint({0, 0.5f});
        nazo->setPosition(15, size.height / 2);
        picture->addChild(nazo);
        slot.prices[size_t(k)] = GameLabel::create(shown, priceStyle);
        slot.prices[size_t(k)]->setPosition(size.width / 2 + 50, size.height / 2);
        slot.prices[size_t(k)]->setTag(price);
        picture->addChild(slot.prices[size_t(k)]);
        slot.crystals[size_t(k)] = eng::Sprite::create("material/crystal_bg.png");
        slot.crystals[size_t(k)]->setScale(0.75f);
        slot.crystals[size_t(k)]->setPosition(size.width / 2 - 35, size.height / 2);
        picture->addChild(slot.crystals[size_t(k)]);
        faces[k] = node;
    }
    slot.unlock =
        eng::MenuItemSprite::create(faces[0], faces[1], [this](eng::Ref* r) { unlock_callback(r); });
    slot.unlock->setCallbackName("unlock_callback");
    slot.unlock->setTag(kUnlockTagBase + i);
    slot.unlock->setAnchorPoint({0.5f, 0.5f});
    slot.unlock->setPosition(slot.at);
    // The experience record goes along as the user object, while the tag carries the slot number.
    slot.unlock->setUserObject(record);
    menu_->addChild(slot.unlock, 2);
    slot.reroll->setVisible(false);
    // The button covers the slot until its roulette has filled it.
    slot.desc->setVisible(false);

    // The first slot has none before it and passes 0; the others pass the saved value of the
    // preceding slot, so the rule can take the neighbour into account.
    const int before = i == 0 ? 0 : SavedKeys::getRootBirdSlot(i - 1);
    if (SlotRules::unlockUsable(i, before, g->getCrystalNum())) {
        setUnlockCrystals(i, "material/crystal_bg.png");
        wiggle(slot.unlock);
    } else {
        slot.unlock->setEnabled(false);
        // The button can be unusable for a reason other than the price, so the second crystal
        // picture is used only when crystals are what is lacking.
        if (SlotRules::crystalsShort(i, g->getCrystalNum())) {
            setUnlockCrystals(i, "material/crystal_bg_not.png");
        }
    }
}

// Changes the icon on both faces, passing over null ones. The rectangle is set to the whole of the
// new texture, so the picture is not cut to the size of the one before.
void ConfirmLayer::setUnlockCrystals(int i, const char* picture) {
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(picture);
    for (eng::Sprite* icon : slots_[size_t(i)].crystals) {
        if (icon) {
            icon->setTexture(texture);
            icon->setTextureRect(
                eng::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
        }
    }
}

// The turns add up to 2.5 - 5 + 2.5 + 2.5 - 5 + 2.5 = 0, so each round ends at the angle it began
// with and the endless repeat does not drift. A round lasts one second: 0.6 of rest and 0.4 of
// movement.
void ConfirmLayer::wiggle(eng::Node* button) {
    button->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(0.6f),
        eng::RotateBy::create(0.05f, 2.5f),
        eng::RotateBy::create(0.1f, -5),
        eng::RotateBy::create(0.05f, 2.5f),
        eng::RotateBy::create(0.05f, 2.5f),
        eng::RotateBy::create(0.1f, -5),
        eng::RotateBy::create(0.05f, 2.5f),
    })));
}

// The observers hold this layer's pointer, so each name added here has to be removed in onExit();
// otherwise a notification could reach a layer that is gone.
void ConfirmLayer::onEnter() {
    setTouchPriority(kTouchPriority);
    menu_->setTouchPriority(kMenuPriority);
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->addObserver(
        this, [this](eng::Ref*) { roulette_callback(); }, "roulette_ok");
    centre->addObserver(
        this, [this](eng::Ref*) { roulette_cancel_callback(); }, "roulette_cancel_ok");
    eng::Layer::onEnter();
}

void ConfirmLayer::onExit() {
    eng::NotificationCenter* centre = eng::NotificationCenter::getInstance();
    centre->removeObserver(this, "roulette_ok");
    centre->removeObserver(this, "roulette_cancel_ok");
    eng::Layer::onExit();
}

// Claims each touch offered to it. With swallowing switched on in init(), those touches go no
// further.
bool ConfirmLayer::onTouchBegan(eng::Touch*) {
    return true;
}

void ConfirmLayer::btn_callback(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::MenuItemSprite*>(sender);
    if (closing_ || !item) {
        return;
    }
    // Set before anything else happens, so a second tap on either button, even while observers are
    // still at work, is ignored.
    closing_ = true;
    playSound("material/sounds/tap.wav");
    // Observers may let go of the layer and removeFromParent() may drop the last reference, so
    // this one holds it until the call is over.
    eng::RefPtr<ConfirmLayer> keep(this);
    eng::NotificationCenter::getInstance()->postNotification(item->getTag() == kOkTag ? kOkNotification
                                                                                      : kNotOkNotification);
    removeFromParent();
}

// An ability with the rid 12 opens "info_rogueitem_12". A sender that carries no ability is
// ignored before the tap sound is played.
void ConfirmLayer::skill_callback(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    auto* ability = item ? dynamic_cast<RougeItemDto*>(item->getUserObject()) : nullptr;
    if (!ability) {
        return;
    }
    playSound("material/sounds/tap.wav");
    InstructionLayer::showInstructionBy("info_rogueitem_" + std::to_string(ability->getRid()), this, false);
}

void ConfirmLayer::special_callback(eng::Ref*) {
    // A slot whose threshold is still ahead has nothing to show yet.
}
