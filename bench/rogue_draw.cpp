// The frames of the rogue play benchmark, each also drawn by the software renderer into an
// off-screen picture of the design screen. Prints the time per frame (step and draw) and its ratio
// to the 1/60 s a frame may take.
//
//   bench_rogue_draw [frames]   (default 36000)

#include "GameBench.h"

#include "engine/OffscreenCanvas.h"

int main(int argc, char** argv) {
    const uint64_t frames = bench::framesArgument(argc, argv, 36000);
    bench::setUp();
    eng::OffscreenCanvas canvas;
    if (!canvas.isValid()) {
        std::fprintf(stderr, "bench_rogue_draw: no software renderer\n");
        return 1;
    }
    AppDelegate app;
    if (!bench::startRoguePlay(app)) {
        std::fprintf(stderr, "bench_rogue_draw: rogue play cannot start\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    bench::RoguePlay play;
    std::vector<double> perFrame, drawing;
    perFrame.reserve(frames);
    drawing.reserve(frames);
    for (uint64_t i = 1; i <= frames; ++i) {
        auto start = bench::Clock::now();
        play.beforeStep(i);
        director->step();
        auto drawStart = bench::Clock::now();
        canvas.drawScene();
        drawing.push_back(bench::msSince(drawStart));
        perFrame.push_back(bench::msSince(start));
    }
    bench::Spread s = bench::spread(perFrame);
    bench::Spread d = bench::spread(drawing);
    const double budget = 1000.0 / 60.0;
    std::printf("rogue play, bot, software renderer off-screen (854 x 1138): %llu frames\n",
                static_cast<unsigned long long>(frames));
    std::printf("  frame: mean %.3f ms, p99 %.3f ms, max %.3f ms\n", s.mean, s.p99, s.max);
    std::printf("  of which drawing: mean %.3f ms, p99 %.3f ms\n", d.mean, d.p99);
    std::printf("  p99 / frame budget %.2f ms = %.2f; real-time factor %.1f\n", budget, s.p99 / budget,
                double(frames) * budget / s.total);
    return 0;
}
