/*
 * Gives the data tests a clean start and a clean end around state shared by the whole process.
 * SetUp() renews GlobalData and attaches the report to the loader, a test then picks a resource
 * root and loads, and TearDown() undoes it all.
 */
#pragma once

#include "core/GlobalData.h"
#include "data/DataReport.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

// A fresh GlobalData reading from one resource root, with the loader's problems in `report` and
// its log lines in `log`.
class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = eng::FileUtils::getInstance()->getSearchPaths();
        // Comes before setLanguage(), which would otherwise write to the object about to be
        // dropped.
        GlobalData::purgeGlobalData();
        setLanguage("ENG");
        XMLLoader::shareXMLLoader()->setReport(&report);
    }
    void TearDown() override {
        // The loader is shared and outlives this test, so it must not keep a pointer to the
        // `report` member.
        XMLLoader::shareXMLLoader()->setReport(nullptr);
        GlobalData::purgeGlobalData();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        // Empty unless useTempRoot() ran, so fixture folders are never removed.
        if (!tempRoot_.empty()) {
            std::system(("rm -rf '" + tempRoot_ + "'").c_str());
        }
    }

    static GlobalData* g() { return GlobalData::shareGlobalData(); }
    static XMLLoader* loader() { return XMLLoader::shareXMLLoader(); }

    static void setLanguage(const char* code) {
        GlobalData::shareGlobalData()->setLanguage(code);
        XMLLoader::shareXMLLoader()->setLanguage(code);
    }
    // A fixture root under tests/fixtures/data.
    static void useFixture(const std::string& name) {
        eng::FileUtils::getInstance()->setSearchPaths(
            {std::string(TWEEBLOOM_TEST_FIXTURES) + "/data/" + name});
    }
    // An empty root in a temporary directory, for files written by the test.
    void useTempRoot() {
        // A writable array, since mkdtemp fills in the X characters in place.
        char tmpl[] = "/tmp/tweebloom-data-test-XXXXXX";
        tempRoot_ = ::mkdtemp(tmpl);
        eng::FileUtils::createDirectories(tempRoot_ + "/data");
        eng::FileUtils::createDirectories(tempRoot_ + "/material/instructions");
        eng::FileUtils::getInstance()->setSearchPaths({tempRoot_});
    }
    // Needs useTempRoot() first; binary mode keeps line ends and zero bytes as given.
    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream(tempRoot_ + "/" + name, std::ios::binary) << content;
    }
    static std::string readFixture(const std::string& path) {
        std::string text;
        eng::FileUtils::readFile(std::string(TWEEBLOOM_TEST_FIXTURES) + "/data/" + path, text);
        return text;
    }

    DataReport report;
    eng::LogCapture log;

private:
    std::vector<std::string> savedPaths_;
    std::string tempRoot_;
};
