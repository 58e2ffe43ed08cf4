/*
 * Feeds touch points straight into the director's dispatcher and checks which handlers hear of
 * them, in what order and with which ids. Targeted handlers are asked one by one and claim a touch
 * by returning true from onTouchBegan; multi-touch handlers get the remaining touches in batches.
 * The recorders are locals registered by address with a dispatcher that belongs to the director,
 * so the tests using them remove the handlers before they go out of scope.
 */
#include "EngineTestSupport.h"

#include "engine/Touch.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// Writes each call as name, phase and touch id into a log shared between recorders, so one
// comparison covers both the order across handlers and what each received.
struct Recorder : TouchHandler {
    std::string name;
    bool accept = true;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onBegan;
    bool onTouchBegan(Touch* t) override {
        log->push_back(name + ":began" + std::to_string(t->getId()));
        // Runs after the call is logged and before the answer is returned, so a hook that removes
        // this handler still leaves its "began" entry in the log.
        if (onBegan) {
            onBegan();
        }
        return accept;
    }
    void onTouchMoved(Touch* t) override { log->push_back(name + ":moved" + std::to_string(t->getId())); }
    void onTouchEnded(Touch* t) override { log->push_back(name + ":ended" + std::to_string(t->getId())); }
};

// Keeps one inner list per call, which tells two touches delivered together from two separate
// deliveries.
struct MultiRecorder : MultiTouchHandler {
    std::vector<std::vector<int>> began, ended;
    void onTouchesBegan(const std::vector<Touch*>& ts) override { began.push_back(ids(ts)); }
    void onTouchesEnded(const std::vector<Touch*>& ts) override { ended.push_back(ids(ts)); }
    static std::vector<int> ids(const std::vector<Touch*>& ts) {
        std::vector<int> out;
        for (Touch* t : ts) {
            out.push_back(t->getId());
        }
        return out;
    }
};

} // namespace

class TouchTest : public EngineTest {
protected:
    TouchDispatcher& d = *Director::getInstance()->getTouchDispatcher();
    std::vector<std::string> log;
    // The log pointer has to be set before a recorder is registered, because the callbacks use it
    // without a null check.
    Recorder make(const char* name, bool accept) {
        Recorder r;
        r.name = name;
        r.accept = accept;
        r.log = &log;
        return r;
    }
};

TEST_F(TouchTest, LowerPriorityFirstAndASwallowedTouchGoesNoFurther) {
    Recorder menu = make("menu", false), play = make("play", true), hud = make("hud", true);
    d.addTargetedHandler(&play, 1, true);
    d.addTargetedHandler(&hud, 5, true);
    // Added last but asked first, because -128 is the lowest number. It declines the touch, so it
    // hears of neither the move nor the end; "play" then swallows it before "hud" is asked.
    d.addTargetedHandler(&menu, -128, true);
    d.touchesBegan({{0, {10, 10}}});
    d.touchesMoved({{0, {12, 10}}});
    d.touchesEnded({{0, {12, 10}}});
    EXPECT_EQ(log, (std::vector<std::string>{"menu:began0", "play:began0", "play:moved0", "play:ended0"}));
    d.removeAllHandlers();
}

