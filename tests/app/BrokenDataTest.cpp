// Broken data roots through the two programs: the data check names each problem as file:line and
// fails on errors only; the game refuses a mode whose data is missing, before it writes a thing.
#include "ProgramFixture.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

using program::Result;
namespace fs = std::filesystem;

// One change to a data root.
struct Edit {
    // Replace, Append and Pad rewrite the file's text; the other kinds delete files or put a pipe
    // in their place.
    enum Kind { Replace, Append, Remove, RemoveNumbered, Fifo, Pad } kind;
    // Relative to the root. For RemoveNumbered it is a printf pattern with one integer, such as
    // data/Inf_Stair_Patten_%04d.xml.
    std::string file;
    std::string from; // Replace: the text replaced (its first occurrence); RemoveNumbered: the first
    std::string to;   // Replace: the new text; Append: what is added at the end; RemoveNumbered: the last
};

// Edits are made on a copy of a data root, so neither the fixture nor the shipped data changes and
// no case sees the damage of another.
class BrokenDataTest : public program::ProgramFixture {
protected:
    // A copy of a root: the small valid fixture, or the shipped data with the built pictures.
    fs::path copyRoot(bool shipped) {
        // Counts up before use, so the first root is root1. The refusal test names its save
        // directories by the same counter.
        fs::path root = dir / ("root" + std::to_string(++roots_));
        fs::create_directories(root);
        if (shipped) {
            // The data is copied because the edits write to it. The pictures are just linked, so
            // an edit must not name a file under material: it would reach the built resources
            // through the link.
            fs::copy(fs::path(TWEEBLOOM_RESOURCES) / "data", root / "data", fs::copy_options::recursive);
            fs::create_directory_symlink(fs::path(TWEEBLOOM_RESOURCES) / "material", root / "material");
        } else {
            // Copies the contents of valid_root, not the directory itself. The streams below
            // create no directories, so they rely on material/instructions coming with this copy.
            fs::copy(fs::path(TWEEBLOOM_TEST_FIXTURES) / "data/valid_root", root,
                     fs::copy_options::recursive);
            // The pictures the data names, as empty files: the check only looks for them.
            std::ofstream(root / "material/instructions/i_default_bg.png");
            std::ofstream(root / "material/group_bg.png");
        }
        return root;
    }

    // Kinds that break out of the switch change the text, which is written back at the end. Kinds
    // that remove or swap the file return early, because that write would create it again. A
    // failed ASSERT leaves this function but not the test that called it.
    static void apply(const fs::path& root, const Edit& e) {
        fs::path path = root / e.file;
        std::string text = program::readAll(path);
        switch (e.kind) {
        case Edit::Replace: {
            size_t at = text.find(e.from);
            // Fails when the data no longer holds the text to be broken, rather than letting the
            // case run on an intact file.
            ASSERT_NE(at, std::string::npos) << e.file << " has no '" << e.from << "'";
            text.replace(at, e.from.size(), e.to);
            break;
        }
        case Edit::Append:
            text += e.to;
            break;
        // The last "</" opens the root's closing tag, so the spaces land just before it. 5u << 20
        // is 5242880 bytes, past the limit of 4 MB (4194304).
        case Edit::Pad:
            // Within the root element, so only the size is wrong.
            text.insert(text.rfind("</"), std::string(5u << 20, ' '));
            break;
        case Edit::Remove:
            fs::remove(path);
            return;
        case Edit::RemoveNumbered:
            // Both ends are included: "1" to "17" removes seventeen files. A number with no file
            // is passed over, since fs::remove just returns false for it.
            for (int i = std::stoi(e.from); i <= std::stoi(e.to); ++i) {
                char name[64];
                std::snprintf(name, sizeof name, e.file.c_str(), i);
                fs::remove(root / name);
            }
            return;
        case Edit::Fifo:
            // mkfifo fails if the name is taken, so the regular file has to go first.
            fs::remove(path);
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            // Falling through to the write below would block: opening a pipe for writing waits for
            // a reader.
            return;
        }
        std::ofstream(path, std::ios::binary) << text;
    }

    // Googletest builds a new fixture for each test, so the count starts again from 0.
    int roots_ = 0;
};

