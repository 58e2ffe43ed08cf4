#pragma once

#include <string>
#include <vector>

// Problems found while reading data files, each as "file:line: message". The loaders log every
// problem; a report, when one is installed in the loader, also keeps them (the data tool prints
// them and fails on errors).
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

    void add(Severity severity, const std::string& file, int line, const std::string& message);
    const std::vector<Entry>& entries() const { return entries_; }
    size_t errorCount() const;
    bool contains(const std::string& fragment) const;
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};
