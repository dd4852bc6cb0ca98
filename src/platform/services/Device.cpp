/*
 * Names and classifies screen orientations, and keeps window flag bits whose full-screen bit
 * decides whether the status bar shows.
 */
#include "platform/services/Device.h"

const char* ScreenOrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    return "Unknown";
}

bool IsLandscape(ScreenOrientation orientation) {
    return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
}

void Device::SetWindowFlags(int flags, int mask) {
    // Bits outside the mask survive. With 1024 set, flags 2048 and mask 3072 leave 2048, so the
    // status bar shows; a mask with neither bit leaves the bar alone.
    windowFlags_ = (windowFlags_ & ~mask) | (flags & mask);
    if (mask & (kFlagFullScreen | kFlagForceNotFullScreen)) SetStatusBarShown((windowFlags_ & kFlagFullScreen) == 0);
}
