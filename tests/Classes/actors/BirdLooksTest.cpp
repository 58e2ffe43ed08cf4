/*
 * Exercises how a bird looks, sounds and keeps its own state: figures and uniforms, loop and
 * one-shot sounds, body size, hit points, blinking, tracks and round items. Birds come from
 * makeBird(), or are built by hand where a flag has to be set before initBird() chooses the
 * figure. Results are read from the bird, from the layer's children, from the recording audio
 * backend and from captured log lines that name the figure file. Timed behaviour needs the bird
 * ticked as the scene's clock advances, which tickFrames() does; plain step() moves the clock and
 * the running actions.
 */
#include "BirdTestSupport.h"

#include "core/MathUtil.h"
#include "core/RogueItemType.h"
#include "core/RougeItemDto.h"
#include "engine/Log.h"

#include <functional>
#include <set>

namespace {

using State = BirdDisplayState;

constexpr const char* kFly = "material/sounds/fly.wav";
constexpr const char* kRun = "material/sounds/run.wav";

TEST_F(BirdTest, InitBirdTakesItsSizeFromTheBodyAndStartsStanding) {
    Bird* bird = makeBird(2);
    EXPECT_EQ(bird->getBid(), 2);
    EXPECT_EQ(bird->getContentSize(), eng::Size(kBodyWidth, kBodyHeight));
    EXPECT_TRUE(bird->isDisplayStanding());
    EXPECT_EQ(bird->getPreviousDisplayState(), State::STAND);
    ASSERT_NE(bird->getAnimation(), nullptr);
    EXPECT_EQ(bird->getAnimation(), bird->getHomeAnimation());
    EXPECT_EQ(bird->getAnimation()->getPosition(), eng::Vec2(20, 25));
    ASSERT_NE(bird->getBubble(), nullptr);
    EXPECT_FALSE(bird->getBubble()->isVisible());
    EXPECT_EQ(bird->getBubble()->getZOrder(), 1);
    EXPECT_EQ(bird->getBidAlt(), -1);
    EXPECT_TRUE(bird->getCanFly());
    EXPECT_TRUE(bird->getSwitcher());
    EXPECT_EQ(bird->getMorphCount(), -1);
    EXPECT_EQ(bird->getTrackUpPerScore(), 50);

    // The reverse flag is set before initBird(), and the bird comes out of it upside down with a
    // vertical scale of -1.
    Bird* reversed = Bird::create();
    reversed->setReverse(true);
    layer->addChild(reversed);
    reversed->initBird(1, &host);
    EXPECT_EQ(reversed->getScaleY(), -1);
}

// Each state is entered once from flying and once from running, so both loops are seen to stop and
// both loop handles to return to 0. Calling fly or run twice must start its loop once, since a
// second start would leave a loop playing that no handle refers to. Slide shares the drop sound.
TEST_F(BirdTest, LoopSoundsAreNotDoubledAndOneShotStatesStopThem) {
    struct Case {
        const char* name;
        std::function<void(Bird*)> enter;
        const char* oneShot; // null: no sound of its own
    };
    const Case cases[] = {
        {"jump1", [](Bird* b) { b->jump1(); }, "material/sounds/jump1.wav"},
        {"jump2", [](Bird* b) { b->jump2(); }, "material/sounds/jump2.wav"},
        {"drop", [](Bird* b) { b->drop(true); }, "material/sounds/drop.wav"},
        {"slide", [](Bird* b) { b->slide(); }, "material/sounds/drop.wav"},
        {"wall hit", [](Bird* b) { b->hit(); }, "material/sounds/hit.wav"},
        {"stand", [](Bird* b) { b->stand(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool flying : {true, false}) {
            // A fresh recorder for each round starts the play counts at zero; otherwise the sounds
            // of the earlier cases would be counted too.
            eng::Audio::install(nullptr);
            Bird* bird = makeBird();
            if (flying) {
                bird->fly(true);
                bird->fly(true);
                EXPECT_EQ(audio().timesPlayed(kFly), 1);
            } else {
                bird->run();
                bird->run();
                EXPECT_EQ(audio().timesPlayed(kRun), 1);
            }
            ASSERT_EQ(audio().loopingEffects().size(), 1u);

            c.enter(bird);
            EXPECT_TRUE(audio().loopingEffects().empty());
            EXPECT_EQ(bird->getFlyLoopSound(), 0u);
            EXPECT_EQ(bird->getRunLoopSound(), 0u);
            if (c.oneShot) {
                EXPECT_EQ(audio().timesPlayed(c.oneShot), 1);
            }
        }
    }
}

TEST_F(BirdTest, RunAndFlyLoopsReplaceEachOther) {
    Bird* bird = makeBird();
    bird->run();
    bird->fly(true);
    auto loops = audio().loopingEffects();
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].path, kFly);
    bird->run();
    loops = audio().loopingEffects();
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].path, kRun);

    // fly(false) changes the state without touching sound, so the run loop goes on under a bird
    // shown as flying. That split is used below: after all loops stop, playSoundEffect() picks its
    // loop by the state and starts the fly sound.
    bird->fly(false);
    EXPECT_EQ(audio().loopingEffects().size(), 1u) << "a silent fly leaves the run loop alone";

    bird->stopSoundEffects();
    EXPECT_TRUE(audio().loopingEffects().empty());
    bird->playSoundEffect();
    ASSERT_EQ(audio().loopingEffects().size(), 1u) << "the loop of the state shown (FLY)";
    EXPECT_EQ(audio().loopingEffects()[0].path, kFly);
    // A repeated call finds the loop already playing and must not add another.
    bird->playSoundEffect();
    EXPECT_EQ(audio().loopingEffects().size(), 1u);

    bird->pauseSoundEffects();
    EXPECT_TRUE(audio().loopingEffects()[0].paused);
    bird->resumeSoundEffects();
    EXPECT_FALSE(audio().loopingEffects()[0].paused);
    bird->destroyAnimations();
    EXPECT_TRUE(audio().loopingEffects().empty());
    EXPECT_EQ(bird->getAnimation(), nullptr);
}

