#pragma once
#include <string>
#include <vector>

#include "platform/services/Device.h"

// A phone whose every setting is recorded, in order, as "Name=value" ("Orientation=LandscapeLeft",
// "FullScreen=true", "TargetFrameRate=30", "AutoRotation=portrait,landscapeLeft"). Turning to
// landscape swaps the screen's width and height, as the desktop window does.
class FakeDevice final : public Device {
public:
    std::string appVersion = "1.0.0";
    std::string platformName = "PC";  // "Android", "IPhonePlayer"
    std::string dataPath;             // empty: the test-mode AppDataLocation
    QSize screenSize = kDefaultScreen;

    std::string AppVersion() const override { return appVersion; }
    std::string PlatformName() const override { return platformName; }
    std::string DataPath() const override;
    QSize ScreenSize() const override { return screenSize; }

    ScreenOrientation Orientation() const override { return orientation_; }
    void SetOrientation(ScreenOrientation orientation) override;
    AutoRotationFlags AutoRotation() const override { return autoRotation_; }
    void SetAutoRotation(AutoRotationFlags flags) override;
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override;
    bool StatusBarShown() const override { return statusBar_; }
    void SetStatusBarShown(bool shown) override;
    bool NeverSleep() const override { return neverSleep_; }
    void SetNeverSleep(bool on) override;
    int TargetFrameRate() const override { return frameRate_; }
    void SetTargetFrameRate(int fps) override;

    const std::vector<std::string>& settings() const { return settings_; }
    // The settings whose name starts with `name` ("FullScreen"), in order.
    std::vector<std::string> SettingsOf(const std::string& name) const;
    void ClearSettings() { settings_.clear(); }

private:
    void Record(const std::string& name, const std::string& value) { settings_.push_back(name + "=" + value); }

    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    AutoRotationFlags autoRotation_;
    bool fullScreen_ = false;
    bool statusBar_ = true;
    bool neverSleep_ = false;
    int frameRate_ = kDefaultFrameRate;
    std::vector<std::string> settings_;
};
