/*
 * Builds the output directory from the asset sources, remaking only what has changed. build lists
 * the jobs, compares each job's hash with the cache left by the last run, and lets worker threads
 * run the stale ones through runJob. After the threads have joined, it updates the cache, removes
 * outputs that no longer have a source, and checks layouts and manifest against the list of
 * outputs. Paths in jobs and cache are relative to the output directory, while layouts and
 * manifest write them with "material/" in front. The workers share the job list read-only and
 * report their results under one lock.
 */
#include "Pipeline.h"

#include "BitmapFont.h"
#include "Common.h"
#include "Image.h"
#include "Sheet.h"
#include "Svg.h"
#include "Synth.h"

#include <tinyxml2.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace ag {

namespace {

// Names the output formats; the tool's own bytes are hashed too (see generatorIdentity).
constexpr const char* kGeneratorVersion = "assetgen-3";

// Gives full paths, sorted because directory iteration has no defined order and job order, frame
// order and hashes depend on it. A directory that does not exist gives an empty list, so a project
// may leave out any kind of source.
std::vector<std::string> sortedFiles(const fs::path& dir, bool recursive) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return files;
    }
    if (recursive) {
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_regular_file()) {
                files.push_back(it->path().string());
            }
        }
    } else {
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file()) {
                files.push_back(it->path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Works on the path text alone, without looking at the disk, and always uses forward slashes, as
// output names need.
std::string relative(const std::string& path, const fs::path& root) {
    return fs::path(path).lexically_relative(root).generic_string();
}

// The caller must already know that s ends with tail; nothing is compared here.
std::string stripTail(const std::string& s, const std::string& tail) {
    return s.substr(0, s.size() - tail.size());
}

// Runs read, palette, colouring and rendering in that order and stops at the first failure. The
// colours must be filled in before renderSvg, since "@name" is this tool's notation and not SVG.
bool svgToImage(const std::string& file, const std::string& paletteText, Image& img, std::string& error) {
    std::string text, coloured;
    Palette palette;
    if (!readFile(file, text)) {
        error = file + ": cannot be read";
        return false;
    }
    return parsePalette(paletteText, "palette.txt", palette, error) &&
           applyPalette(text, palette, file, coloured, error) && renderSvg(coloured, file, img, error);
}

// The extension picks the format: ".jpg" gives a JPEG of quality 88, which loses transparency, and
// any other name gives a PNG.
bool writeImage(const Image& img, const std::string& path, std::string& error) {
    std::string bytes;
    bool ok = endsWith(path, ".jpg") ? encodeJpeg(img, 88, bytes) : encodePng(img, bytes);
    if (!ok || !writeFile(path, bytes)) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

// Looks only at whether the text is well-formed and at its root element; the paths inside are left
// to checkLayoutReferences.
bool checkLayout(const std::string& text, const std::string& file, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = file + ":" + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorStr();
        return false;
    }
    const auto* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "layout" || !root->Attribute("class")) {
        error = file + ":" + std::to_string(root ? root->GetLineNum() : 1) +
                ": the root must be <layout> with a class attribute";
        return false;
    }
    return true;
}

// What the last run made, kept as a text file in the output directory. Each output has its own
// entry, so a sheet's plist and png both carry the hash of their one job.
struct Cache {
    std::map<std::string, std::string> entries; // output -> hash of the job that made it
    void load(const std::string& file) {
        std::string text;
        // No cache file means no entries, which makes every job stale: a first run builds
        // everything.
        if (!readFile(file, text)) {
            return;
        }
        // "hash path" lines; a path may hold spaces.
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Only the first space separates, as the hash is hex: "ab12 sounds/big bang.wav" gives
            // the key "sounds/big bang.wav" and the value "ab12".
            auto space = line.find(' ');
            if (space != std::string::npos) {
                entries[line.substr(space + 1)] = line.substr(0, space);
            }
        }
    }
    // The map's order makes equal entries give an equal file.
    std::string text() const {
        std::string s;
        for (const auto& e : entries) {
            s += e.second + " " + e.first + "\n";
        }
        return s;
    }
};