TEST_F(BirdTest, NothingIsHeardWithSoundOff) {
    GlobalData::shareGlobalData()->setIsSound(false);
    Bird* bird = makeBird();
    // These calls cover loops, one-shot sounds, damage and wind. The recorder's event list stays
    // empty, so with sound off nothing is even started.
    bird->run();
    bird->touchBegan();
    bird->fly(true);
    bird->damaged();
    bird->hit();
    bird->inVFan(1);
    EXPECT_TRUE(audio().events().empty());
}

// Time is booked when a state ends: 60 frames of flying give 1000 ms at the change to run.
TEST_F(BirdTest, FlyAndRunTimeAreCountedOnTheGameClock) {
    Bird* bird = makeBird();
    bird->fly(false);
    step(60);
    bird->run();
    EXPECT_EQ(bird->getFlyTime(), 1000);
    step(30);
    // finalCountTime() books the 30 frames run so far, 500 ms, without ending the run, and starts
    // counting afresh. The next 30 frames add 500 more, giving 1000 and not 1500. Standing adds to
    // neither total.
    bird->finalCountTime();
    EXPECT_EQ(bird->getRunTime(), 500);
    EXPECT_TRUE(bird->isRunning());
    step(30);
    bird->stand();
    EXPECT_EQ(bird->getRunTime(), 1000) << "nothing counted twice";
    step(30);
    bird->finalCountTime();
    EXPECT_EQ(bird->getFlyTime(), 1000);
    EXPECT_EQ(bird->getRunTime(), 1000);
}

