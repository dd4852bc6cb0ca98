#pragma once
// The back step (GoBack.cpp) drives the home page. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// The home page's refresher (Update_ScreenHome): shows the progress made meanwhile.
class HomeProgressView {
public:
    virtual ~HomeProgressView() = default;
    virtual void Reload_Progress_UI() = 0;
};
