#pragma once
// The switch at the top of the two pages behind the doubts-and-appointments tab: "Plantão de
// dúvidas" and "Agendamentos". Without it a kind that has both pages could only ever reach the
// one the tab opens first. It shows only when the kind has both pages.
#include "platform/runtime/Runtime.h"
#include "shell/Screen_Controller.h"

class DutySwitch final : public Component {
public:
    using Slot = Page* Actives_Pages::*;
    Slot doubtsPage = nullptr;
    Slot appointmentsPage = nullptr;
    bool onAppointments = false;  // which of the two pages this switch sits on

    void Start() override;
    // Shows the other page of the pair (through the page switcher, which remembers it for the tab).
    void Open(bool appointments);

private:
    Ref<Screen_Controller> screen_Controller;
};

// A switch row under the page's header; `onAppointments` tells which of the pair `page` is.
DutySwitch* BuildDutySwitch(Engine& engine, Page& page, DutySwitch::Slot doubtsPage, DutySwitch::Slot appointmentsPage,
                            bool onAppointments);
