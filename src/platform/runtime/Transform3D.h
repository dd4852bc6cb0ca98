#pragma once
#include <QQuaternion>
#include <QRectF>
#include <QVector3D>

#include "platform/runtime/Runtime.h"

// A position and a rotation in three dimensions for objects that look around a scene (the
// 360-degree viewers). There is no hierarchy of transforms: local and world are the same.
// Euler angles are in degrees, each in [0, 360): x pitch (positive looks down), y yaw, z roll,
// applied z, then x, then y.
class Transform3D final : public Component {
public:
    QVector3D position;
    QQuaternion rotation;

    QVector3D eulerAngles() const;
    void SetEulerAngles(const QVector3D& degrees);
    QVector3D localEulerAngles() const { return eulerAngles(); }
    void SetLocalEulerAngles(const QVector3D& degrees) { SetEulerAngles(degrees); }

    QVector3D right() const { return rotation.rotatedVector({1, 0, 0}); }
    QVector3D up() const { return rotation.rotatedVector({0, 1, 0}); }
    QVector3D forward() const { return rotation.rotatedVector({0, 0, 1}); }

    // Turns about the object's own axes.
    void Rotate(const QVector3D& eulerDegrees);
    // Turns about an axis (world space) through a point.
    void RotateAround(const QVector3D& point, const QVector3D& axis, float degrees);
    // Moves by an offset in the object's own axes, or in world axes.
    void Translate(const QVector3D& offset, bool world = false);
};

// Marks an object as a camera: what it sees is the screen rectangle `pixelRect`.
class CameraMarker final : public Component {
public:
    bool main = true;
    QRectF pixelRect;   // empty: the whole screen
};

// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);
