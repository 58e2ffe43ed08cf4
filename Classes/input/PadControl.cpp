#include "input/PadControl.h"

#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

#include <algorithm>

namespace {

using eng::PadButton;

std::vector<Button> runningButtons() {
    return Buttons::shareButtons()->list();
}

const Button* pressableNamed(const std::vector<Button>& buttons, const std::string& name) {
    const Button* b = Buttons::find(buttons, name);
    return b && b->pressable() ? b : nullptr;
}

bool isDirection(PadButton b) {
    return b == PadButton::Up || b == PadButton::Down || b == PadButton::Left || b == PadButton::Right;
}

PadFocus::Direction directionOf(PadButton b) {
    switch (b) {
    case PadButton::Up:
        return PadFocus::Direction::Up;
    case PadButton::Down:
        return PadFocus::Direction::Down;
    case PadButton::Left:
        return PadFocus::Direction::Left;
    default:
        return PadFocus::Direction::Right;
    }
}

// Draws the focus ring around the focused button, read afresh at every picture so that it follows
// its button across the screen and goes with it; the notice of a pad that left is a child.
class PadOverlay : public eng::Node {
public:
    static PadOverlay* create() { return eng::createRef<PadOverlay>(); }
    void draw(eng::Renderer& renderer, const eng::AffineTransform& toWorld, uint8_t, eng::Color3B) override {
        Button b;
        if (!PadControl::sharePadControl()->focused(b)) {
            return;
        }
        // A dark edge round a bright core, a little outside the button's box.
        strip(renderer, toWorld, b, 15, 9, 0, eng::Color4B{60, 30, 80, 200});
        strip(renderer, toWorld, b, 13, 5, 2, eng::Color4B{255, 226, 64, 255});
    }

private:
    // A frame `width` thick whose outer edge is `out` outside the button's box; kept `inset` + 2
    // inside the screen, so that a button running off its edge still shows all four sides.
    static void strip(eng::Renderer& r, const eng::AffineTransform& toWorld, const Button& b, float out,
                      float width, float inset, eng::Color4B colour) {
        const float keep = 2 + inset;
        const float left = std::max(b.x - b.w / 2 - out, keep);
        const float bottom = std::max(b.y - b.h / 2 - out, keep);
        const float right = std::min(b.x + b.w / 2 + out, GlobalData::screenWidth() - keep);
        const float top = std::min(b.y + b.h / 2 + out, GlobalData::screenHeight() - keep);
        const float w = right - left, h = top - bottom;
        if (w <= 2 * width || h <= 2 * width) {
            return;
        }
        auto quad = [&](float x, float y, float qw, float qh) {
            r.drawColorQuad(toWorld.concat(eng::AffineTransform{1, 0, 0, 1, x, y}), eng::Size(qw, qh),
                            colour);
        };
        quad(left, bottom, w, width);
        quad(left, top - width, w, width);
        quad(left, bottom + width, width, h - 2 * width);
        quad(right - width, bottom + width, width, h - 2 * width);
    }
};

// What the notice's watch is scheduled on: it lives as long as the game.
eng::Ref* noticeTarget() {
    struct Target : eng::Ref {};
    static Target* target = new Target();
    return target;
}

constexpr const char* kNoticeWatch = "pad_notice";

} // namespace

PadControl* PadControl::sharePadControl() {
    static PadControl* instance = new PadControl(); // lives until the process ends
    return instance;
}

void PadControl::install() {
    eng::Director* director = eng::Director::getInstance();
    director->getPadDispatcher()->setListener(this);
    if (!overlay_) {
        overlay_ = PadOverlay::create();
    }
    if (overlay_->getParent() != director->getOverlay()) {
        overlay_->removeFromParent();
        director->getOverlay()->addChild(overlay_.get());
    }
}

void PadControl::reset() {
    players_ = {-1, -1, -1, -1};
    waiting_ = {};
    held_ = {};
    focus_.clear();
    hideNotice();
}

int PadControl::playerOf(int pad) const {
    for (int p = 0; p < kPlayers; ++p) {
        if (players_[size_t(p)] == pad) {
            return p + 1;
        }
    }
    return 0;
}

bool PadControl::focused(Button& out) {
    if (eng::Director::getInstance()->getPadDispatcher()->connectedPads().empty()) {
        return false;
    }
    std::vector<Button> all = runningButtons();
    // A play screen is played, not pointed at.
    if (pressableNamed(all, "ccTouchBegan") ||
        eng::Director::getInstance()->getPadDispatcher()->connectedPads().empty()) {
        return false;
    }
    float w = GlobalData::screenWidth(), h = GlobalData::screenHeight();
    std::vector<Button> buttons = PadFocus::focusable(all, w, h);
    const Button* b = focus_.current(buttons, w, h);
    if (!b) {
        return false;
    }
    out = *b;
    return true;
}

void PadControl::onPadEvent(const eng::PadEvent& event) {
    switch (event.kind) {
    case eng::PadEvent::Kind::Connected:
        connected(event.pad);
        break;
    case eng::PadEvent::Kind::Disconnected:
        disconnected(event.pad);
        break;
    case eng::PadEvent::Kind::Pressed:
        pressed(event.pad, event.button);
        break;
    case eng::PadEvent::Kind::Released:
        released(event.pad, event.button);
        break;
    }
}

