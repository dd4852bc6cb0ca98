#pragma once
#include <QDateTime>
#include <cstdint>

// The device clock: wall time, local and UTC.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual QDateTime Now() const = 0;  // local time
    QDateTime UtcNow() const { return Now().toUTC(); }
    std::int64_t EpochMs() const { return Now().toMSecsSinceEpoch(); }
};