// Walks the bird from level 1 to 2 and back. A refused change must leave the counters alone and
// write no log line, which is how the test tells it from a change that happened.
TEST_F(BirdTest, FatLevelChangesOnlyWithinItsRangeAndOnlyForTheRootBird) {
    Bird* bird = makeBird();
    bird->faceLeft();
    bird->run();
    eng::LogCapture logs;

    bird->goSlim();
    EXPECT_EQ(bird->getFatLevel(), 1);
    EXPECT_TRUE(logs.lines().empty());

    // Level 2 brings the speeds 4 and 2 and a body a quarter wider with the same height. The
    // figure is replaced, so facing and running have to be carried over to the new one.
    bird->goFat();
    EXPECT_EQ(bird->getFatLevel(), 2);
    EXPECT_EQ(bird->getRunVX(), 4);
    EXPECT_EQ(bird->getFlyVX(), 2);
    EXPECT_EQ(bird->getMorphCount(), 0);
    EXPECT_EQ(bird->getBeFatCount(), 0);
    EXPECT_TRUE(logs.contains("fat_level 2"));
    EXPECT_FLOAT_EQ(bird->getWidth(), kBodyWidth * 1.25f);
    EXPECT_EQ(bird->getHeight(), kBodyHeight);
    ASSERT_NE(bird->getAnimation(), nullptr);
    EXPECT_EQ(bird->getAnimation(), bird->getHomeAnimation());
    EXPECT_LT(bird->getAnimation()->getScaleX(), 0) << "still facing left";
    EXPECT_TRUE(bird->isRunning());

    logs.clear();
    // Already at level 2, the bird gets no fatter: level, morph count and log stay as they were,
    // although the table has a level 3.
    bird->goFat();
    EXPECT_EQ(bird->getFatLevel(), 2);
    EXPECT_EQ(bird->getMorphCount(), 0);
    EXPECT_TRUE(logs.lines().empty());

    bird->goSlim();
    EXPECT_EQ(bird->getFatLevel(), 1);
    EXPECT_EQ(bird->getRunVX(), 5);
    EXPECT_EQ(bird->getFlyVX(), 3);
    EXPECT_EQ(bird->getBeSlimCount(), 1);
    EXPECT_EQ(bird->getMorphCount(), 1);
    EXPECT_FLOAT_EQ(bird->getWidth(), kBodyWidth);

    // A bird with id 2 ignores goFat() and keeps level 1 with its run speed of 5.
    Bird* other = makeBird(2);
    other->goFat();
    EXPECT_EQ(other->getFatLevel(), 1);
    EXPECT_EQ(other->getRunVX(), 5);
}

TEST_F(BirdTest, FatTableHoldsFourLevels) {
    Bird* bird = makeBird();
    const float speeds[4][2] = {{7, 5}, {5, 3}, {4, 2}, {2, 1}};
    for (int level = 0; level < 4; ++level) {
        FatDto* row = bird->getFatDto(level);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getLevel(), level);
        EXPECT_EQ(row->getRunVX(), speeds[level][0]);
        EXPECT_EQ(row->getFlyVX(), speeds[level][1]);
    }
    // Levels outside 0 to 3 give null, so a caller with a computed level has to check the result
    // before reading speeds from it.
    EXPECT_EQ(bird->getFatDto(4), nullptr);
    EXPECT_EQ(bird->getFatDto(-1), nullptr);
}

// The flag of setMaxHp() decides whether the bird is filled up: with false it stays at 0 of 3,
// with true it has 3 of 3. Raising the maximum by 2 then gives 5 of 5, and lowering it by 1 gives
// 4 of 4, so the points never stand above the maximum here.
TEST_F(BirdTest, HitPointsFollowTheirMaximum) {
    Bird* bird = makeBird();
    bird->setMaxHp(3, false);
    EXPECT_EQ(bird->getHp(), 0);
    bird->setMaxHp(3, true);
    EXPECT_EQ(bird->getHp(), 3);
    bird->plusMaxHpBy(2);
    EXPECT_EQ(bird->getMaxHp(), 5);
    EXPECT_EQ(bird->getHp(), 5);
    bird->reduceMaxHpBy(1);
    EXPECT_EQ(bird->getMaxHp(), 4);
    EXPECT_EQ(bird->getHp(), 4);
}

