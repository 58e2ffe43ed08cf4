/*
 * Keeps the state of the running application in file-level variables and drives an app for a set
 * number of frames without a window. A headless run launches the app, then steps the Director
 * frame by frame, drawing into an off-screen canvas for screenshots or through a renderer that
 * only counts. Quit requests, lifecycle events and screenshots reach the run through the shared
 * variables, which have room for one run at a time.
 */
#include "engine/Application.h"

#include "backend/StatsOverlay.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/OffscreenCanvas.h"
#include "engine/Ref.h"

#include <cstdio>
#include <memory>

namespace eng {

namespace {
bool gQuit = false;
int gQuitStatus = 0;
ApplicationDelegate* gRunning = nullptr;
std::function<void(Lifecycle)> gLifecycleObserver;
// The canvas of the headless run in progress (screenshots reuse its uploaded textures).
OffscreenCanvas* gCanvas = nullptr;

std::string framePath(const std::string& dir, uint64_t frame) {
    char name[64];
    std::snprintf(name, sizeof name, "frame_%06llu.png", static_cast<unsigned long long>(frame));
    // Frame 7 in "out" gives "out/frame_000007.png". The zero padding keeps names in frame order
    // when sorted, and an empty dir leaves the bare name.
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}
} // namespace

void Application::setRunning(ApplicationDelegate* app) {
    gRunning = app;
}

void Application::setLifecycleObserver(std::function<void(Lifecycle)> observer) {
    gLifecycleObserver = std::move(observer);
}

void Application::deliver(Lifecycle event) {
    // With no app running the event is dropped and the observer does not hear of it either.
    if (!gRunning) {
        return;
    }
    // The observer is called before the app, so it learns of the event ahead of anything the app
    // does in response.
    if (gLifecycleObserver) {
        gLifecycleObserver(event);
    }
    switch (event) {
    case Lifecycle::Background:
        gRunning->applicationDidEnterBackground();
        break;
    case Lifecycle::Foreground:
        gRunning->applicationWillEnterForeground();
        break;
    case Lifecycle::PauseRequest:
        gRunning->applicationPauseRequested();
        break;
    }
}

void Application::requestQuit(int status) {
    gQuit = true;
    gQuitStatus = status;
}

bool Application::isQuitRequested() {
    return gQuit;
}

// Reading the status also clears the request, so one quit does not end the next run as well.
int Application::takeQuitStatus() {
    int status = gQuitStatus;
    gQuit = false;
    gQuitStatus = 0;
    return status;
}

int Application::runHeadless(ApplicationDelegate& app, const HeadlessOptions& options) {
    Director* director = Director::getInstance();
    // Drops a quit left from before this run. It comes ahead of the launch, so a quit requested
    // while launching is kept and stops the loop before its first step.
    takeQuitStatus();
    std::unique_ptr<OffscreenCanvas> canvas;
    if (!options.screenshotDir.empty()) {
        canvas = std::make_unique<OffscreenCanvas>(options.width, options.height);
        if (!canvas->isValid()) {
            logWarning("Application::runHeadless(): no off-screen renderer; screenshots are off");
            // The run goes on without pictures; from here a null canvas means that frames go to
            // the null renderer.
            canvas.reset();
        }
    }
    // Borrowed from the local owner, so it must be reset before each return; otherwise
    // saveScreenshot() would use a destroyed canvas.
    gCanvas = canvas.get();
    // The run stands in for a device of the design's shape, shown in a window of the options' size.
    director->setFrameSize(Size(854, 1138));
    setRunning(&app);
    bool started = app.applicationDidFinishLaunching();
    // What the start made and nobody kept goes now, as after a frame: a run may end before its first.
    AutoreleasePool::current().drain();
    if (!started) {
        setRunning(nullptr);
        gCanvas = nullptr;
        takeQuitStatus();
        return 1;
    }
    NullRenderer nullRenderer;
    for (uint64_t i = 1; i <= options.frames; ++i) {
        // Checked before each step, so a quit raised during frame 5 lets that frame finish,
        // including its drawing and afterStep.
        if (gQuit || (options.shouldStop && options.shouldStop())) {
            break;
        }
        if (options.beforeStep) {
            options.beforeStep(i);
        }
        director->step();
        // With screenshotEvery 10 and 25 frames, frames 10 and 20 are saved; with 0, only frame
        // 25. When there is a canvas, the frames between shots are stepped but not drawn.
        bool shoot =
            canvas && (options.screenshotEvery ? i % options.screenshotEvery == 0 : i == options.frames);
        if (shoot) {
            canvas->drawScene();
            canvas->savePng(framePath(options.screenshotDir, i));
        } else if (!canvas) {
            // Drawing still runs so that draw-time code is exercised; the null renderer only counts.
            director->drawScene(nullRenderer);
        }
        if (options.afterStep) {
            options.afterStep(i);
        }
    }
    setRunning(nullptr);
    gCanvas = nullptr;
    // Gives 0 unless someone asked to quit with another status.
    return takeQuitStatus();
}

bool Application::saveScreenshot(const std::string& pngPath) {
    // During a run with screenshots its canvas is reused; otherwise a temporary one is made for
    // this single picture.
    if (gCanvas) {
        gCanvas->drawScene();
        return gCanvas->savePng(pngPath);
    }
    OffscreenCanvas canvas;
    if (!canvas.isValid()) {
        logError("Application::saveScreenshot(): no off-screen renderer for %s", pngPath.c_str());
        return false;
    }
    canvas.drawScene();
    return canvas.savePng(pngPath);
}

} // namespace eng
