#include "StagePlayTestSupport.h"

#include "actors/Balloon.h"
#include "actors/Bird.h"
#include "actors/Stair.h"
#include "core/GlobalData.h"
#include "core/SavedKeys.h"
#include "data/StageDto.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "scenes/stage/StageScoring.h"
#include "scenes/stage/TrainingScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The birds, balloons and bubbles of stage play on the fixture stages (tests/fixtures/stage_play:
// twelve whole rows of clouds at the bottom), with the stage record changed before it opens.
class StageActorsTest : public StagePlayTest {
protected:
    StageActorsTest() : StagePlayTest("stage-actors") {}

    // Stage 1 with `rivals` rival birds of that look, hit points and attack.
    TrainingScene* open(int rivals, int hp = 2, int attack = 0, int avatar = 100302) {
        StageDto* s = stage(1);
        s->setNPCNumber(rivals);
        s->setNPCHP(hp);
        s->setNPCAttack(attack);
        s->setNPCAvatar(avatar);
        return openStage(1);
    }
    std::vector<Bird*> rivals() const {
        std::vector<Bird*> out;
        const NpcPool& pool = play->getNpcPool();
        for (size_t s = 0; s < pool.size(); ++s) {
            if (pool.isActive(s)) {
                out.push_back(pool.bird(s));
            }
        }
        return out;
    }
    // A cloud of floor n.
    Stair* cloudOf(int n) const {
        for (const auto& s : play->getStairs()) {
            if (s->getLevel() == n - 1 && s->getState() != STAIR_EMPTY && !s->getFFan()) {
                return s.get();
            }
        }
        return nullptr;
    }
    // Puts the rival just ahead of the running player on its row.
    void ahead(Bird* rival) {
        rival->setCurrentStair(bird->getCurrentStair());
        rival->setFlying(false);
        rival->setPosition(bird->getPositionX() + bird->getDirectionX() * 20, bird->getPositionY());
        rival->setDirectionX(bird->getDirectionX());
    }
};

// The set-up drops the stage's rivals in above the screen: of its look and agent, in slots 1 to 5,
// small, with the stage's hit points and attack; the clone slots wait parked.
TEST_F(StageActorsTest, TheRivalsDropInWithTheStagesLookHitPointsAndAttack) {
    ASSERT_NE(open(3, 2, 1, 100303), nullptr);
    const NpcPool& pool = play->getNpcPool();
    ASSERT_EQ(pool.size(), size_t(TrainingScene::kNpcSlots));
    EXPECT_FALSE(pool.isActive(0)) << "slot 0 is never dropped in";
    const auto in = rivals();
    ASSERT_EQ(in.size(), 3u);
    for (Bird* r : in) {
        EXPECT_EQ(r->getBid(), 100303);
        EXPECT_EQ(r->getMaxHp(), 2);
        EXPECT_EQ(r->getHp(), 2);
        EXPECT_EQ(r->getAttack(), 1);
        EXPECT_FLOAT_EQ(r->getScale(), 0.7f);
        EXPECT_GT(r->getPositionY(), GlobalData::screenHeight());
        EXPECT_GE(r->getPositionX(), 60);
        EXPECT_LE(r->getPositionX(), GlobalData::gameWidth() - 60);
        EXPECT_EQ(pool.agent(size_t(pool.slotOf(r)))->getKind(), 3);
    }
    for (size_t s = 6; s < pool.size(); ++s) {
        EXPECT_EQ(pool.bird(s)->getBid(), BirdStrike::kCloneId);
        EXPECT_FALSE(pool.isActive(s));
    }
    EXPECT_EQ(play->getActiveNpcCount(), 3);
    EXPECT_EQ(play->measures().activeNpcs, 3);
}