TEST_F(BirdTest, HpBarFollowsTheHitPoints) {
    Bird* bird = makeBird();
    eng::ProgressTimer* bar = eng::ProgressTimer::create(eng::Sprite::create("material/bubble.png"));
    // 42 is a marker value. While the maximum is 0 there is no share to work out, so tick() must
    // leave the bar untouched; with 1 of 4 points it shows 25 percent.
    bar->setPercentage(42);
    bird->setHpBar(bar);
    bird->tick();
    EXPECT_EQ(bar->getPercentage(), 42) << "no maximum yet: left alone";
    bird->setMaxHp(4, true);
    bird->setHp(1);
    bird->tick();
    EXPECT_FLOAT_EQ(bar->getPercentage(), 25);
}

TEST_F(BirdTest, DamageBlinksForTwoSecondsAndIsNotStacked) {
    Bird* bird = makeBird();
    RoleAnimationLayer* burn = RoleAnimationLayer::create();
    bird->setBurnEffect(burn);
    layer->addChild(burn);

    bird->damaged();
    // The second hit lands during the blink and is ignored: the sound is played once and the blink
    // is not lengthened.
    bird->damaged();
    EXPECT_TRUE(bird->getDamaging());
    EXPECT_EQ(audio().timesPlayed("material/sounds/bird_damaged.wav"), 1);

    bool blinked = false;
    int frames = 0;
    // The limit of 1000 frames keeps a blink that never ends from hanging the test. Six frames are
    // 100 ms, which is not more than 100, so a step takes seven: 20 x 7 = 140, and one further
    // frame makes 141.
    while (bird->getDamaging() && frames < 1000) {
        tickFrames(bird, 1);
        blinked = blinked || !bird->isVisible();
        ++frames;
    }
    EXPECT_TRUE(blinked);
    // Twenty steps of more than 100 ms.
    EXPECT_EQ(frames, 141);
    EXPECT_TRUE(bird->isVisible());
    EXPECT_FALSE(burn->isVisible());
}

TEST_F(BirdTest, ForcedUndamageEndsTheBlinkAtOnce) {
    Bird* bird = makeBird();
    bird->damaged();
    step(3);
    // The forced call must clear the damage flag as well as show the bird again, because damaged()
    // ignores hits while the flag is set. The 60 frames afterwards would reveal a blink still
    // running.
    bird->undamaged(true);
    EXPECT_FALSE(bird->getDamaging());
    EXPECT_TRUE(bird->isVisible());
    step(60);
    EXPECT_TRUE(bird->isVisible()) << "the blink does not go on";
    bird->damaged();
    EXPECT_TRUE(bird->getDamaging()) << "a new hit counts again";
}

TEST_F(BirdTest, InvincibilityLastsTwentyFrames) {
    Bird* bird = makeBird();
    bird->invincible();
    // The count goes by ticks: after 19 the bird is still protected, and the 20th ends it.
    tickFrames(bird, 19);
    EXPECT_TRUE(bird->isInvincible());
    tickFrames(bird, 1);
    EXPECT_FALSE(bird->isInvincible());
}

TEST_F(BirdTest, BurnEffectFollowsTheBird) {
    Bird* bird = makeBird();
    RoleAnimationLayer* burn = RoleAnimationLayer::create();
    bird->setBurnEffect(burn);
    bird->setPosition(100, 200);
    bird->tick();
    // The effect is a child of the layer and not of the bird, so tick() has to move it along. It
    // sits 15 below the bird: 200 - 15 = 185.
    EXPECT_EQ(burn->getPosition(), eng::Vec2(100, 185));
}

TEST_F(BirdTest, FacingFlipsOnlyTheFigure) {
    Bird* bird = makeBird();
    bird->faceLeft();
    EXPECT_TRUE(bird->isFacingLeft());
    EXPECT_EQ(bird->getAnimation()->getScaleX(), -1);
    // Facing is set and not toggled, so a second faceLeft() keeps -1. The bird's own scale stays
    // 1, which keeps its other children from being mirrored.
    bird->faceLeft();
    EXPECT_EQ(bird->getAnimation()->getScaleX(), -1);
    bird->faceRight();
    EXPECT_EQ(bird->getAnimation()->getScaleX(), 1);
    EXPECT_EQ(bird->getScaleX(), 1);
}

