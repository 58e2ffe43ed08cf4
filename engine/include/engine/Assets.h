#pragma once

#include <functional>
#include <set>
#include <string>

namespace eng {

// What happens when a picture, font, sound or layout file cannot be loaded. Each missing path is
// logged once. In strict mode (tests, --strict-assets) the handler runs too: the driver ends the
// run, tests record the failure.
class Assets {
public:
    static void setStrict(bool strict);
    static bool isStrict();
    static void setStrictHandler(std::function<void(const std::string& kind, const std::string& path)> handler);
    static void reportMissing(const std::string& kind, const std::string& path);
    static const std::set<std::string>& missing();
    static void clearMissing();
};

} // namespace eng
