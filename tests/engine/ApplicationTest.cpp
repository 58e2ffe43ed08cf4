/*
 * Runs a tiny game through the engine's headless and window loops and checks frame counts, exit
 * statuses, screenshots and the touches that input turns into; two more tests cover the mixer and
 * the recording audio. The window tests push their SDL events from the game's launch hook, so that
 * these wait in the queue when the loop starts, and finish with a quit event, which lets runWindow
 * return. Positions are in a design space of 854 by 1138 with y pointing up, while mouse events
 * and picture rows count from the top, so the tests convert between the two.
 */
#include "DrawingTestSupport.h"

#include "engine/Application.h"
#include "engine/MixerAudio.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <functional>

using namespace eng;

namespace {

// A game in miniature: a red square in the middle that moves right one unit a frame.
struct TinyGame : ApplicationDelegate {
    // Set to false to have the game decline its launch, before it creates anything.
    bool launch = true;
    // Null until a launch succeeds. The tests read the position through it after a run to see how
    // many frames were played.
    Sprite* square = nullptr;
    int background = 0, foreground = 0;
    // Called once the scene has been handed to the director and before the launch returns, which
    // makes it the place to add touch handlers and queue events.
    std::function<void()> onLaunch;
    bool applicationDidFinishLaunching() override {
        if (!launch) {
            return false;
        }
        Scene* s = Scene::create();
        std::vector<uint8_t> px(40 * 40 * 4, 255);
        // The pixels start as opaque white with four bytes each; clearing green and blue leaves
        // red with full alpha.
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i + 1] = px[i + 2] = 0;
        }
        square = Sprite::createWithTexture(Texture::createWithPixels(40, 40, std::move(px), "square"));
        // Half of 854 and half of 1138, the middle of the design screen.
        square->setPosition(427, 569);
        // The step ignores the frame time, so the distance moved equals the number of frames. The
        // callback captures the game, which must therefore outlive it.
        square->schedule([this](float) { square->setPositionX(square->getPositionX() + 1); }, "move");
        s->addChild(square);
        Director::getInstance()->runWithScene(s);
        if (onLaunch) {
            onLaunch();
        }
        return true;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// Clears what an earlier run may have left and returns a path that does not exist yet; whoever
// uses it has to create the folder.
std::string tempDir(const char* name) {
    std::string d = std::filesystem::temp_directory_path().string() + "/" + name;
    std::filesystem::remove_all(d);
    return d;
}

Color4B pngPixel(const std::string& path, int x, int yFromTop) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        // Alpha 0 marks a file that could not be loaded. The coordinates are not checked, so the
        // caller must keep them inside the picture.
        return {0, 0, 0, 0};
    }
    // RGBA32 puts the bytes in the order red, green, blue, alpha in memory on any byte order, so
    // they can be read one by one.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // Rows are pitch bytes apart, which can be more than the width times 4. The colour is copied
    // out before the surface is freed.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + yFromTop * rgba->pitch + x * 4;
    Color4B c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

} // namespace

class ApplicationTest : public DrawingTest {};