// The generator's own bytes take part in every hash, so a changed assetgen remakes everything.
const std::string& generatorIdentity() {
    // Computed on the first call and then reused, so the executable is read once and not for each
    // job.
    static const std::string identity = [] {
        std::string exe;
        readFile("/proc/self/exe", exe);
        Hash h;
        h.add(kGeneratorVersion);
        h.add(exe);
        return h.hex();
    }();
    return identity;
}

// Covers what the job's result depends on: the generator, the kind, the sources and the output
// names. A job is stale as soon as any of these differs from the last run. Anything new that
// influences runJob has to be added here, or old files would be taken as up to date.
std::string jobHash(const Job& job, const std::string& paletteText) {
    Hash h;
    h.add(generatorIdentity());
    h.add(job.kind);
    // Only these kinds use the palette; leaving it out for the others keeps a colour change from
    // remaking sounds and music.
    if (job.kind == "svg" || job.kind == "sheet" || job.kind == "font") {
        h.add(paletteText);
    }
    for (const auto& in : job.inputs) {
        std::string text;
        readFile(in, text);
        // The file name counts because frame names in a sheet come from it: renaming an SVG
        // changes the plist though its content is the same. The directory is left out, so moving
        // the whole assets tree does not make jobs stale.
        h.add(fs::path(in).filename().string());
        h.add(text);
    }
    for (const auto& out : job.outputs) {
        h.add(out);
    }
    return h.hex();
}

} // namespace

// The order of outputs within a job is fixed, as runJob picks them by index: the plist or fnt
// comes first, its png second. Files with an extension that does not fit their directory are
// passed over, except under copy, where every file counts.
std::vector<Job> findJobs(const std::string& assetsDir) {
    std::vector<Job> jobs;
    fs::path root(assetsDir);
    for (const auto& f : sortedFiles(root / "pictures", true)) {
        std::string rel = relative(f, root / "pictures");
        // Must be tested before the plain ".svg" case, which would match as well: "a.jpg.svg"
        // becomes "a.jpg" here, but would become "a.jpg.png" below.
        if (endsWith(rel, ".jpg.svg") || endsWith(rel, ".png.svg")) {
            jobs.push_back({"svg", {f}, {stripTail(rel, ".svg")}});
        } else if (endsWith(rel, ".svg")) {
            jobs.push_back({"svg", {f}, {stripTail(rel, ".svg") + ".png"}});
        }
    }
    std::error_code ec;
    // Each directory that directly holds an SVG becomes one sheet, so "sheets/a/b" is a sheet of
    // its own named "a/b" and not part of "a". The set keeps a directory with many SVGs from being
    // listed more than once.
    std::set<std::string> sheetDirs;
    for (const auto& f : sortedFiles(root / "sheets", true)) {
        if (endsWith(f, ".svg")) {
            sheetDirs.insert(fs::path(f).parent_path().string());
        }
    }
    for (const auto& dir : sheetDirs) {
        Job job{"sheet", {}, {}};
        // Not recursive, because SVGs in subdirectories belong to their own sheets.
        for (const auto& f : sortedFiles(dir, false)) {
            if (endsWith(f, ".svg")) {
                job.inputs.push_back(f);
            }
        }
        std::string rel = relative(dir, root / "sheets");
        job.outputs = {rel + ".plist", rel + ".png"};
        jobs.push_back(job);
    }
    for (const auto& f : sortedFiles(root / "fonts", true)) {
        if (endsWith(f, ".font")) {
            std::string rel = stripTail(relative(f, root / "fonts"), ".font");
            jobs.push_back({"font", {f}, {rel + ".fnt", rel + ".png"}});
        }
    }
    for (const auto& f : sortedFiles(root / "sounds", true)) {
        if (endsWith(f, ".sfx")) {
            jobs.push_back(
                {"sfx", {f}, {"sounds/" + stripTail(relative(f, root / "sounds"), ".sfx") + ".wav"}});
        }
    }
    for (const auto& f : sortedFiles(root / "music", true)) {
        if (endsWith(f, ".mus")) {
            jobs.push_back(
                {"music", {f}, {"sounds/" + stripTail(relative(f, root / "music"), ".mus") + ".mp3"}});
        }
    }
    for (const auto& f : sortedFiles(root / "layouts", true)) {
        if (endsWith(f, ".ccbi")) {
            jobs.push_back({"layout", {f}, {relative(f, root / "layouts")}});
        }
    }
    for (const auto& f : sortedFiles(root / "copy", true)) {
        jobs.push_back({"copy", {f}, {relative(f, root / "copy")}});
    }
    return jobs;
}

