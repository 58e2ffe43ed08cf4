#include "VersusTestSupport.h"

#include "Layers/GameOverLayer.h"
#include "actors/Coin.h"
#include "core/MathUtil.h"
#include "engine/Application.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace {

// Two players who press and hold their pads in their own rhythms, with a quick second tap now and
// then for the double jump.
struct Rhythm {
    int id;
    int slot;
    int period;
    int hold;
    int offset;
};
constexpr Rhythm kPlayers[] = {{1, 1, 50, 24, 0}, {2, 2, 41, 9, 11}};

struct FieldCoin {
    Coin* coin;
    int value;
    eng::Vec2 at;
};

// Half a minute into the match.
constexpr int kPlayShotFrame = 30 * 60;

// The sparkle a coin leaves when it is eaten.
constexpr float kSparkleScale = 0.4f;

std::string screenshotDir() {
    const char* dir = std::getenv("TWEEBLOOM_SCREENSHOT_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

} // namespace

// A whole match played through the touch dispatcher: every coin that leaves the field is credited
// to the bird that reached it, and the podium shows exactly those counts.
TEST_F(VersusTest, TwoPlayersPlayAFullMatchAndThePodiumShowsTheCoinsEachAte) {
    startMatch();
    EXPECT_EQ(versus->getPlayers(), 2);
    for (int slot : {3, 4}) {
        EXPECT_EQ(versus->getBird(slot), nullptr);
        EXPECT_EQ(versus->getJoinLabel(slot), nullptr) << "join label of slot " << slot << " left at GO";
        EXPECT_FALSE(versus->getPad(slot)->isVisible());
    }
    EXPECT_EQ(versus->getBackButton()->getOpacity(), 100);
    EXPECT_EQ(audio().musicPath(), "material/sounds/bossStage1.mp3");

    std::map<int, int> eaten;
    int shuffles = 0;
    bool wasShuffling = false;
    int lowestSecond = versus->getSecondsLeft();
    for (int frame = 0; versus->getVersusState() == GameSceneTreasure::kStateRunning; ++frame) {
        ASSERT_LT(frame, 62 * 60) << "the match outlasts its minute";
        for (const Rhythm& p : kPlayers) {
            int t = (frame + p.offset) % p.period;
            if (t == 0) {
                down({{p.id, quarter(p.slot)}});
            } else if (t == p.hold) {
                up({{p.id, quarter(p.slot)}});
            } else if (t == p.hold + 3 && frame % 3 == 0) {
                tap(p.id + 10, quarter(p.slot));
            }
        }
        std::vector<FieldCoin> before;
        for (const auto& c : versus->getCoins()) {
            before.push_back({c.get(), c->getValue(), c->getPosition()});
        }
        std::set<eng::Node*> known(versus->getPlayLayer()->getChildren().begin(),
                                   versus->getPlayLayer()->getChildren().end());
        step();
        // Every coin eaten leaves its sparkle where it was, also one that was laid and eaten in
        // the same frame (that one is always worth 1).
        for (eng::Node* child : versus->getPlayLayer()->getChildren()) {
            if (known.count(child) || child->getScale() != kSparkleScale) {
                continue;
            }
            int value = 1;
            for (const FieldCoin& f : before) {
                if (f.at == child->getPosition()) {
                    value = f.value;
                }
            }
            int nearest = 0;
            float best = 1e9f;
            for (int slot : {1, 2}) {
                float d = MathUtil::distance(versus->getBird(slot)->getPosition(), child->getPosition());
                if (d < best) {
                    best = d;
                    nearest = slot;
                }
            }
            eaten[nearest] += value;
        }
        if (frame == kPlayShotFrame) {
            std::string play = (std::filesystem::path(screenshotDir()) / "versus-play.png").string();
            EXPECT_TRUE(eng::Application::saveScreenshot(play));
        }
        shuffles += versus->getShuffling() && !wasShuffling ? 1 : 0;
        wasShuffling = versus->getShuffling();
        lowestSecond = std::min(lowestSecond, versus->getSecondsLeft());
    }
    EXPECT_EQ(shuffles, 5) << "a shuffle at 50, 40, 30, 20 and 10 seconds left";
    EXPECT_EQ(lowestSecond, 0);
    EXPECT_EQ(audio().timesPlayed("material/sounds/timeUpBell.wav"), 1);
    EXPECT_GT(eaten[1] + eaten[2], 0) << "the scripted players should reach some coins";

    for (int i = 0; i < 60 * 60 && versus->getWinnerSlot() == 0; ++i) {
        step();
    }
    ASSERT_NE(versus->getWinnerSlot(), 0) << "the count-up never ended";
    EXPECT_EQ(versus->getVersusState(), GameSceneTreasure::kStateOver);
    EXPECT_TRUE(versus->getStairs().empty());
    EXPECT_TRUE(versus->getCoins().empty());
    EXPECT_FALSE(versus->getTimer()->isVisible());
    EXPECT_NE(versus->getResultOverlay(), nullptr);

    int top = std::max(eaten[1], eaten[2]);
    for (int slot : {1, 2}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(versus->getBird(slot)->getScore(), eaten[slot]);
        EXPECT_EQ(versus->getScoreLabel(slot)->getString(), std::to_string(eaten[slot]));
        EXPECT_EQ(versus->getScoreShadow(slot)->getString(), std::to_string(eaten[slot]));
        float percent = top > 0 ? float(eaten[slot]) * 100 / float(top) : 0;
        EXPECT_NEAR(versus->getScoreBar(slot)->getPercentage(), percent, 0.01f);
        EXPECT_NEAR(versus->getBird(slot)->getPositionY(), 350 + 5 * percent, 0.01f);
    }
    int winner = eaten[2] > eaten[1] ? 2 : 1;
    EXPECT_EQ(versus->getWinnerSlot(), winner);
    Bird* king = versus->getBird(winner);
    ASSERT_NE(versus->getCrown(), nullptr);
    EXPECT_FLOAT_EQ(versus->getCrown()->getPositionX(), king->getPositionX());
    EXPECT_FLOAT_EQ(versus->getCrown()->getPositionY(), king->getPositionY() + king->getHeight() / 2 + 15);
    EXPECT_EQ(audio().timesPlayed("material/sounds/gong.wav"), 1);

    step(40); // the backdrop has faded in
    std::string shot = (std::filesystem::path(screenshotDir()) / "versus-end.png").string();
    EXPECT_TRUE(eng::Application::saveScreenshot(shot));
    EXPECT_TRUE(std::filesystem::exists(shot));

    // The overlay's menu wakes after the crown; its retry button starts another match.
    auto* overlay = dynamic_cast<GameOverLayer*>(versus->getResultOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isMenuEnabled());
    ASSERT_NE(overlay->getRetryButton(), nullptr);
    ASSERT_NE(overlay->getListButton(), nullptr);
    overlay->shareBtnCallback(nullptr);
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), 2);
}

