#pragma once
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include "platform/services/Ticker.h"

// Frames on virtual time for the fakes: what the engine does at the start of every frame.
struct VirtualFrames {
    FrameTime now;
    std::vector<Ticker*> tickers;
    double step = 0.05;

    void Frame() {
        ++now.frame;
        now.deltaTime = step;
        now.time += step;
        now.unscaledTime += step;
        for (Ticker* t : tickers) t->OnFrame(now);
    }
    // Frames until `seconds` more of virtual time have passed.
    void Advance(double seconds) {
        const double end = now.unscaledTime + seconds - 1e-9;
        while (now.unscaledTime < end) Frame();
    }
    // Frames until cond holds; false when it did not within `limit` frames.
    bool FrameUntil(const std::function<bool()>& cond, int limit = 10000) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            Frame();
        }
        return cond();
    }
};

// Real transports only: runs the Qt event loop until cond holds, with a generous cap.
inline bool PumpUntil(const std::function<bool()>& cond, int capMs = 15000) {
    QDeadlineTimer deadline(capMs);
    while (!cond()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(2);
    }
    return true;
}
