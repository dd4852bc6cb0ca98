/*
 * Keeps orientation as a quaternion, renormalized after each turn, and derives Euler angles on
 * demand, so they may read back as a different triple for the same orientation.
 */
#include "platform/runtime/Transform3D.h"

#include <cmath>

float WrapDegrees(float degrees) {
    // fmod keeps the sign: -390 gives -30, which becomes 330 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Rounding may land exactly on 360 for a tiny negative angle.
    return d >= 360.0f ? 0.0f : d;
}

QVector3D Transform3D::eulerAngles() const {
    const QVector3D e = rotation.toEulerAngles();
    return {WrapDegrees(e.x()), WrapDegrees(e.y()), WrapDegrees(e.z())};
}

void Transform3D::SetEulerAngles(const QVector3D& degrees) {
    rotation = QQuaternion::fromEulerAngles(degrees).normalized();
}

void Transform3D::Rotate(const QVector3D& eulerDegrees) {
    // The right-hand factor turns about the object's own axes; RotateAround puts its turn on the
    // left for world axes.
    rotation = (rotation * QQuaternion::fromEulerAngles(eulerDegrees)).normalized();
}

void Transform3D::RotateAround(const QVector3D& point, const QVector3D& axis, float degrees) {
    const QQuaternion turn = QQuaternion::fromAxisAndAngle(axis, degrees);
    position = point + turn.rotatedVector(position - point);
    rotation = (turn * rotation).normalized();
}

void Transform3D::Translate(const QVector3D& offset, bool world) {
    position += world ? offset : rotation.rotatedVector(offset);
}
