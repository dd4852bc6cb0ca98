/*
 * Switches the current school when a school card is tapped. The stored SchoolID_User drives it: it
 * decides whether a tap is a change and which card shows its mark. A change stores the new id and
 * name first, then has the tree, class progress, pages, headers and sibling cards follow it. A tap
 * that the guard lets through ends with the delayed step back, whether or not the school changed.
 */
#include "shell/Card_SchoolID.h"

#include "platform/services/Prefs.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/SchoolSwitch.h"
#include "shell/TeacherAppointmentsView.h"
#include "shell/Teacher_ChangeSchool.h"
#include "ui/Toast.h"

void Card_SchoolID::LookUp() {
    Lazy(goBack, true);
    Lazy(toast, true);
}

void Card_SchoolID::Start() {
    Ref<Card_SchoolID> self(this);
    if (bnt_Card)
        bnt_Card->SetListener([self] {
            if (self) self->ApplySchoolID();
        });
    LookUp();
    allHeaders = CollectHeaders(*this);
    RefreshLook();
}

void Card_SchoolID::EnableCard() { gameObject()->SetActive(true); }

void Card_SchoolID::RefreshLook() {
    if (txt_Selected) txt_Selected->setVisible(SchoolID == services().prefs->GetString("SchoolID_User"));
}

void Card_SchoolID::ApplySchoolID() {
    LookUp();
    GoBack* back = goBack.get();
    // A second tap before the way back has run would step back twice.
    SwitchGuard& guard = teacher_ChangeSchool ? teacher_ChangeSchool->switchGuard : ownGuard_;
    // Cards of one chooser share its guard, so a quick tap on a different card is refused too; a
    // card's own guard stops only repeats on itself.
    if (!guard.TryBegin(engine())) return;
    Services& s = services();
    Prefs& prefs = *s.prefs;
    if (SchoolID != prefs.GetString("SchoolID_User")) {
        ClearStaleFlags(*this);
        // Must be stored before the cards are refreshed below, because RefreshLook compares each
        // card's id with this value.
        prefs.SetString("SchoolID_User", SchoolID);
        prefs.SetString("Name_School", SchoolName);
        prefs.Save();
        if (Teacher_ChangeSchool* chooser = teacher_ChangeSchool.get()) chooser->SetTitle(SchoolName);
        TakeSchoolTree(*this, SchoolID);
        TakeClassProgress(*this, SchoolID);
        // A teacher's appointments page takes the new school's subjects (the live-classes page
        // reloads with the other pages below).
        if (prefs.GetString("ProfileType").find("Teacher") != std::string::npos)
            if (TeacherAppointmentsView* appointments = Find<TeacherAppointmentsView>(true)) {
                appointments->Reload_Dropdown_Subjects();
                appointments->LoadOnStart();
            }
        ReloadForNewSchool(*this);
        if (Toast* notice = toast.get()) notice->ShowToast(kNotice, ToastOptions::Timed(1, false));
        RefreshHeaders(allHeaders);
        // Each sibling decides for itself, so the mark leaves the old school's card without anyone
        // remembering which it was.
        if (Object* list = gameObject()->parent())
            for (Object* sibling : list->children())
                if (auto* card = sibling->GetComponent<Card_SchoolID>()) card->RefreshLook();
    }
    if (back) back->Back_ToScene_Delay(0.5);
}
