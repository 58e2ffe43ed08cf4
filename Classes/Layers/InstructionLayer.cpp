/*
 * Opens pop-ups over a screen from the records in GlobalData's instruction dictionary and closes
 * them again. A request passes admit, which refuses or counts it; then open pauses the tree if
 * needed, adds the layer and has setData build it. The showing flag of the records is the shared
 * state: it blocks duplicates and gives the number of open pop-ups, which decides when the tree is
 * paused and resumed. A button clears the flag and shrinks the picture, after which closeStep
 * removes the layer, sends the wizard off and posts the result.
 */
#include "Layers/InstructionLayer.h"

#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "core/NodeUtil.h"
#include "core/PlayPause.h"
#include "core/SavedKeys.h"
#include "data/InstructionDto.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/NotificationCenter.h"
#include "engine/Sprite.h"

#include <string>

namespace {

constexpr const char* kButtonPicture = "material/instructions/i_cancel_btn.png";
constexpr float kWizardRise = 320.0f;

// Returns a borrowed pointer that the dictionary goes on owning, or null when the dictionary is
// missing or has no such id.
InstructionDto* findRecord(const std::string& id) {
    auto* dictionary = GlobalData::shareGlobalData()->getInstructions();
    if (!dictionary) {
        return nullptr;
    }
    auto it = dictionary->find(id);
    return it == dictionary->end() ? nullptr : it->second.get();
}

// The description's pieces between "|" characters, empty ones skipped, one per line.
std::string joinLines(const std::string& description) {
    std::string out;
    size_t start = 0;
    // Taking the end of the text for a missing bar moves start to size + 1 after the last piece,
    // which ends the loop. "a||b|" gives "a", skips the empty piece, adds "b" on a new line and
    // adds nothing for the trailing bar.
    while (start <= description.size()) {
        size_t bar = description.find('|', start);
        if (bar == std::string::npos) {
            bar = description.size();
        }
        if (bar > start) {
            if (!out.empty()) {
                out += '\n';
            }
            out += description.substr(start, bar - start);
        }
        start = bar + 1;
    }
    return out;
}

// A text centred in its box, made smaller when it would not fit there.
GameLabel* boxedText(const std::string& text, LabelStyle style, eng::Size box) {
    style.box = box;
    return GameLabel::create(text, style);
}

// Common start of both requests: the record, or null when it may not be shown now.
InstructionDto* admit(const std::string& id, bool counted) {
    InstructionDto* record = findRecord(id);
    if (!record || record->getShowing()) {
        return nullptr;
    }
    if (counted) {
        // A record of type kShowAlways skips the limit but is still counted below. For the others
        // the limit is tested before the increment: with a maximum of 3, a stored 2 passes and
        // becomes 3, and the next request is refused.
        if (record->getShowType() > InstructionLayer::kShowAlways &&
            InstructionLayer::getInstructionShowCountBy(id) >= record->getShowMax()) {
            return nullptr;
        }
        InstructionLayer::addInstructionShowCountBy(id);
    }
    return record;
}

// Expects an id that admit has let through. The order matters: the open pop-ups are counted before
// setData marks this one as showing, and the tree is paused before the new layer joins it, so that
// the pause does not cover the pop-up itself.
InstructionLayer* open(const std::string& id, eng::Node* node, int mode) {
    int open = InstructionLayer::showingInstructionCount();
    if (open < 1) {
        NodeUtil::shareNodeUtil()->pauseAll(node);
    }
    InstructionLayer* layer = InstructionLayer::create();
    // Later pop-ups go below earlier ones: with none open the z-order is 10000, with one open
    // 9998. The layer must have its parent and z-order before setData, which derives the touch
    // priority from one and hangs the wizard on the other.
    node->addChild(layer, (5000 - open) * 2);
    layer->setData(id, mode);
    return layer;
}

} // namespace

InstructionLayer* InstructionLayer::showInstructionBy(const std::string& id, eng::Node* node, bool counted) {
    // The node is tested first, because admit already adds to the stored count and a request
    // without a node must not use up a showing.
    if (!node || !admit(id, counted)) {
        return nullptr;
    }
    eng::log("GlobalData::showInstructionBy: %s", id.c_str());
    return open(id, node, kModeOrdinary);
}

void InstructionLayer::showBirdInstructionBy(const std::string& id, eng::Node* node) {
    if (!node || !admit(id, true)) {
        return;
    }
    eng::log("GlobalData::showBirdInstructionBy: %s", id.c_str());
    open(id, node, kModeBird);
}

int InstructionLayer::showingInstructionCount() {
    auto* dictionary = GlobalData::shareGlobalData()->getInstructions();
    int count = 0;
    if (dictionary) {
        for (const auto& [id, record] : *dictionary) {
            count += record->getShowing() ? 1 : 0;
        }
    }
    return count;
}

bool InstructionLayer::isOldManShowing() {
    auto* dictionary = GlobalData::shareGlobalData()->getInstructions();
    if (dictionary) {
        for (const auto& [id, record] : *dictionary) {
            // Both conditions are needed: the first says that the record wants the wizard, the
            // second that its pop-up really brought him, which setData skips while another one has
            // him out.
            if (record->getOldMan() > 0 && record->getOldManGo()) {
                return true;
            }
        }
    }
    return false;
}

