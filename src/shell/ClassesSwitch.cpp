/*
 * Puts a two-button row on a classes page and moves between the recorded and the live page through
 * the page switcher. `Start` hides the row unless both pages are in the current list. The button
 * index carries the mode: 0 is recorded, 1 is live.
 */
#include "shell/ClassesSwitch.h"

#include "shell/SwitchRow.h"

void ClassesSwitch::Start() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc || !InCurrentList(*sc, sc->actives_Pages.Page_Recorded_Classes) ||
        !InCurrentList(*sc, sc->actives_Pages.Page_Live_Classes))
        gameObject()->SetActive(false);
}

void ClassesSwitch::Open(bool live) {
    if (live == onLive) return;
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    // Saved only once the switcher is found, so a press that cannot navigate leaves the stored
    // mode as it was.
    if (Save_States* states = Lazy(save_States, true)) states->Save(live ? "Live" : "Recorder");
    sc->NavigateToPage(live ? sc->actives_Pages.Page_Live_Classes : sc->actives_Pages.Page_Recorded_Classes);
}

ClassesSwitch* BuildClassesSwitch(Engine& e, Page& page, bool onLive) {
    e.BeginBuild();
    Object* row = AddSwitchRow(page, "ClassesSwitch");
    auto* sw = row->AddComponent<ClassesSwitch>();
    sw->onLive = onLive;
    Ref<ClassesSwitch> self(sw);
    const SwitchSide sides[2] = {{"bnt_ToRecorded", "Gravadas"}, {"bnt_ToLive", "Ao vivo"}};
    AddSwitchButtons(*row, sides, onLive ? 1 : 0, [self](int side) {
        if (self) self->Open(side == 1);
    });
    e.EndBuild();
    return sw;
}

void OpenClassesTab(Screen_Controller& sc) {
    sc.NavigateToPage_Classes();
    // A mode the kind's list lacks opens nothing, and the page above stays.
    if (auto* states = sc.Find<Save_States>(true)) states->Load("Last_Mode");
}
