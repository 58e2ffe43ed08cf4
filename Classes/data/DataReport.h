#pragma once

#include <string>
#include <vector>

// Problems found while reading data files, each as "file:line: message" ("file: message" for the
// file as a whole). The loaders log every problem; a report, when one is installed in the loader,
// also keeps them (the data tool prints them and fails on errors). The game's own report only
// counts them, for the one summary line it logs.
class DataReport {
public:
    enum class Severity { Warning, Error };
    struct Entry {
        Severity severity;
        std::string file;
        int line; // 0 when the problem is the file as a whole
        std::string message;
        std::string text() const;
    };

    // `keepEntries` false: the report counts problems without keeping their texts.
    explicit DataReport(bool keepEntries = true) : keep_(keepEntries) {}

    void add(Severity severity, const std::string& file, int line, const std::string& message);
    const std::vector<Entry>& entries() const { return entries_; }
    size_t errorCount() const { return errors_; }
    size_t warningCount() const { return warnings_; }
    bool contains(const std::string& fragment) const;
    void clear();

private:
    bool keep_;
    std::vector<Entry> entries_;
    size_t errors_ = 0;
    size_t warnings_ = 0;
};
