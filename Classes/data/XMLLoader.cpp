/*
 * Holds the loader's shared groundwork: the single instance, the language, the bookkeeping of
 * files and problems, and text helpers. Opening a file records or clears its failure reason, and
 * loadNumbered turns the gaps in a numbered series into one warning. Problems gather in the
 * current report; summary() prints only the growth since the counts it last stored, which
 * setReport also resets.
 */
#include "data/XMLLoader.h"

#include "core/GlobalData.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

XMLLoader* XMLLoader::shareXMLLoader() {
    // Created on the first call and never deleted, so pointers to it stay valid until the program
    // ends.
    static XMLLoader* loader = new XMLLoader();
    return loader;
}

XMLLoader::XMLLoader() {
    setLanguage(GlobalData::shareGlobalData()->getLanguage());
}

void XMLLoader::setReport(DataReport* report) {
    // A null report switches back to the loader's own counter, so report_ is never null and needs
    // no check elsewhere.
    report_ = report ? report : &counted_;
    // Takes the new report's present counts as the starting point, so problems it already held are
    // not announced as new.
    summarisedErrors_ = report_->errorCount();
    summarisedWarnings_ = report_->warningCount();
}

bool XMLLoader::openFile(DataFile& file, DataFile::Absent absent) {
    if (file.open(absent)) {
        // A successful open removes an earlier failure, so unreadable() reflects the latest try
        // only.
        unreadable_.erase(file.name());
        return true;
    }
    unreadable_[file.name()] = file.openProblem();
    return false;
}

std::string XMLLoader::unreadable(const std::string& name) const {
    auto it = unreadable_.find(name);
    return it == unreadable_.end() ? "" : it->second;
}

int XMLLoader::loadNumbered(const char* format, int first, int last, const char* countElement,
                            const std::function<bool(int)>& load) {
    // An inclusive range, clamped to 0 and kMaxFileNumber. Example: 1 to 5 with files 3 and 4
    // absent returns 3 and warns once, naming file 3 as the first gap.
    last = std::min(last, kMaxFileNumber);
    int absent = 0;
    int found = 0;
    std::string firstAbsent;
    for (int i = std::max(first, 0); i <= last; ++i) {
        if (load(i)) {
            ++found;
        } else if (absent++ == 0) {
            firstAbsent = numberedName(format, i);
        }
    }
    numberedFound_[countElement] = found;
    if (absent > 0) {
        auto line = countLines_.find(countElement);
        DataFile global("data/Global_Data.xml", language_, report_);
        const int at = line == countLines_.end() ? 0 : line->second;
        const std::string upTo = numberedName(format, last);
        if (absent == 1) {
            global.warning(at, "<%s> counts files up to %s; %s is not there", countElement, upTo.c_str(),
                           firstAbsent.c_str());
        } else {
            global.warning(at, "<%s> counts files up to %s; %d of them are not there, the first %s", countElement,
                           upTo.c_str(), absent, firstAbsent.c_str());
        }
    }
    return found;
}

int XMLLoader::numberedFound(const char* countElement) const {
    auto it = numberedFound_.find(countElement);
    // -1 keeps "never loaded" apart from 0, "loaded but no file was there".
    return it == numberedFound_.end() ? -1 : it->second;
}

void XMLLoader::summary() {
    // The min keeps the unsigned subtraction from wrapping if the report now counts fewer than
    // before: stored 5 and now 2 gives 0, not a huge number.
    size_t errors = report_->errorCount() - std::min(summarisedErrors_, report_->errorCount());
    size_t warnings = report_->warningCount() - std::min(summarisedWarnings_, report_->warningCount());
    summarisedErrors_ = report_->errorCount();
    summarisedWarnings_ = report_->warningCount();
    if (errors == 0 && warnings == 0) {
        return;
    }
    auto counted = [](size_t n, const char* what) {
        return std::to_string(n) + " data " + what + (n == 1 ? "" : "s");
    };
    // The first part carries the word "data" and the second does not: 3 errors and 1 warning read
    // "3 data errors and 1 warning".
    std::string text = errors > 0 ? counted(errors, "error") : counted(warnings, "warning");
    if (errors > 0 && warnings > 0) {
        text += " and " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    }
    if (errors > 0) {
        eng::logWarning("%s, see --log debug or tweebloom-data check", text.c_str());
    } else {
        eng::log("%s, see --log debug or tweebloom-data check", text.c_str());
    }
}

void XMLLoader::setLanguage(const char* code) {
    // Cuts the code to the buffer, 7 characters and the terminator; null becomes an empty text.
    std::snprintf(language_, sizeof language_, "%s", code ? code : "");
}

namespace {
bool isTrimmed(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
} // namespace

void XMLLoader::trim(char* text) {
    if (text == nullptr) {
        return;
    }
    size_t len = std::strlen(text);
    size_t start = 0;
    while (start < len && isTrimmed(text[start])) {
        ++start;
    }
    // Stops at `start`, so a text of nothing but blanks ends up empty.
    while (len > start && isTrimmed(text[len - 1])) {
        --len;
    }
    // Source and target overlap, which memmove allows and memcpy does not. For "  ab " start is 2
    // and len 4, so two characters move and the terminator lands at index 2.
    std::memmove(text, text + start, len - start);
    text[len - start] = '\0';
}

void XMLLoader::trim(std::string& text) {
    size_t start = 0;
    while (start < text.size() && isTrimmed(text[start])) {
        ++start;
    }
    size_t end = text.size();
    while (end > start && isTrimmed(text[end - 1])) {
        --end;
    }
    text = text.substr(start, end - start);
}

std::string XMLLoader::numberedName(const char* format, int number) {
    char path[256];
    // `format` must hold exactly one int conversion; a path beyond 255 characters is cut.
    std::snprintf(path, sizeof path, format, number);
    return path;
}
