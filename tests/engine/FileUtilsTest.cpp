/*
 * Checks how file names are resolved against search paths and how reads with a size limit report
 * their outcome. The tests build small trees under a fresh temporary folder, point a local
 * FileUtils at them and remove the tree at the end. The local object keeps these paths out of the
 * shared instance that other tests use.
 */
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using eng::FileUtils;

TEST(FileUtilsTest, SearchPathsAreTriedInOrderAndOneCanBePutFirst) {
    char tmpl[] = "/tmp/tweebloom-files-XXXXXX";
    std::string root = ::mkdtemp(tmpl);
    ASSERT_TRUE(FileUtils::createDirectories(root + "/res/data"));
    ASSERT_TRUE(FileUtils::createDirectories(root + "/update/data"));
    std::ofstream(root + "/res/data/a.xml") << "resource";
    std::ofstream(root + "/update/data/a.xml") << "update";
    std::ofstream(root + "/res/data/b.xml") << "only here";

    FileUtils f;
    f.setSearchPaths({root + "/res"});
    std::string text;
    ASSERT_TRUE(f.getContents("data/a.xml", text));
    EXPECT_EQ(text, "resource");
    // The true argument puts the new path ahead of /res, so a.xml now comes from /update, while
    // b.xml, absent there, is still found in /res.
    f.addSearchPath(root + "/update", true);
    ASSERT_TRUE(f.getContents("data/a.xml", text));
    EXPECT_EQ(text, "update");
    ASSERT_TRUE(f.getContents("data/b.xml", text));
    EXPECT_EQ(text, "only here");
    EXPECT_EQ(f.fullPathForFilename("data/none.xml"), "");
    EXPECT_EQ(f.fullPathForFilename("data"), ""); // a directory is not a file
    // An absolute path comes back unchanged, without a search path put before it.
    EXPECT_EQ(f.fullPathForFilename(root + "/res/data/b.xml"), root + "/res/data/b.xml");
    EXPECT_FALSE(f.getContents("", text));
    // A folder of the file's name in an earlier path is passed over for the file in a later one.
    ASSERT_TRUE(FileUtils::createDirectories(root + "/update/data/b.xml"));
    ASSERT_TRUE(f.getContents("data/b.xml", text));
    EXPECT_EQ(text, "only here");
    EXPECT_FALSE(f.getContents("data/none.xml", text));
    // readFile is given the full path, so no later search path can stand in for the folder and the
    // read fails.
    EXPECT_FALSE(FileUtils::readFile(root + "/update/data/b.xml", text));
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}

// A bounded read never waits on a pipe in place of a file and tells why it gives nothing.
TEST(FileUtilsTest, BoundedReadsRefusePipesAndLargeFilesAndSayWhy) {
    char tmpl[] = "/tmp/tweebloom-files-XXXXXX";
    std::string root = ::mkdtemp(tmpl);
    std::ofstream(root + "/small.xml") << "12345";
    std::ofstream(root + "/large.xml") << std::string(100, 'x');
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test.
    ASSERT_EQ(::mkfifo((root + "/pipe.xml").c_str(), 0600), 0);
    ASSERT_TRUE(FileUtils::createDirectories(root + "/folder.xml"));
    FileUtils f;
    f.setSearchPaths({root});
    using Read = FileUtils::Read;
    const struct {
        const char* name;
        Read result;
        const char* text;
    } kCases[] = {
        {"small.xml", Read::Done, "12345"}, {"large.xml", Read::TooLarge, ""},
        {"pipe.xml", Read::NotRegular, ""}, {"folder.xml", Read::Absent, ""},
        {"missing.xml", Read::Absent, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string text;
        EXPECT_EQ(f.readContents(c.name, text, 64), c.result);
        EXPECT_EQ(text, c.text);
        // The full path must give the same result as the searched name.
        EXPECT_EQ(FileUtils::readRegularFile(root + "/" + c.name, text, 64), c.result);
    }
    std::string text;
    // The limit is inclusive: 100 bytes pass at 100 but were too large at 64.
    EXPECT_EQ(f.readContents("large.xml", text, 100), Read::Done);
    EXPECT_FALSE(f.getContents("pipe.xml", text));
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
}
