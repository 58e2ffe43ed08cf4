/*
 * Counts problems by severity and, when entries are kept, stores them so their text can be built
 * on demand.
 */
#include "data/DataReport.h"

std::string DataReport::Entry::text() const {
    std::string s = line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
    if (severity == Severity::Warning) {
        s += "warning: ";
    }
    return s + message;
}

void DataReport::add(Severity severity, const std::string& file, int line, const std::string& message) {
    ++(severity == Severity::Error ? errors_ : warnings_);
    if (keep_) {
        entries_.push_back({severity, file, line, message});
    }
}

void DataReport::clear() {
    entries_.clear();
    errors_ = 0;
    warnings_ = 0;
}

// Searches the composed text, so a fragment may span file, line and message; a report that only
// counts finds nothing.
bool DataReport::contains(const std::string& fragment) const {
    for (const Entry& e : entries_) {
        if (e.text().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}
