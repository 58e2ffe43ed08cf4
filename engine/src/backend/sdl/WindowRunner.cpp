#include "engine/Application.h"

#include "backend/StatsOverlay.h"
#include "backend/sdl/SdlGamepads.h"
#include "backend/sdl/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MixerAudio.h"
#include "engine/Ref.h"
#include "engine/StepClock.h"
#include "text/FontLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

namespace eng {

namespace {

static_assert(StepClock::kStepSeconds == Director::kStepSeconds);
constexpr int kPlayerTouchId = 100;

// The open window, for a message box over it.
SDL_Window* gWindow = nullptr;

// A stop asked for from outside (Ctrl+C in the terminal, a kill): the loop ends as if the window
// were closed, so that the run ends the ordinary way.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void askToStop(int signal) {
    gStopSignal = signal;
}

PlaybackState gPlayback;

// Keyboard stand-ins for fingers: the player's touch, and one per versus corner pad.
struct KeyTouch {
    SDL_Keycode key;
    int id;
};
const KeyTouch kKeyTouches[] = {
    {SDLK_SPACE, kPlayerTouchId},
    {SDLK_UP, kPlayerTouchId}, // centre of the screen
    {SDLK_z, 101},             // bottom-left pad
    {SDLK_m, 102},             // bottom-right pad
    {SDLK_q, 103},             // top-left pad
    {SDLK_p, 104},             // top-right pad
};

// Centre of a key's touch, in design units: the screen centre, or a corner pad of the 640-wide
// play area centred on the screen.
Vec2 keyTouchPoint(int id) {
    Size v = Director::getInstance()->getVisibleSize();
    float m = (v.width - 640) / 2;
    switch (id) {
    case 101:
        return {m + 0.05f * 640, 0.12f * v.height};
    case 102:
        return {m + 0.95f * 640, 0.12f * v.height};
    case 103:
        return {m + 0.05f * 640, 0.62f * v.height};
    case 104:
        return {m + 0.95f * 640, 0.62f * v.height};
    default:
        return {v.width / 2, v.height / 2};
    }
}

class WindowLoop {
public:
    WindowLoop(ApplicationDelegate& app, SDL_Window* window, SDL_Renderer* sdl, SdlGamepads& pads,
               const WindowOptions& options)
        : app_(app), window_(window), renderer_(sdl), pads_(pads), options_(options) {
        renderer_.setPresent(true);
        renderer_.setOverlay([this](Renderer& r) { stats_.draw(r); });
    }

    int run();

private:
    // Playback: steers it by a key or a pad's button; true when the event was one of those.
    bool steerPlayback(const SDL_Event& e);
    // The steps due now; drawing follows them.
    int playbackSteps(double elapsed);
    void handle(const SDL_Event& e);
    void handleKey(const SDL_KeyboardEvent& k, bool down);
    void handleWindow(const SDL_WindowEvent& w);
    Vec2 fromWindow(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool create);
    void enterBackground();
    void enterForeground();

    ApplicationDelegate& app_;
    SDL_Window* window_;
    SdlRenderer renderer_;
    StatsOverlay stats_;
    SdlGamepads& pads_;
    const WindowOptions& options_;
    PadDispatcher playbackPads_;
    double playbackPending_ = 0;
    bool stepOnce_ = false;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    bool redraw_ = true;
    std::map<int, bool> keyDown_;
    std::map<SDL_FingerID, int> fingers_;
};

// A point of the window (in its own units, which are not pixels on a high-density display) in
// design units, through the viewport the picture is drawn with.
Vec2 WindowLoop::fromWindow(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(renderer_.target(), &pw, &ph);
    Viewport v = Director::getInstance()->viewportIn(Size(float(pw), float(ph)));
    return v.toDesign({x * float(pw) / float(std::max(w, 1)), y * float(ph) / float(std::max(h, 1))});
}

int WindowLoop::fingerId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    // Small ids of our own, reused once a finger lifts; 1..99 keep clear of the mouse and the keys.
    for (int id = 1; id < 100; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; });
        if (!used) {
            fingers_[finger] = id;
            return id;
        }
    }
    return -1;
}

