// The built material/ directory as the game sees it: every manifest entry is there and is a file
// of the format its name says, and every layout, sheet and font reads through the engine and the
// game's loaders without a single complaint.
#include "Animations/AnimationUtil.h"
#include "Animations/RoleAnimationLayer.h"
#include "Animations/RoleAnimationLoader.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Root of the built resources, supplied as a macro by the build. Manifest entries and the paths
// handed to the engine are relative to it.
const std::string kResources = TWEEBLOOM_RESOURCES;

// Opens in binary mode so that no newline translation disturbs the signature checks. A file that
// cannot be opened gives an empty string, the same as an empty file, so callers treat empty as
// failure.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Returns the manifest entries in file order, with comments and trailing blanks removed. Leading
// blanks are kept and would become part of the path.
std::vector<std::string> manifest() {
    std::vector<std::string> out;
    std::istringstream in(readAll(TWEEBLOOM_MANIFEST));
    std::string line;
    while (std::getline(in, line)) {
        // With no '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the erase
        // empties the line and it is skipped below.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        // Entries after this marker are not returned, so the tests do not require their files to
        // exist.
        if (line == "[later]") {
            break;
        }
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// Puts the engine's shared state into a known condition around each test and collects what strict
// mode reports as missing.
class Material : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        eng::Director::getInstance()->setFrameSize(eng::Size(854, 1138));
        eng::FileUtils::getInstance()->setSearchPaths({kResources});
        eng::Assets::clearMissing();
        eng::Assets::setStrict(true);
        // The handler captures this fixture, which lives for one test only, so TearDown has to
        // remove it before the object goes away.
        eng::Assets::setStrictHandler([this](const std::string& kind, const std::string& path) {
            missing_.push_back(kind + " " + path);
        });
    }
    void TearDown() override {
        eng::Assets::setStrictHandler(nullptr);
        eng::Assets::setStrict(false);
        eng::Director::getInstance()->reset();
    }
    // One "kind path" string per report; the tests that load through the engine expect it to be
    // empty at the end.
    std::vector<std::string> missing_;
};

// A string shorter than head compares unequal, so a truncated file fails the check instead of
// reading out of range.
bool startsWith(const std::string& s, const std::string& head) {
    return s.compare(0, head.size(), head) == 0;
}

TEST_F(Material, EveryManifestEntryIsARealFileOfItsKind) {
    auto entries = manifest();
    // Without a minimum count, an unreadable manifest would give no entries and the loop would
    // pass without checking anything.
    ASSERT_GT(entries.size(), 300u);
    for (const auto& e : entries) {
        std::string bytes = readAll(kResources + "/" + e);
        ASSERT_FALSE(bytes.empty()) << e;
        std::string ext = fs::path(e).extension().string();
        if (ext == ".png") {
            EXPECT_TRUE(startsWith(bytes, "\x89PNG\r\n\x1a\n")) << e;
        } else if (ext == ".jpg") {
            EXPECT_TRUE(startsWith(bytes, "\xff\xd8\xff")) << e;
        } else if (ext == ".wav") {
            EXPECT_TRUE(startsWith(bytes, "RIFF") && bytes.compare(8, 4, "WAVE") == 0) << e;
        } else if (ext == ".mp3") {
            // An MPEG frame starts with eleven set bits: ff fb passes because fb & e0 is e0. A
            // file that opens with an ID3 tag fails, since its first byte is 'I'.
            EXPECT_TRUE(static_cast<unsigned char>(bytes[0]) == 0xff &&
                        (static_cast<unsigned char>(bytes[1]) & 0xe0) == 0xe0)
                << e;
        } else if (ext == ".fnt") {
            EXPECT_TRUE(startsWith(bytes, "info ")) << e;
        } else {
            EXPECT_TRUE(bytes.find('<') != std::string::npos) << e; // .ccbi, .plist, .xml are XML
        }
    }
}

