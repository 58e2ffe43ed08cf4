/*
 * Checks the rules of the versus scene singly, by putting birds where a rule should apply and
 * calling the rule's method, or by sending touches. VersusRunningTest hands its tests a running
 * match with both birds landed. Tests on plain VersusTest begin while the scene still waits and
 * call startMatch themselves where they need it, and the podium tests set the scores and end the
 * match at once. Clouds, stones and walls vary with the arena, so tests search the stairs for the
 * state they need instead of relying on fixed places.
 */
#include "VersusTestSupport.h"

#include "actors/Coin.h"
#include "actors/Stair.h"
#include "actors/TreasureFactory.h"
#include "actors/Wall.h"
#include "engine/LabelBMFont.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <algorithm>

namespace {

// A bird in mid-air at (x, y), moving as told.
void placeInAir(Bird* bird, float x, float y, float directionX, float directionY, float flyVY) {
    // Every motion field is set, so nothing carries over when one test places the same bird
    // several times. The direction holds the sign and flyVY the amount: direction -1 with speed 5
    // means falling.
    bird->setCurrentStair(nullptr);
    bird->setFlying(true);
    bird->setPosition(x, y);
    bird->setDirectionX(directionX);
    bird->setDirectionY(directionY);
    bird->setFlyVY(flyVY);
    bird->setPreFlyVy(0);
}

} // namespace

// Both birds stand on the bottom row, running; the pads are free.
class VersusRunningTest : public VersusTest {
protected:
    // The base SetUp must come first, since startMatch and the checks below work on the scene. A
    // fatal failure here makes googletest skip the test body, so no test runs with a bird still in
    // the air.
    void SetUp() override {
        VersusTest::SetUp();
        startMatch();
        step(30);
        for (int slot : {1, 2}) {
            ASSERT_FALSE(versus->getBird(slot)->getFlying()) << "bird " << slot << " has not landed";
        }
    }
};

TEST_F(VersusRunningTest, OneTouchDrivesOneBirdAndASecondFingerOnAHeldPadIsIgnored) {
    Bird* one = versus->getBird(1);
    Bird* two = versus->getBird(2);

    // Two fingers on pad 1 and one on pad 2, all in one event.
    down({{1, quarter(1)}, {2, quarter(1)}, {3, quarter(2)}});
    // The first finger in the event takes the pad and its id is kept as the owner. Finger 2 lands
    // on a pad already held, so it neither replaces id 1 nor counts as another press.
    EXPECT_EQ(versus->getTouchId(1), 1);
    EXPECT_EQ(versus->getTouchId(2), 3);
    EXPECT_TRUE(one->getFlying());
    EXPECT_TRUE(two->getFlying());
    EXPECT_TRUE(one->getHold());
    EXPECT_FALSE(one->getSecJump()) << "the second finger must not double-jump bird 1";

    // Another finger on the held pad, and the ignored finger leaving: bird 1 keeps its hold.
    down({{4, quarter(1)}});
    // Neither finger owns pad 1, so lifting them must not release it. A release matched by quarter
    // instead of by touch id would drop the hold here.
    up({{2, quarter(1)}, {4, quarter(1)}});
    EXPECT_EQ(versus->getTouchId(1), 1);
    EXPECT_TRUE(one->getHold());
    EXPECT_FALSE(one->getSecJump());

    up({{1, quarter(1)}, {3, quarter(2)}});
    EXPECT_EQ(versus->getTouchId(1), GameSceneTreasure::kNoTouch);
    EXPECT_EQ(versus->getTouchId(2), GameSceneTreasure::kNoTouch);
    EXPECT_FALSE(one->getHold());
    EXPECT_FALSE(two->getHold());

    // Free again: a new touch on pad 1 double-jumps the bird in the air.
    tap(5, quarter(1));
    // The bird has been airborne since the first press, so this press counts as the second jump.
    // It also shows that the release really freed the pad.
    EXPECT_TRUE(one->getSecJump());
}

