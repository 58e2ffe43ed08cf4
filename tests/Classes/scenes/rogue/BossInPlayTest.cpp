/*
 * Puts the monkey boss and the weapons on the field into a rogue scene, and checks what a contact
 * costs the bird and what an encounter stores. The tests place actors at chosen points, set
 * statuses by hand and call a single check or tick, then read the bird, the scene and the saved
 * keys. An encounter needs a fixed order: initBoss, the boss area made active, the lock line
 * reached, then the boss set back to waiting. The boss test number and the bird id live in
 * GlobalData and must be set before the scene is built.
 */
#include "RogueSceneFixture.h"

#include "actors/Boss.h"
#include "actors/Bullet.h"
#include "actors/Weapon.h"
#include "actors/WeaponTags.h"
#include "core/SavedKeys.h"

#include "engine/Application.h"
#include "engine/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kRootBird = 100101;

// getenv gives null when the variable is not set, and then the system's temporary directory is
// used.
std::string screenshotDir() {
    const char* dir = std::getenv("TWEEBLOOM_SCREENSHOT_DIR");
    return dir ? dir : std::filesystem::temp_directory_path().string();
}

class BossInPlayTest : public RogueSceneTest {
protected:
    // The boss of the run as the first running frame makes it, its fight begun.
    Boss* fightingBoss() {
        // initBoss has to come first, since getBoss is used straight away without a null check.
        game->initBoss();
        Boss* boss = game->getBoss();
        boss->setStatus(BOSS_ATTACK);
        game->setBossAreaActive(true);
        return boss;
    }

    // A weapon of a kind on the field, at a point.
    Weapon* weaponAt(int tag, eng::Vec2 at) {
        Weapon* w = Weapon::create();
        w->setTag(tag);
        w->setPosition(at);
        // The weapon goes both into the world layer and into the list the checks walk through. A
        // test that takes it off the field has to undo both, as the bomb test does.
        game->getWorldLayer()->addChild(w);
        game->getWeapons()->add(w);
        return w;
    }

    void freshBird(int hp) {
        // A bird still blinking from one hurt is not hurt by the next, so this state has to be
        // ended before each touch in a row of cases.
        bird->undamaged(true);
        bird->setHp(hp);
        bird->setVampire(false);
    }

    // A new rogue scene running in place of the fixture's, built with these settings.
    void restart(int bossTest, int birdId) {
        // Both settings are written before GameScene::scene() builds the new scene, which starts
        // from them.
        GlobalData::shareGlobalData()->setBossTest(bossTest);
        GlobalData::shareGlobalData()->setPlayerBid(birdId);
        eng::Scene* scene = GameScene::scene();
        eng::Director::getInstance()->replaceScene(scene);
        step(2);
        // The old scene has been replaced, so game and bird must both be fetched again. The
        // GameScene is the child tagged 100 of the scene that the director runs.
        game = dynamic_cast<GameScene*>(scene->getChildByTag(100));
        ASSERT_NE(game, nullptr);
        bird = game->getPlayerBird();
    }

    // The world reaches the boss pattern's lock line: the boss is engaged there.
    void engageAtTheLockLine() {
        // With the lock line at 0 the next tick_layer finds it reached, without scrolling there.
        // The boss must exist and the boss area must be active before this is called.
        game->setLockY(0);
        game->tick_layer();
    }
};

TEST_F(BossInPlayTest, BossTestModeStartsTheMonkeyAsFarIntoItsFightAsTheTestSays) {
    struct Case {
        int d;
        float hp;
        int phase;
    };
    // Each step of D takes two points off the twelve: hp is 14 - 2 x D, so D = 4 leaves 6. Phase 1
    // covers 12 and 10, phase 2 begins at 8, phase 3 covers 6 and 4, and phase 4 begins at 2.
    for (const Case& c :
         {Case{1, 12, 1}, Case{2, 10, 1}, Case{3, 8, 2}, Case{4, 6, 3}, Case{5, 4, 3}, Case{6, 2, 4}}) {
        GlobalData::shareGlobalData()->setBossTest(c.d);
        GameScene* scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        scene->initBoss();
        EXPECT_FLOAT_EQ(scene->getBoss()->getHp(), c.hp) << "D = " << c.d;
        EXPECT_EQ(scene->getBoss()->getPhase(), c.phase) << "D = " << c.d;
        EXPECT_EQ(scene->getBossStage(), c.d - 1);
        EXPECT_EQ(scene->getPlayerBird()->getMaxHp(), 9);
    }
    // The setting is kept in the shared GlobalData and not in the scenes made above, so it is put
    // back by hand.
    GlobalData::shareGlobalData()->setBossTest(0);
}

