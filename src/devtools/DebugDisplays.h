#pragma once
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTimeZone>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

// A white frame-rate label at the upper left of the screen, redrawn each frame: the frames
// since the app started over the seconds since it started.
class FPSDisplay final : public Component {
public:
    QPointer<ui::Label> label;   // made over the window when the scene gives none

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // "{0} fps"; 0 before any time has passed.
    static std::string Text(long frames, double seconds);

private:
    bool ownLabel_ = false;
};

// A stopwatch on the engine's unscaled time.
struct Stopwatch {
    bool running = false;
    double startedAt = 0;
    double banked = 0;   // seconds measured before the last start
    void Start(double now);
    void Stop(double now);
    double Elapsed(double now) const { return banked + (running ? now - startedAt : 0); }
};

// Measures the time since it was enabled (resuming across enables); StopTime shows it.
class LOG final : public Component {
public:
    Stopwatch stopWatch;
    QPointer<ui::Label> log;   // found on its own object when empty

    void OnEnable() override;
    void StopTime();
};

// Shows a moment, given in milliseconds since 1970-01-01 00:00 UTC, as "HH:mm" in the device
// clock's time zone, in the text on its own object.
class ConvertTimeSpan final : public Component {
public:
    std::int64_t timeStamp = 1614367805468;

    void Start() override;
    static std::string Format(std::int64_t timeStampMs, const QTimeZone& zone);
};

// Converts a clock text ("h:m:s" or "m:s") to milliseconds.
class TESTE_DELETE_THIS final : public Component {
public:
    float hours = 0, minutes = 0, seconds = 0, totalMilliseconds = 0;

    void Start() override { Convert_TimeToMS("1:8:35"); }
    // Two or three numbers set the fields; a part that is no number leaves them all as they were.
    void Convert_TimeToMS(const std::string& text);
};

// Logs the first IPv4 address of the device's own host name.
class GetIP final : public Component {
public:
    void Start() override;
    void OnDestroy() override;
    // "IP:" + the first IPv4 address, or a line that says there is none.
    static std::string Describe(const QList<QHostAddress>& addresses);

private:
    std::unique_ptr<QObject> lookup_;   // the answer is dropped once the component is gone
};
