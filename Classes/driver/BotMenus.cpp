#include "driver/Bot.h"

#include "driver/Buttons.h"
#include "driver/StateDump.h"
#include "engine/Director.h"
#include "scenes/front/BirdSelectScene.h"
#include "scenes/front/LoadingScene.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"

#include <algorithm>
#include <cmath>

namespace {

// About how long a person looks at a menu before pressing.
constexpr int kLookFrames = 60;
// The part of the screen where a stage button is pressed without reaching for it.
constexpr float kLowestPress = 200;
constexpr float kHighestPress = 860;

// The stage a player goes for: the first open one still missing a star, else the last open one.
const ChooseScene::StageButton* nextStage(const ChooseScene* map) {
    const ChooseScene::StageButton* last = nullptr;
    for (const ChooseScene::StageButton& b : map->getStageButtons()) {
        if (b.locked) {
            continue;
        }
        if (b.stars < 3) {
            return &b;
        }
        last = &b;
    }
    return last;
}

InputScript::Event touch(InputScript::Phase phase, float x, float y) {
    InputScript::Event e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

} // namespace

bool Bot::deliverQueued() {
    if (queued_.empty()) {
        return false;
    }
    InputScript::deliver(queued_.front());
    queued_.erase(queued_.begin());
    return true;
}

bool Bot::pressMenus() {
    if (eng::Director::getInstance()->getNextScene()) {
        menuFrames_ = 0;
        return false; // a transition is running
    }
    const eng::Node* screen = StateDump::currentScreen();
    auto* map = dynamic_cast<const ChooseScene*>(screen);
    auto* card = dynamic_cast<const PrePlayScene*>(screen);
    if (auto* select = dynamic_cast<const BirdSelectScene*>(screen)) {
        return pressSelection(select);
    }
    if (!map && !card) {
        menuFrames_ = 0;
        return false;
    }
    if (++menuFrames_ < kLookFrames || (map && (map->isDragging() || map->getVelocity() != 0))) {
        return true;
    }
    menuFrames_ = 0;
    if (card) {
        if (!tapButton("start_btn_callback")) {
            tapButton("return_btn_callback");
        }
        return true;
    }
    const ChooseScene::StageButton* next = nextStage(map);
    if (!next) {
        tapButton("return_btn_callback");
        return true;
    }
    for (const Button& b : Buttons::shareButtons()->list()) {
        if (b.name != "mode_btn_callback" || b.tag != ChooseScene::kButtonTagBase + next->index) {
            continue;
        }
        if (b.y >= kLowestPress && b.y <= kHighestPress && b.pressable()) {
            tapAt(b.x, b.y);
            return true;
        }
        // Drag the board towards the button, a screen at most at a time, in slow steps that do not
        // coast; the next look goes on from there.
        float dy = std::clamp(530 - b.y, -700.0f, 700.0f);
        int steps = 1 + static_cast<int>(std::fabs(dy) / 10);
        float y = dy > 0 ? 300.0f : 800.0f;
        queued_.push_back(touch(InputScript::Phase::Down, b.x, y));
        for (int k = 1; k <= steps; ++k) {
            queued_.push_back(touch(InputScript::Phase::Move, b.x, y + dy * float(k) / float(steps)));
        }
        queued_.push_back(touch(InputScript::Phase::Up, b.x, y + dy));
        return true;
    }
    return true;
}

bool Bot::pressTitle() {
    auto* title = dynamic_cast<const LoadingScene*>(StateDump::currentScreen());
    if (!title || eng::Director::getInstance()->getNextScene()) {
        return false;
    }
    if (++menuFrames_ >= kLookFrames && tapButton("direct_start_btn2_callback")) {
        menuFrames_ = 0;
    }
    return true;
}