TEST_F(BirdTest, UniformSwitchesAfterFiveSecondsArmedAndSevenUnarmed) {
    Bird* bird = makeBird(100302);
    // Attack 2 belongs to the armed uniform. At a switch the two attack values trade places, so 2
    // and 0 become 0 and 2, and the next switch brings the 2 back.
    bird->setAttack(2);
    bird->setAttackR(0);
    bird->initAlterAnimation(100303);
    eng::Node* armed = bird->getAnimation();
    eng::Node* harmless = bird->getAlterAnimation();
    EXPECT_FALSE(harmless->isVisible());

    // Steps come every seven frames; the armed uniform switches on its 50th.
    tickFrames(bird, 7 * 50 - 1);
    EXPECT_EQ(bird->getAnimation(), armed);
    // 50 steps of seven frames are 350. After 349 the armed uniform is still on; two more frames,
    // 351 in all, carry the bird past the switch.
    tickFrames(bird, 2);
    EXPECT_EQ(bird->getAnimation(), harmless);
    EXPECT_TRUE(harmless->isVisible());
    EXPECT_FALSE(armed->isVisible());
    EXPECT_EQ(bird->getAttack(), 0);
    EXPECT_EQ(bird->getAttackR(), 2);

    // The harmless uniform lasts 70 steps, 490 frames, so the next switch is due around frame 840.
    // This stops at 351 + 488 = 839, and the two frames after it reach 841.
    tickFrames(bird, 7 * 70 - 2);
    EXPECT_EQ(bird->getAnimation(), harmless);
    tickFrames(bird, 2);
    EXPECT_EQ(bird->getAnimation(), armed);
    EXPECT_EQ(bird->getAttack(), 2);
}

TEST_F(BirdTest, SwitchingWaitsForTheSwitcherAndFreezeKeepsIt) {
    Bird* bird = makeBird(100302);
    bird->setAttack(1);
    bird->initAlterAnimation(100303);
    bird->setSwitcher(false);
    // 400 frames would be enough for a switch at 350, but with the switcher off even the step
    // counter stays at 0, so no time is saved up for later.
    tickFrames(bird, 400);
    EXPECT_EQ(bird->getSwitchTicks(), 0);

    bird->setSwitcher(true);
    eng::Node* alter = bird->getAlterAnimation();
    bird->setDazzled(true);
    // tickInFreeze() keeps the uniform clock going and nothing that wears off the daze. It reads
    // the director's clock, so each call is paired with a step(); 351 rounds get past the 50 steps
    // of the first uniform.
    for (int i = 0; i < 7 * 50 + 1; ++i) {
        bird->tickInFreeze();
        step();
    }
    EXPECT_EQ(bird->getAnimation(), alter);
    EXPECT_EQ(bird->getAttack(), 0);
    EXPECT_TRUE(bird->getDazzled()) << "a frozen bird's daze does not run out";
}

TEST_F(BirdTest, ActivatingAnNpcPutsItBackInItsHomeUniform) {
    Bird* bird = makeBird(100302);
    bird->initAlterAnimation(100303);
    eng::Node* home = bird->getHomeAnimation();
    // The bird is moved to its second uniform first, so that coming back to the home figure on
    // activation is a real change. Deactivating hides the figure in use; activating picks the home
    // figure and shows it.
    bird->switchUniform();
    ASSERT_NE(bird->getAnimation(), home);

    bird->setNpcActived(false);
    EXPECT_FALSE(bird->getAnimation()->isVisible());
    bird->setNpcActived(true);
    EXPECT_TRUE(bird->getNpcActived());
    EXPECT_EQ(bird->getAnimation(), home);
    EXPECT_TRUE(home->isVisible());
}

