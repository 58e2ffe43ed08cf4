#include "data/DataReport.h"

std::string DataReport::Entry::text() const {
    std::string s = file + ":" + std::to_string(line) + ": ";
    if (severity == Severity::Warning) {
        s += "warning: ";
    }
    return s + message;
}

void DataReport::add(Severity severity, const std::string& file, int line, const std::string& message) {
    entries_.push_back({severity, file, line, message});
}

size_t DataReport::errorCount() const {
    size_t n = 0;
    for (const Entry& e : entries_) {
        n += e.severity == Severity::Error ? 1 : 0;
    }
    return n;
}

bool DataReport::contains(const std::string& fragment) const {
    for (const Entry& e : entries_) {
        if (e.text().find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}
