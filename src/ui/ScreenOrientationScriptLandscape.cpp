/*
 * Asks the device service for landscape-left on start, if there is one.
 */
#include "ui/ScreenOrientationScriptLandscape.h"

#include "platform/services/Device.h"

void ScreenOrientationScriptLandscape::Start() {
    if (Device* device = services().device.get()) device->SetOrientation(ScreenOrientation::LandscapeLeft);
}