TEST_F(ApplicationTest, HeadlessRunsTheFramesAndShootsOnRequest) {
    TinyGame game;
    std::vector<uint64_t> before, after;
    HeadlessOptions options;
    options.frames = 20;
    options.screenshotDir = tempDir("tweebloom-headless-test");
    // With 20 frames this gives pictures at 10 and 20. The folder has not been made here, so the
    // run has to create it.
    options.screenshotEvery = 10;
    options.beforeStep = [&](uint64_t f) { before.push_back(f); };
    options.afterStep = [&](uint64_t f) {
        after.push_back(f);
        // Inside the hook the director must already have counted the frame that has just been
        // stepped.
        EXPECT_EQ(Director::getInstance()->getFrameCount(), f);
    };
    EXPECT_EQ(Application::runHeadless(game, options), 0);
    EXPECT_EQ(before.size(), 20u);
    EXPECT_EQ(after.size(), 20u);
    // Frames are numbered from 1, so the last of the 20 is frame 20.
    EXPECT_EQ(before.front(), 1u);
    EXPECT_FLOAT_EQ(game.square->getPositionX(), 427 + 20);

    // Frame 10: the square's centre is at x = 437; the picture's rows run from the top.
    std::string shot = options.screenshotDir + "/frame_000010.png";
    ASSERT_TRUE(std::filesystem::exists(shot));
    ASSERT_TRUE(std::filesystem::exists(options.screenshotDir + "/frame_000020.png"));
    EXPECT_FALSE(std::filesystem::exists(options.screenshotDir + "/frame_000015.png"));
    // The square is 40 wide, so around 437 it reaches from 417 to 457: 455 is inside it and 459,
    // tested next, is outside. Subtracting from 1138 turns the height from the bottom into a row
    // from the top.
    Color4B c = pngPixel(shot, 437 + 18, 1138 - 569);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(pngPixel(shot, 437 + 22, 1138 - 569).r, 0);

    // A screenshot asked for by code, and a path that cannot be written.
    std::string one = options.screenshotDir + "/sub/one.png";
    // The folder "sub" does not exist yet, so saving has to create it as well.
    EXPECT_TRUE(Application::saveScreenshot(one));
    // The run has ended by now, so the square is where frame 20 left it, at 427 + 20.
    EXPECT_EQ(pngPixel(one, 447, 1138 - 569).r, 255);
    EXPECT_FALSE(Application::saveScreenshot("/proc/no/such/dir/shot.png"));
    std::filesystem::remove_all(options.screenshotDir);
}

TEST_F(ApplicationTest, HeadlessWithoutPicturesDeclinedOrStoppedEarly) {
    TinyGame game;
    HeadlessOptions options;
    options.frames = 600;
    EXPECT_EQ(Application::runHeadless(game, options), 0);
    EXPECT_FLOAT_EQ(game.square->getPositionX(), 427 + 600);

    TinyGame no;
    no.launch = false;
    int steps = 0;
    // The hook stays in options and keeps counting through the later runs, so steps has to be
    // reset wherever a fresh count is needed.
    options.beforeStep = [&](uint64_t) { ++steps; };
    // A declined launch gives status 1, and no frame may be stepped.
    EXPECT_EQ(Application::runHeadless(no, options), 1);
    EXPECT_EQ(steps, 0);

    // Stopped early from outside (a strict-asset failure in the game's driver).
    TinyGame cut;
    // The counter is still 0 after the declined launch. The fifth step brings it to 5, the run
    // stops there, and an early stop of this kind is still status 0.
    options.shouldStop = [&] { return steps == 5; };
    EXPECT_EQ(Application::runHeadless(cut, options), 0);
    EXPECT_EQ(steps, 5);

    // Or from inside, with an exit status (a strict-asset failure); the next run starts afresh.
    TinyGame failing;
    steps = 0;
    // Has to go, or the full run at the end of this test would stop at step 5.
    options.shouldStop = nullptr;
    options.afterStep = [](uint64_t frame) {
        if (frame == 4) {
            // The request comes at the end of frame 4, so the fifth step must not begin and the
            // status passed here becomes the result of the run.
            Application::requestQuit(3);
        }
    };
    EXPECT_EQ(Application::runHeadless(failing, options), 3);
    EXPECT_EQ(steps, 4);
    options.afterStep = nullptr;
    steps = 0;
    // The same game object again: neither the earlier quit request nor its status may carry over,
    // so all 600 frames are played and the result is 0.
    EXPECT_EQ(Application::runHeadless(failing, options), 0);
    EXPECT_EQ(steps, 600);
}

