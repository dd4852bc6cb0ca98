/*
 * Captures the screen rectangle once, at start, using the default size without a device service.
 */
#include "content/PlayerInput.h"

#include "platform/services/Device.h"

void PlayerInput::Start() {
    const QSize screen = services().device ? services().device->ScreenSize() : Device::kDefaultScreen;
    inputRect = QRectF(0, 0, screen.width(), screen.height());
    cam = gameObject()->GetComponentInChildren<CameraMarker>(true);
}
