#include "support/FakeDeviceClock.h"

QDateTime FakeDeviceClock::DefaultStart() { return QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::LocalTime); }

void FakeDeviceClock::Set(QDateTime now) {
    base_ = std::move(now);
    elapsed_ = 0;
}

void FakeDeviceClock::OnFrame(const FrameTime& now) {
    // Engine time starts at 0; time going back means a new engine, which started from 0 again.
    const double from = now.unscaledTime >= lastFrame_ ? lastFrame_ : 0.0;
    elapsed_ += now.unscaledTime - from;
    lastFrame_ = now.unscaledTime;
}
