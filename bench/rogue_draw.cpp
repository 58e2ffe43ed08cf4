// The frames of the rogue play benchmark, the intro included, each also drawn by the software
// renderer into an off-screen picture of the design screen; and the same frame's quads drawn by a
// plain SDL program (PlainFloor.h), the floor the game's drawing is measured against. Prints the
// time per frame (step and draw), the drawing alone, the floor, and their ratios to the goals.
// Goals: 4 times real time or better (mean under 4.2 ms, 99th percentile under 8 ms a frame); the
// game's drawing within 1.3 times the floor.
//
//   bench_rogue_draw [frames]   (default 36000)

#include "GameBench.h"
#include "PlainFloor.h"

#include "engine/OffscreenCanvas.h"

int main(int argc, char** argv) {
    const uint64_t frames = bench::framesArgument(argc, argv, 36000);
    bench::setUp();
    const int width = 854, height = 1138;
    eng::OffscreenCanvas canvas(width, height);
    bench::PlainFloor floor(width, height);
    if (!canvas.isValid() || !floor.isValid()) {
        std::fprintf(stderr, "bench_rogue_draw: no software renderer\n");
        return 1;
    }
    AppDelegate app;
    if (!bench::startRoguePlay(app)) {
        std::fprintf(stderr, "bench_rogue_draw: rogue play cannot start\n");
        return 1;
    }
    eng::Director* director = eng::Director::getInstance();
    const eng::Viewport viewport = director->viewportIn(eng::Size(float(width), float(height)));
    bench::RoguePlay play;
    bench::RecordingRenderer recorder;
    std::vector<double> perFrame, drawing, plain;
    perFrame.reserve(frames);
    drawing.reserve(frames);
    plain.reserve(frames);
    for (uint64_t i = 1; i <= frames; ++i) {
        auto start = bench::Clock::now();
        play.beforeStep(i);
        director->step();
        auto drawStart = bench::Clock::now();
        canvas.drawScene();
        drawing.push_back(bench::msSince(drawStart));
        perFrame.push_back(bench::msSince(start));

        director->drawScene(recorder);
        floor.prepare(recorder);
        auto floorStart = bench::Clock::now();
        floor.draw(recorder, viewport);
        plain.push_back(bench::msSince(floorStart));
    }
    bench::Spread s = bench::spread(perFrame);
    bench::Spread d = bench::spread(drawing);
    bench::Spread f = bench::spread(plain);
    const double budget = 1000.0 / 60.0;
    std::printf("rogue play, bot, software renderer off-screen (%d x %d): %llu frames\n", width, height,
                static_cast<unsigned long long>(frames));
    std::printf("  frame (step and draw): mean %.3f ms, p99 %.3f ms, max %.3f ms; real-time factor %.1f\n",
                s.mean, s.p99, s.max, double(frames) * budget / s.total);
    std::printf("    mean / goal 4.2 ms = %.2f; p99 / goal 8 ms = %.2f\n", s.mean / 4.2, s.p99 / 8.0);
    std::printf("  drawing: mean %.3f ms, p99 %.3f ms\n", d.mean, d.p99);
    std::printf("  plain SDL floor, the same quads: mean %.3f ms, p99 %.3f ms\n", f.mean, f.p99);
    std::printf("    drawing / floor: mean %.2f, p99 %.2f (goal 1.3)\n", d.mean / f.mean, d.p99 / f.p99);
    return 0;
}