TEST_F(VersusRunningTest, TouchesThatBeginAndEndInOneEventJumpAndFreeTheirPads) {
    step(20); // the pads have settled after the match start
    tap(1, quarter(1));
    tap(2, quarter(2));
    for (int slot : {1, 2}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // The press and its release arrive before a frame can run between them, yet the jump must
        // still happen. Only the hold and the pad's owner are cleared by the release.
        EXPECT_TRUE(versus->getBird(slot)->getFlying());
        EXPECT_FALSE(versus->getBird(slot)->getHold());
        EXPECT_EQ(versus->getTouchId(slot), GameSceneTreasure::kNoTouch);
    }
    step(10);
    EXPECT_FLOAT_EQ(versus->getPad(1)->getScale(), 1.0f);
    // Quarters without a bird take no touch.
    tap(3, quarter(3));
    tap(4, quarter(4));
    EXPECT_EQ(versus->getTouchId(3), GameSceneTreasure::kNoTouch);
    EXPECT_EQ(versus->getTouchId(4), GameSceneTreasure::kNoTouch);
}

TEST_F(VersusRunningTest, BirdsLeavingTheTopOrBottomComeBackOnTheOtherSideInTheSameFrame) {
    // The field expected is the height after exactly one tick from y.
    struct Case {
        const char* name;
        float y;
        float directionY;
        float expected;
    };
    // A speed of 5 moves the bird 5.5 in the tick, as the last case shows: 630 becomes 624.5. In
    // the first case 38 - 5.5 = 32.5 is past the lower limit, so the bird reappears at 1160 within
    // that tick.
    const Case cases[] = {
        {"falling out of the bottom", 38, -1, 1160},
        {"rising out of the top", 1158, 1, 40},
        {"inside stays", 630, -1, 630 - 5.5f},
    };
    // A column whose top cloud is missing, so nothing catches the bird coming in there.
    const auto& stairs = versus->getStairs();
    // The stairs are stored row by row from the bottom, four to a row, so the last four entries
    // are the top row. An empty stair keeps its place in the list and its x, which gives the
    // column to drop through.
    auto gap = std::find_if(stairs.end() - 4, stairs.end(),
                            [](const eng::RefPtr<Stair>& s) { return s->getState() == STAIR_EMPTY; });
    ASSERT_NE(gap, stairs.end()) << "every top row has one to three clouds";
    float x = (*gap)->getPositionX();
    Bird* bird = versus->getBird(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeInAir(bird, x, c.y, 1, c.directionY, 5);
        // Ticking only this bird, not the whole scene, keeps the other bird, the clock and the
        // shuffles out of the result.
        versus->tick_bird(bird);
        EXPECT_FLOAT_EQ(bird->getPositionY(), c.expected);
    }
}

TEST_F(VersusRunningTest, SidesTurnTheBirdBack) {
    Bird* bird = versus->getBird(1);
    float half = bird->getWidth() / 2;
    // The bird starts one unit short of touching the right edge at 640. The tick carries it over,
    // and it must be put back with its side exactly on the edge, not merely turned round. The left
    // side below mirrors this with the edge at 0.
    placeInAir(bird, 640 - half - 1, 630, 1, -1, 0);
    versus->tick_bird(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), 640 - half);
    EXPECT_EQ(bird->getDirectionX(), -1);
    EXPECT_TRUE(bird->isFacingLeft());
    placeInAir(bird, half + 1, 630, -1, -1, 0);
    versus->tick_bird(bird);
    EXPECT_FLOAT_EQ(bird->getPositionX(), half);
    EXPECT_EQ(bird->getDirectionX(), 1);
    EXPECT_FALSE(bird->isFacingLeft());
}