// Called from several threads at once by build, so it keeps its working data in locals and reports
// only through error. A job with two outputs may have written the first when the second fails; it
// then counts as failed, and build does not record its hash.
bool runJob(const Job& job, const std::string& outDir, const std::string& paletteText, std::string& error) {
    const std::string out0 = outDir + "/" + job.outputs[0];
    if (job.kind == "svg") {
        Image img;
        return svgToImage(job.inputs[0], paletteText, img, error) && writeImage(img, out0, error);
    }
    if (job.kind == "sheet") {
        std::vector<SheetFrame> frames;
        for (const auto& in : job.inputs) {
            SheetFrame f;
            // The frame is named as a png although no such file is written: "Bird1.svg" is looked
            // up as "Bird1.png".
            f.name = stripTail(fs::path(in).filename().string(), ".svg") + ".png";
            if (!svgToImage(in, paletteText, f.image, error)) {
                return false;
            }
            frames.push_back(std::move(f));
        }
        // Has to come before the plist is made, since it fills in the frame positions the plist
        // lists.
        Image sheet = packSheet(frames);
        std::string png = job.outputs[1];
        // Only the file name goes into the plist, as the picture lies in the same directory.
        std::string plist = sheetPlist(frames, baseName(png), sheet.width, sheet.height);
        if (!writeFile(out0, plist)) {
            error = out0 + ": cannot be written";
            return false;
        }
        return writeImage(sheet, outDir + "/" + png, error);
    }
    if (job.kind == "font") {
        std::string text, coloured;
        Palette palette;
        FontRecipe recipe;
        Image page;
        std::string fnt;
        if (!readFile(job.inputs[0], text)) {
            error = job.inputs[0] + ": cannot be read";
            return false;
        }
        // The face is named after the output file: "big.fnt" gives "big".
        std::string face = stripTail(baseName(job.outputs[0]), ".fnt");
        // The palette is applied to the recipe's text before it is parsed, so parseFontRecipe sees
        // real colours and no "@name".
        if (!parsePalette(paletteText, "palette.txt", palette, error) ||
            !applyPalette(text, palette, job.inputs[0], coloured, error) ||
            !parseFontRecipe(coloured, job.inputs[0], recipe, error) ||
            !renderBitmapFont(recipe, baseName(job.outputs[1]), face, page, fnt, error)) {
            return false;
        }
        if (!writeFile(out0, fnt)) {
            error = out0 + ": cannot be written";
            return false;
        }
        return writeImage(page, outDir + "/" + job.outputs[1], error);
    }
    // The remaining kinds have one input and one output: each turns the text into bytes, and the
    // write at the end is common to all.
    std::string text;
    if (!readFile(job.inputs[0], text)) {
        error = job.inputs[0] + ": cannot be read";
        return false;
    }
    std::string bytes;
    if (job.kind == "sfx" || job.kind == "music") {
        std::vector<float> samples;
        bool ok = job.kind == "sfx" ? renderSfx(text, job.inputs[0], samples, error)
                                    : renderMusic(text, job.inputs[0], samples, error);
        if (!ok) {
            return false;
        }
        if (job.kind == "sfx") {
            bytes = encodeWav(samples);
        } else if (!encodeMp3(samples, bytes, error)) {
            // encodeMp3 is not given the source's name, so it is put in front here; the renderers
            // get the name as an argument.
            error = job.inputs[0] + ": " + error;
            return false;
        }
    } else if (job.kind == "layout") {
        if (!checkLayout(text, job.inputs[0], error)) {
            return false;
        }
        bytes = text;
    } else {
        bytes = text;
    }
    if (!writeFile(out0, bytes)) {
        error = out0 + ": cannot be written";
        return false;
    }
    return true;
}

