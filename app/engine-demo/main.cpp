/*
 * Reads the command line and runs DemoApp either in a window or headless for a set number of
 * frames. An unknown option, or one whose value is missing, ends the program with status 2 before
 * the app is built. The frame count and the screenshot name are used on the headless path only.
 */
#include "DemoApp.h"

#include "engine/Application.h"
#include "engine/Log.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// engine-demo                                  a window (F11 fullscreen, F12 screenshot)
// engine-demo --headless [--frames N] [--screenshot FILE]
int main(int argc, char** argv) {
    bool headless = false;
    std::string screenshot;
    unsigned long frames = 90;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtoul(argv[++i], nullptr, 10);
        } else {
            eng::log("usage: engine-demo [--headless [--frames N] [--screenshot FILE]]");
            return 2;
        }
    }
    // The error_code overload does not throw; on failure it returns an empty path, and the asset
    // directory becomes relative to the working directory.
    std::error_code ec;
    std::string assets = (std::filesystem::temp_directory_path(ec) / "tweebloom-engine-demo").string();
    DemoApp app(assets);
    if (!headless) {
        eng::WindowOptions options;
        options.title = "Tweebloom engine demo";
        options.width = 540;
        options.height = 720;
        return eng::Application::runWindow(app, options);
    }
    eng::HeadlessOptions options;
    options.frames = frames;
    int status = eng::Application::runHeadless(app, options);
    // The picture is saved only after a successful run, and a failed save turns status 0 into 1.
    if (status == 0 && !screenshot.empty() && !eng::Application::saveScreenshot(screenshot)) {
        return 1;
    }
    return status;
}
