#pragma once
#include <cmath>

#include "platform/services/Ticker.h"

// Drives a service on virtual time as the engine would: one OnFrame per step. The step is a
// power of two so that sums of it are exact.
class Frames {
public:
    static constexpr double kStep = 1.0 / 32;

    explicit Frames(Ticker& ticker) : ticker_(ticker) {}

    void Run(double seconds) {
        const long n = std::lround(seconds / kStep);
        for (long i = 0; i < n; ++i) Step();
    }
    void Step() {
        now_.frame += 1;
        now_.deltaTime = kStep;
        now_.time += kStep;
        now_.unscaledTime += kStep;
        ticker_.OnFrame(now_);
    }

private:
    Ticker& ticker_;
    FrameTime now_;
};
