#pragma once
#include "platform/runtime/Runtime.h"

class Device;

// Shows or hides the phone's status bar through the window flags: 2048 forces a layout that is
// not full screen (the bar shows), 1024 is full screen (the bar hides). Scene buttons call Show
// and Hide; the bar is shown when the component is created.
class StatusBar_Custom final : public Component {
public:
    // The last flag asked for, by any instance. Only a record: each request carries its own
    // value to the window, so two quick requests never apply the later value twice.
    static inline int newStatusBarValue = 0;

    void Awake() override { Show(); }
    void Show();
    void Hide();

    static void setStatusBarValue(Device& device, int value);
    // Sets `value` and clears the other of the two flags, so Hide after Show really hides.
    static void setStatusBarValueInThread(Device& device, int value);
};