// Beating a rival pays a star coin per hit point it had (each a coin eaten and a star eaten) and
// takes it out; one that could hit back is worth a crystal too. A rival that falls below the
// screen is out for the attempt.
TEST_F(StageActorsTest, BeatingARivalPaysStarCoinsAndACrystalOnlyWhenItWasArmed) {
    struct Case {
        const char* what;
        int attack;
        int crystals;
    };
    for (const Case& c : {Case{"calm", 0, 0}, Case{"armed", 1, 1}}) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(1, 1, c.attack), nullptr);
        start();
        // The player takes no harm from the counter-hit here.
        bird->setAvoidNpcDamage(true);
        const int purse = SavedKeys::getCrystals();
        Bird* rival = rivals().at(0);
        ahead(rival);
        ItemDto* star = stage(1)->getItemById("coin_type_star");
        const int stars = star->getEatCount();
        const int coins = play->getEatenCoins();
        step();
        EXPECT_FALSE(rival->getNpcActived());
        EXPECT_EQ(play->getEatenCoins(), coins + 1);
        EXPECT_EQ(star->getEatCount(), stars + 1);
        EXPECT_EQ(SavedKeys::getCrystals(), purse + c.crystals);
        EXPECT_EQ(bird->getKillNpc(), 1);
        EXPECT_EQ(play->getActiveNpcCount(), 0);
    }

    ASSERT_NE(open(1), nullptr);
    start();
    Bird* faller = rivals().at(0);
    faller->setPosition(300, -play->getScrollOffset() - 200);
    step();
    EXPECT_FALSE(faller->getNpcActived());
    EXPECT_FLOAT_EQ(faller->getPositionY(), NpcPool::kParkY);
}

// An armed rival's counter-hit takes the player's one hit point: the attempt is lost.
TEST_F(StageActorsTest, AnArmedRivalsCounterHitEndsTheAttempt) {
    ASSERT_NE(open(1, 3, 1), nullptr);
    start();
    ahead(rivals().at(0));
    step(120);
    EXPECT_EQ(bird->getHp(), 0);
    EXPECT_NE(play->getPlayState(), TrainingScene::kRunning);
}

// A stage whose target counts the rivals left in play earns its star once they are all beaten.
TEST_F(StageActorsTest, BeatingEveryRivalMeetsARivalsLeftTarget) {
    StageDto* s = stage(1);
    TargetDto* target = s->getTargets().front().get();
    target->setType(SCORE_TYPE_NPC_NUMBER);
    target->setStarLine(0);
    ASSERT_NE(open(2, 1, 0), nullptr);
    start();
    for (Bird* rival : rivals()) {
        EXPECT_GT(StageScoring::measure(*target, play->measures()), 0);
        ahead(rival);
        step();
    }
    EXPECT_EQ(StageScoring::measure(*target, play->measures()), 0);
    EXPECT_EQ(play->getActiveNpcCount(), 0);
}

// A bubble under a cloud catches the player that runs into it (frozen where the bubble was, and the
// bubble is gone); a rival runs through bubbles and balloons alike.
TEST_F(StageActorsTest, ABubbleCatchesThePlayerAndRivalsPassThrough) {
    ASSERT_NE(open(1), nullptr);
    start();
    Stair* above = cloudOf(2);
    ASSERT_NE(above, nullptr);
    static_cast<StageFloors::Listener*>(play)->hangBubble(above);
    Balloon* bubble = play->getBalloons().getList()->items().back().get();
    eng::RefPtr<Balloon> held = bubble;
    Bird* rival = rivals().at(0);
    rival->setPosition(bubble->getPositionX() - 10, bubble->getPositionY());
    rival->setDirectionX(1);
    play->checkBirdAndBalloons(rival);
    EXPECT_TRUE(play->getBalloons().contains(bubble));
    EXPECT_FALSE(rival->getPaused());

    bird->setPosition(bubble->getPositionX() - 10, bubble->getPositionY());
    bird->setDirectionX(1);
    play->checkBirdAndBalloons(bird);
    EXPECT_FALSE(play->getBalloons().contains(bubble));
    EXPECT_TRUE(bird->getPaused());
    step(10);
    EXPECT_NEAR(bird->getPositionX(), bubble->getPositionX(), 20);
}

} // namespace