TEST_F(VersusRunningTest, BirdsBumpingIntoEachOtherTurnAsTheyMet) {
    struct Case {
        const char* name;
        float ax, adir, bx, bdir;
        float aAfter, bAfter;
    };
    // At 30 apart the birds bump, and the outcome depends on who stands where, not on who ran into
    // whom: the left bird leaves leftwards and the right one rightwards. With a at 330 and b at
    // 300, both heading right, a keeps 1 and b gets -1. At 100 apart both directions stay as they
    // were.
    const Case cases[] = {
        {"towards each other", 300, 1, 330, -1, -1, 1},
        {"apart", 300, -1, 330, 1, -1, 1},
        {"a runs into b from behind", 300, 1, 330, 1, -1, 1},
        {"b runs into a from behind", 330, 1, 300, 1, 1, -1},
        {"leftwards, b behind", 300, -1, 330, -1, -1, 1},
        {"too far apart", 300, 1, 400, -1, 1, -1},
    };
    Bird* a = versus->getBird(1);
    Bird* b = versus->getBird(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeInAir(a, c.ax, 600, c.adir, -1, 0);
        placeInAir(b, c.bx, 600, c.bdir, -1, 0);
        versus->checkBirdHitBird(a, b);
        EXPECT_EQ(a->getDirectionX(), c.aAfter);
        EXPECT_EQ(b->getDirectionX(), c.bAfter);
    }
    // Birds at different heights pass each other.
    placeInAir(a, 300, 600, 1, -1, 0);
    // A height difference of exactly one bird height already counts as passing, so this pins the
    // limit of the overlap test.
    placeInAir(b, 330, 600 + a->getHeight(), -1, -1, 0);
    versus->checkBirdHitBird(a, b);
    EXPECT_EQ(a->getDirectionX(), 1);
}

TEST_F(VersusRunningTest, AWallTurnsABirdRunningIntoItAndLetsOneRunningAwayGo) {
    // Calling front() on an empty list is undefined, so the test stops here if the arena has no
    // wall.
    ASSERT_FALSE(versus->getWalls().empty()) << "the seed lays at least one wall";
    Wall* wall = versus->getWalls().front().get();
    Bird* bird = versus->getBird(1);
    // The distance between the two centres at which bird and wall just touch.
    float reach = wall->getWidth() / 2 + bird->getWidth() / 2;

    // Starts 2 units inside the wall from its left, heading right. The check must turn the bird
    // and also push it out to the touching distance; if it stayed inside, it would still overlap
    // on the next check.
    placeInAir(bird, wall->getPositionX() - reach + 2, wall->getPositionY(), 1, -1, 0);
    versus->checkBirdAndWalls(bird);
    EXPECT_EQ(bird->getDirectionX(), -1);
    EXPECT_FLOAT_EQ(bird->getPositionX(), wall->getPositionX() - reach);
    EXPECT_TRUE(bird->isFacingLeft());

    // The same overlap, but already heading away. Direction and position must both stay, so
    // overlap alone is not enough to trigger the wall; the bird keeps its 2 units and leaves by
    // itself.
    placeInAir(bird, wall->getPositionX() - reach + 2, wall->getPositionY(), -1, -1, 0);
    versus->checkBirdAndWalls(bird);
    EXPECT_EQ(bird->getDirectionX(), -1);
    EXPECT_FLOAT_EQ(bird->getPositionX(), wall->getPositionX() - reach + 2);
}

