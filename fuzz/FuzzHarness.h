#pragma once

#include "core/GlobalData.h"
#include "data/XMLLoader.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Runs a loader on fuzzer bytes: the bytes become the data file in a private resource root (in
// memory, on /dev/shm, where there is one), and each run starts from a fresh GlobalData so that
// nothing piles up between inputs.
class FuzzHarness {
public:
    static FuzzHarness& get() {
        static FuzzHarness harness;
        return harness;
    }

    void write(const std::string& name, const uint8_t* data, size_t size) {
        std::string path = root_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            std::abort();
        }
        if (size > 0 && std::fwrite(data, 1, size, f) != size) {
            std::abort();
        }
        std::fclose(f);
    }

    void begin() {
        GlobalData::purgeGlobalData();
        GlobalData::shareGlobalData()->setLanguage("JPN");
    }

    void end() {
        GlobalData::purgeGlobalData();
        eng::AutoreleasePool::current().drain();
    }

    // Removes the files a run wrote, so the next input starts from an empty folder.
    void clear() {
        for (const char* folder : {"/data", "/material/instructions"}) {
            std::error_code ignored;
            for (const auto& entry : std::filesystem::directory_iterator(root_ + folder, ignored)) {
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }

    ~FuzzHarness() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    FuzzHarness() {
        char shm[] = "/dev/shm/tweebloom-fuzz-XXXXXX";
        char tmp[] = "/tmp/tweebloom-fuzz-XXXXXX";
        const char* dir = ::mkdtemp(shm);
        if (dir == nullptr) {
            dir = ::mkdtemp(tmp);
        }
        if (dir == nullptr) {
            std::abort();
        }
        root_ = dir;
        eng::FileUtils::createDirectories(root_ + "/data");
        eng::FileUtils::createDirectories(root_ + "/material/instructions");
        eng::FileUtils::getInstance()->setSearchPaths({root_});
        eng::setLogSink([](const std::string&) {});
        XMLLoader::shareXMLLoader()->setLanguage("JPN");
    }

    std::string root_;
};
