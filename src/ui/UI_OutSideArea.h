#pragma once
#include <vector>

#include "platform/runtime/Runtime.h"

// A horizontal carousel whose slots are its object's children: once the pointer is released it
// settles on the nearest slot, and only the last five slots show their first child.
class UI_OutSideArea final : public Component {
public:
    Ref<Object> Scrollbar;    // carries the horizontal scroll view whose position is the bar's value
    float scroll_pos = 0;     // the bar's value while the pointer was last down
    std::vector<float> pos;   // the slot positions
    float distance = 0;

    void Update() override;
};
