/*
 * Remembers which asset paths were reported missing and logs a warning the first time a path comes
 * in. In strict mode a handler, if one is set, gets the same report.
 */
#include "engine/Assets.h"

#include "engine/Log.h"

namespace eng {

namespace {
bool gStrict = false;
std::function<void(const std::string&, const std::string&)> gHandler;
std::set<std::string>& missingSet() {
    static std::set<std::string> s;
    return s;
}
} // namespace

void Assets::setStrict(bool strict) {
    gStrict = strict;
}
bool Assets::isStrict() {
    return gStrict;
}

void Assets::setStrictHandler(std::function<void(const std::string&, const std::string&)> handler) {
    gHandler = std::move(handler);
}

void Assets::reportMissing(const std::string& kind, const std::string& path) {
    // Keyed by path alone: a repeat under another kind stays silent until clearMissing().
    if (!missingSet().insert(path).second) {
        return;
    }
    logWarning("missing %s: %s", kind.c_str(), path.c_str());
    if (gStrict && gHandler) {
        gHandler(kind, path);
    }
}

const std::set<std::string>& Assets::missing() {
    return missingSet();
}
void Assets::clearMissing() {
    missingSet().clear();
}

} // namespace eng
