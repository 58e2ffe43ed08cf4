#include "driver/Bot.h"

#include "driver/StateDump.h"
#include "engine/Director.h"
#include "engine/MenuItemSprite.h"
#include "scenes/stage/ChooseScene.h"
#include "scenes/stage/PrePlayScene.h"

#include <cmath>

namespace {

// About how long a person looks at a menu before pressing.
constexpr int kLookFrames = 60;
// The part of the screen where a stage button is pressed without reaching for it.
constexpr float kLowestPress = 200;
constexpr float kHighestPress = 860;

eng::Vec2 centreOf(const eng::Node* node) {
    eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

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
    if (!map && !card) {
        menuFrames_ = 0;
        return false;
    }
    if (++menuFrames_ < kLookFrames || (map && (map->isDragging() || map->getVelocity() != 0))) {
        return true;
    }
    menuFrames_ = 0;
    const eng::Node* target = nullptr;
    if (card) {
        target = card->getStartButton()->isEnabled() ? card->getStartButton() : card->getBackButton();
    } else if (const ChooseScene::StageButton* b = nextStage(map)) {
        eng::Vec2 at = centreOf(b->item);
        if (at.y < kLowestPress || at.y > kHighestPress) {
            // Drag the board so the button comes to the middle, in slow steps that do not coast.
            float dy = 530 - at.y;
            int steps = 1 + static_cast<int>(std::fabs(dy) / 10);
            float x = at.x;
            float y = dy > 0 ? 300.0f : 800.0f;
            queued_.push_back({0, InputScript::Phase::Down, x, y, 0});
            for (int k = 1; k <= steps; ++k) {
                queued_.push_back({0, InputScript::Phase::Move, x, y + dy * float(k) / float(steps), 0});
            }
            queued_.push_back({0, InputScript::Phase::Up, x, y + dy, 0});
            return true;
        }
        target = b->item;
    }
    if (target) {
        eng::Vec2 at = centreOf(target);
        tapAt(at.x, at.y);
    }
    return true;
}