TEST_F(TouchTest, NonSwallowingClaimantsShareAndTheRestReachMultiTouch) {
    Recorder a = make("a", true), b = make("b", true);
    MultiRecorder multi;
    d.addTargetedHandler(&a, 0, false);
    d.addMultiTouchHandler(&multi, 0);
    d.touchesBegan({{1, {0, 0}}, {2, {5, 5}}});
    // Joins after touches 1 and 2 have begun, so it can claim only touch 3. As it swallows, that
    // touch is absent from the multi-touch lists at both its start and its end.
    d.addTargetedHandler(&b, 0, true);
    d.touchesBegan({{3, {1, 1}}});
    d.touchesEnded({{1, {0, 0}}, {2, {5, 5}}, {3, {1, 1}}});
    EXPECT_EQ(multi.began, (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(multi.ended, (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
    d.removeAllHandlers();
}

TEST_F(TouchTest, AHandlerRemovedInsideItsCallbackGetsNothingMore) {
    Recorder first = make("first", true), second = make("second", true);
    // The handler still returns true after removing itself, yet that claim must not bring it the
    // end of the touch. Changing the list in mid-dispatch must not skip "second" either.
    first.onBegan = [&] { d.removeHandler(&first); };
    d.addTargetedHandler(&first, 0, false);
    d.addTargetedHandler(&second, 1, true);
    d.touchesBegan({{0, {0, 0}}});
    d.touchesEnded({{0, {0, 0}}});
    EXPECT_EQ(log, (std::vector<std::string>{"first:began0", "second:began0", "second:ended0"}));
    EXPECT_FALSE(d.hasHandler(&first));
    d.removeAllHandlers();
}

TEST_F(TouchTest, TouchesAreIgnoredWhileDispatchIsOff) {
    Recorder r = make("r", true);
    d.addTargetedHandler(&r, 0, true);
    d.setDispatchEvents(false);
    d.touchesBegan({{0, {0, 0}}});
    d.setDispatchEvents(true);
    // The touch began while dispatch was off and was not taken on, so its later move and end have
    // no claimant even though dispatch is on again.
    d.touchesMoved({{0, {1, 0}}});
    d.touchesEnded({{0, {1, 0}}});
    EXPECT_TRUE(log.empty());
    d.removeAllHandlers();
}

TEST_F(TouchTest, TouchesALostFocusEndsAreSeenLikeAnyCancel) {
    // A run file must hold them: replayed without them, a held touch would go on being held.
    Recorder r = make("r", true);
    d.addTargetedHandler(&r, 0, true);
    std::vector<std::pair<int, int>> seen; // kind, touch id
    d.setFeedObserver([&](int kind, const std::vector<TouchPoint>& points) {
        for (const TouchPoint& p : points) {
            seen.emplace_back(kind, p.id);
        }
    });
    d.touchesBegan({{7, {0, 0}}});
    d.cancelAll();
    d.cancelAll(); // nothing left to end
    // The observer writes to the local "seen", so it is taken off before that goes out of scope.
    d.setFeedObserver(nullptr);
    // Kind 0 is the start and kind 3 the cancel. The handler sees the cancel as an ordinary end,
    // and the second cancelAll adds nothing.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 7}, {3, 7}}));
    EXPECT_EQ(log, (std::vector<std::string>{"r:began7", "r:ended7"}));
    EXPECT_EQ(d.activeTouchCount(), 0u);
    d.removeAllHandlers();
}

TEST_F(TouchTest, LayerRegistersOnlyWhileInTheRunningScene) {
    struct TapLayer : Layer {
        int taps = 0;
        bool onTouchBegan(Touch*) override {
            ++taps;
            return true;
        }
    };
    auto* layer = new TapLayer();
    layer->init();
    layer->autorelease();
    layer->setTouchMode(Layer::TouchMode::OneByOne);
    // Enabled before the layer has a parent: the wish is remembered, but the layer receives
    // touches only once it enters the running scene.
    layer->setTouchEnabled(true);
    d.touchesBegan({{0, {0, 0}}});
    d.touchesEnded({{0, {0, 0}}});
    EXPECT_EQ(layer->taps, 0);
    scene->addChild(layer);
    d.touchesBegan({{0, {0, 0}}});
    d.touchesEnded({{0, {0, 0}}});
    EXPECT_EQ(layer->taps, 1);
    // Keeps the layer alive after the scene lets go of it, so that its counter can still be read;
    // the release below balances this.
    layer->retain();
    layer->removeFromParent();
    d.touchesBegan({{0, {0, 0}}});
    d.touchesEnded({{0, {0, 0}}});
    EXPECT_EQ(layer->taps, 1);
    layer->release();
}
