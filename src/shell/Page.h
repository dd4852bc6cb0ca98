#pragma once
#include <string>

#include "platform/runtime/Runtime.h"

// A full-screen page of the main scene. It is shown exactly when the drawing layer of its scene
// object is on; showing or hiding switches that layer and nothing else, so the page's components
// keep running while it is hidden.
class Page : public Component {
public:
    struct PageActive {
        float BottomActive = 0, TopActive = 0, LeftActive = 0, RightActive = 0;
    };
    struct PageInactive {
        float BottomInactive = 0, TopInactive = 0, LeftInactive = 0, RightInactive = 0;
    };

    explicit Page(std::string name = {}) : Name(std::move(name)) {}

    std::string Name;
    PageActive pageActive;
    PageInactive pageInactive;

    bool Shown() const { return gameObject()->layerEnabled(); }
    void Show() { gameObject()->SetLayerEnabled(true); }
    void Hide() { gameObject()->SetLayerEnabled(false); }
};
