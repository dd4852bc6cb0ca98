#pragma once
#include "platform/runtime/Runtime.h"

class GoBack;
class Screen_Controller;
class WarningBallow;

// The child chooser page: its back and logout buttons.
class Parents_ChangeChild final : public Component {
public:
    Ref<GoBack> goBack;
    Ref<Screen_Controller> screen_Controller;
    Ref<WarningBallow> warningBaloow;

    void Start() override;
    void BackButton();
    void Parent_Loggout();
};
