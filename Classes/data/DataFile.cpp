/*
 * Turns one XML file into checked values and ties its problems to a file name and line. open()
 * lets read() fetch the text, and parse() cleans, scans and loads it into doc_. The elements and
 * texts handed out belong to doc_, so they must not be used after another parse or after the
 * DataFile is gone. The readers are layered: the ranged readInt() calls the plain one, which calls
 * text() and then toInt(), and a failure on the way leaves the caller's variable alone. Problems
 * all end in add(), which logs, keeps the last error and fills the report.
 */
#include "data/DataFile.h"

#include "data/XmlScan.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using tinyxml2::XMLElement;

namespace {

// A fixed set, independent of the locale; unlike std::isspace it also takes negative char values
// without undefined behaviour.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An empty text counts as only space, which parse() relies on to refuse a file of no bytes.
bool onlySpaceFrom(const char* p) {
    while (*p != '\0' && isSpace(*p)) {
        ++p;
    }
    return *p == '\0';
}

// Carriage-return / line-feed pairs and lone carriage returns become single line feeds.
void normaliseLineEnds(std::string& text) {
    size_t first = text.find('\r');
    if (first == std::string::npos) {
        return;
    }
    // The text is rewritten in place, which works because the write position never passes the read
    // position. The six characters a CR LF b CR c become the five a LF b LF c.
    size_t out = first;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] == '\r') {
            text[out++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

} // namespace

// A null language becomes an empty one, for which localized() finds no text; a null report is
// allowed and add() then skips it.
DataFile::DataFile(std::string name, const char* language, DataReport* report)
    : name_(std::move(name)), language_(language ? language : ""), report_(report) {}

bool DataFile::open(Absent absent) {
    // State of an earlier open is cleared, so that an old error can't be given as the reason for a
    // new failure.
    absent_ = false;
    openProblem_.clear();
    lastError_.clear();
    if (read(absent)) {
        return true;
    }
    // A quiet absence has already written its own line; after failures reported by error(), the
    // last one becomes the reason.
    if (openProblem_.empty()) {
        openProblem_ = lastError_;
    }
    return false;
}

bool DataFile::read(Absent absent) {
    std::string text;
    switch (eng::FileUtils::getInstance()->readContents(name_, text, kMaxBytes)) {
    case eng::FileUtils::Read::Done:
        return parse(std::move(text));
    case eng::FileUtils::Read::Absent:
        absent_ = true;
        if (absent == Absent::Error) {
            error(0, "file not found");
        } else if (absent == Absent::Warning) {
            warning(0, "file not found");
        } else {
            // Neither logged nor reported here: the line is only kept for openProblem().
            openProblem_ = name_ + ": file not found";
        }
        return false;
    case eng::FileUtils::Read::NotRegular:
        error(0, "not a regular file; refused");
        return false;
    case eng::FileUtils::Read::TooLarge:
        // The limit of 4 * 1024 * 1024 bytes is printed as 4.
        error(0, "larger than %zu MB; refused", kMaxBytes / (1024 * 1024));
        return false;
    case eng::FileUtils::Read::Failed:
        error(0, "cannot be read");
        return false;
    }
    return false;
}

bool DataFile::parse(std::string text) {
    normaliseLineEnds(text);
    if (onlySpaceFrom(text.c_str())) {
        error(0, "the file is empty");
        return false;
    }
    std::vector<XmlScan::Problem> problems;
    bool usable = XmlScan::scan(text, problems);
    // The scan's findings are reported even when the text is usable, so a file can open
    // successfully and still have errors.
    for (const XmlScan::Problem& p : problems) {
        error(p.line, "%s", p.message.c_str());
    }
    if (!usable) {
        return false;
    }
    if (doc_.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        // The parser's line and error name must be read before Clear(), which resets them. After
        // that root() is null, and checkRoot() and firstRecord() do nothing.
        error(doc_.ErrorLineNum(), "not a well-formed XML file (%s)", doc_.ErrorName());
        doc_.Clear();
        return false;
    }
    const XMLElement* root = doc_.RootElement();
    if (root == nullptr) {
        error(0, "the file has no root element");
        return false;
    }
    // The parser takes further top-level elements without a word; nothing reads them.
    for (const XMLElement* more = root->NextSiblingElement(); more; more = more->NextSiblingElement()) {
        error(more->GetLineNum(), "a second root element <%s> after <%s>; it is not read", more->Name(),
              root->Name());
    }
    return true;
}

void DataFile::checkRoot(const char* expected) {
    const XMLElement* r = root();
    if (r != nullptr && std::strcmp(r->Name(), expected) != 0) {
        warning(r->GetLineNum(), "unknown root element <%s> (this file's is <%s>)", r->Name(), expected);
    }
}

const XMLElement* DataFile::firstRecord(const char* record) {
    const XMLElement* r = root();
    if (r == nullptr) {
        return nullptr;
    }
    const XMLElement* first = r->FirstChildElement(record);
    if (first == nullptr) {
        warning(r->GetLineNum(), "no <%s> records under the root <%s>", record, r->Name());
    }
    return first;
}

const char* DataFile::textOf(const XMLElement* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}

const char* DataFile::text(const XMLElement* parent, const char* child, Need need) {
    return text(parent, parent->FirstChildElement(child), child, need);
}

const char* DataFile::text(const XMLElement* parent, const XMLElement* e, const char* child, Need need) {
    if (e == nullptr) {
        // A missing optional element is silent. The problem is placed on the parent's line, as
        // there is no child to point at.
        if (need == Required) {
            error(parent->GetLineNum(), "required element <%s> is missing in <%s>", child, parent->Name());
        }
        return nullptr;
    }
    const char* t = textOf(e);
    if (need == Required && *t == '\0') {
        error(e->GetLineNum(), "required element <%s> is empty", child);
        return nullptr;
    }
    // An optional element that is present but empty gives "" and not null, so readInt() goes on to
    // report it as not a number and stores 0.
    return t;
}

const char* DataFile::localized(const XMLElement* parent, const char* child, Need need, bool emptyAllowed) {
    const XMLElement* e = parent->FirstChildElement(child);
    if (e == nullptr) {
        if (need == Required) {
            error(parent->GetLineNum(), "required element <%s> is missing in <%s>", child, parent->Name());
        }
        return nullptr;
    }
    const XMLElement* lang = language_.empty() ? nullptr : e->FirstChildElement(language_.c_str());
    // A child without the wanted language is an error even when the child is optional; only the
    // absence of the whole child is accepted silently.
    if (lang == nullptr) {
        error(e->GetLineNum(), "<%s> has no text for the language <%s>", child, language_.c_str());
        return nullptr;
    }
    const char* t = textOf(lang);
    if (need == Required && !emptyAllowed && *t == '\0') {
        error(lang->GetLineNum(), "required element <%s> has an empty <%s> text", child, language_.c_str());
        return nullptr;
    }
    return t;
}

bool DataFile::readInt(const XMLElement* parent, const char* child, Need need, int& out) {
    return readInt(parent, parent->FirstChildElement(child), child, need, out);
}

bool DataFile::readInt(const XMLElement* parent, const XMLElement* e, const char* child, Need need,
                       int& out) {
    const char* t = text(parent, e, child, need);
    if (t == nullptr) {
        return false;
    }
    // A non-null text proves that e is not null, so its line can be read.
    out = toInt(t, e->GetLineNum(), child);
    return true;
}

bool DataFile::readInt(const XMLElement* parent, const char* child, Need need, IntRange range, int& out) {
    return readInt(parent, parent->FirstChildElement(child), child, need, range, out);
}

bool DataFile::readInt(const XMLElement* parent, const XMLElement* e, const char* child, Need need,
                       IntRange range, int& out) {
    int v = 0;
    // The order matters: e may be null until the plain readInt() has succeeded. The value goes
    // through a local, so out is untouched on failure and receives the nearer end when
    // checkRange() clamps.
    if (!readInt(parent, e, child, need, v) || !checkRange(e->GetLineNum(), child, v, range)) {
        return false;
    }
    out = v;
    return true;
}

bool DataFile::checkRange(int line, const char* what, int& value, IntRange range) {
    if (value >= range.min && value <= range.max) {
        return true;
    }
    // A maximum of INT_MAX means no upper limit and is worded as "or more".
    std::string allowed = range.max == INT_MAX
                              ? std::to_string(range.min) + " or more"
                              : std::to_string(range.min) + " to " + std::to_string(range.max);
    // For a range of 1 to 5, the value 9 becomes 5 and passes with clamp; without it the result is
    // false and the value stays 9. Both cases are errors in the report.
    if (range.clamp) {
        int kept = value < range.min ? range.min : range.max;
        error(line, "<%s> %d is outside its range (%s); %d is used", what, value, allowed.c_str(), kept);
        value = kept;
        return true;
    }
    error(line, "<%s> %d is outside its range (%s); ignored", what, value, allowed.c_str());
    return false;
}

bool DataFile::readFloat(const XMLElement* parent, const char* child, Need need, float& out) {
    const XMLElement* e = parent->FirstChildElement(child);
    const char* t = text(parent, e, child, need);
    if (t == nullptr) {
        return false;
    }
    out = toFloat(t, e->GetLineNum(), child);
    return true;
}

int DataFile::toInt(const char* text, int line, const char* what) {
    bool clean = true;
    bool inRange = true;
    int v = parseInt(text, &clean, &inRange);
    // Overflow is tested first, so a number that is too large and also has trailing text gives one
    // error, not two. The value is returned in either case: "12abc" gives 12.
    if (!inRange) {
        error(line, "<%s> is out of range: '%s' (kept as %d)", what, text, v);
    } else if (!clean) {
        error(line, "<%s> is not a number: '%s' (read as %d)", what, text, v);
    }
    return v;
}

float DataFile::toFloat(const char* text, int line, const char* what) {
    bool clean = true;
    bool inRange = true;
    float v = parseFloat(text, &clean, &inRange);
    if (!inRange) {
        error(line, "<%s> is out of range: '%s' (kept as %g)", what, text, static_cast<double>(v));
    } else if (!clean) {
        error(line, "<%s> is not a number: '%s' (read as %g)", what, text, static_cast<double>(v));
    }
    return v;
}

int DataFile::parseInt(const char* text, bool* clean, bool* inRange) {
    const char* p = text;
    while (isSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    long long v = 0;
    bool digits = false;
    bool clamped = false;
    while (*p >= '0' && *p <= '9') {
        digits = true;
        if (!clamped) {
            v = v * 10 + (*p - '0');
            // One more than INT_MAX is let through, because 2147483648 with a minus sign is
            // exactly INT_MIN. Past that, adding stops, which keeps v far from overflowing a long
            // long.
            if (v > static_cast<long long>(INT_MAX) + 1) {
                clamped = true;
            }
        }
        // Digits are still skipped after clamping, so that the check for trailing text starts
        // behind the whole number.
        ++p;
    }
    if (negative) {
        v = -v;
    }
    // The sign is applied by now: 2147483648 is cut to 2147483647 and flagged, while -2147483648
    // passes unchanged.
    if (v > INT_MAX) {
        v = INT_MAX;
        clamped = true;
    } else if (v < INT_MIN) {
        v = INT_MIN;
        clamped = true;
    }
    if (clean) {
        *clean = digits && onlySpaceFrom(p);
    }
    if (inRange) {
        *inRange = !clamped;
    }
    return static_cast<int>(v);
}

float DataFile::parseFloat(const char* text, bool* clean, bool* inRange) {
    char* end = nullptr;
    // strtod sets errno only on a range error, so an old ERANGE would make a written "inf" look
    // like an overflow.
    errno = 0;
    double d = std::strtod(text, &end);
    // When end equals text, nothing was converted and d is 0.
    bool ok = end != text && onlySpaceFrom(end);
    bool range = true;
    if (std::isnan(d) || std::isinf(d)) {
        // "nan" and "inf" parse by strtod rules, but no tunable of the game means them.
        if (std::isinf(d) && errno == ERANGE) {
            // "1e400" overflows even a double: it comes back infinite with ERANGE and is kept as
            // the largest float of its sign.
            range = false;
            d = d > 0 ? FLT_MAX : -FLT_MAX;
        } else {
            ok = false;
            d = 0;
        }
    } else if (d > FLT_MAX || d < -FLT_MAX) {
        // "1e39" fits a double but not a float, so it is limited before the cast below.
        range = false;
        d = d > 0 ? FLT_MAX : -FLT_MAX;
    }
    if (clean) {
        *clean = ok;
    }
    if (inRange) {
        *inRange = range;
    }
    return static_cast<float>(d);
}

void DataFile::noteTruncation(int line, const char* what, const char* source, const char* stored) {
    size_t from = std::strlen(source);
    size_t kept = std::strlen(stored);
    // Only lengths are compared, in bytes, so a multi-byte character counts as more than one.
    if (kept < from) {
        warning(line, "<%s> is %zu bytes long; only the first %zu are kept", what, from, kept);
    }
}

void DataFile::error(int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    add(DataReport::Severity::Error, true, line, format, args);
    va_end(args);
}

void DataFile::warning(int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    add(DataReport::Severity::Warning, true, line, format, args);
    va_end(args);
}

// Silent only on the log: the error still becomes lastError_ and reaches the report.
void DataFile::silentError(int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    add(DataReport::Severity::Error, false, line, format, args);
    va_end(args);
}

void DataFile::add(DataReport::Severity severity, bool logged, int line, const char* format, va_list args) {
    char message[1024];
    // A message longer than 1023 bytes is cut, not overrun.
    std::vsnprintf(message, sizeof message, format, args);
    DataReport::Entry entry{severity, name_, line, message};
    std::string text = entry.text();
    if (logged) {
        // One line each on the debug log; at the default level the loader's summary stands for them.
        eng::logLine(text, eng::LogLevel::Debug);
    }
    // Warnings leave lastError_ alone, so a later warning does not displace an error as the reason
    // open() gives.
    if (severity == DataReport::Severity::Error) {
        lastError_ = text;
    }
    if (report_ != nullptr) {
        report_->add(severity, name_, line, message);
    }
}
