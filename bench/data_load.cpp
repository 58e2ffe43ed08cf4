// Loading every data file as the game does on the way from the title to rogue play (the global
// data file, the instruction, monster and achievement catalogues, the ordinary and endless patterns,
// the rogue items, experience and trophy records, each turned into records), against tinyxml2
// parsing the same bytes into documents and doing nothing else. The game can load only once per
// process, so each of its rounds runs in a fresh child process; the parser's rounds do too, so both
// sides meet the same cold heap, and the two kinds of round take turns, so both meet the same
// machine. The best round of each side counts. Goal: within 1.5 times the parser's floor.
// Printed too, for reference: the parser repeated in one warm process, and the parser followed by
// reading every element's name and text (what any loader must at least do with the documents).
//
//   bench_data_load [rounds]   (default 15)

#include "GameBench.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <tinyxml2.h>

namespace {

namespace fs = std::filesystem;

// The files that loading reads: the stage files belong to stage mode and are not among them.
std::vector<std::string> filesRead() {
    std::vector<std::string> bytes;
    fs::path root = TWEEBLOOM_RESOURCES;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(root / "data")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".xml" && name.rfind("Stage_", 0) != 0) {
            paths.push_back(entry.path());
        }
    }
    paths.push_back(root / "material/instructions/i_data.xml");
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes.push_back(s.str());
    }
    return bytes;
}

// Runs `work` in a fresh child process and returns the milliseconds it reported, -1 on failure.
template <typename Work> double childRound(Work work) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        double ms = work();
        ssize_t written = write(out[1], &ms, sizeof ms);
        _exit(written == sizeof ms ? 0 : 1);
    }
    close(out[1]);
    double ms = -1;
    if (read(out[0], &ms, sizeof ms) != sizeof ms) {
        ms = -1;
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ms;
}

size_t readEvery(const tinyxml2::XMLElement* parent) {
    size_t n = 0;
    for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        n += std::strlen(e->Name());
        if (const char* text = e->GetText()) {
            n += std::strlen(text);
        }
        n += readEvery(e);
    }
    return n;
}

// Parses every file into a document; with `characters`, also reads every element's name and text,
// counting the characters read so that nothing is left out.
double parseAll(const std::vector<std::string>& files, size_t* characters = nullptr) {
    auto start = bench::Clock::now();
    for (const auto& f : files) {
        tinyxml2::XMLDocument doc;
        if (doc.Parse(f.data(), f.size()) == tinyxml2::XML_SUCCESS && characters != nullptr) {
            *characters += readEvery(doc.RootElement());
        }
    }
    return bench::msSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = int(bench::framesArgument(argc, argv, 15));
    std::vector<std::string> files = filesRead();
    size_t total = 0;
    for (const auto& f : files) {
        total += f.size();
    }

    double warm = 1e9;
    for (int r = 0; r < rounds * 2; ++r) {
        warm = std::min(warm, parseAll(files));
    }
    double parser = 1e9;
    double reading = 1e9;
    double game = 1e9;
    for (int r = 0; r < rounds; ++r) {
        double p = childRound([&] { return parseAll(files); });
        double w = childRound([&] {
            size_t characters = 0;
            double ms = parseAll(files, &characters);
            return characters > 0 ? ms : -1.0;
        });
        double g = childRound([] {
            bench::setUp();
            auto start = bench::Clock::now();
            TitleData::loadFor(NextSceneCode::kGame);
            return bench::msSince(start);
        });
        if (p < 0 || w < 0 || g < 0) {
            std::fprintf(stderr, "bench_data_load: a loading round failed\n");
            return 1;
        }
        parser = std::min(parser, p);
        reading = std::min(reading, w);
        game = std::min(game, g);
    }
    std::printf("data loading, title to rogue play: %zu files, %.1f KB\n", files.size(),
                double(total) / 1024.0);
    std::printf("  game (read, parse, records): %.3f ms\n", game);
    std::printf("  tinyxml2 parse only:         %.3f ms (repeated in one process: %.3f ms)\n", parser, warm);
    std::printf("  tinyxml2 parse, every name and text read: %.3f ms (%.2f x the parse)\n", reading,
                reading / parser);
    std::printf("  ratio %.2f (goal 1.5)\n", game / parser);
    return 0;
}
