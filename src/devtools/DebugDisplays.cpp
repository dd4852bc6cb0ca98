/*
 * Small debugging components that show or log a measurement or a converted value: frame rate, time
 * since enabling, a clock time, milliseconds and the host's IPv4 address. Each works alone and
 * gets its clock, window or device through the engine or the services. Arithmetic and formatting
 * mostly sit in functions that take plain values, so the lifecycle methods just fetch inputs and
 * pass the text on.
 */
#include "devtools/DebugDisplays.h"

#include <QDateTime>
#include <QHostInfo>
#include <QStringList>

#include "platform/services/Device.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Log.h"

void FPSDisplay::Awake() {
    // A label supplied beforehand is kept, and ownLabel_ stays false, so OnDestroy deletes just a
    // label made here.
    if (label) return;
    label = new ui::Label(engine().window());
    label->setObjectName("FPSDisplay");
    label->SetColor(ui::Color::White());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->show();
    ownLabel_ = true;
}

void FPSDisplay::LateUpdate() {
    if (!label) return;
    const QSize screen = services().device ? services().device->ScreenSize() : Device::kDefaultScreen;
    // Two percent of the screen height in whole pixels: 1080 gives 21, and a label 25 high.
    const int h = screen.height() * 2 / 100;
    label->SetFontSize(h);
    label->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(0, 0, screen.width(), h + 4);
    label->SetText(Text(engine().frameCount(), engine().unscaledTime()));
    // Raised again each frame so that sibling widgets created later don't cover it.
    label->raise();
}

void FPSDisplay::OnDestroy() {
    if (ownLabel_ && label) label->deleteLater();
}

std::string FPSDisplay::Text(long frames, double seconds) {
    // An average over the whole run, not the current rate: 600 frames in 10 seconds give "60 fps".
    const float fps = seconds > 0 ? float(double(frames) / seconds) : 0.0f;
    return QString::number(fps).toStdString() + " fps";
}

void Stopwatch::Start(double now) {
    // A second start must not move startedAt, or the time already running would be lost.
    if (running) return;
    running = true;
    startedAt = now;
}

void Stopwatch::Stop(double now) {
    if (!running) return;
    // Runs add up: started at 2, stopped at 5 and started again at 10, Elapsed at 11 is 3 + 1 = 4.
    banked += now - startedAt;
    running = false;
}

void LOG::OnEnable() { stopWatch.Start(engine().unscaledTime()); }

void LOG::StopTime() {
    stopWatch.Stop(engine().unscaledTime());
    if (!log) log = gameObject()->widgetAs<ui::Label>();
    const std::string text = "Time Since Loaded : " + QString::number(stopWatch.Elapsed(engine().unscaledTime()), 'g', 15).toStdString();
    if (log) log->SetText(text);
    else Log(text);
}

void ConvertTimeSpan::Start() {
    const QTimeZone zone = services().clock ? services().clock->Now().timeZone() : QTimeZone::systemTimeZone();
    const std::string text = Format(timeStamp, zone);
    if (auto* label = gameObject()->widgetAs<ui::Label>()) label->SetText(text);
    else Log("ConvertTimeSpan: " + text);
}

std::string ConvertTimeSpan::Format(std::int64_t timeStampMs, const QTimeZone& zone) {
    // Whole seconds, the remainder dropped.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(timeStampMs / 1000, QTimeZone::utc());
    return utc.toTimeZone(zone).toString("HH:mm").toStdString();
}

void TESTE_DELETE_THIS::Convert_TimeToMS(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(':');
    // Parts are collected here first, so that a bad one can return before a field has changed.
    std::vector<float> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const float v = part.trimmed().toFloat(&ok);
        if (!ok) {
            Log("Convert_TimeToMS: \"" + text + "\" is not a clock text");
            return;
        }
        numbers.push_back(v);
    }
    if (numbers.size() == 2) {
        hours = 0;
        minutes = numbers[0] * 60000;
        seconds = numbers[1] * 1000;
    } else if (numbers.size() == 3) {
        // "1:8:35" gives 3600000 + 480000 + 35000 = 4115000.
        hours = numbers[0] * 3600000;
        minutes = numbers[1] * 60000;
        seconds = numbers[2] * 1000;
    }
    totalMilliseconds = hours + minutes + seconds;
}

void GetIP::Start() {
    lookup_ = std::make_unique<QObject>();
    // The answer arrives later through the event loop. lookup_ is its context object, so resetting
    // it in OnDestroy cancels the callback.
    QHostInfo::lookupHost(QHostInfo::localHostName(), lookup_.get(), [](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError) {
            Log("IP: the host name could not be looked up: " + info.errorString().toStdString());
            return;
        }
        Log(Describe(info.addresses()));
    });
}

void GetIP::OnDestroy() { lookup_.reset(); }

std::string GetIP::Describe(const QList<QHostAddress>& addresses) {
    for (const QHostAddress& a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return "IP:" + a.toString().toStdString();
    return "IP: this host has no IPv4 address";
}
