// Start-up to the first drawn title frame: from the program's entry, the engine set-up, the game's
// start (display, state, avatars, the title scene), one step and the title drawn by the software
// renderer into an off-screen picture. Also prints the time from the process's creation, which adds
// loading the program and its libraries.
// Goal: under 300 ms.
//
//   bench_startup

#include "GameBench.h"

#include "engine/OffscreenCanvas.h"

#include <fstream>
#include <sstream>

namespace {

// Milliseconds since the kernel started this process.
double processAgeMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            startTicks = std::stoull(field);
        }
    }
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

} // namespace

int main() {
    auto start = bench::Clock::now();
    double before = processAgeMs();
    bench::setUp();
    eng::OffscreenCanvas canvas;
    AppDelegate app;
    if (!canvas.isValid() || !app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "bench_startup: the game cannot start\n");
        return 1;
    }
    eng::Director::getInstance()->step();
    canvas.drawScene();
    double ms = bench::msSince(start);
    std::printf("start-up to the first drawn title frame (%s)\n",
                StateDump::className(StateDump::currentScreen()).c_str());
    std::printf("  from the program's entry: %.1f ms; / goal 300 ms = %.2f\n", ms, ms / 300.0);
    if (before >= 0) {
        std::printf("  from the process's creation: about %.0f ms (clock ticks of %ld ms)\n", before + ms,
                    1000 / sysconf(_SC_CLK_TCK));
    }
    return 0;
}
