/*
 * Runs the title screen through its splash, its mode buttons, its switches and the data update,
 * and checks what it saves and where it leads. A test sets the save and the GlobalData flags
 * first, because showTitle() builds a title that acts on them at once, and then calls the title's
 * callbacks directly and steps frames. Screens behind the title are replaced by empty scenes that
 * count how often they are built. The save, GlobalData, the host bridge, the search paths and the
 * Director are shared by the process, so tests that change paths or show several titles reset them
 * in between.
 */
#include "../../../engine/net/LoopbackServer.h"
#include "../../core/CoreSceneFixture.h"

#include "Layers/InstructionLayer.h"
#include "core/CutinScene.h"
#include "core/DailyClimb.h"
#include "core/SavedKeys.h"
#include "data/DataRequirements.h"
#include "data/InstructionDto.h"
#include "data/XMLLoader.h"
#include "engine/Application.h"
#include "engine/EditBox.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Transition.h"
#include "platform/HostBridge.h"
#include "scenes/front/LoadingScene.h"

#include <filesystem>
#include <string>
#include <thread>

namespace {

// The scenes are registered as plain functions, which have no object to keep a count in, so the
// counts are globals. They outlive a test and are therefore zeroed in SetUp.
int gRoguePlayBuilt = 0;
int gBirdSelectBuilt = 0;
eng::Scene* roguePlay() {
    ++gRoguePlayBuilt;
    return eng::Scene::create();
}
eng::Scene* birdSelect() {
    ++gBirdSelectBuilt;
    return eng::Scene::create();
}

class LoadingSceneTest : public CoreSceneFixture {
protected:
    void SetUp() override {
        CoreSceneFixture::SetUp();
        // The bridge is shared and one test registers a language on it; clearing it before and
        // after keeps that answer away from the other tests.
        HostBridge::shareHostBridge()->clear();
        gRoguePlayBuilt = 0;
        gBirdSelectBuilt = 0;
        registerScene(NextSceneCode::kGame, &roguePlay);
        registerScene(NextSceneCode::kBirdSelect, &birdSelect);
    }
    void TearDown() override {
        HostBridge::shareHostBridge()->clear();
        CoreSceneFixture::TearDown();
    }

