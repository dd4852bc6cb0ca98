#pragma once
// The switch at the top of the two pages behind the classes tab: "Gravadas" and "Ao vivo".
// Without it the tab could only ever open the recorded classes. It shows only when the kind has
// both pages; a press keeps the mode (`Save_States`) so that the tab opens it again after a
// restart.
#include "platform/runtime/Runtime.h"
#include "shell/Save_States.h"
#include "shell/Screen_Controller.h"

class ClassesSwitch final : public Component {
public:
    bool onLive = false;  // which of the two pages this switch sits on

    void Start() override;
    // Stores the mode and shows the other page of the pair.
    void Open(bool live);

private:
    Ref<Screen_Controller> screen_Controller;
    Ref<Save_States> save_States;
};

// A switch row under the page's header; `onLive` tells which of the pair `page` is.
ClassesSwitch* BuildClassesSwitch(Engine& engine, Page& page, bool onLive);

// The classes tab: the classes page last seen, then the mode last chosen with the switch (which
// outlives a restart and the start-up page of a primary-year student).
void OpenClassesTab(Screen_Controller& sc);