// An exchange puts the new id in use and parks the old one in the alternate id. The old figure is
// hidden and kept, so reversePlayer() brings back the very same object.
TEST_F(BirdTest, PlayerExchangeSwapsIdsAndFiguresAndBack) {
    Bird* bird = makeBird(100101);
    bird->setDirectionX(-1);
    eng::Node* own = bird->getAnimation();

    bird->switchPlayer(100200);
    EXPECT_TRUE(bird->getExchanging());
    // The uniform switcher is off during the exchange, so the timed change of figures cannot step
    // in while a borrowed figure is shown.
    EXPECT_FALSE(bird->getSwitcher());
    EXPECT_EQ(bird->getBid(), 100200);
    EXPECT_EQ(bird->getBidAlt(), 100101);
    EXPECT_NE(bird->getAnimation(), own);
    // The bird faced left before the exchange, and the new figure must take that over, hence the
    // negative scale.
    EXPECT_LT(bird->getAnimation()->getScaleX(), 0);
    EXPECT_FALSE(own->isVisible());

    // A second exchange is refused; accepting it would overwrite the parked id 100101 that
    // reversePlayer() needs.
    bird->switchPlayer(100201);
    EXPECT_EQ(bird->getBid(), 100200) << "no second exchange while exchanging";

    bird->reversePlayer();
    EXPECT_FALSE(bird->getExchanging());
    EXPECT_EQ(bird->getBid(), 100101);
    EXPECT_EQ(bird->getAnimation(), own);
    EXPECT_TRUE(own->isVisible());

    Bird* other = makeBird(2);
    other->switchPlayer(100200);
    EXPECT_FALSE(other->getExchanging());
}

