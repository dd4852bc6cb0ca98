#pragma once
// The start-up benchmark's signal: one line on stdout once the first paint of a window has been
// delivered, which the measuring process takes as the moment of the first frame.
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <utility>

inline constexpr const char* kFirstFrameLine = "first-frame\n";

// Install on the application; `window` names the window to wait for (any window when empty).
class FirstFrame final : public QObject {
public:
    explicit FirstFrame(QString window = {}) : window_(std::move(window)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (told_ || event->type() != QEvent::Paint) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || (!window_.isEmpty() && w->window()->objectName() != window_)) return false;
        told_ = true;
        // Queued: after this paint has been delivered, the frame is on the window.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fputs(kFirstFrameLine, stdout);
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QString window_;
    bool told_ = false;
};
