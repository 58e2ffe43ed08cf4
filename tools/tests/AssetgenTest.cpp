/*
 * Tests the asset build from source text to finished files, and its parser, sheet packer and
 * synthesizer on their own. The fixture writes a small assets tree into a temporary directory, and
 * its tests run whole builds or single jobs on it, then compare files, timestamps, return codes or
 * messages. The remaining tests need no tree and call the functions directly. Expected error texts
 * include the file and line, so changing the wording of a message breaks tests here.
 */
#include "Common.h"
#include "Image.h"
#include "Pipeline.h"
#include "Sheet.h"
#include "Svg.h"
#include "Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch assets tree with one source of each kind, removed afterwards.
class AssetTree : public ::testing::Test {
protected:
    // The test name and process id keep tests that run at the same time out of each other's
    // directories, and removing the directory first clears what an interrupted run left. The
    // manifest lists outputs, not sources, and need not be complete: "with space.svg" is drawn
    // without being listed.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("assetgen-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        put("palette.txt", "# colours\nsky #8fd8ff\nline #4a3b5c\n");
        put("pictures/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>\n"
                              "<rect width='20' height='10' fill='@sky' stroke='@line'/></svg>\n");
        put("pictures/sub/b.jpg.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                                      "<rect width='16' height='16' fill='@sky'/></svg>\n");
        put("pictures/with space.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>\n");
        put("sheets/s/f1.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='12'/>\n");
        put("sheets/s/f2.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='40'/>\n");
        put("sounds/beep.sfx", "voice wave=square len=0.05 from=440 to=880\n");
        put("music/tune.mus", "tempo 120\ninst lead wave=triangle\nseq lead C4 _ E4 . G4 _ _ .\n");
        put("layouts/l.ccbi", "<layout version=\"1\" class=\"AnimationUtil\">\n"
                              "<node type=\"Sprite\" file=\"material/a.png\"/></layout>\n");
        put("copy/data/x.xml", "<x/>\n");
        put("manifest.txt", "material/a.png\nmaterial/sub/b.jpg\nmaterial/s.plist\nmaterial/sounds/beep.wav\n"
                            "material/sounds/tune.mp3\nmaterial/l.ccbi\nmaterial/data/x.xml\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // An ASSERT in a helper ends only the helper, so the test goes on after a failed write, though
    // it is marked as failed. No directories are created here, so the tree depends on writeFile
    // making the missing ones.
    void put(const std::string& rel, const std::string& text) {
        ASSERT_TRUE(ag::writeFile((root / "assets" / rel).string(), text));
    }

    // Each out name is a separate directory beside the sources, so one test can build twice and
    // compare the results.
    int build(const std::string& out, bool strict = false) {
        ag::BuildOptions o;
        o.assetsDir = (root / "assets").string();
        o.outDir = (root / out).string();
        o.manifest = (root / "assets/manifest.txt").string();
        o.jobs = 4;
        o.strict = strict;
        return ag::build(o);
    }

    // Maps each path relative to the output directory to the bytes of the file. The cache file is
    // left out, so that two builds are compared by the assets they made.
    std::map<std::string, std::string> contents(const std::string& out) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root / out)) {
            if (e.is_regular_file() && e.path().filename() != ".assetgen-cache") {
                ag::readFile(e.path().string(), files[fs::relative(e.path(), root / out).generic_string()]);
            }
        }
        return files;
    }

    fs::path root;
};