TEST_F(ApplicationTest, MixerSoundPlaysSilenceForMissingFilesAndKeepsIds) {
    // With the dummy audio driver the device opens and plays nothing audible.
    MixerAudio audio;
    if (!audio.isOpen()) {
        GTEST_SKIP() << "no audio device";
    }
    // A short tone written here as a WAV file.
    std::string dir = tempDir("tweebloom-mixer-test");
    std::filesystem::create_directories(dir);
    std::string wav = dir + "/tap.wav";
    {
        const uint32_t rate = 22050, samples = rate; // one second
        std::vector<uint8_t> bytes;
        auto put32 = [&](uint32_t v) {
            // WAV numbers have their lowest byte first: 22050 is 5622 in hex and is written as 22
            // 56 00 00.
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(uint8_t(v >> (8 * i)));
            }
        };
        auto put16 = [&](uint16_t v) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(v >> 8));
        };
        bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
        // The size of all that follows this field: 36 more header bytes and the samples, 2 bytes
        // each, which makes 36 + 44100 = 44136.
        put32(36 + samples * 2);
        bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        // The format block is 16 bytes long: plain PCM, one channel, the sample rate, the bytes
        // per second, 2 bytes per sample frame and 16 bits per sample.
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
        put32(samples * 2);
        for (uint32_t i = 0; i < samples; ++i) {
            // A square wave that changes sign every 50 samples, so a full wave takes 100, or about
            // 220 a second. The casts keep the bit pattern of the negative value.
            put16(uint16_t(int16_t((i / 50) % 2 ? 3000 : -3000)));
        }
        FILE* f = std::fopen(wav.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    unsigned loop = audio.playEffect(wav, true);
    // The tone lasts a second, long enough for this one to be still playing when its channel is
    // checked again below.
    unsigned once = audio.playEffect(wav, false);
    EXPECT_NE(loop, once);
    EXPECT_GE(audio.channelOf(loop), 0);
    EXPECT_GE(audio.channelOf(once), 0);
    audio.pauseEffect(loop);
    audio.resumeEffect(loop);
    audio.stopEffect(loop);
    // -1 means that the sound has no channel. Stopping one sound must leave the other on its own
    // channel, though both play the same file.
    EXPECT_EQ(audio.channelOf(loop), -1);
    EXPECT_GE(audio.channelOf(once), 0);
    audio.stopAllEffects();
    EXPECT_EQ(audio.channelOf(once), -1);

    unsigned silent = audio.playEffect("material/sounds/none.wav");
    // A missing file still gets an id of its own, so callers can stop the sound later without
    // knowing that it never played.
    EXPECT_NE(silent, 0u);
    EXPECT_EQ(audio.channelOf(silent), -1);
    audio.stopEffect(silent);
    audio.playBackgroundMusic("material/sounds/none.mp3", true);
    EXPECT_EQ(Assets::missing(),
              (std::set<std::string>{"material/sounds/none.wav", "material/sounds/none.mp3"}));
    audio.setBackgroundMusicVolume(2);
    // The volume is limited to 1, so asking for 2 gives 1.
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1);
    std::filesystem::remove_all(dir);
}