TEST_F(VersusRunningTest, DuringAShuffleAFallingBirdCanOnlyLandOnTheBottomRow) {
    const auto& stairs = versus->getStairs();
    // Skipping the first four entries leaves out the bottom row, which behaves differently during
    // a shuffle.
    auto high = std::find_if(stairs.begin() + 4, stairs.end(),
                             [](const eng::RefPtr<Stair>& s) { return s->getState() == STAIR_NORMAL; });
    ASSERT_NE(high, stairs.end());
    Stair* cloud = high->get();
    Stair* bottom = stairs[1].get();
    Bird* bird = versus->getBird(1);
    // One unit above the height at which a bird stands on a cloud. With a fall speed of 2 this gap
    // is less than one frame's fall, so the bird would land if the cloud could hold it. The same
    // offset serves the bottom stair, which assumes equal stair heights.
    float above = bird->getHeight() / 2 + cloud->getHeight() / 2 + 1;

    versus->refreshStairs();
    ASSERT_TRUE(versus->getShuffling());
    placeInAir(bird, cloud->getPositionX(), cloud->getPositionY() + above, 1, -1, 2);
    versus->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getCurrentStair(), nullptr);
    EXPECT_TRUE(bird->getFlying());

    // The identical approach over the bottom row does land, so the miss above comes from the
    // shuffle and not from the placement.
    placeInAir(bird, bottom->getPositionX(), bottom->getPositionY() + above, 1, -1, 2);
    versus->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getCurrentStair(), bottom);
    EXPECT_FALSE(bird->getFlying());

    // The pairs have changed places after 0.2 s and every row holds again.
    step(15);
    EXPECT_FALSE(versus->getShuffling());
    // Swapping must leave each stair's id equal to its index, because the position in the list
    // also tells its row.
    for (size_t i = 0; i < versus->getStairs().size(); ++i) {
        EXPECT_EQ(versus->getStairs()[i]->getId(), int(i));
    }
    // Read from the list again after the swap, since index 4 may now hold another stair. It may be
    // an empty one, which cannot catch a bird, so the landing is checked only otherwise.
    Stair* moved = versus->getStairs()[4].get();
    if (moved->getState() != STAIR_EMPTY) {
        placeInAir(bird, moved->getPositionX(), moved->getPositionY() + above, 1, -1, 2);
        versus->checkBirdAndStairs(bird);
        EXPECT_EQ(bird->getCurrentStair(), moved);
    }
}

TEST_F(VersusRunningTest, LandingChangesTheCloudsColourAndAStoneStopsABirdFromBelow) {
    const auto& stairs = versus->getStairs();
    Stair* bottom = stairs[2].get();
    Bird* bird = versus->getBird(1);
    float above = bird->getHeight() / 2 + bottom->getHeight() / 2 + 1;
    // Read before the landing, which changes it.
    int type = bottom->getStairType();
    placeInAir(bird, bottom->getPositionX(), bottom->getPositionY() + above, 1, -1, 2);
    versus->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getCurrentStair(), bottom);
    // The colours cycle through 1, 2 and 3: type 1 becomes 2, and type 3 gives 3 % 3 + 1 = 1.
    EXPECT_EQ(bottom->getStairType(), type % 3 + 1);
    EXPECT_FLOAT_EQ(bird->getPositionY(),
                    bottom->getPositionY() + bird->getHeight() / 2 + bottom->getHeight() / 2);

    auto melting = std::find_if(stairs.begin(), stairs.end(),
                                [](const eng::RefPtr<Stair>& s) { return s->getState() == STAIR_DISAPPEAR; });
    if (melting != stairs.end()) {
        Stair* m = melting->get();
        placeInAir(bird, m->getPositionX(), m->getPositionY() + above, 1, -1, 2);
        versus->checkBirdAndStairs(bird);
        EXPECT_EQ(bird->getCurrentStair(), m);
        EXPECT_TRUE(m->isBusy()) << "a disappearing cloud melts under the bird";
    }

    auto stone = std::find_if(stairs.begin(), stairs.end(),
                              [](const eng::RefPtr<Stair>& s) { return s->getState() == STAIR_STONE; });
    // The skip returns from the test body, so the stone checks have to stay last. The checks above
    // have already run, and a failure among them still counts.
    if (stone == stairs.end()) {
        GTEST_SKIP() << "no stone in this arena";
    }
    Stair* s = stone->get();
    // The bird's head is at the stone's centre and it is rising. The bump must turn it downwards,
    // clear its speed and lower it by half the stone's height, until the head touches the
    // underside. It also ends 15 left of the stone's centre, though it was heading right.
    placeInAir(bird, s->getPositionX(), s->getPositionY() - bird->getHeight() / 2, 1, 1, 6);
    versus->checkBirdAndStairs(bird);
    EXPECT_EQ(bird->getDirectionY(), -1);
    EXPECT_EQ(bird->getFlyVY(), 0);
    EXPECT_FLOAT_EQ(bird->getPositionX(), s->getPositionX() - 15);
    EXPECT_FLOAT_EQ(bird->getPositionY(), s->getPositionY() - bird->getHeight() / 2 - s->getHeight() / 2);
}