TEST_F(AssetTree, EverySourceKindBecomesARealFileOfItsFormat) {
    ASSERT_EQ(build("m"), 0);
    auto files = contents("m");
    ag::Image img;
    // Looking up a file that was not made gives an empty string, so the decoder fails the test
    // here.
    ASSERT_TRUE(ag::decodePng(files["a.png"], img));
    EXPECT_EQ(img.width, 20);
    EXPECT_EQ(img.height, 10);
    // The palette colour, with straight (not premultiplied) alpha.
    EXPECT_EQ(img.at(10, 5)[0], 0x8f);
    // The pixel lies in the middle of the 20 x 10 picture, away from the outline along its edge,
    // so it shows the plain fill.
    EXPECT_EQ(img.at(10, 5)[3], 255);
    ASSERT_TRUE(ag::decodeJpeg(files["sub/b.jpg"], img));
    EXPECT_EQ(img.width, 16);
    // Frames are named as .png in the list although their sources are .svg files.
    EXPECT_NE(files["s.plist"].find("<key>f1.png</key>"), std::string::npos);
    EXPECT_NE(files["s.plist"].find("<string>s.png</string>"), std::string::npos);
    ASSERT_TRUE(ag::decodePng(files["s.png"], img));
    EXPECT_EQ(files["sounds/beep.wav"].substr(0, 4), "RIFF");
    EXPECT_EQ(files["sounds/beep.wav"].substr(8, 4), "WAVE");
    ASSERT_GE(files["sounds/tune.mp3"].size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(files["sounds/tune.mp3"][0]), 0xff); // an MPEG frame, no tag
    EXPECT_EQ(files["l.ccbi"].substr(0, 7), "<layout");
    EXPECT_EQ(files["data/x.xml"], "<x/>\n");
}

// The steps build on one another: each changes one thing in the tree and uses file times to see
// what was written again. Their order matters, because each build starts from the output and cache
// that the one before it left in m1.
TEST_F(AssetTree, SameSourcesGiveSameBytesAndOnlyChangedSourcesAreRemade) {
    ASSERT_EQ(build("m1"), 0);
    ASSERT_EQ(build("m2"), 0);
    EXPECT_EQ(contents("m1"), contents("m2"));

    auto stamp = [&](const char* rel) { return fs::last_write_time(root / "m1" / rel); };
    auto aBefore = stamp("a.png"), wavBefore = stamp("sounds/beep.wav"), spaced = stamp("with space.png");
    // Nothing has changed, so no file may be written again, the one with a space in its path
    // included.
    ASSERT_EQ(build("m1"), 0);
    EXPECT_EQ(stamp("a.png"), aBefore);
    EXPECT_EQ(stamp("with space.png"), spaced);
    put("pictures/a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='10'/>\n");
    ASSERT_EQ(build("m1"), 0);
    EXPECT_NE(stamp("a.png"), aBefore);
    EXPECT_EQ(stamp("sounds/beep.wav"), wavBefore);
    // A changed palette remakes the pictures, not the sounds.
    auto aAfter = stamp("a.png");
    put("palette.txt", "sky #000000\nline #4a3b5c\n");
    ASSERT_EQ(build("m1"), 0);
    EXPECT_NE(stamp("a.png"), aAfter);
    EXPECT_EQ(stamp("sounds/beep.wav"), wavBefore);
    // What a removed source made goes too.
    fs::remove(root / "assets/pictures/sub/b.jpg.svg");
    // The build reports failure for the listed picture that is gone, yet still removes the stale
    // output and keeps the others.
    ASSERT_EQ(build("m1"), 1); // the manifest still names it
    EXPECT_FALSE(fs::exists(root / "m1/sub/b.jpg"));
    EXPECT_TRUE(fs::exists(root / "m1/a.png"));
    // The source is put back because the build below has to succeed with the same manifest.
    put("pictures/sub/b.jpg.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>\n");
    // An output deleted by hand is made again.
    fs::remove(root / "m1/sounds/beep.wav");
    ASSERT_EQ(build("m1"), 0);
    EXPECT_TRUE(fs::exists(root / "m1/sounds/beep.wav"));
}

// An entry under "[later]" may be missing in a normal build, but strict turns it into a failure
// too.
TEST_F(AssetTree, ManifestEntriesMustBeMadeExceptTheLaterSection) {
    put("manifest.txt", "material/a.png\nmaterial/nothing.png\n");
    EXPECT_EQ(build("m"), 1);
    put("manifest.txt", "material/a.png\n[later]\nmaterial/nothing.png\n");
    EXPECT_EQ(build("m"), 0);
    EXPECT_EQ(build("m", true), 1);
}

