#pragma once
#include "platform/runtime/Runtime.h"

// Turns the screen to landscape (the portrait screen a quarter turn counter-clockwise) when it
// starts.
class ScreenOrientationScriptLandscape final : public Component {
public:
    void Start() override;
};
