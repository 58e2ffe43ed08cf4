#include "driver/Bot.h"

#include "Layers/InstructionLayer.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "driver/InputScript.h"
#include "driver/StateDump.h"
#include "engine/Director.h"

#if __has_include("scenes/rogue/GameScene.h")
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "scenes/rogue/GameScene.h"
#define TWEEBLOOM_HAS_GAME_SCENE 1
#endif

#include <algorithm>
#include <cmath>

namespace {

// Where the bot's finger goes: low in the middle of the screen, clear of every button.
constexpr float kTapX = 427;
constexpr float kTapY = 260;
constexpr int kLookAheadFrames = 240;
constexpr float kGameWidth = 640;
// Ten seconds on the end of a run before the next one.
constexpr int kRetryAfterFrames = 600;

} // namespace

void Bot::tap() {
    tapAt(kTapX, kTapY);
}

void Bot::tapAt(float x, float y) {
    InputScript::Event e;
    e.phase = InputScript::Phase::Down;
    e.x = x;
    e.y = y;
    InputScript::deliver(e);
    holding_ = true;
    holdX_ = x;
    holdY_ = y;
    ++taps_;
}

namespace {

InstructionLayer* findPopup(eng::Node* node) {
    if (auto* popup = dynamic_cast<InstructionLayer*>(node)) {
        return popup;
    }
    for (eng::Node* child : node->getChildren()) {
        if (InstructionLayer* popup = findPopup(child)) {
            return popup;
        }
    }
    return nullptr;
}

// About how long a person takes to read a hint before pressing its button.
constexpr int kPopupReadFrames = 45;

} // namespace

bool Bot::answerPopup() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    InstructionLayer* popup = running ? findPopup(running) : nullptr;
    eng::Node* ok = popup ? popup->getOkButton() : nullptr;
    if (!ok) {
        popupFrames_ = 0;
        return false;
    }
    if (++popupFrames_ >= kPopupReadFrames) {
        eng::Size size = ok->getContentSize();
        eng::Vec2 at = ok->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tapAt(at.x, at.y);
        popupFrames_ = 0;
    }
    return true;
}