TEST_F(BirdTest, TrackEffectsTrailABirdInWindAndFadeAway) {
    Bird* bird = makeBird();
    bird->setIsVFan(true);
    size_t before = layer->getChildrenCount();
    // In wind a track is dropped every fourth frame: one after 4 frames, still one after 7, a
    // second after 8.
    tickFrames(bird, 4);
    ASSERT_EQ(layer->getChildrenCount(), before + 1);
    eng::Node* track = layer->getChildren().back();
    EXPECT_FLOAT_EQ(track->getScale(), 1.5f);
    tickFrames(bird, 3);
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    tickFrames(bird, 1);
    EXPECT_EQ(layer->getChildrenCount(), before + 2);

    bird->setIsVFan(false);
    // 1.5 s are 90 frames, so 100 are enough for the newest track to fade and go. The wind is
    // turned off first and the bird is no longer ticked, so no new ones appear.
    step(100);
    EXPECT_EQ(layer->getChildrenCount(), before) << "each track removes itself after 1.5 s";

    Bird* monster = makeBird();
    monster->setMonster(true);
    monster->setFanThrough(true);
    // Counted again because the monster itself is now a child of the layer. Ten frames would bring
    // two tracks for an ordinary bird, but a monster leaves none.
    before = layer->getChildrenCount();
    tickFrames(monster, 10);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(BirdTest, CannonTrackIsLargerAndOrange) {
    Bird* bird = makeBird();
    // Called directly, without wind or ticks. The cannon's track has a scale of 3, twice the 1.5
    // of a wind track.
    bird->displayTrackEffect(true);
    eng::Node* track = layer->getChildren().back();
    EXPECT_FLOAT_EQ(track->getScale(), 3.0f);
    EXPECT_EQ(track->getColor(), (eng::Color3B{235, 97, 0}));
    EXPECT_EQ(track->getZOrder(), 1);
}

TEST_F(BirdTest, RogueItemsWorkOnTheBirdAndOneRoundOnesEndWithTheRound) {
    Bird* bird = makeBird();
    bird->setMaxHp(3, true);
    bird->setHp(1);
    // Makes an item of the given type and applies it to the bird. The RefPtr holds the item for
    // the length of the call and then lets it go, so the effects must live on in the bird alone.
    auto apply = [&](RogueItemType type) {
        eng::RefPtr<RougeItemDto> item = RougeItemDto::create();
        item->setRid(type);
        return item->flushBird(bird, false);
    };
    apply(RogueItem::OneRoundJumpPlus);
    // The same item twice climbs one rung each time: the first gives the double jump, the second
    // the triple jump. MaxHpPlus raises the maximum from 3 to 4 and the points from 1 to 2.
    apply(RogueItem::OneRoundJumpPlus);
    apply(RogueItem::OneRoundSmallBody);
    apply(RogueItem::MaxHpPlus);
    EXPECT_TRUE(bird->getCanDoubleJump());
    EXPECT_TRUE(bird->getCanTribleJump());
    EXPECT_FLOAT_EQ(bird->getScale(), 0.5f);
    EXPECT_EQ(bird->getMaxHp(), 4);
    EXPECT_EQ(bird->getHp(), 2);

    // Taken just before the healing item, so the one extra child is its sparkle. The points go
    // from 2 straight to the maximum of 4.
    size_t children = bird->getChildrenCount();
    apply(RogueItem::RecoverAllHp);
    EXPECT_EQ(bird->getHp(), 4);
    EXPECT_EQ(bird->getEatHpRecoverAll(), 1);
    EXPECT_EQ(audio().timesPlayed("material/sounds/recoverhp.wav"), 1);
    ASSERT_EQ(bird->getChildrenCount(), children + 1);
    step(40);
    EXPECT_EQ(bird->getChildrenCount(), children) << "the sparkle plays once and goes";

    // The end of the round takes back both jumps and the small body.
    bird->roundRougeItemRefresh();
    EXPECT_FALSE(bird->getCanDoubleJump());
    EXPECT_FALSE(bird->getCanTribleJump());
    EXPECT_EQ(bird->getScale(), 1);
}

TEST_F(BirdTest, RoundRefreshTakesBackOneRoundItems) {
    Bird* bird = makeBird();
    bird->setCanDoubleJump(true);
    // This mark tells the refresh that the double jump was lent for one round. The second bird
    // below has the jump without the mark and keeps it.
    bird->setOneRoundDj(true);
    bird->setCanTribleJump(true);
    bird->setScale(0.5f);
    bird->setBlackHole(true);
    bird->setAvoidBombDamage(true);
    bird->setAvoidGroundDamage(true);
    bird->setAvoidNpcDamage(true);
    bird->setRDoubleCoin(true);
    bird->roundRougeItemRefresh();
    EXPECT_FALSE(bird->getCanDoubleJump());
    EXPECT_FALSE(bird->getOneRoundDj());
    EXPECT_FALSE(bird->getCanTribleJump());
    EXPECT_EQ(bird->getScale(), 1);
    EXPECT_FALSE(bird->getBlackHole() || bird->getAvoidBombDamage() || bird->getAvoidGroundDamage() ||
                 bird->getAvoidNpcDamage() || bird->getRDoubleCoin());

    Bird* keeper = makeBird();
    keeper->setCanDoubleJump(true);
    keeper->roundRougeItemRefresh();
    EXPECT_TRUE(keeper->getCanDoubleJump()) << "a permanent double jump stays";
}

TEST_F(BirdTest, MonsterNpcLookDecidesItsStrength) {
    Bird* slow = Bird::create();
    // The monster flag and the attack are set before initBird(), because the speeds are settled
    // there: this look with an attack slows both running and flying by 0.5, and the same look
    // without one leaves the run speed adjustment at 0.
    slow->setMonster(true);
    slow->setAttack(1);
    layer->addChild(slow);
    slow->initBird(100302, &host);
    EXPECT_EQ(slow->getRunSpeed(), -0.5f);
    EXPECT_EQ(slow->getFlySpeed(), -0.5f);

    Bird* harmless = Bird::create();
    harmless->setMonster(true);
    layer->addChild(harmless);
    harmless->initBird(100302, &host);
    EXPECT_EQ(harmless->getRunSpeed(), 0);

    Bird* npc = Bird::create();
    npc->setMonster(true);
    layer->addChild(npc);
    // Id 999 asks for a random look. No attack was set here, so the 1 comes from initBird().
    npc->initBird(999, &host);
    EXPECT_EQ(npc->getAttack(), 1);
}

TEST_F(BirdTest, RandomNpcLookIsAlwaysARealFigure) {
    // The shared look table ends in empty entries; a draw that lands there must still give a figure.
    MathUtil::shareMathUtil()->srand48(7);
    // Each initBird() writes one log line with the figure's file, and the set gathers the
    // different ones over 60 birds. The fixed seed makes the draws repeat from run to run.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        eng::LogCapture logs;
        Bird* npc = Bird::create();
        layer->addChild(npc);
        npc->initBird(999, &host);
        ASSERT_EQ(logs.lines().size(), 1u);
        seen.insert(logs.lines()[0]);
        npc->removeFromParent();
    }
    // Exact equality checks both directions: no draw gives a name outside these five, and each of
    // the five turns up at least once. The numbers have a gap, as 100053 and 100054 are not among
    // them.
    EXPECT_EQ(seen, (std::set<std::string>{"material/b100049.ccbi", "material/b100050.ccbi",
                                           "material/b100051.ccbi", "material/b100052.ccbi",
                                           "material/b100055.ccbi"}));
}

} // namespace

