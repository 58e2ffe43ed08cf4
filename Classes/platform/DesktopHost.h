#pragma once

#include <string>

// The host of the desktop build. There are no advertisements on the desktop: the two advertising
// calls only log their placement code. The language is "JPN" for a Japanese locale and "ENG"
// otherwise; the setting TWEEBLOOM_LANGUAGE (an environment variable) overrides it.
class DesktopHost {
public:
    // Registers the host's three methods with the bridge. A `language` ("ENG", "JPN") is the one
    // reported, whatever the locale says; "" leaves it to the setting and the locale.
    static void install(const std::string& language = "");
    // The language code for the given override and locale texts (exposed for tests).
    static std::string languageFor(const char* setting, const char* locale);
};
