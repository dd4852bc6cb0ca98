#pragma once
#include "platform/runtime/Runtime.h"

// In a scene without a back stack, the device back key quits the app.
class Quit final : public Component {
public:
    void Update() override;
};
