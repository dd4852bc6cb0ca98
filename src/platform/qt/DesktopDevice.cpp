/*
 * Plays the phone's part with a window, or with a remembered size when there is none.
 */
#include "platform/qt/DesktopDevice.h"

#include <QCoreApplication>

#include "platform/qt/PrivateFiles.h"
#include "platform/services/Log.h"

DesktopDevice::DesktopDevice(QWidget* window) : window_(window) {}

std::string DesktopDevice::AppVersion() const {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? std::string("1.0.0") : v.toStdString();
}

std::string DesktopDevice::DataPath() const {
    return PrivateAppDataFolder();
}

// The QPointer turns null when the window is destroyed, and the size then comes from size_.
QSize DesktopDevice::ScreenSize() const { return window_ ? window_->size() : size_; }

void DesktopDevice::SetOrientation(ScreenOrientation orientation) {
    orientation_ = orientation;
    if (orientation == ScreenOrientation::AutoRotation) return;  // a window does not turn by itself
    const QSize now = ScreenSize();
    const bool landscapeNow = now.width() > now.height();
    // Already the right way round, so nothing is resized; a square counts as portrait. Otherwise
    // the sides swap: 400x800 asked for landscape becomes 800x400.
    if (IsLandscape(orientation) == landscapeNow) return;
    const QSize turned = now.transposed();
    if (window_) {
        window_->resize(turned);
    } else {
        size_ = turned;
    }
}

void DesktopDevice::SetTargetFrameRate(int fps) {
    if (fps <= 0) fps = kDefaultFrameRate;  // "as fast as the platform likes" means our default here
    frameRate_ = fps;
    if (onTargetFrameRate) onTargetFrameRate(fps);
}
