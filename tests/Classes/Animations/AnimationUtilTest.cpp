/*
 * Checks how AnimationUtil turns names and ids into layout files and what it hands back: the path
 * for an effect name, a figure or effect bound to its manager, and the result overlay with its
 * buttons. The path test needs no scene; the others run on RoleAnimationTest, whose search path
 * leads to the layout fixtures.
 */
#include "RoleAnimationTestSupport.h"

#include "Layers/GameOverLayer.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"

#include <gmock/gmock.h>

// The first seven names lie directly under material/, "gameWin" leads to a file of another name,
// and the last two fall under material/effects/. The space in "tips_ wizard" belongs to the file
// name.
TEST(AnimationUtilTest, EffectsLiveWhereTheirNameSays) {
    struct Case {
        const char* name;
        const char* path;
    } cases[] = {
        {"bossWin", "material/bossWin.ccbi"},
        {"stageWinRogue", "material/stageWinRogue.ccbi"},
        {"businessman", "material/businessman.ccbi"},
        {"crystal", "material/crystal.ccbi"},
        {"hugeCrystal", "material/hugeCrystal.ccbi"},
        {"tips_ wizard", "material/tips_ wizard.ccbi"},
        {"next", "material/next.ccbi"},
        {"gameWin", "material/boss1_die_3.ccbi"},
        {"NPCdie_3", "material/effects/NPCdie_3.ccbi"},
        {"Energy_baikai", "material/effects/Energy_baikai.ccbi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnimationUtil::effectPath(c.name), c.path) << c.name;
    }
}

TEST_F(RoleAnimationTest, EffectsAndFiguresComeBoundToTheirManager) {
    AnimationUtil* util = AnimationUtil::shareAnimationUtil();
    EXPECT_EQ(util, AnimationUtil::shareAnimationUtil());
    {
        // The block closes this capture before the next one is opened.
        eng::LogCapture log;
        EXPECT_EQ(util->createEffect("NPCdie_3"), nullptr);
        EXPECT_TRUE(log.contains("material/effects/NPCdie_3.ccbi"));
    }
    eng::LogCapture log;
    // This figure never joins the scene, so the reference holds it across the steps below.
    eng::RefPtr<RoleAnimationLayer> figure = util->createByRID(kFixtureRid);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(log.contains("material/b900001.ccbi"));
    EXPECT_EQ(figure->getAnimationManager(), figure->getUserObject());

    // An effect's own autoplay runs; its end reaches the layer, which goes away.
    eng::RefPtr<RoleAnimationLayer> spark = util->createEffect("spark");
    ASSERT_NE(spark, nullptr);
    scene->addChild(spark);
    EXPECT_EQ(running(spark), "effect");
    // Puts the layer in one-shot mode, so the end of its sequence takes it off the scene; the
    // reference keeps it readable afterwards.
    spark->playEffect(0);
    step(15);
    EXPECT_EQ(spark->getParent(), nullptr);

    // Two figures from one file are independent.
    RoleAnimationLayer* other = util->createByRID(kFixtureRid);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, figure.get());
    EXPECT_NE(other->getAnimationManager(), figure->getAnimationManager());
}

TEST_F(RoleAnimationTest, TheResultOverlayLayoutBindsItsSixButtons) {
    eng::LogCapture log;
    eng::Node* node = AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer");
    auto* overlay = dynamic_cast<GameOverLayer*>(node);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(log.contains("material/ui/GameOverLayer.ccbi"));
    // The path is the only line expected, so a button that failed to bind with a message would
    // show here.
    EXPECT_EQ(log.lines().size(), 1u) << log.lines().back();
    for (eng::Node* button : {overlay->getPlayBtn(), overlay->getShareBtn(), overlay->getRankingBtn(),
                              overlay->getAdBtn(), overlay->getSoundOnBtn(), overlay->getSoundOffBtn()}) {
        // The cast also gives null for a null pointer, so one check covers a missing button and
        // one of the wrong type.
        ASSERT_NE(dynamic_cast<eng::MenuItem*>(button), nullptr);
    }

    log.clear();
    EXPECT_EQ(AnimationUtil::shareAnimationUtil()->createLayer("Shop"), nullptr);
    EXPECT_TRUE(log.contains("no layer called Shop"));
    EXPECT_TRUE(log.contains("material/ui/Shop.ccbi: cannot read the layout file"));
}
