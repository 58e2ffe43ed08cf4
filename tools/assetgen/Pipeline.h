// The asset build: finds the text sources under assets/, turns each into its files under
// material/, skips what has not changed since the last run, and checks the manifest.
//
// Source kinds (paths relative to the assets directory; outputs relative to material/):
//   pictures/P.svg        -> P.png        (pictures/P.jpg.svg -> P.jpg)
//   sheets/S/*.svg        -> S.plist + S.png, one frame per SVG named after it ("Bird1.svg" -> "Bird1.png")
//   fonts/F.font          -> F.fnt + F.png
//   sounds/N.sfx          -> sounds/N.wav
//   music/N.mus           -> sounds/N.mp3
//   layouts/L.ccbi        -> L.ccbi (checked as XML, copied)
//   copy/C                -> C (copied byte for byte)
// palette.txt holds the colours every SVG and font recipe names as "@name".
#pragma once

#include <string>
#include <vector>

namespace ag {

struct Job {
    std::string kind;                 // "svg", "sheet", "font", "sfx", "music", "layout", "copy"
    std::vector<std::string> inputs;  // absolute source paths
    std::vector<std::string> outputs; // relative to material/
};

struct BuildOptions {
    std::string assetsDir;
    std::string outDir; // the material directory
    std::string manifest;
    int jobs = 8;
    bool strict = false; // also require the manifest's "later" section
    bool verbose = false;
};

// All jobs of the sources, in a fixed order.
std::vector<Job> findJobs(const std::string& assetsDir);
// Runs one job; error names the source file (and line where there is one).
bool runJob(const Job& job, const std::string& outDir, const std::string& paletteText, std::string& error);
// Manifest entries: one path a line (inner spaces belong to the path), '#' comments, "[later]" starts the
// section of assets not made yet. Entries come back in file order; later ones have later = true.
struct ManifestEntry {
    std::string path;
    int line = 0;
    bool later = false;
};
bool readManifest(const std::string& file, std::vector<ManifestEntry>& out, std::string& error);
// Layout files name pictures and sheets by "material/..." paths; every one must be made.
bool checkLayoutReferences(const std::string& layoutText, const std::string& file,
                           const std::vector<std::string>& made, std::vector<std::string>& problems);
// The whole build; returns the process exit code.
int build(const BuildOptions& options);

} // namespace ag
