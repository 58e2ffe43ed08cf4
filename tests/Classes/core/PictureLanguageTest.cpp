/*
 * Checks that pictures with words follow the language set in GlobalData. The first test creates
 * sprites and looks at the path their texture came from; the second asks FileUtils for the
 * localized name of each listed picture. Both set the language before any lookup, since the name
 * is chosen from it.
 */
#include "CoreSceneFixture.h"

#include "core/GlobalData.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <string>

class PictureLanguageTest : public CoreSceneFixture {};

TEST_F(PictureLanguageTest, PicturesWithWordsAreDrawnInTheGamesLanguage) {
    struct Case {
        const char* language;
        const char* picture;
        const char* drawnFrom;
    };
    const Case cases[] = {
        {"JPN", "material/go.png", "material/go_JPN.png"},
        {"JPN", "material/effects/fx_txt_clear.png", "material/effects/fx_txt_clear_JPN.png"},
        {"JPN", "material/HP_0.png", "material/HP_0.png"}, // no words: one picture for both
        {"ENG", "material/go.png", "material/go.png"},
        {"", "material/go.png", "material/go.png"},
    };
    for (const Case& c : cases) {
        // The language changes from row to row while the same picture is asked for again, so a
        // texture loaded for one language must not be handed out for another: go.png is wanted
        // from go_JPN.png first and from go.png later.
        GlobalData::shareGlobalData()->setLanguage(c.language);
        eng::Sprite* sprite = eng::Sprite::create(c.picture);
        ASSERT_NE(sprite->getTexture(), nullptr);
        // The path shows which file was used. Where there is no Japanese file, as for HP_0.png,
        // the plain name is kept, and an empty language also gives the plain picture.
        EXPECT_EQ(sprite->getTexture()->getPath(), c.drawnFrom) << c.language << " " << c.picture;
    }
}

TEST_F(PictureLanguageTest, EveryPictureThatCarriesWordsHasItsJapaneseVersion) {
    GlobalData::shareGlobalData()->setLanguage("JPN");
    const char* const withWords[] = {
        "material/gameMode01.png",
        "material/gameMode02_1.png",
        "material/gameMode03.png",
        "material/go.png",
        "material/go_down.png",
        "material/giveup_btn.png",
        "material/revive_btn.png",
        "material/pay_button.png",
        "material/confirm_ok.png",

        "material/VSscere.png",
        "material/warning.png",
        "material/byebye.png",
        "material/timeover.png",
        "material/golden-star-perfect.png",
        "material/role_23.png",
        "material/story/thanks.png",
        "material/choose_scene_ui/cs_ui_collect_btn.png",
        "material/choose_scene_ui/cs_ui_uncollect_btn.png",
        "material/effects/fx_txt_ready.png",
        "material/effects/fx_txt_go.png",
        "material/effects/fx_txt_timeup.png",
        "material/effects/fx_txt_gameover.png",
        "material/effects/fx_txt_bosswin.png",
        "material/effects/fx_txt_clear.png",
        "material/effects/fx_txt_next.png",
        "material/effects/fx_txt_win.png",
    };
    for (const char* picture : withWords) {
        // A name that comes back unchanged means no Japanese file was found, so a new picture with
        // words belongs in the list above together with its _JPN file.
        std::string japanese = eng::FileUtils::getInstance()->localizedPictureName(picture);
        EXPECT_NE(japanese, picture) << picture << " has no Japanese version";
    }
    // The title and the ending pick their layouts by the same rule.
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist("material/splash_JPN.ccbi"));
    EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist("material/story010_JPN.ccbi"));
}
