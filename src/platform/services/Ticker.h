#pragma once

// What the engine tells the services that live on its clock (fakes, drained queues) once a
// frame, before any component runs.
struct FrameTime {
    long frame = 0;          // frames since the engine started
    double time = 0;         // scaled seconds since start
    double unscaledTime = 0; // real (or virtual) seconds since start, ignoring time scale
    double deltaTime = 0;
};

class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void OnFrame(const FrameTime& now) = 0;
};