// The birds start with their feet on the bottom row: untouched after "GO!" they run along it (the
// row has no gaps and cannot be destroyed), and a player's first press is a jump.
TEST_F(VersusTest, UntouchedAfterGoBothBirdsStayOnTheirFirstRowAndTheFirstPressJumps) {
    for (int slot : {1, 2}) {
        Bird* bird = versus->getBird(slot);
        ASSERT_FALSE(bird->getFlying()) << "standing from the start";
        ASSERT_NE(bird->getCurrentStair(), nullptr);
        EXPECT_EQ(bird->getCurrentStair()->getLevel(), 1);
    }
    startMatch();
    // Two seconds at 60 frames a second. Asserting in each frame catches even a single frame of
    // falling between two neighbouring stairs, which a check at the end would miss.
    for (int frame = 0; frame < 120; ++frame) {
        step();
        for (int slot : {1, 2}) {
            SCOPED_TRACE("frame " + std::to_string(frame) + ", bird " + std::to_string(slot));
            Bird* bird = versus->getBird(slot);
            ASSERT_FALSE(bird->getFlying());
            ASSERT_NE(bird->getCurrentStair(), nullptr);
            ASSERT_EQ(bird->getCurrentStair()->getLevel(), 1);
            // Fetched anew each frame, because a running bird passes from one stair of the row to
            // the next.
            const Stair* row = bird->getCurrentStair();
            ASSERT_FLOAT_EQ(bird->getPositionY(),
                            row->getPositionY() + bird->getHeight() / 2 + row->getHeight() / 2);
        }
    }
    EXPECT_TRUE(versus->getBird(1)->isRunning());
    tap(1, quarter(1));
    EXPECT_EQ(versus->getBird(1)->getJumpCount(), 1);
    EXPECT_EQ(versus->getBird(1)->getSecJumpCount(), 0) << "a jump, not a double jump";
}

TEST_F(VersusTest, TenCoinsOfOneGetOneWorthFiveWhichCountsOnceWhenEaten) {
    // Waiting for the start nothing moves, so the field is only what is laid here.
    for (int i = 0; i < 2000 && versus->getCoins().size() < 10; ++i) {
        // A call need not lay a coin, so the loop goes on until ten lie there, and the limit of
        // 2000 keeps a broken rule from hanging the test.
        versus->checkAddCoin();
    }
    ASSERT_EQ(versus->getCoins().size(), 10u);
    for (const auto& coin : versus->getCoins()) {
        EXPECT_EQ(coin->getValue(), 1);
        EXPECT_TRUE(versus->isCoinCellTaken(coin->getIX(), coin->getIY()));
    }
    // Two calls, yet just one coin may be raised. The 9 coins left after the meal show that
    // neither call added an eleventh: a coin already lying there changed its value.
    versus->checkAddCoin();
    versus->checkAddCoin();
    Coin* five = nullptr;
    int raised = 0;
    for (const auto& coin : versus->getCoins()) {
        if (coin->getValue() == 5) {
            five = coin.get();
            ++raised;
        }
    }
    ASSERT_EQ(raised, 1);

    Bird* bird = versus->getBird(1);
    // Position and cell are copied before the tick, because eating moves the coin away and frees
    // its cell.
    eng::Vec2 at = five->getPosition();
    placeInAir(bird, at.x, at.y, 1, -1, 0);
    int row = five->getIX();
    int column = five->getIY();
    versus->tick_bird(bird);
    EXPECT_EQ(bird->getScore(), 5);
    EXPECT_EQ(versus->getScoreLabel(1)->getString(), "5");
    EXPECT_EQ(versus->getCoins().size(), 9u);
    EXPECT_FALSE(versus->isCoinCellTaken(row, column));
    // The coin is out of the scene's list but still exists: it is parked at kParkedX with its
    // value back at 1, so the five does not stick to it. Reading it through the raw pointer relies
    // on that.
    EXPECT_EQ(five->getPositionX(), TreasureFactory::kParkedX);
    EXPECT_EQ(five->getValue(), 1);
    EXPECT_EQ(audio().timesPlayed("material/sounds/eat.wav"), 1);
    // Eaten once: staying there eats nothing more.
    placeInAir(bird, at.x, at.y, 1, -1, 0);
    versus->tick_bird(bird);
    EXPECT_EQ(bird->getScore(), 5);
}