void InstructionLayer::clearInstructionShowCount(int showType) {
    auto* dictionary = GlobalData::shareGlobalData()->getInstructions();
    if (!dictionary) {
        return;
    }
    SavedKeys::Group group;
    for (const auto& [id, record] : *dictionary) {
        // Counts of records with another show type stay as they are, so resetting the per-run
        // hints does not bring back those limited per installation.
        if (record->getShowType() == showType) {
            SavedKeys::setInstructionCount(id, 0);
        }
    }
}

int InstructionLayer::getInstructionShowCountBy(const std::string& id) {
    return SavedKeys::getInstructionCount(id);
}

void InstructionLayer::addInstructionShowCountBy(const std::string& id) {
    SavedKeys::setInstructionCount(id, SavedKeys::getInstructionCount(id) + 1);
}

void InstructionLayer::clearInstructionShowCountBy(const std::string& id) {
    SavedKeys::setInstructionCount(id, 0);
}

InstructionLayer* InstructionLayer::create() {
    return eng::createRef<InstructionLayer>();
}

bool InstructionLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    setContentSize(eng::Size(GlobalData::screenWidth(), GlobalData::screenHeight()));
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setModal(true);
    return true;
}

InstructionLayer::~InstructionLayer() = default;

// Computed once, with 0 meaning not yet set, because either onEnter or setData may need it first.
// It mirrors the z-order: 10000 gives -150 and 9998 gives -148, so a pop-up lying higher gets the
// lower number.
void InstructionLayer::computePriority() {
    if (priority_ == 0) {
        priority_ = 9850 - getZOrder();
    }
}

void InstructionLayer::onEnter() {
    computePriority();
    setTouchPriority(priority_);
    setTouchEnabled(true);
    eng::Layer::onEnter();
}

// After a normal close the flag is already cleared and wizard_ already handed over, so neither
// branch runs. When the layer leaves in another way, the record would otherwise stay marked as
// showing and admit would refuse its id from then on.
void InstructionLayer::onExit() {
    if (data_ && data_->getShowing()) {
        data_->setShowing(false);
    }
    if (data_ && wizard_) {
        data_->setOldManGo(false);
        wizard_.reset();
    }
    eng::Layer::onExit();
}

// Claiming every touch, together with the swallowing set in init, is what keeps touches from the
// screen underneath.
bool InstructionLayer::onTouchBegan(eng::Touch*) {
    return true;
}

