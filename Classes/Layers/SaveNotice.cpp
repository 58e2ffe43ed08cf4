/*
 * Turns a store's report of a failed save into a bar on the running scene and a repeating flush.
 * The handler that watch installs leads to failed, which shows the bar and starts the retry timer;
 * the timer flushes until the store has recovered. Both timers hang on one static target rather
 * than on the notice, so they go on after the bar has removed itself. The shown_ flag outlives the
 * bar as well, which limits it to one per run until reset clears it.
 */
#include "Layers/SaveNotice.h"

#include "core/GameLabel.h"
#include "core/GlobalData.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/LabelTTF.h"
#include "engine/Ref.h"

namespace {

constexpr const char* kRetryKey = "save_notice_retry";
constexpr const char* kShowKey = "save_notice_show";

// What the retries are scheduled on: it lives as long as the game.
class RetryTarget : public eng::Ref {};

eng::Ref* retryTarget() {
    static RetryTarget target;
    return &target;
}

} // namespace

bool SaveNotice::shown_ = false;

void SaveNotice::watch(eng::KeyValueStore* store) {
    store->setSaveProblemHandler([store](const std::string&) { failed(store); });
}

void SaveNotice::reset() {
    shown_ = false;
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(retryTarget());
}

void SaveNotice::failed(eng::KeyValueStore* store) {
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (!shown_) {
        show();
    }
    if (!shown_) {
        // No screen yet (the title is being built): the next frame has one.
        scheduler->scheduleOnce([](float) { show(); }, retryTarget(), kShowKey, 0, false);
    }
    // Dropping the old timer first leaves a single retry under this key, and each failure starts
    // its wait anew.
    scheduler->unschedule(kRetryKey, retryTarget());
    scheduler->schedule(
        [store](float) {
            if (store->flush() || !store->isSaveFailing()) {
                eng::Director::getInstance()->getScheduler()->unschedule(kRetryKey, retryTarget());
            }
        },
        retryTarget(), kRetryKey, kRetrySeconds, eng::Scheduler::kRepeatForever, 0, false);
}

void SaveNotice::show() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (shown_ || scene == nullptr) {
        return;
    }
    SaveNotice* notice = create();
    if (notice == nullptr) {
        return;
    }
    // Set only once a notice exists, so a missing scene or a failed create leaves a later call
    // free to try again.
    shown_ = true;
    scene->addChild(notice, kZOrder, kTag);
}

SaveNotice* SaveNotice::create() {
    return eng::createRef<SaveNotice>();
}

bool SaveNotice::init() {
    float width = GlobalData::screenWidth();
    float height = GlobalData::screenHeight();
    if (!eng::LayerColor::init(eng::Color4B{40, 40, 60, 220}, width, kHeight)) {
        return false;
    }
    setPosition(0, height - kHeight);
    GameLabel* text = GameLabel::create(kText, GameLabel::caption(34));
    // With kHeight 110 the two texts sit 70.4 and 28.6 above the bar's origin.
    text->setPosition(width / 2, kHeight * 0.64f);
    addChild(text);
    GameLabel* detail = GameLabel::create(kDetail, GameLabel::banner(22, eng::Color3B{255, 220, 150}));
    detail->setPosition(width / 2, kHeight * 0.26f);
    addChild(detail);
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kShownSeconds),
        eng::FadeOut::create(0.5f),
        eng::RemoveSelf::create(),
    }));
    return true;
}