void Bot::beforeStep(uint64_t) {
    if (holding_) {
        // A tap is one frame long: the bird jumps on the touch and must not glide on a held one.
        InputScript::Event e;
        e.phase = InputScript::Phase::Up;
        e.x = holdX_;
        e.y = holdY_;
        InputScript::deliver(e);
        holding_ = false;
        return;
    }
    if (deliverQueued() || answerPopup() || pressMenus()) {
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
#ifdef TWEEBLOOM_HAS_GAME_SCENE
    auto* scene = dynamic_cast<GameScene*>(const_cast<eng::Node*>(StateDump::currentScreen()));
    if (retryRuns_) {
        overFrames_ = scene && scene->getPlayState() >= GameScene::kReviveOffer ? overFrames_ + 1 : 0;
        if (overFrames_ > kRetryAfterFrames && !eng::Director::getInstance()->getNextScene()) {
            overFrames_ = 0;
            ++retries_;
            GlobalData::shareGlobalData()->setNextScene(NextSceneCode::kGame);
            if (eng::Scene* next = SceneRegistry::shareSceneRegistry()->build(NextSceneCode::kGame)) {
                eng::Director::getInstance()->replaceScene(next);
            }
            return;
        }
    }
    if (scene) {
        play(scene);
    }
#endif
}

#ifdef TWEEBLOOM_HAS_GAME_SCENE

namespace {

// Where a moving cloud will be in `frames` frames: it turns at the sides (state 2) or wraps around
// the screen (state 3), as it moves itself.
float stairXAfter(const Stair* s, int frames) {
    int state = s->getState();
    float x = s->getPositionX();
    if (state != STAIR_MOVE_TURN && state != STAIR_MOVE_WRAP) {
        return x;
    }
    int shift = s->getSpeedShift();
    float step = (shift > 0 ? std::ldexp(1.0f, shift - 1) : s->getMoveVX()) * float(s->getDirection());
    float at = x + step * float(frames);
    if (state == STAIR_MOVE_WRAP) {
        const float span = kGameWidth + Stair::kWidth;
        float t = std::fmod(at + Stair::kWidth / 2, span);
        return (t < 0 ? t + span : t) - Stair::kWidth / 2;
    }
    const float lo = Stair::kWidth / 2, hi = kGameWidth - Stair::kWidth / 2, run = hi - lo;
    float t = std::fmod(at - lo, 2 * run);
    t = t < 0 ? t + 2 * run : t;
    return t <= run ? lo + t : hi - (t - run);
}

} // namespace

Bot::Landing Bot::predict(const GameScene* scene, const Bird* bird, bool jumpNow) {
    Landing result;
    float x = bird->getPositionX();
    float y = bird->getPositionY();
    float w = bird->getWidth();
    float h = bird->getHeight() / 2;
    float dirX = bird->getDirectionX();
    float dirY = bird->getDirectionY();
    float vy = bird->getFlyVY();
    float ay0 = bird->getAY0();
    float ay = bird->getFlying() ? bird->getAY() : ay0;
    if (jumpNow) {
        vy = bird->getFlyVY0() * (1 + bird->getJumpPower());
        dirY = 1;
        ay = ay0;
    } else if (!bird->getFlying()) {
        return result; // standing: no arc
    }
    float vx = bird->getFlyVX() * (bird->getFlySpeed() + 1) * scene->getSpeedBoost();
    float scroll = scene->getScrollOffset();
    float preVy = 0;
    const auto& stairs = scene->getStairs();
    for (int k = 1; k <= kLookAheadFrames; ++k) {
        vy -= dirY * ay;
        if (vy <= 0) {
            vy = 0;
            dirY = -1;
            ay = ay0;
        }
        x += vx * dirX;
        y += vy * dirY;
        if (vy > 0) {
            preVy = vy;
        }
        if (x >= kGameWidth - w / 2) {
            x = kGameWidth - w / 2;
            dirX = -1;
        } else if (x <= w / 2) {
            x = w / 2;
            dirX = 1;
        }
        for (const auto& ref : stairs) {
            const Stair* s = ref.get();
            int state = s->getState();
            if (state == 0 || state == 8 || s->getFFan() || (state == 7 && s->getStickOpen())) {
                continue;
            }
            float dx = std::fabs(stairXAfter(s, k) - x);
            float sh = s->getHeight();
            float sy = s->getPositionY();
            if (dirY > 0) {
                bool blocks = state == 5 || (state == 7 && !s->getStickOpen());
                float d = sy - y;
                if (blocks && dx < s->getWidth() / 2 && -sh / 2 < d && d < h + sh / 2) {
                    vy = 0;
                    dirY = -1;
                    y = sy - h - sh / 2;
                    break;
                }
                continue;
            }
            if (dx > s->getWidth() / 2) {
                continue;
            }
            float d = y - sy;
            if ((h <= d && d <= h + 1.75f * sh) || (d < h && d + preVy >= h)) {
                result.lands = true;
                result.stairId = s->getId();
                result.stairY = sy;
                result.birdY = sy + h + sh / 2;
                result.frames = k;
                return result;
            }
        }
        // The camera keeps climbing while the bird is in the air.
        if (y + scroll - 0.5f * float(k) < GameScene::kDeathLine) {
            return result;
        }
    }
    return result;
}

void Bot::play(GameScene* scene) {
    Bird* bird = scene->getPlayerBird();
    if (!bird || !scene->getIntroDone()) {
        return;
    }
    int state = scene->getPlayState();
    if (state == GameScene::kReviveOffer || state == GameScene::kOver) {
        return;
    }
    if (scene->getBubbleRescue()) {
        if (scene->getBubbleTouchable()) {
            tap();
            cooldown_ = 30;
        }
        return;
    }
    if (scene->getScreenLocked()) {
        return;
    }
    const Stair* current = bird->getCurrentStair();
    if (state == GameScene::kReady) {
        if (!scene->isTouchEnabled()) {
            return;
        }
        tap();
        cooldown_ = 2;
        return;
    }
    if (!bird->getFlying() && current) {
        bestLevel_ = std::max(bestLevel_, current->getLevel());
        Landing jump = predict(scene, bird, true);
        if (jump.lands && jump.stairY > current->getPositionY() + 1) {
            tap();
        }
        return;
    }
    bool extraJump = (bird->getCanDoubleJump() && !bird->getSecJump()) ||
                     (bird->getCanTribleJump() && bird->getSecJump() && !bird->getTriJump());
    if (!extraJump || bird->getDirectionY() > 0) {
        return;
    }
    // Falling: jump again when the arc from here misses every stair, or when a second push reaches a
    // higher row than this arc does.
    Landing now = predict(scene, bird, false);
    Landing again = predict(scene, bird, true);
    if (again.lands && (!now.lands || again.stairY > now.stairY + 1)) {
        tap();
    }
}

#else

Bot::Landing Bot::predict(const GameScene*, const Bird*, bool) {
    return {};
}
void Bot::play(GameScene*) {}

#endif