TEST(RecordingAudioTest, ASoundOrMusicThatIsNotThereIsReportedOnceAsTheMixerWould) {
    char tmpl[] = "/tmp/tweebloom-audio-XXXXXX";
    // mkdtemp writes the chosen name over the X letters, so the template has to be a writable
    // array.
    std::string dir = ::mkdtemp(tmpl);
    // An empty file is enough, as the recorder is only expected to notice whether the sound
    // exists.
    std::fclose(std::fopen((dir + "/here.wav").c_str(), "wb"));
    // The search paths and the asset settings are shared by the whole process, so the old paths
    // are kept here and put back at the end.
    std::vector<std::string> saved = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->setSearchPaths({dir});
    // A miss is reported once, so one left over from another test could hide a report expected
    // here.
    Assets::clearMissing();
    std::vector<std::string> strict;
    Assets::setStrict(true);
    Assets::setStrictHandler(
        [&strict](const std::string& kind, const std::string& path) { strict.push_back(kind + " " + path); });

    RecordingAudio audio;
    audio.playEffect("here.wav", false);
    // The sound is preloaded and then played, the music played and then preloaded: whichever call
    // comes first makes the report and the second stays quiet.
    audio.preloadEffect("gone.wav");
    audio.playEffect("gone.wav", true);
    audio.playBackgroundMusic("gone.mp3", true);
    audio.preloadBackgroundMusic("gone.mp3");
    EXPECT_EQ(strict, (std::vector<std::string>{"sound gone.wav", "music gone.mp3"}));
    // The preload does not count as playing, so the count is 1 and not 2.
    EXPECT_EQ(audio.timesPlayed("gone.wav"), 1) << "a missing sound is still a call";

    Assets::setStrict(false);
    // The handler refers to the local vector, so it has to be removed before this test returns.
    Assets::setStrictHandler(nullptr);
    Assets::clearMissing();
    FileUtils::getInstance()->setSearchPaths(saved);
    std::filesystem::remove_all(dir);
}

namespace {
// Writes each touch down as a line of text, so that a test can compare the order, ids and
// positions together. Returning true claims the touch, which is needed for its end to be delivered
// here.
struct TouchLog : TouchHandler {
    std::vector<std::string> lines;
    bool onTouchBegan(Touch* t) override {
        char line[64];
        std::snprintf(line, sizeof line, "began %d %.0f %.0f", t->getId(), t->getLocation().x,
                      t->getLocation().y);
        lines.push_back(line);
        return true;
    }
    void onTouchEnded(Touch* t) override { lines.push_back("ended " + std::to_string(t->getId())); }
};

// SDL copies the event into its queue, so callers may change theirs and push it again.
void push(SDL_Event e) {
    SDL_PushEvent(&e);
}
} // namespace

TEST_F(ApplicationTest, WindowTurnsMouseFingersAndKeysIntoTouches) {
    // The last argument leaves a driver already chosen in the environment alone. This has to
    // happen before runWindow opens the video system.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    TouchLog log;
    TinyGame game;
    game.onLaunch = [&] {
        Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&log, 0, true);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 240;
        e.button.y = 160;
        push(e);
        // Only the type changes; the button and the position stay as they were for the press.
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
        e = {};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = 77;
        // SDL gives finger positions as fractions of the window: 0.25 of 900 is x = 225, and 0.5
        // of 600 is y = 300.
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.5f;
        push(e);
        e.type = SDL_FINGERUP;
        push(e);
        for (SDL_Keycode key : {SDLK_SPACE, SDLK_z, SDLK_p}) {
            e = {};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = key;
            push(e);
            e.key.repeat = 1; // held: no new touch
            push(e);
            e.type = SDL_KEYUP;
            e.key.repeat = 0;
            push(e);
        }
        e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
        // The same focus loss a second time, yet the game may be told only once, as the background
        // count of 1 checks below.
        push(e);
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        push(e);
        e = {};
        e.type = SDL_QUIT;
        push(e);
    };
    WindowOptions options;
    options.width = 900;
    options.height = 600;
    int status = Application::runWindow(game, options);
    if (status != 0) {
        GTEST_SKIP() << "no video driver";
    }
    // The handler lives on this function's stack, so the dispatcher must let go of it before the
    // function returns.
    Director::getInstance()->getTouchDispatcher()->removeHandler(&log);
    // The window is 900 x 600: the design screen fills its height, 450 pixels wide from x = 225.
    // The finger a quarter across is on the picture's left edge. Keys: the player's touch at the
    // centre; Z and P at the bottom-left and top-right pads.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"began 0 28 835", "ended 0", "began 1 0 569", "ended 1",
                                                   "began 100 427 569", "ended 100", "began 101 139 137",
                                                   "ended 101", "began 104 715 706", "ended 104"}));
    EXPECT_EQ(game.background, 1);
    EXPECT_EQ(game.foreground, 1);
}