    // Runs a new title screen and returns its layer.
    LoadingScene* showTitle() {
        // The layer is the first child of the scene that scene() builds, and the scene owns it. A
        // pointer from here must not be used once the Director is reset or runs another title,
        // which is why the tests assign title again.
        eng::Scene* scene = LoadingScene::scene();
        eng::Director::getInstance()->runWithScene(scene);
        step();
        return dynamic_cast<LoadingScene*>(scene->getChildren().front());
    }
    // Counts the recorded looped starts of this path, so music started twice shows as 2, which a
    // look at whether it is playing would miss.
    int musicStarts(const std::string& path) const {
        int n = 0;
        for (const auto& e : audio()->events()) {
            n += e.call == "playBackgroundMusic" && e.path == path && e.loop;
        }
        return n;
    }
    static int openPopups(eng::Node* node, const std::string& id) {
        int n = 0;
        for (eng::Node* child : node->getChildren()) {
            if (auto* popup = dynamic_cast<InstructionLayer*>(child)) {
                // A pop-up without data adds 0, because the && stops before its id is read. The id
                // is a std::string, so the comparison is by content.
                n += popup->getData() && id == popup->getData()->getId();
            }
        }
        return n;
    }
    // Steps until the title has handed over to the transit screen (at most `frames`).
    static bool stepUntilTransit(int frames) {
        // Stops at the first frame whose running scene is the tile transition. Callers work out
        // the limit from the loading steps: seven steps of 0.1 s are 7 * 6 = 42 frames, plus 10 to
        // spare. A false result is also used to prove that a refused mode goes nowhere.
        for (int i = 0; i < frames; ++i) {
            step();
            if (dynamic_cast<eng::TransitionFadeTiles*>(running())) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LoadingSceneTest, FreshSaveGetsTheFirstRunDefaultsAndTheTitleOpensAfterTheSplash) {
    LoadingScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(SavedKeys::getBgmOn());
    EXPECT_TRUE(SavedKeys::getSoundOn());
    EXPECT_TRUE(SavedKeys::getCanResumeBgm());
    EXPECT_EQ(SavedKeys::getCrystals(), 500);
    ASSERT_NE(title->getTitleLayer(), nullptr) << "no title layout for an empty language";
    EXPECT_FALSE(GlobalData::shareGlobalData()->getJustOpenGame());

    // The splash holds the title for 4.5 s, then the title shrinks for 0.5 s.
    EXPECT_EQ(musicStarts(LoadingScene::kTitleMusic), 0) << "music before the splash ended";
    // With the step in showTitle() 241 frames have run, about 4.02 s, so the splash is still up
    // and the menu must be off.
    step(4 * 60);
    EXPECT_FALSE(title->isTitleFinished());
    EXPECT_FALSE(title->getMenu()->isEnabled());
    // Now 303 frames have run, about 5.05 s, which is past the 4.5 s hold, so the music has
    // started exactly once.
    step(60 + 2);
    EXPECT_EQ(musicStarts(LoadingScene::kTitleMusic), 1);
    step(30);
    EXPECT_TRUE(title->isTitleFinished());
    EXPECT_TRUE(title->getMenu()->isEnabled());
    // The holder is scaled until it is 1138 high: one with a content height of 2276 would end at
    // 0.5.
    EXPECT_NEAR(title->getTitleHolder()->getScale(),
                1138.0f / title->getTitleHolder()->getContentSize().height, 1e-3f);
}

TEST_F(LoadingSceneTest, SecondVisitSkipsTheSplashAndTheLoadedPictures) {
    // Without the first flag the title would hold the splash, and with the second it takes the
    // pictures as loaded, so one loading step remains after a press.
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    GlobalData::shareGlobalData()->setCacheOk(true);
    LoadingScene* title = showTitle();
    // Finished at once: the menu works before the holder has shrunk, and only once.
    EXPECT_TRUE(title->isTitleFinished());
    EXPECT_TRUE(title->getMenu()->isEnabled());
    EXPECT_EQ(musicStarts(LoadingScene::kTitleMusic), 1);
    // The shrinking takes 0.5 s, 30 frames; one more makes sure that it has ended.
    step(31);
    float s = 1138.0f / title->getTitleHolder()->getContentSize().height;
    EXPECT_NEAR(title->getTitleHolder()->getScale(), s, 1e-3f);

    title->ios_test_callback_1(nullptr);
    // The menu goes off with the press, so no second mode can be chosen while the first is on its
    // way.
    EXPECT_FALSE(title->getMenu()->isEnabled());
    EXPECT_EQ(GlobalData::shareGlobalData()->getPlayMode(), GlobalData::kPlayModeTreasure);
    // One 0.1 s step, then straight to the transit screen.
    EXPECT_TRUE(stepUntilTransit(8));
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kTreasure);
    EXPECT_EQ(title->getStatusLabel()->getString(), "");
}

TEST_F(LoadingSceneTest, RogueLeadsToPlayBeforeTheFirstRouletteAndToBirdSelectionAfter) {
    struct Case {
        bool rouletteDone;
        int code;
        bool daily; // the daily climb button: straight into play, with today's date for the run
    } cases[] = {{false, NextSceneCode::kGame, false},
                 {true, NextSceneCode::kBirdSelect, false},
                 {true, NextSceneCode::kGame, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rouletteDone);
        SCOPED_TRACE(c.daily);
        // A new GlobalData drops the catalogues, the cache flag and the play mode of the last
        // case. The purge has to come before setJustOpenGame(), which would otherwise be set on
        // the discarded object.
        GlobalData::purgeGlobalData();
        GlobalData::shareGlobalData()->setJustOpenGame(false);
        SavedKeys::setFirstRouletteDone(c.rouletteDone);
        LoadingScene* title = showTitle();
        if (c.daily) {
            title->daily_btn_callback(nullptr);
            EXPECT_EQ(DailyClimb::getNext(), DailyClimb::today());
        } else {
            title->direct_start_btn2_callback(nullptr);
        }
        // Seven loading steps of 0.1 s (the first visit preloads everything), then the transit.
        ASSERT_TRUE(stepUntilTransit(7 * 6 + 10));
        GlobalData* global = GlobalData::shareGlobalData();
        EXPECT_EQ(global->getPlayMode(), GlobalData::kPlayModeRogue);
        EXPECT_EQ(global->getNextScene(), c.code);
        EXPECT_EQ(global->getPlayingStage(), 1);
        EXPECT_FALSE(global->getInGame());
        EXPECT_TRUE(global->getCacheOk());
        // The rogue catalogues are loaded on the way (the ordinary patterns too, for "InPatten").
        EXPECT_NE(global->getInfPattens(), nullptr);
        EXPECT_NE(global->getPattens(), nullptr);
        EXPECT_NE(global->getRougeItems(), nullptr);
        EXPECT_NE(global->getRpgs(), nullptr);
        // Through the transit screen's two seconds to the chosen screen.
        step(3 * 60);
        // Reaching the right code is not enough: the transit must build the chosen screen once and
        // the other one not at all.
        EXPECT_EQ(gRoguePlayBuilt, c.code == NextSceneCode::kGame ? 1 : 0);
        EXPECT_EQ(gBirdSelectBuilt, c.code == NextSceneCode::kBirdSelect ? 1 : 0);
        gRoguePlayBuilt = gBirdSelectBuilt = 0;
        // Takes back the date set by the daily button, so that a later run is not taken for a
        // daily climb.
        DailyClimb::setNext(0);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(LoadingSceneTest, AModeWithoutItsDataIsRefusedAtItsButton) {
    // The shipped data without the endless file of the shops and bosses.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tweebloom-title-data-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but ids are used again, so a directory left under
    // the same name is removed first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // The data is a real copy because a file is deleted from it below; deleting through a link
    // would hit the shipped files. The pictures stay unchanged, so a link is enough for them.
    std::filesystem::copy(std::filesystem::path(TWEEBLOOM_RESOURCES) / "data", root / "data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(root / "data/Inf_Stair_Patten_0000.xml");
    std::filesystem::create_directory_symlink(std::filesystem::path(TWEEBLOOM_RESOURCES) / "material",
                                              root / "material");
    // The copy is the sole search path, or the deleted file would still be found among the shipped
    // resources.
    eng::FileUtils::getInstance()->setSearchPaths({root.string()});
    SavedKeys::setFirstRouletteDone(true);
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    LoadingScene* title = showTitle();
    // Takes any quit request left from before, so that the next check sees only what the versus
    // button does.
    eng::Application::takeQuitStatus();

    // Versus play needs no pattern file; rogue play is refused once its files are read.
    title->ios_test_callback_1(nullptr);
    EXPECT_FALSE(eng::Application::isQuitRequested());
    eng::Director::getInstance()->reset();
    title = showTitle();
    // Noted after the title has opened, so the comparison at the end covers the refused press
    // alone.
    int crystals = SavedKeys::getCrystals();
    title->direct_start_btn2_callback(nullptr);
    EXPECT_FALSE(stepUntilTransit(7 * 6 + 10));
    EXPECT_TRUE(eng::Application::isQuitRequested());
    EXPECT_EQ(eng::Application::takeQuitStatus(), DataRequirements::kExitStatus);
    // The versus press above left kTreasure here. Finding it unchanged shows that rogue play was
    // stopped before it set its own target.
    EXPECT_EQ(GlobalData::shareGlobalData()->getNextScene(), NextSceneCode::kTreasure)
        << "the rogue step ran on";
    EXPECT_EQ(SavedKeys::getCrystals(), crystals);
    // The checks in this test are EXPECTs, so a failed one does not skip this cleanup. The search
    // path is put back before the directory goes, as later tests would otherwise look for files in
    // a deleted place.
    eng::Director::getInstance()->reset();
    eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
    std::filesystem::remove_all(root);
}

TEST_F(LoadingSceneTest, PendingCrystalsArePaidOnceWithOnePopup) {
    SavedKeys::setFirstRouletteDone(true);
    SavedKeys::setCrystals(100);
    SavedKeys::setPendingCrystals(30);
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    LoadingScene* title = showTitle();
    // The payment, 100 + 30 = 130, is made while the title opens, and the pending amount is
    // cleared with it, so a second title has nothing left to pay.
    EXPECT_EQ(SavedKeys::getCrystals(), 130);
    EXPECT_EQ(SavedKeys::getPendingCrystals(), 0);
    // Shown once the title has settled.
    step(31);
    EXPECT_EQ(openPopups(title, "info_lost_and_found"), 1);
    // A few more frames show that the pop-up is not added again on later updates.
    step(5);
    EXPECT_EQ(openPopups(title, "info_lost_and_found"), 1);

    // Back on the title later in the process: nothing more to pay, no pop-up.
    eng::Director::getInstance()->reset();
    title = showTitle();
    step(31);
    EXPECT_EQ(SavedKeys::getCrystals(), 130);
    EXPECT_EQ(openPopups(title, "info_lost_and_found"), 0);
}

TEST_F(LoadingSceneTest, MusicSwitchStartsAndStopsTheTitleMusic) {
    SavedKeys::setFirstRouletteDone(true);
    SavedKeys::setBgmOn(false);
    // Purged after the switch is saved, so that no GlobalData made earlier keeps the old music
    // setting.
    GlobalData::purgeGlobalData();
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    LoadingScene* title = showTitle();
    step(60);
    EXPECT_EQ(musicStarts(LoadingScene::kTitleMusic), 0);

    auto* music =
        dynamic_cast<eng::MenuItemSprite*>(title->getMenu()->getChildByTag(LoadingScene::kMusicSwitchTag));
    ASSERT_NE(music, nullptr);
    // The callback gets the switch itself as the sender, as the menu would pass it.
    title->music_onoff_btn_callback(music);
    EXPECT_TRUE(SavedKeys::getBgmOn());
    EXPECT_TRUE(GlobalData::shareGlobalData()->getIsBgm());
    EXPECT_EQ(musicStarts(LoadingScene::kTitleMusic), 1);
    title->music_onoff_btn_callback(music);
    EXPECT_FALSE(SavedKeys::getBgmOn());
    // The count of starts cannot show a stop, so the player is asked here.
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    auto* sound = title->getMenu()->getChildByTag(LoadingScene::kSoundSwitchTag);
    // The sound is compared with its value before the press, so the check holds whichever way the
    // switch stood.
    bool before = SavedKeys::getSoundOn();
    title->sound_onoff_btn_callback(sound);
    EXPECT_NE(SavedKeys::getSoundOn(), before);
    EXPECT_EQ(GlobalData::shareGlobalData()->getIsSound(), SavedKeys::getSoundOn());
}

// The developer flag must be set before showTitle(), which builds the menu. The expected count
// adds up as 3 + 1 + 2 + 6 + 1 = 13.
TEST_F(LoadingSceneTest, DeveloperBuildAddsTestButtonsAndTheAddressBox) {
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    GlobalData::shareGlobalData()->setIsDevVersion(true);
    LoadingScene* title = showTitle();
    ASSERT_NE(title->getEditBox(), nullptr);
    EXPECT_EQ(title->getEditBox()->getText(), "http://");
    EXPECT_TRUE(title->getStatusLabel()->isVisible());
    // Three modes, the daily climb, two switches, six boss tests and GO.
    EXPECT_EQ(title->getMenu()->getChildrenCount(), 13u);

    title->boss_test_callback(4);
    EXPECT_EQ(GlobalData::shareGlobalData()->getBossTest(), 4);

    // The untouched address is only stored: nothing is fetched.
    title->editBoxReturn(title->getEditBox());
    EXPECT_EQ(SavedKeys::getDataUrl(), "http://");
    EXPECT_EQ(title->getStatusLabel()->getString(), "");
    EXPECT_TRUE(title->getDownloadDir().empty());
}

TEST_F(LoadingSceneTest, StatusTextsFollowTheUpdater) {
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    GlobalData::shareGlobalData()->setIsDevVersion(true);
    LoadingScene* title = showTitle();
    using Code = eng::PackageUpdaterDelegate::ErrorCode;
    // The updater's callbacks are called by hand, so the texts are checked without a server or a
    // download.
    title->onProgress(42);
    EXPECT_EQ(title->getStatusLabel()->getString(), "Downloading 42% ...");
    title->onError(Code::NoNewVersion);
    EXPECT_EQ(title->getStatusLabel()->getString(), "No new version.");
    title->onError(Code::Network);
    EXPECT_EQ(title->getStatusLabel()->getString(), "Network error.");
    // Progress is put at 100 first, because a package that arrives whole and then fails to unpack
    // is the case where a finished-looking text could stay on the label.
    title->onProgress(100);
    title->onError(Code::Uncompress);
    EXPECT_EQ(title->getStatusLabel()->getString(), "Network error.")
        << "a refused package must not look done";
    title->onSuccess();
    EXPECT_EQ(title->getStatusLabel()->getString(), "Download OK.");
}

TEST_F(LoadingSceneTest, DataUpdateReplacesTheGlobalDataFile) {
    std::string original;
    ASSERT_TRUE(eng::FileUtils::getInstance()->getContents("data/Global_Data.xml", original));
    std::string changed = original;
    // 21 is the length of the replaced text, 5 + 10 + 6 characters. If the data no longer held
    // that text, find() would give npos and replace() would throw std::out_of_range.
    changed.replace(changed.find("<ENG>Loading...</ENG>"), 21, "<ENG>Fetching</ENG>");
    loopback::LoopbackServer server;
    server.set("/version/Ostrela", {"2"});
    server.set("/download/Ostrela/stage_data/DUMMY.zip",
               {loopback::makeZip({{"data/Global_Data.xml", changed}})});

    std::filesystem::path writable =
        std::filesystem::temp_directory_path() / ("tweebloom-title-" + std::to_string(::getpid()));
    std::filesystem::remove_all(writable);
    std::filesystem::create_directories(writable);
    std::string savedWritable = eng::FileUtils::getInstance()->getWritablePath();
    // The slash at the end is part of the path: the download directory expected below is this path
    // with its name appended.
    eng::FileUtils::getInstance()->setWritablePath(writable.string() + "/");
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    GlobalData::shareGlobalData()->setIsDevVersion(true);
    LoadingScene* title = showTitle();
    title->getEditBox()->setText(server.url());
    title->go_btn_callback(nullptr);
    EXPECT_EQ(SavedKeys::getDataUrl(), server.url());
    EXPECT_EQ(title->getDownloadDir(), writable.string() + "/change_tmpdir");
    EXPECT_EQ(title->getStatusLabel()->getString(), "Loading start ...");
    // Real time has to pass along with the frames, because the download goes over an actual
    // loopback connection. 2000 rounds of 5 ms allow at least 10 s; after that the check below
    // fails on the text.
    for (int i = 0; i < 2000 && title->getStatusLabel()->getString() != "Download OK."; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    EXPECT_EQ(title->getStatusLabel()->getString(), "Download OK.");
    // The new text can only come from the downloaded file, so GlobalData has read its data again
    // after the update.
    EXPECT_STREQ(GlobalData::shareGlobalData()->getLoading(), "Fetching");

    // Asked again: the same version is there already.
    title->editBoxReturn(title->getEditBox());
    // This waits for a different text than the first loop, so the "Download OK." still on the
    // label cannot end it early.
    for (int i = 0; i < 2000 && title->getStatusLabel()->getString() != "No new version."; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    EXPECT_EQ(title->getStatusLabel()->getString(), "No new version.");
    // The title goes first, then the shared paths are put back, and the directory is deleted when
    // nothing points to it any more.
    eng::Director::getInstance()->reset();
    eng::FileUtils::getInstance()->setWritablePath(savedWritable);
    eng::FileUtils::getInstance()->setSearchPaths({TWEEBLOOM_RESOURCES});
    std::filesystem::remove_all(writable);
}

TEST_F(LoadingSceneTest, TitleLayoutFollowsTheLanguage) {
    // The path is worked out without a title on screen; an empty language falls back to the
    // English layout.
    EXPECT_EQ(LoadingScene::titleLayoutPath("JPN"), "material/splash_JPN.ccbi");
    EXPECT_EQ(LoadingScene::titleLayoutPath("ENG"), "material/splash_ENG.ccbi");
    EXPECT_EQ(LoadingScene::titleLayoutPath(""), "material/splash_ENG.ccbi");

    // No host: the stored language stays empty, the data texts are read in English.
    XMLLoader::shareXMLLoader()->setLanguage("");
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    showTitle();
    // The two languages are kept apart: GlobalData holds what the host reported, here nothing,
    // while the loader needs a real one to pick texts.
    EXPECT_STREQ(GlobalData::shareGlobalData()->getLanguage(), "");
    EXPECT_STREQ(XMLLoader::shareXMLLoader()->getLanguage(), "ENG");
    InstructionDto* found = (*GlobalData::shareGlobalData()->getInstructions())["info_lost_and_found"].get();
    ASSERT_NE(found, nullptr);
    EXPECT_STRNE(found->getDescription(), "");
    eng::Director::getInstance()->reset();

    // Registered before the next title is built, since the title asks the host for the language as
    // it opens. TearDown clears the bridge again.
    HostBridge::shareHostBridge()->registerStringMethod(HostBridge::kBillingClass, "getLanguage",
                                                        [] { return std::string("JPN"); });
    GlobalData::shareGlobalData()->setJustOpenGame(false);
    LoadingScene* title = showTitle();
    EXPECT_STREQ(GlobalData::shareGlobalData()->getLanguage(), "JPN");
    EXPECT_NE(title->getTitleLayer(), nullptr);
}

} // namespace
