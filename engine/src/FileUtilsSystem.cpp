/*
 * Asks SDL for the program's folder and the user's data folder.
 */
#include "engine/FileUtils.h"

#include <SDL.h>

namespace eng {

namespace {
std::string takeSdlPath(char* path) {
    if (!path) {
        return "";
    }
    std::string result = path;
    // SDL leaves the string to the caller, so it is freed once copied; a null path becomes an
    // empty string.
    SDL_free(path);
    if (!result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}
} // namespace

std::string FileUtils::getExecutableDirectory() {
    return takeSdlPath(SDL_GetBasePath());
}

std::string FileUtils::getUserDataDirectory(const std::string& organisation, const std::string& application) {
    return takeSdlPath(SDL_GetPrefPath(organisation.c_str(), application.c_str()));
}

} // namespace eng