// Each case breaks a new copy of the small fixture and runs the data check on it. A status of 1
// means at least one error; the cases that expect 0 print lines marked as warnings and nothing
// worse.
TEST_F(BrokenDataTest, TheCheckNamesEveryProblemOnceAndFailsOnErrorsOnly) {
    const std::string kGlobal = "data/Global_Data.xml";
    const std::string kShop = "data/Inf_Stair_Patten_0000.xml";
    const std::string kPlain = "data/Stair_Patten_0001.xml";
    // The first case shows how the numbers arise: 2147483647 is cut to 9999, the fixture has
    // endless files 0000 and 0001, so of the files 1 to 9999 there are 9998 missing and the first
    // is 0002. In the same way a <PattenNum> of 9000 with one file present leaves 8999.
    const struct {
        const char* name;
        // Applied in order. The wrong root element takes two, since the opening and closing tags
        // must still match for the file to stay well-formed.
        std::vector<Edit> edits;
        // Searched for as a part of the output, so an entry may stop before the end of the printed
        // line, as some of the character reference cases do.
        std::vector<std::string> lines; // each printed once
        int status;
    } kCases[] = {
        {"a count at the int limit",
         {{Edit::Replace, kGlobal, "<InfPattenNum>1<", "<InfPattenNum>2147483647<"}},
         {"data/Global_Data.xml:27: <InfPattenNum> 2147483647 is outside its range (0 to 9999); 9999 is used",
          "data/Global_Data.xml:27: warning: <InfPattenNum> counts files up to "
          "data/Inf_Stair_Patten_9999.xml; "
          "9998 of them are not there, the first data/Inf_Stair_Patten_0002.xml"},
         1},
        {"a count past the files on disk",
         {{Edit::Replace, kGlobal, "<PattenNum>1<", "<PattenNum>9000<"}},
         {"data/Global_Data.xml:26: warning: <PattenNum> counts files up to data/Stair_Patten_9000.xml; 8999 "
          "of "
          "them are not there, the first data/Stair_Patten_0002.xml"},
         0},
        {"a negative count",
         {{Edit::Replace, kGlobal, "<InfPattenNum>1<", "<InfPattenNum>-4<"}},
         {"data/Global_Data.xml:27: <InfPattenNum> -4 is outside its range (0 to 9999); 0 is used"},
         1},
        {"no endless file past the shops and bosses",
         {{Edit::Replace, kGlobal, "<InfPattenNum>1<", "<InfPattenNum>0<"}},
         {"data/Global_Data.xml: <InfPattenNum> is 0, so no endless pattern past "
          "data/Inf_Stair_Patten_0000.xml is "
          "read (rogue play cannot start without them)"},
         1},
        {"a pipe in place of a file",
         {{Edit::Fifo, "data/Monster_Data.xml", "", ""}},
         {"data/Monster_Data.xml: not a regular file; refused"},
         1},
        {"a file of more than 4 MB",
         {{Edit::Pad, "data/Rpg_Exp_Data.xml", "", ""}},
         {"data/Rpg_Exp_Data.xml: larger than 4 MB; refused"},
         1},
        {"a file the game needs is missing",
         {{Edit::Remove, kShop, "", ""}},
         {"data/Inf_Stair_Patten_0000.xml: file not found"},
         1},
        {"a boss target outside the pattern",
         {{Edit::Replace, kShop, "<Pos>1,0</Pos>", "<Pos>999999,-7</Pos>"}},
         {"data/Inf_Stair_Patten_0000.xml:10: pattern 'shop': <Pos> 999999,-7 is not a row (0 to 1) and a "
          "column "
          "(0 to 3) of the pattern; the boss cannot aim there"},
         1},
        {"a moving cloud's speed outside 1 to 3",
         {{Edit::Replace, kPlain, "MV+2", "MV+5"}},
         {"data/Stair_Patten_0001.xml:7: pattern 'plain': the speed of 'MV+5' in column 1 is outside 1 to 3 "
          "(the "
          "platform moves at a random speed) in <Floor> 'MV+L|MV+5|n|h|n|h|n|NRML'"},
         1},
        {"a speed on a platform that does not move",
         {{Edit::Replace, kPlain, "MV+2", "STON-1"}},
         {"data/Stair_Patten_0001.xml:7: warning: pattern 'plain': the speed of 'STON-1' in column 1 is "
          "passed "
          "over: only moving platforms have one"},
         0},
        {"a floor of empty fields",
         {{Edit::Replace, kPlain, "NM|NRML|n|NRML|n|NRML|n|NRML", "|||||||"}},
         {"data/Stair_Patten_0001.xml:6: warning: pattern 'plain': every field is empty: a row without "
          "platforms"},
         0},
        {"a floor of 15 bars",
         {{Edit::Replace, kPlain, "NM|NRML|n|NRML|n|NRML|n|NRML",
           "NM|NRML|n|NRML|n|NRML|n|NRML|1|2|3|4|5|6|7|8"}},
         {"data/Stair_Patten_0001.xml:6: warning: pattern 'plain': 15 bars, 8 at most: the tail "
          "'1|2|3|4|5|6|7|8' "
          "takes the rest and only '1|2|3|4|' of it is used"},
         0},
        {"a negative line count",
         {{Edit::Replace, kPlain, "<Line>2<", "<Line>-2<"}},
         {"data/Stair_Patten_0001.xml:5: <Line> -2 is outside its range (0 or more); ignored"},
         1},
        {"negative hit points",
         {{Edit::Replace, "data/Monster_Data.xml", "<Hp>2<", "<Hp>-3<"}},
         {"data/Monster_Data.xml:3: <Hp> -3 is outside its range (0 or more); ignored"},
         1},
        {"a negative cool-down",
         {{Edit::Replace, kGlobal, "<CoolDownTime>10<", "<CoolDownTime>-1<"}},
         {"data/Global_Data.xml:28: <CoolDownTime> -1 is outside its range (0 or more); ignored"},
         1},
        {"a negative reward",
         {{Edit::Replace, "data/Achievement_Data.xml", "<Reward>5<", "<Reward>-5<"}},
         {"data/Achievement_Data.xml:6: <Reward> -5 is outside its range (0 or more); ignored"},
         1},
        {"a negative price makes a free item",
         {{Edit::Replace, "data/Rogue_Item_Data.xml", "<Price>35<", "<Price>-5<"}},
         {"data/Rogue_Item_Data.xml:6: warning: rogue item 'ROGUE_ITME_JUMP_PLUS': <Price> -5 is below 0; "
          "the item "
          "is free (price 0)"},
         0},
        {"a wave level with no levelset",
         {{Edit::Replace, kGlobal, "<Wave>1|1|2<", "<Wave>1|17|2<"}},
         {"data/Global_Data.xml:8: <Wave> level 17 (piece 2) is outside 1 to 16: there is no such levelset"},
         1},
        {"a wrong root element",
         {{Edit::Replace, "data/Rpg_Exp_Data.xml", "<RpgExps>", "<Records>"},
          {Edit::Replace, "data/Rpg_Exp_Data.xml", "</RpgExps>", "</Records>"}},
         {"data/Rpg_Exp_Data.xml:2: warning: unknown root element <Records> (this file's is <RpgExps>)"},
         0},
        {"a second root element",
         {{Edit::Append, "data/Monster_Data.xml", "", "<Monsters/>\n"}},
         {"data/Monster_Data.xml:5: a second root element <Monsters> after <Monsters>; it is not read"},
         1},
        {"a reference to character 0",
         {{Edit::Replace, kGlobal, "Loading<", "Load&#0;ing<"}},
         {"data/Global_Data.xml:4: the character reference '&#0;' is not a character; U+FFFD is read in its "
          "place"},
         1},
        {"a reference past every character",
         {{Edit::Replace, kGlobal, "Loading<", "Load&#xFFFFFFFF;<"}},
         {"data/Global_Data.xml:4: the character reference '&#xFFFFFFFF;' is not a character"},
         1},
        {"a reference to a surrogate",
         {{Edit::Replace, kGlobal, "Loading<", "&#xD800;<"}},
         {"data/Global_Data.xml:4: the character reference '&#xD800;' is not a character"},
         1},
        {"a reference past U+10FFFF",
         {{Edit::Replace, kGlobal, "Loading<", "&#x110000;<"}},
         {"data/Global_Data.xml:4: the character reference '&#x110000;' is not a character"},
         1},
        {"a text that is not UTF-8",
         {{Edit::Replace, kGlobal, "Loading<", "Lo\xff\xfe<"}},
         {"data/Global_Data.xml:4: the byte 0xFF is not UTF-8; U+FFFD is read in its place",
          "data/Global_Data.xml:4: the byte 0xFE is not UTF-8; U+FFFD is read in its place"},
         1},
        {"an element of many attributes",
         {{Edit::Replace, "data/Monster_Data.xml", "<Monsters>",
           [] {
               // The names run from a0 to a99999, all different, so the number of attributes is
               // what is wrong and not a repeated name. The tag comes to about 1.1 MB, which stays
               // below the 4 MB limit that would otherwise refuse the file first.
               std::string tag = "<Monsters";
               for (int i = 0; i < 100000; ++i) {
                   tag += " a" + std::to_string(i) + "=\"1\"";
               }
               // The edit replaces "<Monsters>" with its bracket, so the bracket has to be put
               // back.
               return tag + ">";
           }()}},
         {"data/Monster_Data.xml:2: an element with more than 64 attributes; the file is refused"},
         1},
    };
    for (const auto& c : kCases) {
        // Adds the case's name to a failure, as all cases share the same lines of checks.
        SCOPED_TRACE(c.name);
        fs::path root = copyRoot(false);
        for (const Edit& e : c.edits) {
            apply(root, e);
        }
        // The data check is a program of its own and reports on its standard output; the game's
        // refusals further down are read from standard error.
        Result r = runProgram(TWEEBLOOM_DATA_BIN, {"check", root.string()});
        EXPECT_EQ(r.status, c.status) << r.out;
        for (const std::string& line : c.lines) {
            size_t at = r.out.find(line);
            EXPECT_NE(at, std::string::npos) << "expected: " << line << "\nin:\n" << r.out;
            // The second search begins one character after the first match. If there was no match,
            // npos + 1 wraps to 0 and the search comes up empty again, so a missing line is
            // reported once and not also as a repeat.
            EXPECT_EQ(r.out.find(line, at + 1), std::string::npos) << "twice: " << line;
        }
        // However broken, a file gives a handful of lines, not one per missing file or bad byte.
        EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 12) << r.out;
    }
}

