// Rogue play as the headless driver runs it: the bot plays, each frame is stepped and drawn into
// the null renderer. Prints the mean and 99th-percentile time per frame over the frames of climbing
// (the frames in which the world scrolls) and over all frames, the real-time factor and the peak
// memory, each with its ratio to the goal. Frames of a locked screen (waiting at a boss lock) cost
// little and would hide the slow ones.
// Goals: 99th percentile under 0.25 ms per frame of climbing; peak memory under 150 MB.
//
//   bench_rogue_play [frames]   (default 36000: ten minutes of play)

#include "GameBench.h"

#include <cmath>

#include "driver/StateDump.h"
#include "engine/Renderer.h"
#include "scenes/rogue/GameScene.h"

namespace {

// The world's scroll at this moment; NaN off rogue play.
float scrollOfRoguePlay() {
    const auto* scene = dynamic_cast<const GameScene*>(StateDump::currentScreen());
    return scene ? scene->getScrollOffset() : std::nanf("");
}

} // namespace

int main(int argc, char** argv) {
    const uint64_t frames = bench::framesArgument(argc, argv, 36000);
    bench::setUp();
    AppDelegate app;
    if (!bench::startRoguePlay(app)) {
        std::fprintf(stderr, "bench_rogue_play: rogue play cannot start\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    eng::NullRenderer renderer;
    bench::RoguePlay play;
    std::vector<double> perFrame, climbing;
    perFrame.reserve(frames);
    climbing.reserve(frames);
    for (uint64_t i = 1; i <= frames; ++i) {
        float before = scrollOfRoguePlay();
        auto start = bench::Clock::now();
        play.beforeStep(i);
        director->step();
        director->drawScene(renderer);
        double ms = bench::msSince(start);
        perFrame.push_back(ms);
        if (scrollOfRoguePlay() != before) {
            climbing.push_back(ms);
        }
    }
    bench::Spread s = bench::spread(perFrame);
    bench::Spread c = bench::spread(climbing);
    double played = double(frames) / 60.0 * 1000.0;
    std::printf("rogue play, bot, null renderer: %llu frames (%d restarts)\n",
                static_cast<unsigned long long>(frames), play.restarts());
    std::printf(
        "  climbing (the world scrolls), %zu frames: mean %.4f ms, median %.4f ms, p99 %.4f ms, max %.3f "
        "ms\n",
        climbing.size(), c.mean, c.p50, c.p99, c.max);
    std::printf("    p99 / goal 0.25 ms = %.2f\n", c.p99 / 0.25);
    std::printf("  every frame: mean %.4f ms, median %.4f ms, p99 %.4f ms, max %.3f ms\n", s.mean, s.p50,
                s.p99, s.max);
    std::printf("  real-time factor %.0f (%.1f s of play in %.2f s)\n", played / s.total, played / 1000.0,
                s.total / 1000.0);
    double peak = bench::peakMemoryMb();
    std::printf("  peak memory %.1f MB; / goal 150 MB = %.2f\n", peak, peak / 150.0);
    return 0;
}