// Call it once the layer is in its parent. With an unknown id nothing is built, and picture_ and
// okButton_ stay null.
void InstructionLayer::setData(const std::string& id, int mode) {
    data_ = findRecord(id);
    if (!data_) {
        return;
    }
    data_->setShowing(true);
    GlobalData* global = GlobalData::shareGlobalData();
    float screenW = GlobalData::screenWidth();
    float screenH = GlobalData::screenHeight();

    picture_ = eng::Sprite::create(std::string("material/instructions/") + data_->getImg());
    // The layer's own coordinates end here: the texts and the menu are children of the picture and
    // are placed in fractions of its size, so they also shrink with it on closing.
    picture_->setPosition(screenW / 2, screenH / 2);
    addChild(picture_);
    eng::Size size = picture_->getContentSize();
    float w = size.width;
    float h = size.height;
    eng::Size box(0.9f * w, 0.9f * h);

    // Bird mode has no title; its text and buttons sit lower and its text box is half as high,
    // 0.18 of the picture against 0.36.
    if (mode == kModeOrdinary) {
        LabelStyle titleStyle = GameLabel::banner(34, eng::Color3B{241, 145, 73});
        titleStyle.shadow = false;
        GameLabel* title = boxedText(global->getLocalTips(), titleStyle, eng::Size(box.width, 0.15f * h));
        title->setPosition(0.5f * w, 0.75f * h);
        picture_->addChild(title);
    }

    // The description keeps between the title and the buttons: a long one is made smaller.
    GameLabel* text =
        boxedText(joinLines(data_->getDescription()), GameLabel::board(30, eng::Color3B{126, 107, 90}),
                  eng::Size(0.8f * w, (mode == kModeOrdinary ? 0.36f : 0.18f) * h));
    text->setPosition(0.5f * w, mode == kModeOrdinary ? 0.525f * h : 0.21f * h);
    picture_->addChild(text);

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    picture_->addChild(menu);
    computePriority();
    // The layer claims every touch, so the menu has to be asked before it. One less than the
    // layer's priority does that: -151 against -150 for the first pop-up.
    menu->setTouchPriority(priority_ - 1);

    bool confirm = data_->getConfirm();
    bool returnQuestion = PlayPause::isPauseQuestion(id);
    float y = mode == kModeOrdinary ? 0.27f * h : 0.11f * h;
    auto makeButton = [&](const char* caption, void (InstructionLayer::*handler)(eng::Ref*),
                          const char* name) {
        eng::Sprite* face = eng::Sprite::create(kButtonPicture);
        eng::Size faceSize = face->getContentSize();
        GameLabel* label =
            boxedText(caption, GameLabel::caption(30), eng::Size(faceSize.width - 24, faceSize.height - 20));
        label->setPosition(faceSize.width / 2, faceSize.height / 2 + 5);
        face->addChild(label);
        eng::MenuItemLabel* item =
            eng::MenuItemLabel::create(face, [this, handler](eng::Ref* sender) { (this->*handler)(sender); });
        item->setCallbackName(name);
        menu->addChild(item);
        return std::make_pair(item, faceSize.width);
    };
    auto [ok, buttonWidth] = makeButton(returnQuestion ? global->getLocalQuit() : global->getLocalOK(),
                                        &InstructionLayer::ok_btn_callback, "ok_btn_callback");
    // A single button stands in the middle. Two are moved apart by 0.55 of a width each: at a
    // width of 200 the centres are 220 apart, which leaves a gap of 20.
    float d = confirm ? 0.55f * buttonWidth : 0.0f;
    ok->setPosition(0.5f * w - d, y);
    okButton_ = ok;
    if (confirm) {
        auto [cancel, unused] =
            makeButton(returnQuestion ? global->getLocalContinue() : global->getLocalNotOK(),
                       &InstructionLayer::cancel_btn_callback, "cancel_btn_callback");
        (void)unused;
        cancel->setPosition(0.5f * w + d, y);
    }

    // One wizard serves all open pop-ups, so a second one that wants him goes without. The test
    // has to come before the flag is set, or this record would find itself.
    if (data_->getOldMan() > 0 && !isOldManShowing() && getParent()) {
        data_->setOldManGo(true);
        wizard_ = eng::Node::create();
        // He starts kWizardRise below the bottom edge at the right side of the centred game area,
        // and the move brings him up to y = 0.
        wizard_->setPosition(screenW * 0.5f + GlobalData::gameWidth() * 0.5f, -kWizardRise);
        if (RoleAnimationLayer* figure = AnimationUtil::shareAnimationUtil()->createEffect("tips_ wizard")) {
            figure->setPosition(0, 0);
            wizard_->addChild(figure);
            figure->playCircleEffect(0);
        }
        // He becomes a sibling of the pop-up, not its child, so he can still slide out after the
        // layer is removed. 10001 puts him above the highest pop-up, which has 10000.
        getParent()->addChild(wizard_.get(), 10001);
        wizard_->runAction(eng::MoveBy::create(0.2f, eng::Vec2(0, kWizardRise)));
    }
}

void InstructionLayer::ok_btn_callback(eng::Ref*) {
    if (!data_ || !data_->getShowing()) {
        return;
    }
    // Clearing the flag before the animation makes a second tap on either button do nothing. The
    // pop-up also stops counting as open while it shrinks, so one opened in that half second is
    // seen by closeStep, and the tree stays paused.
    data_->setShowing(false);
    picture_->runAction(eng::Sequence::create({
        eng::Ease::create(eng::ScaleTo::create(0.5f, 0.0f), eng::EaseKind::BackIn),
        eng::CallFunc::create([this] { ok_close_callback(); }),
    }));
}

void InstructionLayer::cancel_btn_callback(eng::Ref*) {
    if (!data_ || !data_->getShowing()) {
        return;
    }
    data_->setShowing(false);
    picture_->runAction(eng::Sequence::create({
        eng::Ease::create(eng::ScaleTo::create(0.5f, 0.0f), eng::EaseKind::BackIn),
        eng::CallFunc::create([this] { cancel_close_callback(); }),
    }));
}

void InstructionLayer::ok_close_callback() {
    closeStep(kOkNotification);
}

void InstructionLayer::cancel_close_callback() {
    closeStep(kCancelNotification);
}

// Last step for both buttons, reached when the picture has shrunk to nothing and the record's flag
// is already cleared.
void InstructionLayer::closeStep(const char* notification) {
    // Removing the layer from its parent would free it while this call still runs.
    eng::RefPtr<InstructionLayer> self(this);
    eng::RefPtr<eng::Node> parent(getParent());
    // wizard_ is emptied before the layer is removed, so onExit leaves the wizard flag alone; it
    // is cleared below, and the local reference keeps the node alive for its way out.
    eng::RefPtr<eng::Node> wizard = wizard_;
    wizard_.reset();
    setTouchEnabled(false);
    removeFromParent();
    // The parent was taken before the removal, since getParent gives nothing afterwards. Only the
    // last pop-up to close resumes the tree.
    if (parent && showingInstructionCount() < 1) {
        NodeUtil::shareNodeUtil()->resumeAll(parent.get());
    }
    if (wizard) {
        if (data_) {
            data_->setOldManGo(false);
        }
        wizard->runAction(eng::Sequence::create({
            eng::MoveBy::create(0.2f, eng::Vec2(0, -kWizardRise)),
            eng::RemoveSelf::create(),
        }));
    }
    // Posted last, so that observers find the pop-up gone and its flags cleared, and may open the
    // next one.
    eng::NotificationCenter::getInstance()->postNotification(notification);
}
