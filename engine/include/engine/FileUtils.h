#pragma once

#include <string>
#include <vector>

namespace eng {

// Finds files under the search paths (an update directory can be put first) and reads them.
// Relative names such as "data/Global_Data.xml" are looked up in each search path in order.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return paths_; }
    void addSearchPath(const std::string& path, bool front = false);
    // The first existing match; an absolute path is returned as it is when it exists; "" when none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Reads a whole file found through the search paths (or an absolute path).
    bool getContents(const std::string& name, std::string& out) const;

    // Pictures in a language: with the language "JPN", "material/go.png" is drawn from
    // "material/go_JPN.png" when that file exists (the rule the title's "splash_JPN.ccbi" follows),
    // else from itself. "" for none.
    void setPictureLanguage(const std::string& code) { pictureLanguage_ = code; }
    const std::string& getPictureLanguage() const { return pictureLanguage_; }
    // The name a picture is read from: its language's version when there is one.
    std::string localizedPictureName(const std::string& name) const;

    // Why a bounded read gave nothing. A folder of the name is passed over, as by getContents; the
    // first match that is something else decides.
    enum class Read {
        Done,
        Absent,     // no file of that name on the search paths
        NotRegular, // a pipe, device or socket: refused without opening it for reading
        TooLarge,   // more than the bytes allowed
        Failed,     // there, but it cannot be read
    };
    // Reads a whole regular file of at most `maxBytes`, found like getContents. Never waits on a
    // pipe or a device in place of a file.
    Read readContents(const std::string& name, std::string& out, size_t maxBytes) const;
    // The same for one path as it stands (no search paths); a folder there reads as Absent.
    static Read readRegularFile(const std::string& path, std::string& out, size_t maxBytes);

    void setWritablePath(const std::string& path);
    // Ends with '/'.
    const std::string& getWritablePath() const { return writable_; }

    static bool readFile(const std::string& path, std::string& out);
    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
    static bool createDirectories(const std::string& path);
    // The folder of the running program, ending with '/'; "" when it cannot be told.
    static std::string getExecutableDirectory();
    // The user's data folder for this program (created if needed), ending with '/'; "" when the
    // system offers none.
    static std::string getUserDataDirectory(const std::string& organisation, const std::string& application);

private:
    std::vector<std::string> paths_;
    std::string writable_ = "./";
    std::string pictureLanguage_;
};

} // namespace eng