TEST_F(BossInPlayTest, TheFirstRunningFrameMakesTheMonkeyWaitingOffTheScreen) {
    playIntro();
    tap();
    // The tap starts the run and this one frame is enough to make the boss; initBoss is not called
    // here.
    step();
    Boss* boss = game->getBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->getType(), BOSS_MONKEY);
    EXPECT_EQ(boss->getStatus(), BOSS_WAIT);
    EXPECT_FLOAT_EQ(boss->getHp(), 12);
    EXPECT_STREQ(boss->getDto()->getBossId(), "BOSS_MONKEY");
    EXPECT_LT(boss->getPositionY(), 0);
    // The boss and the scene share one weapon list, so what the boss throws is met by the scene's
    // own checks.
    EXPECT_EQ(boss->getWeapons(), game->getWeapons());
}

// Touching the boss costs a heart on the backward swing of its ladder and, off the ladder,
// whenever it is not weak; a vampire pays two, and the last heart ends the run.
TEST_F(BossInPlayTest, TheBossHurtsOnTheBackSwingOrWhenItIsNotWeak) {
    Boss* boss = fightingBoss();
    struct Case {
        const char* what;
        int swing;
        BossStatus status;
        bool vampire;
        int hpBefore;
        int hpAfter;
    };
    // Swing 0 is off the ladder, where the status decides; on the ladder only swing 3 hurts,
    // though the status is BOSS_ATTACK in all three steps. The vampire case goes from 3 to 1, the
    // others that hurt from 3 to 2.
    const Case cases[] = {
        {"attacking", 0, BOSS_ATTACK, false, 3, 2},     {"engaged", 0, BOSS_ENGAGED, false, 3, 2},
        {"hurt (weak)", 0, BOSS_HURT, false, 3, 3},     {"paralysed (weak)", 0, BOSS_PARALYSED, false, 3, 3},
        {"climbing on", 1, BOSS_ATTACK, false, 3, 3},   {"swinging forward", 2, BOSS_ATTACK, false, 3, 3},
        {"swinging back", 3, BOSS_ATTACK, false, 3, 2}, {"a vampire", 0, BOSS_ATTACK, true, 3, 1},
    };
    for (const Case& c : cases) {
        freshBird(c.hpBefore);
        bird->setVampire(c.vampire);
        // Swing, status and position are all set again for each case, because the tick before may
        // have changed them.
        boss->setSwing(c.swing);
        boss->setStatus(c.status);
        boss->setPosition(bird->getPosition());
        game->tick_boss();
        EXPECT_EQ(bird->getHp(), c.hpAfter) << c.what;
    }
    EXPECT_EQ(game->getPlayState(), GameScene::kReady);
    freshBird(1);
    boss->setSwing(0);
    boss->setStatus(BOSS_ATTACK);
    boss->setPosition(bird->getPosition());
    game->tick_boss();
    EXPECT_EQ(bird->getHp(), 0);
    EXPECT_TRUE(game->getDying()) << "the last heart ends the run: the killing blow's throw begins";
}

TEST_F(BossInPlayTest, AHitFromBelowIsCountedForTheRun) {
    Boss* boss = fightingBoss();
    // The boss stands 100 above the bird, so the contact counts as the bird's hit and not as the
    // boss's.
    boss->setPosition(bird->getPositionX(), bird->getPositionY() + 100);
    game->tick_boss();
    EXPECT_EQ(game->getBossHitCount(), 1);
    EXPECT_EQ(boss->getStatus(), BOSS_HURT);
    EXPECT_EQ(bird->getHp(), 3) << "a hit from below costs the bird nothing";
}

TEST_F(BossInPlayTest, AFlyingBirdPassesOverBananasAndItsCheckStopsAtTheFirstOne) {
    playIntro();
    // Both weapons lie on the same point, so their order in the list decides which is met first:
    // the banana, as it was added first.
    const eng::Vec2 at = bird->getPosition();
    Weapon* banana = weaponAt(WEAPON_BANANA, at);
    Weapon* coconut = weaponAt(WEAPON_COCONUT_FLYING, at);
    bird->setFlying(true);
    game->checkBirdAndWeapons(bird);
    EXPECT_FALSE(bird->getSliding());
    EXPECT_FALSE(bird->getDazzled()) << "the coconut behind the banana is not tested";
    EXPECT_EQ(coconut->getTag(), WEAPON_COCONUT_FLYING);
    EXPECT_TRUE(game->getWeapons()->contains(banana));

    // On the ground the same check makes the bird slip and takes the banana off the field, but it
    // still ends there. The coconut is reached only by the third call, when nothing stands before
    // it in the list.
    bird->setFlying(false);
    game->checkBirdAndWeapons(bird);
    EXPECT_TRUE(bird->getSliding());
    EXPECT_EQ(game->getBananaSlipCount(), 1);
    EXPECT_FALSE(game->getWeapons()->contains(banana)) << "the peel flies off";
    EXPECT_EQ(banana->getParent(), nullptr);
    EXPECT_FALSE(bird->getDazzled());

    game->checkBirdAndWeapons(bird);
    EXPECT_TRUE(bird->getDazzled()) << "the coconut in flight now dazes it";
    EXPECT_EQ(coconut->getTag(), WEAPON_SHELL);
}

