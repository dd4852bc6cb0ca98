#include "ui/StatusBar_Custom.h"

#include "platform/services/Device.h"

void StatusBar_Custom::Show() {
    if (Device* device = services().device.get()) setStatusBarValue(*device, Device::kFlagForceNotFullScreen);
}

void StatusBar_Custom::Hide() {
    if (Device* device = services().device.get()) setStatusBarValue(*device, Device::kFlagFullScreen);
}

void StatusBar_Custom::setStatusBarValue(Device& device, int value) {
    newStatusBarValue = value;
    // The window belongs to the main thread here, which is where every component runs.
    setStatusBarValueInThread(device, value);
}

void StatusBar_Custom::setStatusBarValueInThread(Device& device, int value) {
    device.SetWindowFlags(value, Device::kFlagFullScreen | Device::kFlagForceNotFullScreen);
}