// Adds to out as it reads, so after an error the entries above the bad line are still there.
bool readManifest(const std::string& file, std::vector<ManifestEntry>& out, std::string& error) {
    std::string text;
    if (!readFile(file, text)) {
        error = file + ": cannot be read";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool later = false;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        ++lineNo;
        // Without a '#', find gives npos and the whole line is kept. A path therefore cannot
        // contain '#'.
        std::string t = trim(line.substr(0, line.find('#')));
        if (t.empty()) {
            continue;
        }
        // Holds to the end of the file; there is no marker to switch back.
        if (t == "[later]") {
            later = true;
            continue;
        }
        // Any ".." is refused, even inside a name such as "a..b".
        if (t.rfind("material/", 0) != 0 || t.find("..") != std::string::npos ||
            t.find('\t') != std::string::npos) {
            error = file + ":" + std::to_string(lineNo) + ": '" + t + "' is not a material/ path";
            return false;
        }
        // The set spans both sections, so a path may not stand above and below "[later]" either.
        if (!seen.insert(t).second) {
            error = file + ":" + std::to_string(lineNo) + ": '" + t + "' is listed twice";
            return false;
        }
        out.push_back({t, lineNo, later});
    }
    return true;
}

// Scans the raw text instead of the XML tree, so it finds a path in any attribute, provided it is
// in double quotes and begins with "material/". Problems are added to the list and the scan goes
// on, so one run reports them all.
bool checkLayoutReferences(const std::string& layoutText, const std::string& file,
                           const std::vector<std::string>& made, std::vector<std::string>& problems) {
    std::set<std::string> have(made.begin(), made.end());
    bool ok = true;
    int line = 1;
    for (size_t i = 0; i < layoutText.size(); ++i) {
        if (layoutText[i] == '\n') {
            ++line;
        }
        // At the last character i + 1 equals the size, which compare accepts as an empty rest.
        if (layoutText[i] != '"' || layoutText.compare(i + 1, 9, "material/") != 0) {
            continue;
        }
        size_t end = layoutText.find('"', i + 1);
        if (end == std::string::npos) {
            break;
        }
        std::string path = layoutText.substr(i + 1, end - i - 1);
        if (!have.count(path)) {
            problems.push_back(file + ":" + std::to_string(line) + ": names " + path +
                               ", which no source makes");
            ok = false;
        }
        // Goes on behind the closing quote, so that it is not taken for an opening one.
        i = end;
    }
    return ok;
}

