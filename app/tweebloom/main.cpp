#include "GameSetup.h"
#include "HeadlessLoop.h"
#include "LaunchOptions.h"

#include "core/AppDelegate.h"

#include <cstdio>
#include <string>

namespace {

int fail(std::string message) {
    // One line, whatever the option text held.
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    std::fprintf(stderr, "tweebloom: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        return fail(error + " (" + LaunchOptions::usage() + ")");
    }
    if (options.help) {
        std::printf("%s\n", LaunchOptions::usage());
        return 0;
    }
    if (!GameSetup::apply(options, error)) {
        return fail(error);
    }

    AppDelegate app;
    if (!options.headless) {
        return fail("this build has no window yet; run with --headless");
    }
    eng::HeadlessOptions headless;
    headless.frames = options.frames;
    return HeadlessLoop::run(app, headless);
}
