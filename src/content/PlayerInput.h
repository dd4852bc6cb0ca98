#pragma once
#include <QRectF>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/Transform3D.h"

// Records the screen rectangle and the camera among its children; nothing else.
class PlayerInput final : public Component {
public:
    QRectF inputRect;
    Ref<CameraMarker> cam;

    void Start() override;
};