TEST_F(ApplicationTest, WindowClicksLandThroughTheLetterboxAtEveryWindowShape) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Clicks at the picture's centre and near its top-left and bottom-right corners, and one in the
    // bar beside or above it, which lands outside the design screen.
    struct Case {
        int w, h;
        // A point in the bar, in window pixels, followed by the exact line that the log must hold
        // for it.
        int barX, barY;
        const char* bar;
    };
    // For 900 x 600 the picture starts at x = 225, so 100 is 125 pixels to its left, and -125 /
    // 0.527 is -237. For 600 x 1600 it starts about 400 down at a scale of 0.703, so y = 10 is 390
    // pixels above it, or 555 units over 1138, which is 1693.
    const Case cases[] = {
        {480, 640, 240, 0, "began 0 427 1138"},   // the design's own shape, no bar
        {900, 600, 100, 300, "began 0 -237 569"}, // pillarboxed
        {1920, 1080, 10, 540, "began 0 -575 569"},
        {600, 1600, 300, 10, "began 0 427 1693"}, // letterboxed
    };
    for (const Case& c : cases) {
        TouchLog log;
        TinyGame game;
        // Works out where the picture should lie in this window, so that the clicks can be aimed
        // at its centre and corners.
        Viewport v = Viewport::fit(Size(854, 1138), Size(float(c.w), float(c.h)));
        game.onLaunch = [&] {
            Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&log, 0, true);
            auto click = [](int x, int y) {
                SDL_Event e{};
                e.type = SDL_MOUSEBUTTONDOWN;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
                push(e);
                e.type = SDL_MOUSEBUTTONUP;
                push(e);
            };
            click(v.x + v.width / 2, v.y + v.height / 2);
            // One pixel inside the corner, so the click still falls on the picture; the opposite
            // corner is treated in the same way.
            click(v.x + 1, v.y + 1);
            click(v.x + v.width - 1, v.y + v.height - 1);
            click(c.barX, c.barY);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
        };
        WindowOptions options;
        options.width = c.w;
        options.height = c.h;
        if (Application::runWindow(game, options) != 0) {
            GTEST_SKIP() << "no video driver";
        }
        Director::getInstance()->getTouchDispatcher()->removeHandler(&log);
        // Four clicks with a began and an ended line each. The began lines are at 0, 2, 4 and 6,
        // and the indexing below needs them all.
        ASSERT_EQ(log.lines.size(), 8u) << c.w << " x " << c.h;
        auto at = [&](size_t i) {
            float x = 0, y = 0;
            // Both numbers stay 0 if the line does not have this form, for example if the touch
            // has another id.
            std::sscanf(log.lines[i].c_str(), "began 0 %f %f", &x, &y);
            return Vec2{x, y};
        };
        // At 900 x 600 a pixel covers about 1.9 units, so the tolerance is about 2.9. The corners
        // allow twice that, as their clicks are a pixel inside.
        const float unit = 1.0f / v.scaleX + 1; // one pixel, in design units, and rounding
        EXPECT_NEAR(at(0).x, 427, unit) << c.w << " x " << c.h;
        EXPECT_NEAR(at(0).y, 569, unit) << c.w << " x " << c.h;
        EXPECT_NEAR(at(2).x, 0, 2 * unit) << c.w << " x " << c.h;
        // The top of the window is the largest y in the design space, so the top-left click is
        // near 1138 and the bottom-right one near 0.
        EXPECT_NEAR(at(2).y, 1138, 2 * unit) << c.w << " x " << c.h;
        EXPECT_NEAR(at(4).x, 854, 2 * unit) << c.w << " x " << c.h;
        EXPECT_NEAR(at(4).y, 0, 2 * unit) << c.w << " x " << c.h;
        EXPECT_EQ(log.lines[6], c.bar) << c.w << " x " << c.h;
    }
}
