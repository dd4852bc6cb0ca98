/*
 * Stores each setting for its getter and appends it to one shared history, so tests can check both
 * the final state and the order of changes. Repeated settings are recorded again even when the
 * value is unchanged.
 */
#include "support/FakeDevice.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const char* Bool(bool b) { return b ? "true" : "false"; }
}  // namespace

std::string FakeDevice::DataPath() const {
    if (!dataPath.empty()) return dataPath;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir.toStdString();
}

void FakeDevice::SetOrientation(ScreenOrientation orientation) {
    orientation_ = orientation;
    Record("Orientation", ScreenOrientationName(orientation));
    // Auto-rotation names no fixed direction, so the size stays as it is.
    if (orientation == ScreenOrientation::AutoRotation) return;
    // Swaps only on a mismatch: 390x844 becomes 844x390 for landscape, and a second landscape call
    // leaves it so.
    if (IsLandscape(orientation) != (screenSize.width() > screenSize.height())) screenSize.transpose();
}

void FakeDevice::SetAutoRotation(AutoRotationFlags flags) {
    autoRotation_ = flags;
    std::string v;
    auto add = [&](bool on, const char* name) {
        if (!on) return;
        // The comma goes before every name but the first; with no flag on, the entry is
        // "AutoRotation=".
        if (!v.empty()) v += ",";
        v += name;
    };
    add(flags.portrait, "portrait");
    add(flags.portraitUpsideDown, "portraitUpsideDown");
    add(flags.landscapeLeft, "landscapeLeft");
    add(flags.landscapeRight, "landscapeRight");
    Record("AutoRotation", v);
}

void FakeDevice::SetFullScreen(bool on) {
    fullScreen_ = on;
    Record("FullScreen", Bool(on));
}

void FakeDevice::SetStatusBarShown(bool shown) {
    statusBar_ = shown;
    Record("StatusBarShown", Bool(shown));
}

void FakeDevice::SetNeverSleep(bool on) {
    neverSleep_ = on;
    Record("NeverSleep", Bool(on));
}

void FakeDevice::SetTargetFrameRate(int fps) {
    frameRate_ = fps;
    Record("TargetFrameRate", std::to_string(fps));
}

std::vector<std::string> FakeDevice::SettingsOf(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& s : settings_)
        if (s.compare(0, name.size() + 1, name + "=") == 0) out.push_back(s);
    return out;
}
