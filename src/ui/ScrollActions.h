#pragma once
#include <vector>

#include "platform/runtime/Runtime.h"

// Fades header objects out while the scroll view on its own object stays at the top of its
// content, and back in once it leaves the top.
class ScrollActions final : public Component {
public:
    std::vector<Ref<Object>> ObjsFade;   // each fades its image or its text
    Ref<Object> RootDisable;             // a scene setting nothing uses
    float ScrollNormalizedPosition_Value = 1;
    float timeFade = 1;
    float fadeIn = 0.5f;
    float fadeOut = 0.5f;

    void Update() override;

private:
    // The edge last reported, so each arrival is logged once.
    enum class Edge { None, Top, Bottom } edge_ = Edge::None;
};
