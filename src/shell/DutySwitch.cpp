/*
 * Joins two pages, named by member pointers into `Actives_Pages`, with a row of two buttons. The
 * builder sets both slots and the side right after adding the component; `Start` and `Open` then
 * resolve the slots through the switcher when they run.
 */
#include "shell/DutySwitch.h"

#include "shell/SwitchRow.h"

void DutySwitch::Start() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // `slot` is tested before `.*slot`, because following a null member pointer is undefined; an
    // unset slot thus hides the row.
    const auto mine = [sc](Slot slot) { return sc && slot && InCurrentList(*sc, sc->actives_Pages.*slot); };
    if (!mine(doubtsPage) || !mine(appointmentsPage)) gameObject()->SetActive(false);
}

void DutySwitch::Open(bool appointments) {
    if (appointments == onAppointments) return;
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    sc->NavigateToPage(sc->actives_Pages.*(appointments ? appointmentsPage : doubtsPage));
}

DutySwitch* BuildDutySwitch(Engine& e, Page& page, DutySwitch::Slot doubtsPage, DutySwitch::Slot appointmentsPage,
                            bool onAppointments) {
    e.BeginBuild();
    Object* row = AddSwitchRow(page, "DutySwitch");
    auto* sw = row->AddComponent<DutySwitch>();
    sw->doubtsPage = doubtsPage;
    sw->appointmentsPage = appointmentsPage;
    sw->onAppointments = onAppointments;
    Ref<DutySwitch> self(sw);
    const SwitchSide sides[2] = {{"bnt_ToDoubts", "Plantão de dúvidas"}, {"bnt_ToAppointments", "Agendamentos"}};
    AddSwitchButtons(*row, sides, onAppointments ? 1 : 0, [self](int side) {
        if (self) self->Open(side == 1);
    });
    e.EndBuild();
    return sw;
}