// Checks the rule twice: through a whole build, and by a direct call that shows the message.
TEST_F(AssetTree, LayoutNamingAFileNoSourceMakesFailsTheBuild) {
    put("layouts/l.ccbi", "<layout version=\"1\" class=\"AnimationUtil\">\n"
                          "<node type=\"Sprite\" file=\"material/gone.png\"/></layout>\n");
    EXPECT_EQ(build("m"), 1);
    std::vector<std::string> problems;
    EXPECT_FALSE(
        ag::checkLayoutReferences("<a\nb=\"material/gone.png\"/>", "l.ccbi", {"material/a.png"}, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "l.ccbi:2: names material/gone.png, which no source makes");
}

// One broken source: its path under assets, its text, and a part of the message that must appear.
struct BadSource {
    const char* file;
    const char* text;
    const char* error; // expected fragment
};

TEST_F(AssetTree, BrokenSourcesAreReportedWithFileAndLine) {
    const BadSource cases[] = {
        {"pictures/c.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>\n<rect fill='@nope'/></svg>",
         "c.svg:2: colour '@nope' is not in the palette"},
        {"pictures/d.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect", "d.svg"},
        {"sounds/e.sfx", "length 0.2\nvoice wave=square lenn=0.1\n", "e.sfx:2: unknown key 'lenn'"},
        {"sounds/g.sfx", "voice wave=organ\n", "g.sfx:1: unknown wave 'organ'"},
        {"music/h.mus", "tempo 100\ninst a\n\nseq a C4 H4\n", "h.mus:4: 'H4' is not a note"},
        {"music/i.mus", "tempo 100\nseq b C4\n", "i.mus:2: no instrument 'b'"},
        {"layouts/j.ccbi", "<layout class=\"AnimationUtil\">\n<node>\n</layout>\n", "j.ccbi:"},
        {"layouts/k.ccbi", "<?xml version=\"1.0\"?>\n<scene class=\"X\"/>\n",
         "k.ccbi:2: the root must be <layout>"},
    };
    std::string palette;
    ag::readFile((root / "assets/palette.txt").string(), palette);
    for (const auto& c : cases) {
        put(c.file, c.text);
        std::string path = (root / "assets" / c.file).string();
        ag::Job job;
        for (const auto& j : ag::findJobs((root / "assets").string())) {
            // The job is found by comparing path strings, so findJobs has to spell the path just
            // as it is joined here. A job with several inputs, such as a sheet, is passed over.
            if (j.inputs.size() == 1 && j.inputs[0] == path) {
                job = j;
            }
        }
        // A default Job has an empty kind, so this catches a source for which no job was found.
        ASSERT_FALSE(job.kind.empty()) << c.file;
        std::string error;
        EXPECT_FALSE(ag::runJob(job, (root / "m").string(), palette, error)) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
        // The broken source goes away before the next case, so each one is tried in an otherwise
        // sound tree.
        fs::remove(path);
    }
}

// The third path does begin with "material/", but its ".." step would lead out of that directory,
// so it is refused as well. The failures are EXPECTs, so the remaining cases still run and the
// file is removed at the end.
TEST(Manifest, RejectsWhatCannotBeAnAssetPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"material/a.png\nmaterial/a.png\n", ":2: 'material/a.png' is listed twice"},
        {"data/x.xml\n", ":1: 'data/x.xml' is not a material/ path"},
        {"material/../x.png\n", "is not a material/ path"},
    };
    fs::path file = fs::temp_directory_path() / ("manifest-" + std::to_string(::getpid()) + ".txt");
    for (const auto& [text, error] : cases) {
        ag::writeFile(file.string(), text);
        std::vector<ag::ManifestEntry> entries;
        std::string message;
        EXPECT_FALSE(ag::readManifest(file.string(), entries, message)) << text;
        EXPECT_NE(message.find(error), std::string::npos) << message;
    }
    fs::remove(file);
}

