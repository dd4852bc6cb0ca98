#pragma once
#include <QPointF>
#include <QRectF>
#include <QVector3D>

#include "platform/runtime/Runtime.h"

class Transform3D;

// Looks around a 360-degree view: the gyroscope and a finger drag turn the object (a camera),
// the drag like a joystick (the farther from where the finger went down, the faster), with the
// pitch kept between limits. Positions are in screen pixels with y growing upwards.
class PlayerView final : public Component {
public:
    float maxRotationDegreePerSecond = 75;
    float gyroRotationSpeed = 75;
    float maxPitchUpAngle = 45;
    float maxPitchDownAngle = 5;
    QRectF lookRect;          // where a drag may start
    int lookTouchID = -1;     // the finger followed, -1 for none
    QPointF touchOrigin;

    void Start() override;
    void Update() override;

    void GyroInput();
    void TouchInout();
    void RotateView(QVector3D rotation);
    float LimitPitch() const;

private:
    Transform3D* Transform();
    Ref<Transform3D> transform_;
};
