/*
 * Adds up the turn on three axes, wrapped by fmod so that 365 becomes 5 and -365 becomes -5.
 */
#include "ui/SimpleRotate.h"

#include <cmath>

#include "platform/ui/Image.h"

void SimpleRotate::Update() {
    angles += rot * speedRot;
    for (int axis = 0; axis < 3; ++axis) angles[axis] = std::fmod(angles[axis], 360.0f);
    if (auto* image = gameObject()->widgetAs<ui::Image>()) image->SetRotation(angles.z());
}