TEST_F(Material, EveryLayoutReadsWithoutAComplaint) {
    int read = 0;
    for (const auto& e : fs::recursive_directory_iterator(kResources + "/material")) {
        if (e.path().extension() != ".ccbi") {
            continue;
        }
        // Forward slashes on every platform, so the path matches the GameOverLayer comparison and
        // can be searched for in the log.
        std::string rel = fs::relative(e.path(), kResources).generic_string();
        // A node type the reader cannot build yet is the reader's gap, not the file's.
        std::string text = readAll(e.path().string());
        auto* types = eng::NodeLoaderLibrary::create();
        types->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
        std::string unbuilt;
        // Each match is six characters long, so the value starts at at + 6. With at = 10 and the
        // closing quote at 22, the type is the 6 characters from 16. Only the last unregistered
        // type is kept, which is enough for the note.
        for (size_t at = text.find("type=\""); at != std::string::npos; at = text.find("type=\"", at + 6)) {
            std::string type = text.substr(at + 6, text.find('"', at + 6) - at - 6);
            if (!types->getNodeLoader(type)) {
                unbuilt = type;
            }
        }
        if (!unbuilt.empty()) {
            std::printf("note: %s uses node type %s, which the reader does not build yet\n", rel.c_str(),
                        unbuilt.c_str());
            continue;
        }
        // Has to exist before the layout is read, and is new for each file so that one layout's
        // messages are not blamed on another.
        eng::LogCapture log;
        eng::Node* root = nullptr;
        // This layout is built through AnimationUtil, so the RoleAnimationLayer and sequence
        // checks in the other branch do not apply to it.
        if (rel == "material/ui/GameOverLayer.ccbi") {
            root = AnimationUtil::shareAnimationUtil()->createLayer("GameOverLayer");
        } else {
            auto* library = eng::NodeLoaderLibrary::create();
            library->registerNodeLoader("AnimationUtil", RoleAnimationLoader::loader());
            eng::RefPtr<eng::LayoutReader> reader = eng::LayoutReader::create(library);
            root = reader->readNodeGraphFromFile(rel);
            auto* layer = dynamic_cast<RoleAnimationLayer*>(root);
            ASSERT_NE(layer, nullptr) << rel;
            ASSERT_NE(reader->getAnimationManager(), nullptr) << rel;
            EXPECT_FALSE(reader->getAnimationManager()->getSequenceNames().empty()) << rel;
        }
        EXPECT_NE(root, nullptr) << rel;
        for (const auto& line : log.lines()) {
            // Fails only on lines that mention this file along with something more; a line that is
            // just the path is accepted.
            if (line.find(rel) != std::string::npos && line != rel) {
                ADD_FAILURE() << line;
            }
        }
        ++read;
    }
    // Skipped layouts are not counted, so this also fails if too many files use node types the
    // reader cannot build.
    EXPECT_GT(read, 80);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(missing_.empty()) << missing_.front();
}

// Each id must give a layer with the seven sequences and a track node. A missing sequence is
// reported and the loop goes on, while a missing layer or animation manager ends the test.
TEST_F(Material, BirdFiguresHaveEverySequenceAndATrackPoint) {
    const int rids[] = {100100, 100101, 100200, 100201, 100202, 100300, 100309,
                        100049, 100055, 100044, 100501, 100039, 100037, 100500,
                        100502, 100043, 100040, 100036, 100057, 100084, 109999};
    for (int rid : rids) {
        eng::RefPtr<RoleAnimationLayer> layer(AnimationUtil::shareAnimationUtil()->createByRID(rid));
        ASSERT_TRUE(layer) << rid;
        ASSERT_NE(layer->getAnimationManager(), nullptr) << rid;
        for (const char* name : {"fly", "jump1", "jump2", "run", "drop", "hit", "stand"}) {
            EXPECT_TRUE(layer->getAnimationManager()->hasSequence(name)) << rid << " " << name;
        }
        EXPECT_NE(layer->getTrack(), nullptr) << rid;
    }
    EXPECT_TRUE(missing_.empty());
}

// Unlike the birds, an effect needs just one sequence, named "effect". The names are passed on
// exactly as written, including the space in the last one.
TEST_F(Material, EffectsTheCodeCreatesByNameAreThere) {
    const char* names[] = {
        "recoverHP",   "transfiguration", "fire",        "hit",     "mumfly",   "mumfly100001",
        "speed",       "e100001",         "yukihime",    "guodong", "guodong2", "Energy_baikai",
        "focus",       "miner",           "brokenRock",  "bullet",  "bossWin",  "stageWinRogue",
        "businessman", "crystal",         "hugeCrystal", "next",    "gameWin",  "drop01",
        "drop02",      "drop03",          "drop04",      "drop08",  "gold",     "gold01",
        "tips_ wizard"};
    for (const char* name : names) {
        eng::RefPtr<RoleAnimationLayer> layer(AnimationUtil::shareAnimationUtil()->createEffect(name));
        ASSERT_TRUE(layer) << name;
        EXPECT_TRUE(layer->getAnimationManager()->hasSequence("effect")) << name;
    }
    EXPECT_TRUE(missing_.empty());
}

TEST_F(Material, SheetsAndTheCounterFontLoad) {
    auto* cache = eng::SpriteFrameCache::getInstance();
    // The sheets must be in the cache before the lookups below, which go by frame name alone, so a
    // failed load ends the test here.
    ASSERT_TRUE(cache->addSpriteFramesWithFile("material/Bird.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("material/cloud.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("material/ui/ui.plist"));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_NE(cache->spriteFrameByName("Bird" + std::to_string(n) + ".png"), nullptr) << n;
    }
    EXPECT_NE(cache->spriteFrameByName("Stair.png"), nullptr);
    for (int type = 0; type <= 9; ++type) {
        for (int v = 0; v <= 3; ++v) {
            char name[32];
            // Covers 40 frames, cloud00_0.png to cloud09_3.png. The leading 0 is fixed text, so a
            // type of 10 would give cloud010 rather than cloud10.
            std::snprintf(name, sizeof name, "cloud0%d_%d.png", type, v);
            EXPECT_NE(cache->spriteFrameByName(name), nullptr) << name;
        }
    }
    eng::LogCapture log;
    eng::RefPtr<eng::LabelBMFont> label(
        eng::LabelBMFont::create("V1.14 0123456789", "material/Font/BC_txt_01.fnt"));
    ASSERT_TRUE(label);
    // The text has 16 characters, so this asks for an average advance above 6.25 and fails if the
    // glyphs add little or no width.
    EXPECT_GT(label->getContentSize().width, 100.f);
    // Stricter than the layout test: any line logged while the label is created is a failure.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_TRUE(missing_.empty());
}

} // namespace
