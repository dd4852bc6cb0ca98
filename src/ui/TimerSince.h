#pragma once
#include "platform/runtime/Runtime.h"

// Shows its object's direct children one second after it starts.
class TimerSince final : public Component {
public:
    void Start() override;
    void Enable_Childs();
};
