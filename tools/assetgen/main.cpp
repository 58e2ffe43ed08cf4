// assetgen: makes the game's material/ directory from the text sources under assets/.
//
//   assetgen build --assets DIR --out DIR [--manifest FILE] [--jobs N] [--strict] [--verbose]
//   assetgen contact-sheet --in DIR --out FILE.png [--cell N] [--columns N] [--filter TEXT]
#include "ContactSheet.h"
#include "Pipeline.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns the exit status 2, so that main can end with "return usage()".
int usage() {
    std::fprintf(
        stderr,
        "usage: assetgen build --assets DIR --out DIR [--manifest FILE] [--jobs N] [--strict]\n"
        "       assetgen contact-sheet --in DIR --out FILE.png [--cell N] [--columns N] [--filter T]\n");
    return 2;
}

} // namespace

// Options are collected without regard to the mode, and the mode and its required values are
// checked afterwards. A repeated option takes its last value; an unknown one ends the run.
int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    std::string mode = argv[1];
    ag::BuildOptions build;
    std::string in, out, filter;
    int cell = 180, columns = 12;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Advances the loop's own i, so the value is not read again as an option. At the end of
        // the line it gives an empty string, which the checks below reject for required paths.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets") {
            build.assetsDir = value();
        } else if (a == "--out") {
            out = value();
        } else if (a == "--in") {
            in = value();
        } else if (a == "--manifest") {
            build.manifest = value();
        } else if (a == "--jobs") {
            build.jobs = std::atoi(value().c_str());
        } else if (a == "--strict") {
            build.strict = true;
        } else if (a == "--verbose") {
            build.verbose = true;
        } else if (a == "--cell") {
            cell = std::atoi(value().c_str());
        } else if (a == "--columns") {
            columns = std::atoi(value().c_str());
        } else if (a == "--filter") {
            filter = value();
        } else {
            return usage();
        }
    }
    // "--out" serves both modes, a directory here and a PNG file for the contact sheet, so it is
    // handed over only once the mode is known.
    if (mode == "build" && !build.assetsDir.empty() && !out.empty()) {
        build.outDir = out;
        return ag::build(build);
    }
    if (mode == "contact-sheet" && !in.empty() && !out.empty() && cell > 0) {
        return ag::contactSheet(in, out, cell, columns, filter);
    }
    return usage();
}