void WindowLoop::enterBackground() {
    if (background_) {
        return;
    }
    background_ = true;
    Director::getInstance()->getTouchDispatcher()->cancelAll();
    Director::getInstance()->getPadDispatcher()->releaseAll();
    mouseDown_ = false;
    keyDown_.clear();
    fingers_.clear();
    Application::deliver(Lifecycle::Background);
    // What the game shows while it waits (its pause pop-up) is drawn before the loop rests.
    redraw_ = true;
}

void WindowLoop::enterForeground() {
    if (!background_) {
        return;
    }
    background_ = false;
    Application::deliver(Lifecycle::Foreground);
    redraw_ = true;
}

void WindowLoop::handleWindow(const SDL_WindowEvent& w) {
    switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        // The game's screen keeps its size; the picture is fitted to the window as it is drawn.
        redraw_ = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        redraw_ = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) {
            enterForeground();
        }
        break;
    default:
        break;
    }
}

void WindowLoop::handleKey(const SDL_KeyboardEvent& k, bool down) {
    if (EditBox* box = EditBox::active()) {
        if (down) {
            if (k.keysym.sym == SDLK_BACKSPACE) {
                box->deleteBackward();
            } else if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) {
                box->endEditing(true);
            } else if (k.keysym.sym == SDLK_ESCAPE) {
                box->endEditing(false);
            }
        }
        return;
    }
    if (k.repeat) {
        return;
    }
    if (down && k.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw_ = true;
        return;
    }
    if (down && k.keysym.sym == SDLK_ESCAPE) {
        // Out of fullscreen first; in a window, the game pauses.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
            SDL_SetWindowFullscreen(window_, 0);
            redraw_ = true;
        } else {
            Application::deliver(Lifecycle::PauseRequest);
        }
        return;
    }
    if (down && k.keysym.sym == SDLK_F12) {
        char name[64];
        std::snprintf(name, sizeof name, "screenshot_%06llu.png",
                      static_cast<unsigned long long>(Director::getInstance()->getFrameCount()));
        std::string path = FileUtils::getInstance()->getWritablePath() + name;
        if (Application::saveScreenshot(path)) {
            log("screenshot saved: %s", path.c_str());
        }
        return;
    }
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    for (const KeyTouch& kt : kKeyTouches) {
        if (kt.key != k.keysym.sym) {
            continue;
        }
        bool& held = keyDown_[kt.id];
        if (down && !held) {
            held = true;
            touches->touchesBegan({{kt.id, keyTouchPoint(kt.id)}});
        } else if (!down && held) {
            held = false;
            touches->touchesEnded({{kt.id, keyTouchPoint(kt.id)}});
        }
        return;
    }
}

bool WindowLoop::steerPlayback(const SDL_Event& e) {
    enum class Ask { None, Pause, Step, Faster, Slower, Close };
    Ask ask = Ask::None;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        switch (e.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_p:
            ask = Ask::Pause;
            break;
        case SDLK_RIGHT:
        case SDLK_n:
        case SDLK_PERIOD:
            ask = Ask::Step;
            break;
        case SDLK_UP:
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            ask = Ask::Faster;
            break;
        case SDLK_DOWN:
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            ask = Ask::Slower;
            break;
        case SDLK_ESCAPE:
            ask = Ask::Close;
            break;
        default:
            break;
        }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            ask = Ask::Pause;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            ask = Ask::Step;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            ask = Ask::Faster;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            ask = Ask::Slower;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            ask = Ask::Close;
            break;
        default:
            break;
        }
    }
    switch (ask) {
    case Ask::None:
        return false;
    case Ask::Pause:
        gPlayback.paused = !gPlayback.paused;
        break;
    case Ask::Step:
        if (gPlayback.paused) {
            stepOnce_ = true;
        }
        break;
    case Ask::Faster:
        gPlayback.speed = std::min(gPlayback.speed * 2, 16.0);
        break;
    case Ask::Slower:
        gPlayback.speed = std::max(gPlayback.speed / 2, 0.25);
        break;
    case Ask::Close:
        quit_ = true;
        break;
    }
    playbackPending_ = 0;
    redraw_ = true;
    return true;
}

