/*
 * Moves the object's Transform3D from mouse drags, once per Update. A button press stores the
 * shared origin and sets that button's flag; releasing the button clears it.
 */
#include "content/MoveCamera_360.h"

#include "platform/runtime/Transform3D.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"

void MoveCamera_360::Update() {
    const Input* input = services().input.get();
    auto* t = GetComponent<Transform3D>();
    if (!input || !t) return;
    const QPointF mouse = input->MousePosition();
    if (input->GetMouseButtonDown(0)) {
        mouseOrigin = mouse;
        isRotating = true;
    }
    if (input->GetMouseButtonDown(1)) {
        mouseOrigin = mouse;
        isPanning = true;
    }
    if (input->GetMouseButtonDown(2)) {
        mouseOrigin = mouse;
        isZooming = true;
    }
    if (!input->GetMouseButton(0)) isRotating = false;
    if (!input->GetMouseButton(1)) isPanning = false;
    if (!input->GetMouseButton(2)) isZooming = false;

    const QSize screen = services().device ? services().device->ScreenSize() : Device::kDefaultScreen;
    // A fraction of the view, y growing upwards.
    const float px = float((mouse.x() - mouseOrigin.x()) / screen.width());
    const float py = float((mouseOrigin.y() - mouse.y()) / screen.height());
    if (isRotating) {
        t->RotateAround(t->position, t->right(), py * turnSpeed);
        t->RotateAround(t->position, {0, 1, 0}, px * turnSpeed);
    }
    if (isPanning) t->Translate({px * panSpeed, py * panSpeed, 0});
    if (isZooming) t->Translate(t->forward() * (py * zoomSpeed), true);
}