int build(const BuildOptions& options) {
    std::string paletteText;
    if (!readFile(options.assetsDir + "/palette.txt", paletteText)) {
        std::fprintf(stderr, "assetgen: %s/palette.txt: cannot be read\n", options.assetsDir.c_str());
        return 1;
    }
    std::vector<Job> jobs = findJobs(options.assetsDir);
    // Maps each output to its first source. Two sources for one output stop the build before
    // anything is written, since otherwise the result would depend on which thread finished last.
    std::map<std::string, std::string> producer;
    std::vector<std::string> made;
    for (const auto& job : jobs) {
        for (const auto& out : job.outputs) {
            auto [it, fresh] = producer.emplace(out, job.inputs.empty() ? "" : job.inputs[0]);
            if (!fresh) {
                std::fprintf(stderr, "assetgen: %s is made by both %s and %s\n", out.c_str(),
                             it->second.c_str(), job.inputs[0].c_str());
                return 1;
            }
            // Prefixed here so that entries compare directly with the paths in layouts and
            // manifest.
            made.push_back("material/" + out);
        }
    }
    makeDirs(options.outDir);
    const std::string cacheFile = options.outDir + "/.assetgen-cache";
    Cache cache;
    cache.load(cacheFile);
    std::vector<size_t> todo;
    std::vector<std::string> hashes(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        hashes[i] = jobHash(jobs[i], paletteText);
        bool fresh = true;
        for (const auto& out : jobs[i].outputs) {
            auto it = cache.entries.find(out);
            // All outputs of a job must be recorded with the current hash and be on disk; deleting
            // only a sheet's png remakes both of its files.
            fresh = fresh && it != cache.entries.end() && it->second == hashes[i] &&
                    fs::exists(options.outDir + "/" + out);
        }
        if (!fresh) {
            todo.push_back(i);
        }
    }
    // librsvg sets up its font machinery on first use; do that once before the workers start.
    if (!todo.empty()) {
        Image warm;
        std::string ignored;
        renderSvg("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><text y='4'>a</text></svg>",
                  "warm-up", warm, ignored);
    }
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> errors;
    std::vector<char> done(jobs.size(), 0);
    auto worker = [&]() {
        // The atomic increment gives each worker a different index, so no job runs twice, and a
        // worker that finishes early simply takes the next one.
        for (size_t k = next++; k < todo.size(); k = next++) {
            const Job& job = jobs[todo[k]];
            std::string error;
            bool ok = runJob(job, options.outDir, paletteText, error);
            // Taken only after the job has run, so the slow part stays parallel; it guards done,
            // errors and the printed lines.
            std::lock_guard<std::mutex> guard(lock);
            if (ok) {
                done[todo[k]] = 1;
                if (options.verbose) {
                    std::printf("assetgen: made %s\n", job.outputs[0].c_str());
                }
            } else {
                errors.push_back(error);
            }
        }
    };
    std::vector<std::thread> threads;
    // No more threads than stale jobs, but at least one: 8 allowed and 3 stale gives 3. With
    // nothing stale, the one thread ends at once.
    int n = std::max(1, std::min<int>(options.jobs, static_cast<int>(todo.size())));
    for (int t = 0; t < n; ++t) {
        threads.emplace_back(worker);
    }
    for (auto& t : threads) {
        t.join();
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Only successful jobs record their new hash. A failed one keeps its earlier entry, if it
        // had one.
        if (done[i]) {
            for (const auto& out : jobs[i].outputs) {
                cache.entries[out] = hashes[i];
            }
        }
    }
    // What an earlier run made from a source that is gone is removed, so the directory holds
    // exactly what the sources say.
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        // Tests against all current jobs and not just the successful ones, so a job that failed
        // keeps its older files. Files the cache does not list, such as those put there by hand,
        // are not touched.
        if (producer.count(it->first)) {
            ++it;
            continue;
        }
        std::error_code ec;
        fs::remove(options.outDir + "/" + it->first, ec);
        it = cache.entries.erase(it);
    }
    writeFile(cacheFile, cache.text());
    // Threads finish in varying order; sorting makes the messages come out alike from run to run.
    std::sort(errors.begin(), errors.end());
    for (const auto& e : errors) {
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    }
    // Layouts must only name files that exist.
    std::vector<std::string> problems;
    // Goes over every layout, remade or not, because an unchanged layout breaks when a picture it
    // names loses its source. made also holds the outputs of failed jobs, so their error is not
    // reported a second time here.
    for (const auto& job : jobs) {
        if (job.kind == "layout") {
            std::string text;
            readFile(job.inputs[0], text);
            checkLayoutReferences(text, job.inputs[0], made, problems);
        }
    }
    int missing = 0;
    // An empty manifest path skips this check.
    if (!options.manifest.empty()) {
        std::vector<ManifestEntry> entries;
        std::string error;
        if (!readManifest(options.manifest, entries, error)) {
            problems.push_back(error);
        }
        std::set<std::string> have(made.begin(), made.end());
        for (const auto& e : entries) {
            if ((!e.later || options.strict) && !have.count(e.path)) {
                problems.push_back(options.manifest + ":" + std::to_string(e.line) + ": " + e.path +
                                   " is not made by any source");
                ++missing;
            }
        }
    }
    for (const auto& p : problems) {
        std::fprintf(stderr, "assetgen: %s\n", p.c_str());
    }
    // Each failed job adds exactly one error, so the difference is the number made: 5 stale jobs
    // with 1 failure print "4 remade".
    std::printf("assetgen: %zu sources, %zu remade%s\n", jobs.size(), todo.size() - errors.size(),
                missing ? ", manifest entries missing" : "");
    return errors.empty() && problems.empty() ? 0 : 1;
}

} // namespace ag
