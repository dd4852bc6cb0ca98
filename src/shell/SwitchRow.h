#pragma once
// The row of two buttons that the tab switches put under a page's header: one button per page of
// the pair, the page's own one painted as selected.
#include <functional>

#include "platform/runtime/Runtime.h"
#include "shell/Screen_Controller.h"

struct SwitchSide {
    const char* object;   // the button's object name
    const char* caption;
};

// True when the current kind's page list holds `page`.
bool InCurrentList(const Screen_Controller& sc, const Page* page);

// An empty row named `name` at the top of the page's content, under the user header when the
// page has one.
Object* AddSwitchRow(Page& page, const char* name);

// The two buttons of the row; `selected` (0 or 1) is the side of the page the row sits on, and a
// press calls `onPress` with the side pressed.
void AddSwitchButtons(Object& row, const SwitchSide (&sides)[2], int selected, std::function<void(int)> onPress);
