#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

// The three operations the platform calls over the life of the game.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Start: set up the display, state and first scene. Returns false to quit at once.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window lost focus or was minimised.
    virtual void applicationDidEnterBackground() = 0;
    // The window came back.
    virtual void applicationWillEnterForeground() = 0;
    // The player asked to pause (Escape, the phone's back key).
    virtual void applicationPauseRequested() {}
};

// What happens to the game from outside, besides touches: it leaves the foreground, comes back, or
// the player asks for a pause.
enum class Lifecycle { Background, Foreground, PauseRequest };

struct WindowOptions {
    std::string title = "Tweebloom";
    // The window's size at start; the game's whole screen shows in it at any size, scaled to fit
    // and centred.
    int width = 480;
    int height = 640;
    bool fullscreen = false;
    bool vsync = true;
    // A file of extra pad mappings in the community's text format, read when it is there; SDL's
    // own database and its environment variables are read in any case.
    std::string padMappings;

    // Watching a recorded run: nothing the player does reaches the game; keys and pads steer the
    // playback instead. Space or P (a pad's South) pauses and goes on; Right, N or "." (the d-pad's
    // right) runs one frame while paused; Up or + (d-pad up) doubles the speed, to 16 times at
    // most; Down or - (d-pad down) halves it, to a quarter at least; Escape (East) closes. Losing
    // the focus does not pause the game (nothing is told to the game that the recording did not
    // hold). The frames before `playbackSkipTo` run as fast as they can, drawn now and then.
    bool playback = false;
    uint64_t playbackSkipTo = 0;
    // Asked before each step: false once the recording has ended (the picture stays until closed).
    std::function<bool()> playbackHasMore;
};

// How a playback stands (for what the game shows about it).
struct PlaybackState {
    bool paused = false;
    // Steps per 1/60 s of real time.
    double speed = 1;
    // Frames before the part worth watching are still being run through.
    bool skipping = false;
};

struct HeadlessOptions {
    uint64_t frames = 0;          // fixed steps to run after start
    std::string screenshotDir;    // when set, frames are drawn off-screen and saved as PNG
    uint64_t screenshotEvery = 0; // 0: only after the last frame
    // The size of the window the run stands in for, pixels: screenshots have this size and show
    // the game's screen as a window of this size would.
    int width = 854;
    int height = 1138;
    // Called before each step with the number of the frame about to run (1-based): input replay.
    std::function<void(uint64_t frame)> beforeStep;
    // Called after each step (and after its screenshot, if any): state dumps.
    std::function<void(uint64_t frame)> afterStep;
    // Asked before each step; true ends the run early (a strict-asset failure, say).
    std::function<bool()> shouldStop;
};

// Runs the game. The engine's backends live behind these two calls; game code never sees SDL.
class Application {
public:
    // Opens a resizable window (F11 toggles fullscreen) and runs until it is closed or the process
    // gets SIGINT or SIGTERM (then the status is 128 + the signal). The loop accumulates real time
    // and runs as many fixed steps as are due (StepClock), then draws once.
    // Input: the mouse is touch 0; fingers get ids 1-99; Space or Up holds touch 100 at the screen's
    // centre; Z, M, Q, P hold touches 101-104 on the corner pads (bottom-left, bottom-right, top-left,
    // top-right). Game pads plugged in (SDL's game controllers) come to the director's pad
    // dispatcher, never as touches. F11 toggles fullscreen, F12 saves a screenshot in the writable directory,
    // Escape leaves fullscreen or else asks for a pause. Losing focus or being minimised cancels the touches
    // down and calls applicationDidEnterBackground; coming back calls applicationWillEnterForeground. Returns
    // the process exit status: 1 when there is no display or the start declines, else 0.
    static int runWindow(ApplicationDelegate& app, const WindowOptions& options);
    // Runs with no window at all: a null renderer, or SDL's software renderer on an off-screen
    // surface of the options' size when screenshots are asked for (saved as DIR/frame_NNNNNN.png,
    // NNNNNN the frame number). Returns the process exit status: 1 when the start declines, else 0.
    static int runHeadless(ApplicationDelegate& app, const HeadlessOptions& options);
    // The playback of the window that runs (WindowOptions::playback).
    static PlaybackState playbackState();
    // Draws the running scene off-screen and saves it as a PNG. False (and a log line) on failure.
    static bool saveScreenshot(const std::string& pngPath);
    // Tells the running game of a lifecycle event, as the window does when it loses focus or gets
    // Escape; an input script replays them the same way. Nothing when no game runs.
    static void deliver(Lifecycle event);
    // Sees every lifecycle event delivered, before the game does (the driver records runs with it);
    // null to stop.
    static void setLifecycleObserver(std::function<void(Lifecycle)> observer);

    // Ends the running loop (window or headless) after the current step; `status` becomes the run's
    // exit status. A strict-asset failure handler calls this, for one.
    static void requestQuit(int status = 0);
    static bool isQuitRequested();
    // Tells the player why the game cannot go on, in one line, and ends the run with `status`: a
    // "tweebloom: " line on stderr, and a message box over the window when one is open.
    static void quitWithMessage(const std::string& message, int status);
    // The status asked for, clearing the request (each run starts afresh).
    static int takeQuitStatus();
    // The game that lifecycle events go to while a loop runs (null between runs).
    static void setRunning(ApplicationDelegate* app);
};

} // namespace eng
