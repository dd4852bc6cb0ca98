#pragma once
#include <QDateTime>

#include "platform/services/DeviceClock.h"
#include "platform/services/Ticker.h"

// A device clock on virtual time. It starts at a fixed local time (Monday 2024-03-04 09:00:00)
// and, once ticked by the engine, moves on with the engine's unscaled time; tests may also set
// or advance it.
class FakeDeviceClock final : public DeviceClock, public Ticker {
public:
    static QDateTime DefaultStart();

    FakeDeviceClock() : FakeDeviceClock(DefaultStart()) {}
    explicit FakeDeviceClock(QDateTime start) : base_(std::move(start)) {}

    QDateTime Now() const override { return base_.addMSecs(static_cast<qint64>(elapsed_ * 1000.0 + 0.5)); }
    void Set(QDateTime now);
    void Advance(double seconds) { elapsed_ += seconds; }

    void OnFrame(const FrameTime& now) override;

private:
    QDateTime base_;
    double elapsed_ = 0;       // seconds since base_
    double lastFrame_ = 0;     // unscaled engine time at the last frame seen
};