TEST_F(VersusTest, AThirdPlayerJoinsDuringTheReadyCountAndPlaysWithPadThree) {
    // The first touch starts the count; the join comes a second later.
    tap(1, quarter(1));
    step(60);
    EXPECT_TRUE(versus->getCountdownStarted());
    EXPECT_EQ(versus->getVersusState(), GameSceneTreasure::kStateWaiting);
    tap(5, quarter(3));
    ASSERT_NE(versus->getBird(3), nullptr);
    EXPECT_EQ(versus->getPlayers(), 3);
    // Its feet on the bottom row (row 1 at height 80, 10 high), under its start x.
    EXPECT_EQ(versus->getBird(3)->getPosition(),
              eng::Vec2(226, 80 + versus->getBird(3)->getHeight() / 2 + 5));
    EXPECT_FALSE(versus->getBird(3)->getFlying());
    EXPECT_EQ(versus->getBird(3)->getZOrder(), versus->getBird(1)->getZOrder());
    EXPECT_EQ(versus->getJoinLabel(3), nullptr);
    EXPECT_TRUE(versus->getScoreLabel(3)->isVisible());
    EXPECT_TRUE(versus->getGoldBox(3)->isVisible());
    EXPECT_FALSE(versus->getScoreLabel(4)->isVisible());
    // A second touch there changes nothing more.
    tap(6, quarter(3));
    EXPECT_EQ(versus->getPlayers(), 3);
    std::string shot = (std::filesystem::path(screenshotDir()) / "versus-ready.png").string();
    EXPECT_TRUE(eng::Application::saveScreenshot(shot));

    for (int i = 0; i < 600 && versus->getVersusState() == GameSceneTreasure::kStateWaiting; ++i) {
        step();
    }
    ASSERT_EQ(versus->getVersusState(), GameSceneTreasure::kStateRunning);
    EXPECT_EQ(audio().timesPlayed("material/sounds/hit.wav"), 3) << "three counts before GO";
    EXPECT_EQ(audio().timesPlayed("material/sounds/jump1.wav"), 1) << "GO";
    EXPECT_TRUE(versus->getPad(3)->isVisible());
    EXPECT_FALSE(versus->getPad(4)->isVisible());
    EXPECT_EQ(versus->getJoinLabel(4), nullptr);

    step(30); // bird 3 runs along the bottom row
    Bird* third = versus->getBird(3);
    ASSERT_FALSE(third->getFlying());
    down({{7, quarter(3)}});
    EXPECT_EQ(versus->getTouchId(3), 7);
    EXPECT_TRUE(third->getFlying());
    // After "GO!" the top-right quarter has no bird and no one can join there any more.
    tap(8, quarter(4));
    EXPECT_EQ(versus->getBird(4), nullptr);
    EXPECT_EQ(versus->getPlayers(), 3);
    up({{7, quarter(3)}});
    EXPECT_EQ(versus->getTouchId(3), GameSceneTreasure::kNoTouch);
}
