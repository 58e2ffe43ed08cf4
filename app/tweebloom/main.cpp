#include "GameSetup.h"
#include "LaunchOptions.h"

#include "core/AppDelegate.h"
#include "core/GlobalData.h"
#include "core/SceneRegistry.h"
#include "platform/DesktopHost.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Director.h"

#include <cstdio>
#include <string>

namespace {

int fail(std::string message, int status) {
    // One line, whatever the option text held.
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    std::fprintf(stderr, "tweebloom: %s\n", message.c_str());
    return status;
}

// The game's entry, then, when asked, straight to one screen by its next-scene code.
class StartingApp : public AppDelegate {
public:
    explicit StartingApp(int startCode) : startCode_(startCode) {}
    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) {
            return false;
        }
        if (startCode_ > 0) {
            GlobalData::shareGlobalData()->setNextScene(startCode_);
            eng::Scene* scene = SceneRegistry::shareSceneRegistry()->build(startCode_);
            if (!scene) {
                std::fprintf(stderr, "tweebloom: --start %d: no screen has that code\n", startCode_);
                return false;
            }
            eng::Director::getInstance()->replaceScene(scene);
        }
        return true;
    }

private:
    int startCode_;
};

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        return fail(error + " (" + LaunchOptions::usage() + ")", 2);
    }
    if (options.help) {
        std::printf("%s\n", LaunchOptions::usage());
        return 0;
    }
    if (!GameSetup::apply(options, error)) {
        return fail(error, 2);
    }

    // With strict assets the first missing file ends the run: the clock stops and the program
    // fails once the runner returns.
    std::string missing;
    eng::Assets::setStrictHandler([&missing](const std::string& kind, const std::string& path) {
        if (missing.empty()) {
            missing = kind + " " + path;
            eng::Director::getInstance()->stopAnimation();
        }
    });

    // The desktop stands in for the phone host: no advertisements, the locale's language.
    DesktopHost::install();
    StartingApp app(options.startCode);
    int status = 0;
    if (options.headless) {
        eng::HeadlessOptions headless;
        headless.frames = options.frames;
        status = eng::Application::runHeadless(app, headless);
    } else {
        status = eng::Application::runWindow(app, eng::WindowOptions{});
    }
    eng::Assets::setStrictHandler(nullptr);
    if (!missing.empty()) {
        return fail("missing asset: " + missing, 3);
    }
    return status;
}
