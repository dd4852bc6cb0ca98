#pragma once
#include <functional>

#include <QPointer>
#include <QWidget>

#include "platform/services/Device.h"
#include "platform/services/DeviceClock.h"

// The desktop stand-in for the phone: the window is the screen. Turning to a landscape
// orientation swaps the window's width and height (and back for portrait); the other flags are
// kept and reported, since a desktop window has no status bar or sleep lock to change.
class DesktopDevice final : public Device {
public:
    explicit DesktopDevice(QWidget* window = nullptr);

    void SetWindow(QWidget* window) { window_ = window; }
    // The engine follows the target frame rate through this.
    std::function<void(int fps)> onTargetFrameRate;

    std::string AppVersion() const override;
    std::string PlatformName() const override { return "PC"; }
    std::string DataPath() const override;
    QSize ScreenSize() const override;

    ScreenOrientation Orientation() const override { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) override;
    AutoRotationFlags AutoRotation() const override { return autoRotation_; }
    void SetAutoRotation(AutoRotationFlags flags) override { autoRotation_ = flags; }

    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override { fullScreen_ = on; }
    bool StatusBarShown() const override { return statusBar_; }
    void SetStatusBarShown(bool shown) override { statusBar_ = shown; }
    bool NeverSleep() const override { return neverSleep_; }
    void SetNeverSleep(bool on) override { neverSleep_ = on; }
    int TargetFrameRate() const override { return frameRate_; }
    void SetTargetFrameRate(int fps) override;

private:
    QPointer<QWidget> window_;
    QSize size_ = kDefaultScreen;  // without a window
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    AutoRotationFlags autoRotation_;
    bool fullScreen_ = false;
    bool statusBar_ = true;
    bool neverSleep_ = false;
    int frameRate_ = kDefaultFrameRate;
};

// The machine's clock.
class SystemClock final : public DeviceClock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};
