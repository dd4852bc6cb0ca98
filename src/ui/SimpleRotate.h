#pragma once
#include <QVector3D>

#include "platform/runtime/Runtime.h"

// Turns its object by a fixed step every frame (not scaled by the frame time): rot x speedRot
// degrees about each axis. A flat screen shows the turn about z on the object's picture.
class SimpleRotate final : public Component {
public:
    QVector3D rot;         // degrees about x, y, z per frame, before speedRot
    float speedRot = 10;
    QVector3D angles;      // the turn so far

    void Update() override;
};