int WindowLoop::playbackSteps(double elapsed) {
    if (options_.playbackHasMore && !options_.playbackHasMore()) {
        return 0;
    }
    gPlayback.skipping = Director::getInstance()->getFrameCount() + 1 < options_.playbackSkipTo;
    if (gPlayback.skipping) {
        return -1; // as many as fit in a moment
    }
    if (gPlayback.paused) {
        int steps = stepOnce_ ? 1 : 0;
        stepOnce_ = false;
        return steps;
    }
    playbackPending_ += std::min(elapsed, 0.25) * gPlayback.speed;
    int steps = int(playbackPending_ / StepClock::kStepSeconds + 1e-6);
    playbackPending_ -= steps * StepClock::kStepSeconds;
    return std::min(steps, 64);
}

void WindowLoop::handle(const SDL_Event& e) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (options_.playback) {
        // Only the window's own events go on: the recording plays the input.
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                redraw_ = true;
            }
        } else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12)) {
            handleKey(e.key, true);
        } else if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED ||
                   e.type == SDL_CONTROLLERBUTTONDOWN) {
            // Pads are opened to steer the playback; the game never hears of them.
            pads_.handle(e, playbackPads_);
            steerPlayback(e);
        } else {
            steerPlayback(e);
        }
        return;
    }
    if (pads_.handle(e, *Director::getInstance()->getPadDispatcher())) {
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindow(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(e.key, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (EditBox* box = EditBox::active()) {
            box->insertText(e.text.text);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Fingers come as finger events; SDL's copies of them as mouse events are dropped.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
            mouseDown_ = true;
            touches->touchesBegan({{0, fromWindow(float(e.button.x), float(e.button.y))}});
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            touches->touchesMoved({{0, fromWindow(float(e.motion.x), float(e.motion.y))}});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            touches->touchesEnded({{0, fromWindow(float(e.button.x), float(e.button.y))}});
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) {
            break;
        }
        // Finger positions come as fractions of the window.
        int w = 1, h = 1;
        SDL_GetWindowSize(window_, &w, &h);
        TouchPoint p{id, fromWindow(e.tfinger.x * float(w), e.tfinger.y * float(h))};
        if (e.type == SDL_FINGERDOWN) {
            touches->touchesBegan({p});
        } else if (e.type == SDL_FINGERMOTION) {
            touches->touchesMoved({p});
        } else {
            fingers_.erase(e.tfinger.fingerId);
            touches->touchesEnded({p});
        }
        break;
    }
    default:
        break;
    }
}

