#pragma once

#include "data/DataReport.h"

#include <tinyxml2.h>

#include <array>
#include <string>
#include <string_view>

// One data file while it is read: finds and parses it, walks its records and takes values from its
// elements by the rules every data file shares. Every problem names the file and the line:
// a missing or empty required element, a value that is not a number or is outside its range, a
// localized text without the loader's language. A field with a problem keeps the value it had.
class DataFile {
public:
    enum Need { Optional, Required };
    // How a file that is not there is reported: an error (the game needs it), a warning, or not at
    // all (a numbered series, whose absent files are counted and reported once).
    enum class Absent { Error, Warning, Quiet };
    // Larger files are refused: the biggest the game ships is a few tens of kilobytes.
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    // The range the Parts give a number. A value outside it is an error, as the game cannot do
    // what the file says: the field keeps the value it had, or with `clamp` takes the nearer end.
    struct IntRange {
        int min;
        int max;
        bool clamp = false;
    };

    DataFile(std::string name, const char* language, DataReport* report);
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Reads the file through the engine's search paths and parses it; false (with a problem) when it
    // is absent, not a regular file, too large, empty or not XML.
    bool open(Absent absent = Absent::Error);
    bool open(bool missingIsError) { return open(missingIsError ? Absent::Error : Absent::Warning); }
    // Parses a text as if it were the file's content.
    bool parse(std::string text);
    // After a failed open: whether the file was simply not there, and the one line that says why it
    // was not read ("data/Global_Data.xml: file not found").
    bool wasAbsent() const { return absent_; }
    const std::string& openProblem() const { return openProblem_; }

    const std::string& name() const { return name_; }
    const tinyxml2::XMLElement* root() const { return doc_.RootElement(); }
    // A warning when the root element has another name than the one the file's kind has; the game
    // reads it all the same.
    void checkRoot(const char* expected);
    // The first record of that name under the root; logs when the root holds none.
    const tinyxml2::XMLElement* firstRecord(const char* record);

    // The element's text: its first child when that is text, else "".
    static const char* textOf(const tinyxml2::XMLElement* e);
    // The child's text; null when the child is absent, or empty and required (with a problem).
    const char* text(const tinyxml2::XMLElement* parent, const char* child, Need need);
    // The same for a child already found (`e`, null when the parent has none).
    const char* text(const tinyxml2::XMLElement* parent, const tinyxml2::XMLElement* e, const char* child,
                     Need need);
    // The child for the loader's language of a localized element; null when absent, or empty and
    // required unless `emptyAllowed`.
    const char* localized(const tinyxml2::XMLElement* parent, const char* child, Need need,
                          bool emptyAllowed = false);
    // Integer (C atoi rules) and decimal (C strtod rules) children; false when the field is left as
    // it was. A number with trailing text is reported and keeps its leading part, as atoi would.
    bool readInt(const tinyxml2::XMLElement* parent, const char* child, Need need, int& out);
    bool readFloat(const tinyxml2::XMLElement* parent, const char* child, Need need, float& out);
    bool readInt(const tinyxml2::XMLElement* parent, const tinyxml2::XMLElement* e, const char* child,
                 Need need, int& out);
    // The same within a range; false also when the value is outside it and not clamped.
    bool readInt(const tinyxml2::XMLElement* parent, const char* child, Need need, IntRange range, int& out);
    bool readInt(const tinyxml2::XMLElement* parent, const tinyxml2::XMLElement* e, const char* child,
                 Need need, IntRange range, int& out);
    // Whether `value` of `what` (on `line`) is inside the range, with the error when it is not;
    // `value` is clamped when the range says so.
    bool checkRange(int line, const char* what, int& value, IntRange range);

    // The first child element of each name, found in one walk over the parent's children: a record
    // with many children costs one pass instead of one pass per field.
    template <size_t N>
    static std::array<const tinyxml2::XMLElement*, N> firstChildren(const tinyxml2::XMLElement* parent,
                                                                    const std::string_view (&names)[N]) {
        std::array<const tinyxml2::XMLElement*, N> found{};
        for (const tinyxml2::XMLElement* c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) {
            std::string_view name = c->Name();
            for (size_t i = 0; i < N; ++i) {
                if (found[i] == nullptr && name == names[i]) {
                    found[i] = c;
                    break;
                }
            }
        }
        return found;
    }
    // Same rules on a text already taken from the file; `what` names it in the problem.
    int toInt(const char* text, int line, const char* what);
    float toFloat(const char* text, int line, const char* what);

    // A warning when `stored` is shorter than `source` (a text cut to its capacity).
    void noteTruncation(int line, const char* what, const char* source, const char* stored);

    void error(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void warning(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Goes to the report only; for what the game skips without a word.
    void silentError(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Integer of a text by atoi rules, clamped to the int range. `clean` is false when the text has
    // no digits or has more than white space after them; `inRange` when it had to be clamped.
    static int parseInt(const char* text, bool* clean = nullptr, bool* inRange = nullptr);
    // Decimal by strtod rules, clamped to the float range; infinities and NaN give 0 and not clean.
    static float parseFloat(const char* text, bool* clean = nullptr, bool* inRange = nullptr);

private:
    bool read(Absent absent);
    void add(DataReport::Severity severity, bool logged, int line, const char* format, va_list args);

    std::string name_;
    std::string language_;
    DataReport* report_; // not owned
    tinyxml2::XMLDocument doc_;
    bool absent_ = false;
    std::string openProblem_;
    std::string lastError_;
};