namespace {

TEST_F(BirdTest, FigureIsChosenByBirdId) {
    struct Case {
        int bid;
        bool doubleJump;
        const char* file;
    };
    // Id 1 is the one whose figure depends on the double jump: 100100 without it, 100101 with it.
    // Ids 2 to 4 map to figures of other numbers, while 100302 names its own file.
    const Case cases[] = {
        {1, false, "material/b100100.ccbi"}, {1, true, "material/b100101.ccbi"},
        {2, false, "material/b100200.ccbi"}, {3, false, "material/b100201.ccbi"},
        {4, false, "material/b100202.ccbi"}, {100302, false, "material/b100302.ccbi"},
    };
    for (const Case& c : cases) {
        eng::LogCapture logs;
        Bird* bird = Bird::create();
        // Set ahead of initBird(), since the choice between the two figures of id 1 is made there.
        bird->setCanDoubleJump(c.doubleJump);
        layer->addChild(bird);
        bird->initBird(c.bid, &host);
        EXPECT_TRUE(logs.contains(c.file)) << c.bid;
        EXPECT_EQ(bird->getAnimation()->getRunType(), int(BirdDisplayState::STAND));
        EXPECT_EQ(bird->getAnimation()->getBird(), bird);
    }
}

TEST_F(BirdTest, FatBirdWearsTheHeavyFigureAndTheSlimOneTheDoubleJumper) {
    Bird* bird = makeBird();
    eng::LogCapture logs;
    // Changing the body loads a new figure each time, and the log shows which. The count of three
    // children at the end proves that both changes removed the figure they replaced.
    bird->goFat();
    EXPECT_TRUE(logs.contains("material/b100100.ccbi"));
    logs.clear();
    bird->goSlim();
    EXPECT_TRUE(logs.contains("material/b100101.ccbi"));
    EXPECT_EQ(bird->getChildrenCount(), 3u) << "body, bubble and one figure";
}

TEST_F(BirdTest, FigureTellsTheBirdWhenAJumpHasPlayed) {
    Bird* bird = makeBird(3); // its figure's jumps last 0.25 s
    ASSERT_TRUE(bird->touchBegan());
    EXPECT_EQ(bird->getAnimation()->getRunType(), int(BirdDisplayState::JUMP1));
    // 0.25 s is 15 frames, so the jump still shows after 14 and is over at the 15th. The bird is
    // not ticked here: the end of the figure's animation is what moves the bird to FLY, and the
    // figure then plays FLY too.
    step(14);
    EXPECT_EQ(bird->getDisplayState(), BirdDisplayState::JUMP1);
    step(1);
    EXPECT_EQ(bird->getDisplayState(), BirdDisplayState::FLY);
    EXPECT_EQ(bird->getAnimation()->getRunType(), int(BirdDisplayState::FLY));
}

} // namespace