void PadControl::connected(int pad) {
    if (playerOf(pad)) {
        return;
    }
    // A player whose pad left comes first; then the next player no pad stands for.
    int chosen = -1;
    for (int p = 0; p < kPlayers && chosen < 0; ++p) {
        if (waiting_[size_t(p)]) {
            chosen = p;
        }
    }
    for (int p = 0; p < kPlayers && chosen < 0; ++p) {
        if (players_[size_t(p)] < 0) {
            chosen = p;
        }
    }
    if (chosen >= 0) {
        players_[size_t(chosen)] = pad;
        waiting_[size_t(chosen)] = false;
        eng::log("PadControl: pad %d is player %d", pad + 1, chosen + 1);
    }
    if (holding_) {
        hideNotice();
    }
}

void PadControl::disconnected(int pad) {
    touchUp(pad);
    int player = playerOf(pad);
    if (player) {
        players_[size_t(player - 1)] = -1;
        waiting_[size_t(player - 1)] = true;
    }
    // In play the game stops behind its pause question (as when the window loses its focus) and
    // waits for the player; on a menu nothing is lost by going on.
    std::vector<Button> all = runningButtons();
    bool inPlay = pressableNamed(all, "ccTouchBegan") ||
                  (player && pressableNamed(all, "pad" + std::to_string(player)));
    if (inPlay) {
        eng::Application::deliver(eng::Lifecycle::PauseRequest);
        showNotice(player ? player : pad + 1);
    }
}

void PadControl::pressed(int pad, PadButton button) {
    std::vector<Button> all = runningButtons();
    if (button == PadButton::East || button == PadButton::Back || button == PadButton::Start) {
        pressBack(pad);
        return;
    }
    if (button == PadButton::South) {
        int player = playerOf(pad);
        if (player) {
            if (const Button* own = pressableNamed(all, "pad" + std::to_string(player))) {
                touchDown(pad, {own->x, own->y});
                return;
            }
        }
        if (const Button* field = pressableNamed(all, "ccTouchBegan")) {
            touchDown(pad, {field->x, field->y});
            return;
        }
        Button b;
        if (focused(b)) {
            touchDown(pad, {b.x, b.y});
        }
        return;
    }
    if (isDirection(button) && !held_[size_t(pad)].down && pressableNamed(all, "ccTouchBegan")) {
        // A play field whose halves do different things (stage play by "BOTH"): left and right
        // touch that half once.
        const char* half = button == PadButton::Left    ? "left_half"
                           : button == PadButton::Right ? "right_half"
                                                        : "";
        if (const Button* b = pressableNamed(all, half)) {
            tapAt(pad, {b->x, b->y});
        }
        return;
    }
    if (isDirection(button) && !held_[size_t(pad)].down) {
        float w = GlobalData::screenWidth(), h = GlobalData::screenHeight();
        focus_.move(PadFocus::focusable(all, w, h), directionOf(button), w, h);
    }
}

void PadControl::released(int pad, PadButton button) {
    if (button == PadButton::South) {
        touchUp(pad);
    }
}

void PadControl::touchDown(int pad, eng::Vec2 at) {
    Held& held = held_[size_t(pad)];
    if (held.down) {
        return;
    }
    held = Held{true, kTouchIdBase + pad, at};
    eng::Director::getInstance()->getTouchDispatcher()->touchesBegan({{held.id, at}});
}

void PadControl::touchUp(int pad) {
    Held& held = held_[size_t(pad)];
    if (!held.down) {
        return;
    }
    held.down = false;
    eng::Director::getInstance()->getTouchDispatcher()->touchesEnded({{held.id, held.at}});
}

void PadControl::tapAt(int pad, eng::Vec2 at) {
    int id = kTouchIdBase + pad;
    eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchesBegan({{id, at}});
    touches->touchesEnded({{id, at}});
}

void PadControl::pressBack(int pad) {
    std::vector<Button> all = runningButtons();
    // The way back of what is on top: a pop-up's cancel before the screen's return under it.
    for (const char* name : kBackButtons) {
        if (const Button* b = pressableNamed(all, name)) {
            tapAt(pad, {b->x, b->y});
            return;
        }
    }
}

void PadControl::showNotice(int player) {
    hideNotice();
    holding_ = true;
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    const float bandHeight = 130;
    eng::LayerColor* band = eng::LayerColor::create(eng::Color4B{40, 40, 60, 230}, width, bandHeight);
    band->setPosition(0, height / 2 - bandHeight / 2);
    std::string title = "Pad " + std::to_string(player) + " was unplugged";
    GameLabel* text = GameLabel::create(title, GameLabel::banner(38, GameLabel::kWhite));
    text->setPosition(width / 2, bandHeight * 0.64f);
    band->addChild(text);
    GameLabel* detail = GameLabel::create("plug it in again, then Continue to play on",
                                          GameLabel::banner(22, GameLabel::kSun));
    detail->setPosition(width / 2, bandHeight * 0.26f);
    band->addChild(detail);
    notice_ = band;
    overlay_->addChild(band);
    // Once play goes on (Continue was pressed) the notice has said its piece.
    eng::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            std::vector<Button> all = runningButtons();
            bool playing = pressableNamed(all, "ccTouchBegan") != nullptr;
            for (int p = 1; p <= kPlayers && !playing; ++p) {
                playing = waiting_[size_t(p - 1)] && pressableNamed(all, "pad" + std::to_string(p));
            }
            if (playing) {
                hideNotice();
            }
        },
        noticeTarget(), kNoticeWatch, 0, eng::Scheduler::kRepeatForever, 0, false);
}

void PadControl::hideNotice() {
    holding_ = false;
    eng::Director::getInstance()->getScheduler()->unschedule(kNoticeWatch, noticeTarget());
    if (notice_) {
        notice_->removeFromParent();
        notice_.reset();
    }
}
