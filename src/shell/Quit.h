#pragma once
#include "platform/runtime/Runtime.h"

class WarningBallow;

// In a scene without a back stack, the device back key quits the app: through the logout
// question's quit where the scene has that panel, directly where it has none.
class Quit final : public Component {
public:
    Ref<WarningBallow> warningBallow;  // looked up by type at start when empty

    void Start() override;
    void Update() override;
};