TEST(Sheet, FramesLieInsideTheSheetAndNeverOverlap) {
    std::vector<ag::SheetFrame> frames;
    for (int i = 0; i < 40; ++i) {
        std::string name = std::to_string(i);
        name += ".png";
        // Widths run from 10 to 99 and heights from 6 to 75, with no width and no height used
        // twice, so the packer cannot rely on equal rows. Frame 3, for one, is 10 + 111 % 90 = 31
        // wide and 6 + 159 % 70 = 25 high.
        frames.push_back({name, ag::Image(10 + (i * 37) % 90, 6 + (i * 53) % 70), 0, 0});
    }
    // packSheet writes each position into frames. They all start at 0,0, so positions left unset
    // would show up as overlaps below.
    ag::Image sheet = ag::packSheet(frames);
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& a = frames[i];
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.image.width, sheet.width);
        EXPECT_LE(a.y + a.image.height, sheet.height);
        for (size_t j = i + 1; j < frames.size(); ++j) {
            const auto& b = frames[j];
            // Two rectangles are apart if one ends at or before the point where the other begins,
            // across or down. Frames that touch are allowed.
            bool apart = a.x + a.image.width <= b.x || b.x + b.image.width <= a.x ||
                         a.y + a.image.height <= b.y || b.y + b.image.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    std::string plist = ag::sheetPlist(frames, "s.png", sheet.width, sheet.height);
    // The text must match to the space, line break and indentation included.
    EXPECT_NE(plist.find("<key>frame</key>\n      <string>{{" + std::to_string(frames[3].x) + "," +
                         std::to_string(frames[3].y) + "},{" + std::to_string(frames[3].image.width) + "," +
                         std::to_string(frames[3].image.height) + "}}</string>"),
              std::string::npos);
}

TEST(Synth, LoopsHaveTheirExactLengthAndMusicEndsOnItsLastStep) {
    std::vector<float> s;
    std::string error;
    // The voice runs past the end; with "loop" its tail is folded into the start.
    ASSERT_TRUE(
        ag::renderSfx("length 0.25\nloop\nvoice wave=sine start=0.2 len=0.1 from=300\n", "x.sfx", s, error));
    EXPECT_EQ(s.size(), static_cast<size_t>(0.25 * ag::kSampleRate));
    // The voice starts at 0.2 s, so sound at 0.02 s can only come from the part past 0.25 s that
    // was folded back.
    EXPECT_NE(s[static_cast<size_t>(0.02 * ag::kSampleRate)], 0.f);
    // The note sounds for 4 * 0.125 * 0.95 = 0.475 s and four rests follow, so the full second
    // shows that the length comes from the steps and not from the last sound.
    ASSERT_TRUE(ag::renderMusic("tempo 120\nsteps 4\ninst a wave=square\nseq a C4 _ _ _ . . . .\n", "y.mus",
                                s, error));
    EXPECT_EQ(s.size(), static_cast<size_t>(8 * 0.125 * ag::kSampleRate)); // 8 steps of 1/8 s
    for (float v : s) {
        ASSERT_LE(std::fabs(v), 1.f);
    }
    std::string wav = ag::encodeWav(s);
    // The header takes 44 bytes, and each sample takes 2.
    EXPECT_EQ(wav.size(), 44 + s.size() * 2);
    std::string mp3a, mp3b;
    // Encoding the same samples twice has to give equal bytes, because the build test compares
    // whole output directories, music included.
    ASSERT_TRUE(ag::encodeMp3(s, mp3a, error));
    ASSERT_TRUE(ag::encodeMp3(s, mp3b, error));
    EXPECT_EQ(mp3a, mp3b);
    // The Info frame that lets players drop the encoder's delay, so loops meet without a gap.
    EXPECT_EQ(mp3a.compare(0, 2, "\xff\xfb"), 0);
    // The name stands a little way inside the first frame, after its header, so the start of the
    // stream is searched and no fixed offset is assumed.
    EXPECT_NE(mp3a.substr(0, 64).find("Info"), std::string::npos);
}

} // namespace
