/*
 * Gives the host bridge its desktop methods, so the game's advertisement and language calls find
 * something to run. The language is worked out at each call, not at installation.
 */
#include "platform/DesktopHost.h"

#include "platform/HostBridge.h"

#include "engine/Log.h"

#include <cstdlib>
#include <cstring>

void DesktopHost::install(const std::string& language) {
    HostBridge* bridge = HostBridge::shareHostBridge();
    bridge->registerIntMethod(HostBridge::kAdClass, "showAdScene", [](int placement) {
        eng::logDebug("DesktopHost: showAdScene(%d)", placement);
    });
    bridge->registerIntMethod(HostBridge::kAdClass, "reportAdRejected", [](int placement) {
        eng::logDebug("DesktopHost: reportAdRejected(%d)", placement);
    });
    // The text is captured by value because the lambda outlives the argument.
    bridge->registerStringMethod(HostBridge::kBillingClass, "getLanguage", [language] {
        if (!language.empty()) {
            return language;
        }
        const char* locale = std::getenv("LC_ALL");
        // An empty variable counts as unset, here and for the next one.
        if (!locale || !*locale) {
            locale = std::getenv("LC_MESSAGES");
        }
        if (!locale || !*locale) {
            locale = std::getenv("LANG");
        }
        return languageFor(std::getenv("TWEEBLOOM_LANGUAGE"), locale);
    });
}

std::string DesktopHost::languageFor(const char* setting, const char* locale) {
    if (setting && *setting) {
        return setting;
    }
    // Only the first two letters count: "ja_JP.UTF-8" gives "JPN", while "de_DE" or null gives
    // "ENG".
    if (locale && std::strncmp(locale, "ja", 2) == 0) {
        return "JPN";
    }
    return "ENG";
}
