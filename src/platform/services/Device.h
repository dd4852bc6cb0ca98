#pragma once
#include <QSize>
#include <string>

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// "Portrait", "LandscapeLeft", ...: for the log and the fakes' records.
const char* ScreenOrientationName(ScreenOrientation orientation);
bool IsLandscape(ScreenOrientation orientation);

// Which orientations the screen may turn to while the orientation is AutoRotation.
struct AutoRotationFlags {
    bool portrait = true;
    bool portraitUpsideDown = false;
    bool landscapeLeft = false;
    bool landscapeRight = false;
    bool operator==(const AutoRotationFlags&) const = default;
};

// Screen and application control of the phone (or of the desktop window that stands in for it).
class Device {
public:
    static constexpr int kDefaultFrameRate = 60;
    static constexpr QSize kDefaultScreen{390, 844};

    virtual ~Device() = default;

    virtual std::string AppVersion() const = 0;    // "1.0.0" unless the application sets one
    virtual std::string PlatformName() const = 0;  // "PC" here; "Android", "IPhonePlayer" on phones
    virtual std::string DataPath() const = 0;      // the app's own writable data folder
    virtual QSize ScreenSize() const = 0;          // logical pixels

    virtual ScreenOrientation Orientation() const = 0;
    virtual void SetOrientation(ScreenOrientation orientation) = 0;
    virtual AutoRotationFlags AutoRotation() const = 0;
    virtual void SetAutoRotation(AutoRotationFlags flags) = 0;

    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual bool StatusBarShown() const = 0;
    virtual void SetStatusBarShown(bool shown) = 0;
    virtual bool NeverSleep() const = 0;
    virtual void SetNeverSleep(bool on) = 0;
    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;

    // Android's window flags: 1024 hides the status bar (full screen), 2048 forces a layout that
    // is not full screen. SetWindowFlags sets the bits of `flags` that lie in `mask` and clears
    // the other bits of `mask`; the status bar shows unless 1024 is set.
    static constexpr int kFlagFullScreen = 1024;
    static constexpr int kFlagForceNotFullScreen = 2048;
    int WindowFlags() const { return windowFlags_; }
    void SetWindowFlags(int flags, int mask);

    bool IsAndroid() const { return PlatformName() == "Android"; }
    bool IsIPhone() const { return PlatformName() == "IPhonePlayer"; }

private:
    int windowFlags_ = 0;
};