TEST_F(VersusTest, TheResultOverlaysListButtonLeavesForTheTitle) {
    startMatch();
    // Despite its name, this notification leads to scene 4, while the retry button in the full
    // match test leads to scene 2. No frame is stepped before the checks, so the handler must
    // finish its work inside the post.
    eng::NotificationCenter::getInstance()->postNotification("game_retry");
    EXPECT_EQ(versus->getVersusState(), GameSceneTreasure::kStateOver);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), 4);
    EXPECT_EQ(versus->getBird(1)->getAnimation(), nullptr);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// The name also becomes part of the test's name, so it has to be unique among the cases.
struct PodiumCase {
    const char* name;
    int score1, score2;
    int winner;
};

class VersusPodiumTest : public VersusTest, public ::testing::WithParamInterface<PodiumCase> {};

TEST_P(VersusPodiumTest, TheFirstHighestScoreIsCrownedAndTheBarsFollowTheLeader) {
    const PodiumCase& c = GetParam();
    startMatch();
    // The scores must be set before gameOver, which starts the count-up towards them.
    versus->getBird(1)->setScore(c.score1);
    versus->getBird(2)->setScore(c.score2);
    versus->gameOver();
    EXPECT_EQ(versus->getVersusState(), GameSceneTreasure::kStateOver);
    // A winner slot of 0 means the count-up is still going. It gets at most 600 frames, and the
    // assertion below reports a count that never ends.
    for (int i = 0; i < 600 && versus->getWinnerSlot() == 0; ++i) {
        step();
    }
    ASSERT_EQ(versus->getWinnerSlot(), c.winner);
    int top = std::max(c.score1, c.score2);
    const int scores[] = {c.score1, c.score2};
    for (int slot : {1, 2}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        int score = scores[slot - 1];
        EXPECT_EQ(versus->getShownCount(slot), score);
        // The leader's bar is full and the other is in proportion: scores 2 and 4 give 50 and 100.
        // With no score at all the bars stay at 0, which also avoids dividing by zero. Slot 1 is
        // crowned even then, as in a tie.
        EXPECT_FLOAT_EQ(versus->getScoreBar(slot)->getPercentage(),
                        top ? float(score) * 100 / float(top) : 0);
    }
    EXPECT_NE(versus->getCrown(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scores, VersusPodiumTest,
                         ::testing::Values(PodiumCase{"nobody scored", 0, 0, 1}, PodiumCase{"a tie", 3, 3, 1},
                                           PodiumCase{"bird two leads", 2, 4, 2}),
                         [](const ::testing::TestParamInfo<PodiumCase>& param) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names, so the spaces are replaced: "a tie" becomes "a_tie".
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