int WindowLoop::run() {
    bool started = app_.applicationDidFinishLaunching();
    // What the start made and nobody kept goes now, as after a frame: a run may end before its first.
    AutoreleasePool::current().drain();
    if (!started) {
        return 1;
    }
    if (Application::isQuitRequested()) {
        return 0;
    }
    Director* director = Director::getInstance();
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    uint64_t lastFlush = last;
    StepClock clock;
    while (!quit_ && !Application::isQuitRequested() && !gStopSignal) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
        }
        uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = double(now - last) / freq;
        last = now;
        if (double(now - lastFlush) / freq >= 1.0) {
            // Someone may be watching the terminal: the log's lines come out at least once a second.
            flushLog();
            lastFlush = now;
        }
        if (background_) {
            // Nothing runs while away; coming back must not replay the time spent there. The
            // window still shows the game as it stopped when it is uncovered or resized.
            clock.reset();
            if (redraw_) {
                redraw_ = false;
                director->drawScene(renderer_);
            }
            SDL_Delay(50);
            continue;
        }
        int steps = 0;
        if (!options_.playback) {
            steps = clock.advance(elapsed);
            for (int i = 0; i < steps && !Application::isQuitRequested(); ++i) {
                director->step();
            }
        } else if ((steps = playbackSteps(elapsed)) < 0) {
            // Running through: steps for a twentieth of a second, then a picture to show it goes on.
            steps = 0;
            uint64_t until = SDL_GetPerformanceCounter() + uint64_t(freq / 20);
            while (SDL_GetPerformanceCounter() < until && !Application::isQuitRequested() &&
                   director->getFrameCount() + 1 < options_.playbackSkipTo &&
                   (!options_.playbackHasMore || options_.playbackHasMore())) {
                director->step();
                ++steps;
            }
            last = SDL_GetPerformanceCounter();
        } else {
            for (int i = 0; i < steps && !Application::isQuitRequested(); ++i) {
                director->step();
            }
        }
        // Nothing moved since the last picture: no need to draw it again.
        if (steps == 0 && !redraw_) {
            SDL_Delay(1);
            continue;
        }
        redraw_ = false;
        director->drawScene(renderer_);
        stats_.frameTook(double(SDL_GetPerformanceCounter() - now) / freq);
    }
    // The statistics of the last picture may have made a texture after the frame's pool was drained.
    AutoreleasePool::current().drain();
    return 0;
}

} // namespace

PlaybackState Application::playbackState() {
    return gPlayback;
}

void Application::quitWithMessage(const std::string& message, int status) {
    flushLog(); // what led here comes before it
    std::fprintf(stderr, "tweebloom: %s\n", message.c_str());
    if (gWindow != nullptr) {
        // A message box does not wrap its text: lines of about forty characters, broken at spaces.
        std::string box = message;
        for (size_t lineStart = 0, space = 0; (space = box.find(' ', lineStart + 40)) != std::string::npos;) {
            box[space] = '\n';
            lineStart = space + 1;
        }
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tweebloom", box.c_str(), gWindow);
    }
    requestQuit(status);
}

int Application::runWindow(ApplicationDelegate& app, const WindowOptions& options) {
    // Our own handlers for a stop from outside: SDL's would only post a quit event, which a loop
    // busy elsewhere may not read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("Application::runWindow(): SDL cannot start: %s", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Typing is only wanted while an edit box has the keyboard.
    SDL_StopTextInput();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        logError("Application::runWindow(): no window: %s", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, rflags);
    if (!sdl) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        logError("Application::runWindow(): no renderer: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    log("Application::runWindow(): %d x %d window, %s renderer%s", options.width, options.height, info.name,
        (info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : "");
    auto audio = std::make_unique<MixerAudio>();
    if (audio->isOpen()) {
        Audio::install(std::move(audio));
    } else {
        logWarning("Application::runWindow(): no sound device; sound is off");
    }
    int status = 0;
    Application::takeQuitStatus();
    gStopSignal = 0;
    auto previousInt = std::signal(SIGINT, askToStop);
    auto previousTerm = std::signal(SIGTERM, askToStop);
    {
        SdlGamepads pads;
        pads.open(options.padMappings);
        gPlayback = PlaybackState{};
        WindowLoop loop(app, window, sdl, pads, options);
        gWindow = window;
        setRunning(&app);
        status = loop.run();
        setRunning(nullptr);
        gWindow = nullptr;
        // The pads go with the window; the game, ending, need not hear them leave.
        Director::getInstance()->getPadDispatcher()->reset();
    }
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    if (gStopSignal && status == 0) {
        status = 128 + int(gStopSignal); // what a shell reports for a process stopped by the signal
    }
    int asked = Application::takeQuitStatus();
    if (status == 0) {
        status = asked;
    }
    Audio::install(nullptr);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    FontLibrary::closeAll();
    SDL_Quit();
    return status;
}

} // namespace eng