// A bomb is knocked on only when it lies just in front of the running bird.
TEST_F(BossInPlayTest, ABombIsKnockedOnlyFromTheFront) {
    playIntro();
    struct Case {
        float dx; // of the bomb from the bird, the bird running right
        bool knocked;
    };
    // The distances 20 and 31 are within reach in front of the bird. 40 is too far, 0 is not in
    // front and -20 is behind.
    for (const Case& c :
         {Case{20, true}, Case{31, true}, Case{-20, false}, Case{0, false}, Case{40, false}}) {
        // A knock turns the bird to -1, so its direction has to be set again before the next case.
        bird->setDirectionX(1);
        bird->faceRight();
        const float x = 300;
        bird->setPositionX(x);
        Weapon* bomb = weaponAt(WEAPON_BOMB, {x + c.dx, bird->getPositionY()});
        game->checkBirdAndWeapons(bird);
        EXPECT_EQ(bomb->getHitting(), c.knocked) << "bomb at " << c.dx;
        EXPECT_FLOAT_EQ(bird->getDirectionX(), c.knocked ? -1 : 1) << "bomb at " << c.dx;
        if (c.knocked) {
            // The bird is set back until the two just touch: their centres are half of both widths
            // apart.
            EXPECT_FLOAT_EQ(bird->getPositionX(),
                            bomb->getPositionX() - (bomb->getWidth() + bird->getWidth()) / 2);
        }
        // Left on the field, this bomb would be met by the next case's check too.
        game->getWeapons()->remove(bomb);
        bomb->removeFromParent();
    }
}

TEST_F(BossInPlayTest, AScaledPropIsDeadlyOnlyBetweenOnePointThreeAndOnePointEight) {
    struct Case {
        float scale;
        bool deadly;
    };
    // Both ends of the range are deadly: 1.3 and 1.8 kill, while 1.29 and 1.81 do not.
    for (const Case& c :
         {Case{1.29f, false}, Case{1.3f, true}, Case{1.55f, true}, Case{1.8f, true}, Case{1.81f, false}}) {
        // A deadly prop leaves the run dying, so each scale gets a scene of its own, played up to
        // kRunning.
        restart(0, kRootBird);
        step(kIntroFrames);
        tap();
        step();
        ASSERT_EQ(game->getPlayState(), GameScene::kRunning);
        Weapon* prop = weaponAt(WEAPON_SCALED, bird->getPosition());
        prop->setScale(c.scale);
        game->checkBirdAndWeapons(bird);
        EXPECT_EQ(game->getDying(), c.deadly) << "scale " << c.scale;
    }
}

TEST_F(BossInPlayTest, TwoBulletsReachingTheBirdInOneFrameCostOneHeart) {
    playIntro();
    for (int i = 0; i < 2; ++i) {
        Bullet* bullet = Bullet::create();
        bullet->setPosition(bird->getPosition());
        game->addBullet(bullet);
    }
    // The first bullet takes a heart, 3 to 2, and is used up. The second is still in the list and
    // meets a bird that is already blinking, in this tick and in the next.
    game->tick_bullets();
    EXPECT_EQ(bird->getHp(), 2);
    EXPECT_EQ(game->getBullets().size(), 1u);
    EXPECT_TRUE(bird->getDamaging());
    game->tick_bullets();
    EXPECT_EQ(bird->getHp(), 2) << "blinking from the first, the bird is not hurt again";
}