// Works on the shipped data, since the game itself has to start. A refused case must exit with 6,
// name the problem and leave the save directory untouched; the last case shows that a file needed
// by rogue play does not stop versus play.
TEST_F(BrokenDataTest, AModeWithoutItsDataIsRefusedAndTheSaveIsLeftAlone) {
    // The shipped count is 17. The -1 case reports 0 because a count below the range is raised to
    // it. The case with 40 also removes files 1 to 17, so the message covers the whole counted
    // range, 0001 to 0040, and not just the files deleted.
    const struct {
        const char* name;
        std::vector<Edit> edits;
        // Added to the common arguments: --start 7 is rogue play, --start 2 versus play, and an
        // empty list leaves the program's own start.
        std::vector<std::string> args;
        const char* message; // "" for a run that plays
        int status;
    } kCases[] = {
        {"no data at all",
         {{Edit::Remove, "data", "", ""}},
         {},
         "tweebloom: data/Global_Data.xml: file not found (the game cannot start without it)\n",
         6},
        {"rogue play without its shops and bosses",
         {{Edit::Remove, "data/Inf_Stair_Patten_0000.xml", "", ""}},
         {"--start", "7"},
         "tweebloom: data/Inf_Stair_Patten_0000.xml: file not found (rogue play cannot start without it)\n",
         6},
        {"rogue play with a negative count of endless patterns",
         {{Edit::Replace, "data/Global_Data.xml", "<InfPattenNum>17<", "<InfPattenNum>-1<"}},
         {"--start", "7"},
         "tweebloom: data/Global_Data.xml: <InfPattenNum> is 0, so no endless pattern past "
         "data/Inf_Stair_Patten_0000.xml is read (rogue play cannot start without them)\n",
         6},
        {"rogue play with no endless pattern to climb",
         {{Edit::Replace, "data/Global_Data.xml", "<InfPattenNum>17<", "<InfPattenNum>40<"},
          {Edit::RemoveNumbered, "data/Inf_Stair_Patten_%04d.xml", "1", "17"}},
         {"--start", "7"},
         "tweebloom: data/Inf_Stair_Patten_0001.xml to data/Inf_Stair_Patten_0040.xml: none of them is there "
         "(rogue play cannot start without them)\n",
         6},
        {"a global file that is not XML",
         {{Edit::Replace, "data/Global_Data.xml", "<GlobalData>", "<GlobalData"}},
         {"--start", "2"},
         "tweebloom: data/Global_Data.xml:",
         6},
        {"versus play needs no pattern",
         {{Edit::Remove, "data/Inf_Stair_Patten_0000.xml", "", ""}},
         {"--start", "2"},
         "",
         0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::path root = copyRoot(true);
        for (const Edit& e : c.edits) {
            // The whole directory needs remove_all: apply() would call fs::remove, which throws on
            // a directory that is not empty.
            if (e.kind == Edit::Remove && e.file == "data") {
                fs::remove_all(root / "data");
            } else {
                apply(root, e);
            }
        }
        // copyRoot has just raised the counter, so root1 goes with save-1. A directory per case
        // keeps the check for an empty save from seeing files of an earlier run, and it is not
        // created here, so the program finds none.
        fs::path saveDir = dir / ("save-" + std::to_string(roots_));
        std::vector<std::string> args = {"--headless", "--frames",      "30", "--data", root.string(),
                                         "--save",     saveDir.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err.substr(0, 2000);
        // An empty message marks the run that plays, where the exit status is the whole check.
        if (*c.message != '\0') {
            // The refusal is one line, the last (the log's own lines come before it).
            size_t at = r.err.rfind("tweebloom: ");
            // rfind takes the last such prefix. Being in the test's own body, this ASSERT ends the
            // whole test, and the cases after it are not run.
            ASSERT_NE(at, std::string::npos) << r.err.substr(0, 2000);
            // Compares as many characters as the message has, so the XML case can give just the
            // file and leave the parser's wording open. The next check wants the first newline
            // from here on to be the final character of the output.
            EXPECT_EQ(r.err.compare(at, std::strlen(c.message), c.message), 0) << r.err.substr(at);
            EXPECT_EQ(r.err.find('\n', at), r.err.size() - 1) << r.err.substr(at);
            // Nothing of the save was written: not even the first run's defaults.
            EXPECT_TRUE(!fs::exists(saveDir) || fs::is_empty(saveDir));
        }
    }
}

// Neither error touches what a mode needs to start, so the run must end with 0 and tell of the
// errors in short summaries.
TEST_F(BrokenDataTest, OtherDataErrorsAreOneSummaryLineAndTheGamePlaysOn) {
    fs::path root = copyRoot(true);
    // The two errors sit in files read at different times, so they are counted in separate
    // summaries of one error each and not in one summary of two.
    apply(root, {Edit::Fifo, "data/Monster_Data.xml", "", ""});
    // A price that is not a number is an error, unlike the negative price in the check above,
    // which is a warning and makes the item free.
    apply(root, {Edit::Replace, "data/Rogue_Item_Data.xml", "<Price>35<", "<Price>x<"});
    Result r =
        run({"--headless", "--frames", "120", "--start", "7", "--data", root.string(), "--save", save()});
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    // A line for the global files (the pipe), one for what rogue play added (the price), and one
    // more each time the title reads the global files again.
    const std::string summary = "\n1 data error, see --log debug or tweebloom-data check\n";
    // The newline in front ties the count to the start of a line, so "11 data error" would not
    // match.
    size_t first = r.err.find(summary);
    ASSERT_NE(first, std::string::npos) << r.err.substr(0, 2000);
    // Starting one character on skips the match already found. The newline that ends one summary
    // can serve as the one in front of the next, so two summaries in a row are still told apart.
    EXPECT_NE(r.err.find(summary, first + 1), std::string::npos);
}

} // namespace
