#pragma once

namespace eng {

// Turns the real time between display frames into fixed steps of the simulation, 60 a second
// whatever the display's refresh rate (30, 60, 75, 144 Hz, or no vsync at all). The time not yet
// stepped carries over, so no time is lost or gained over a run; a step that is due within a
// millisecond runs now, so that frames which come a little early at 60 Hz do not step 0, 2, 0, 2.
// Far behind (a stall, a debugger), the backlog is dropped rather than run all at once.
class StepClock {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr double kSlackSeconds = 0.001;
    static constexpr int kMaxSteps = 5;

    // `elapsed` seconds of real time have gone by since the last call; returns the steps due now.
    int advance(double elapsed);
    // Forgets the time not yet stepped (after a pause, so that coming back replays nothing).
    void reset() { pending_ = 0; }

private:
    double pending_ = 0;
};

} // namespace eng