// The world reaches the lock line: the monkey is engaged from above the screen, the lock lets go,
// the warning shows, its flight loops and the attack items are blocked. When it has lost a point
// and waits again, the encounter is passed.
TEST_F(BossInPlayTest, AnEncounterEngagesAtTheLockLineAndIsPassedWhenTheMonkeyWaitsAgain) {
    // Boss test 2 starts the monkey at stage 1 with 10 points, which is why 1 is the progress
    // expected at the end.
    restart(2, 100200);
    GlobalData::shareGlobalData()->setIsSound(true);
    game->initBoss();
    Boss* boss = game->getBoss();
    game->setBossAreaActive(true);
    engageAtTheLockLine();
    EXPECT_TRUE(boss->getEngaging());
    EXPECT_EQ(boss->getStatus(), BOSS_ENGAGED);
    EXPECT_TRUE(boss->getCaution());
    EXPECT_GT(boss->getPositionY(), GlobalData::screenHeight()) << "it comes from above the screen";
    EXPECT_FALSE(game->getScreenLocked());
    // The cast relies on the test environment having installed the recording audio; nothing checks
    // it here.
    const auto& audio = *static_cast<eng::RecordingAudio*>(eng::Audio::get());
    // The loops are read anew at each call, so the same question can be asked during the fight and
    // after it.
    auto flying = [&audio] {
        const auto loops = audio.loopingEffects();
        return std::any_of(loops.begin(), loops.end(),
                           [](const auto& p) { return p.path == "material/sounds/orangFly.wav"; });
    };
    EXPECT_TRUE(flying());
    bool warned = false;
    // The warning is looked for by its texture path among the direct children of the scene.
    for (const auto& child : game->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        warned |= sprite && sprite->getTexture() && sprite->getTexture()->getPath() == "material/warning.png";
    }
    EXPECT_TRUE(warned);

    // The boss is still engaged, so this tick must not pass the encounter. Only the waiting status
    // set below lets the next one do so.
    game->tick_layer();
    EXPECT_TRUE(game->getBossAreaActive()) << "the fight holds the world";
    boss->setStatus(BOSS_WAIT);
    game->tick_layer();
    EXPECT_FALSE(game->getBossAreaActive());
    EXPECT_TRUE(game->getGenerationOpen());
    EXPECT_FALSE(boss->getEngaging());
    EXPECT_FALSE(flying());
    EXPECT_EQ(SavedKeys::getBossMonkeyProgress(100200), 1);
    auto offered = game->getOfferedInstructions();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "info_boss_firstblood"), offered.end());
    EXPECT_TRUE(game->getFirstBlood());
}

// A new best boss stage is first blood for every bird but the root one; the same stage again
// stores nothing and offers nothing.
TEST_F(BossInPlayTest, FirstBloodIsOfferedForANewBestStageExceptToTheRootBird) {
    struct Case {
        int bird;
        int stored;
        bool offered;
        int storedAfter;
    };
    // The stage reached is 1. Against a stored 0 it is new and gets stored for both birds, but
    // only 100200 is offered first blood; against a stored 1 nothing changes.
    for (const Case& c :
         {Case{100200, 0, true, 1}, Case{kRootBird, 0, false, 1}, Case{100200, 1, false, 1}}) {
        SavedKeys::setBossMonkeyProgress(c.bird, c.stored);
        restart(2, c.bird);
        game->initBoss();
        game->setBossAreaActive(true);
        engageAtTheLockLine();
        game->getBoss()->setStatus(BOSS_WAIT);
        game->tick_layer();
        auto offered = game->getOfferedInstructions();
        EXPECT_EQ(std::find(offered.begin(), offered.end(), "info_boss_firstblood") != offered.end(),
                  c.offered)
            << "bird " << c.bird << " stored " << c.stored;
        EXPECT_EQ(game->getFirstBlood(), c.offered);
        EXPECT_EQ(SavedKeys::getBossMonkeyProgress(c.bird), c.storedAfter);
    }
}

// The last phase: the cannons stand at the bottom of the screen under the second column; beaten
// birds raise the first one, which opens and hands over to its second barrel.
TEST_F(BossInPlayTest, TheLastPhaseCannonsRiseAsBirdsAreBeatenAndOpen) {
    // Boss test 6 gives 2 points and phase 4, the phase that has the cannons.
    restart(6, kRootBird);
    playIntro();
    game->initBoss();
    Boss* boss = game->getBoss();
    game->setBossAreaActive(true);
    engageAtTheLockLine();
    ASSERT_TRUE(boss->hasCannons());
    EXPECT_EQ(boss->getCannonNode()->getParent(), game->getBossOverlay());
    // The game area is centred on the screen, so its left margin comes first. In an area 640 wide
    // with four columns of 160, the middle of the second is 160 + 80 = 240.
    EXPECT_FLOAT_EQ(boss->getCannonNode()->getPositionX(),
                    (GlobalData::screenWidth() - GlobalData::gameWidth()) / 2 + 240);
    bird->setKillNpc(5);
    // The loop ends as soon as the first cannon opens. The limit of 300 frames turns a cannon that
    // never rises into a failed check instead of an endless test.
    for (int i = 0; i < 300 && boss->getCannonStage() == 0; ++i) {
        step();
        boss->tick();
    }
    EXPECT_EQ(boss->getCannonStage(), 1);
    step(60);
    std::string shot = (std::filesystem::path(screenshotDir()) / "boss-phase4-cannons.png").string();
    EXPECT_TRUE(eng::Application::saveScreenshot(shot));
}

} // namespace
