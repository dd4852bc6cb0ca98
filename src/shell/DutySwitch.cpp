/*
 * Builds a two-button row for a pair of pages and moves between them through the page switcher.
 * BuildDutySwitch makes the row and records the pair, Start hides it unless the current kind has
 * both pages, and Open navigates to the other one. The pair is kept as pointers to members of
 * Actives_Pages, so the page itself is looked up at each use.
 */
#include "shell/DutySwitch.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "shell/ProfileViews.h"

namespace palette = ui::palette;

void DutySwitch::Start() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // A null slot or a missing switcher counts as a page the kind lacks, which hides the row.
    const auto mine = [sc](Slot slot) {
        if (!sc || !slot) return false;
        const auto& pages = sc->CurrentPages();
        return std::find(pages.begin(), pages.end(), sc->actives_Pages.*slot) != pages.end();
    };
    if (!mine(doubtsPage) || !mine(appointmentsPage)) gameObject()->SetActive(false);
}

void DutySwitch::Open(bool appointments) {
    // On the appointments page Open(true) ends here, and Open(false) goes on to the doubts page.
    if (appointments == onAppointments) return;
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    sc->NavigateToPage(sc->actives_Pages.*(appointments ? appointmentsPage : doubtsPage));
}

DutySwitch* BuildDutySwitch(Engine& e, Page& page, DutySwitch::Slot doubtsPage, DutySwitch::Slot appointmentsPage,
                            bool onAppointments) {
    e.BeginBuild();
    Object* content = PageContent(page);
    Object* row = content->CreateChild("DutySwitch");
    // Under the user header, when the page has one.
    row->SetSiblingIndex(content->Child("UserHeader") ? 1 : 0);
    auto* layout = row->SetWidget(new ui::HorizontalLayout);
    layout->SetPadding({20, 20, 8, 2});
    layout->SetSpacing(8);
    // The slots have to be in place before Start runs, since it hides the row when either is null.
    auto* sw = row->AddComponent<DutySwitch>();
    sw->doubtsPage = doubtsPage;
    sw->appointmentsPage = appointmentsPage;
    sw->onAppointments = onAppointments;

    Ref<DutySwitch> self(sw);
    for (const bool appointments : {false, true}) {
        const bool selected = appointments == onAppointments;
        auto* button = row->CreateChild(appointments ? "bnt_ToAppointments" : "bnt_ToDoubts")
                           ->SetWidget(new ui::Button(appointments ? "Agendamentos" : "Plantão de dúvidas"));
        button->SetColor(selected ? palette::Accent : palette::FieldBackground);
        button->SetTextColor(selected ? palette::TextOnAccent : palette::Text);
        button->SetFontSize(ui::text_size::Small);
        button->SetBold(true);
        button->SetCornerRadius(18);
        button->setCursor(Qt::PointingHandCursor);
        ui::SetPreferredHeight(button, 36);
        // Equal stretch factors give both buttons the same claim on spare width.
        layout->BoxLayout()->setStretchFactor(button, 1);
        button->SetListener([self, appointments] {
            if (self) self->Open(appointments);
        });
    }
    e.EndBuild();
    return sw;
}
