/*
 * Walks the material folder of the built resources and reads each .ccbi file with a new loader
 * library and reader, so no state passes from one file to the next. A log line during the read is
 * a failure, and the place of a file decides which sequences it must have. Without a material
 * folder the test is skipped.
 */
#include "../../engine/EngineTestSupport.h"
#include "Animations/GameOverLayerLoader.h"
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"

#include <filesystem>
#include <regex>

// Every layout the game ships reads without a single reported problem, and every role figure comes
// with its animation manager: the files and the reader agree on the format. Bird figures carry the
// seven sequences the birds play, effects their "effect".
TEST_F(EngineTest, EveryShippedLayoutReadsCleanly) {
    namespace fs = std::filesystem;
    const std::string resources = std::string(TWEEBLOOM_RESOURCES) + "/";
    if (!fs::is_directory(resources + "material")) {
        GTEST_SKIP() << "no generated material in " << resources;
    }
    std::vector<std::string> saved = eng::FileUtils::getInstance()->getSearchPaths();
    // Only the resources folder is searched, so a path relative to it cannot resolve to a test
    // fixture.
    eng::FileUtils::getInstance()->setSearchPaths({resources});
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources + "material")) {
        if (entry.path().extension() != ".ccbi") {
            continue;
        }
        std::string path = fs::relative(entry.path(), resources).string();
        SCOPED_TRACE(path);
        ++files;
        eng::RefPtr<eng::NodeLoaderLibrary> library = eng::NodeLoaderLibrary::create();
        library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
        library->registerNodeLoader("GameOverLayer", GameOverLayerLoader::loader());
        eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
        // Opened for each file, so a reported line belongs to the path in the trace.
        eng::LogCapture log;
        eng::RefPtr<eng::Node> root = reader->readNodeGraphFromFile(path);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        if (auto* role = dynamic_cast<RoleAnimationLayer*>(root.get())) {
            EXPECT_EQ(role->getAnimationManager(), reader->getAnimationManager());
        }
        eng::AnimationManager* manager = reader->getAnimationManager();
        // regex_match() must cover the whole path: material/b900001.ccbi counts as a bird figure,
        // while material/boss1_die_3.ccbi and files in subfolders do not.
        if (std::regex_match(path, std::regex("material/b[0-9]+\\.ccbi"))) {
            EXPECT_NE(dynamic_cast<RoleAnimationLayer*>(root.get()), nullptr);
            for (const char* sequence : {"fly", "jump1", "jump2", "run", "drop", "hit", "stand"}) {
                EXPECT_TRUE(manager->hasSequence(sequence)) << sequence;
            }
        } else if (path.rfind("material/effects/", 0) == 0) {
            EXPECT_TRUE(manager->hasSequence("effect"));
        }
    }
    eng::FileUtils::getInstance()->setSearchPaths(saved);
    // A folder without layouts would otherwise pass with nothing checked.
    EXPECT_GT(files, 0);
}
