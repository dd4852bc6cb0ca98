#pragma once
#include <QPointF>

#include "platform/runtime/Runtime.h"

// Turns its object with the mouse: the left button drags the view round; the right button pans
// and the middle one zooms. The drag is measured as a fraction of the screen from the press.
class MoveCamera_360 final : public Component {
public:
    float turnSpeed = 4;
    float panSpeed = 4;
    float zoomSpeed = 4;
    QPointF mouseOrigin;
    bool isRotating = false;
    bool isPanning = false;
    bool isZooming = false;

    void Update() override;
};
