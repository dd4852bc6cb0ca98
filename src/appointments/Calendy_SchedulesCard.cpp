/*
 * Turns one booking record into a list card and, on a click, into the content of the shared
 * appointment viewer. Start splits the booking text and writes the card's labels; OpenUrl_Click
 * later reuses those results, down to the date label's text. The viewer serves many cards in turn,
 * so a click first resets its controls, then fills it, then restricts it for students and past
 * appointments. Navigation comes last, when the viewer already holds the new data.
 */
#include "appointments/Calendy_SchedulesCard.h"

#include "appointments/AppointmentText.h"
#include "appointments/Calendly_Viewer.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "ui/Toast.h"

namespace {
constexpr ui::Color kLinkActive = ui::Color::FromBytes(253, 212, 72, 255);
constexpr ui::Color kLinkDimmed = ui::Color::FromBytes(164, 147, 91, 255);

void SetText(const QPointer<ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Recolour(const Calendly_Viewer& viewer, const ui::Color& color) {
    for (ui::Image* icon : viewer.LinkIcons()) icon->SetColor(color);
}

// A missing object is ignored. A missing parent leaves the object where it is, but its active
// state is still set.
void MoveUnder(const Ref<Object>& object, const Ref<Object>& parent, bool shown) {
    Object* o = object.get();
    if (!o) return;
    if (Object* p = parent.get()) o->SetParent(p);
    o->SetActive(shown);
}
}  // namespace

void Calendy_SchedulesCard::Start() {
    profileType = services().prefs->GetString("ProfileType");
    Lazy(goBack, true);
    Lazy(screen_Controller, true);
    Lazy(toast, true);
    // A placeholder keeps the texts its template gave it.
    if (userid.empty()) return;

    // The kind and question found here are kept in the Result fields, because OpenUrl_Click shows
    // them in the viewer.
    const appointments::BookingText booking = appointments::SplitBooking(userid);
    ResultName = booking.name;
    ResultMessage = booking.question;
    ResultType = booking.kind;
    SetText(txt_Subject, subjectid);
    std::string student;
    // Only a non-student profile with a student record gets this line; otherwise the empty string
    // clears the template's text.
    if (profileType != "Student" && studentInfo)
        student = "Aluno: " + studentInfo->username.Str() + " - " + studentInfo->levelid.Str() + "-" +
                  studentInfo->roomid.Str();
    SetText(txt_Student, student);
    SetText(txt_Scheduled, appointments::ScheduleDateText(date, services().clock->Now()));
}

void Calendy_SchedulesCard::OpenUrl_Click() {
    Page* viewerPage = Page_CalendlyViewer.get();
    Calendly_Viewer* viewer = viewerPage ? viewerPage->GetComponent<Calendly_Viewer>() : nullptr;
    if (!viewer) return;
    // Read again only while the field is empty, so the choices below do not depend on Start having
    // stored a profile.
    if (profileType.empty()) profileType = services().prefs->GetString("ProfileType");
    // An empty record stands in for a missing student, so the texts below turn out blank and no
    // null pointer is followed. It is a local of the whole method because info may refer to it.
    const Getdata_db::StudentInfo none;
    const Getdata_db::StudentInfo& info = studentInfo ? *studentInfo : none;

    // An earlier card may have left the link disabled and dimmed or the finish button hidden. This
    // reset must come before the student and historic branches, which switch things off again.
    if (ui::Button* link = viewer->LinkButton()) link->SetInteractable(true);
    Recolour(*viewer, kLinkActive);
    MoveUnder(viewer->bnt_FinallySchedules, viewer->Buttons_Bottom, true);

    SetText(viewer->txt_StudentName, info.fullname.Str());
    SetText(viewer->txt_Subject, "Assunto: " + subjectid);
    SetText(viewer->txt_School, info.levelid.Str() + "-" + info.roomid.Str());
    SetText(viewer->txt_Status, "Tipo de atendimento: " + ResultType);
    SetText(viewer->txt_Date, "Data e hora: " + (txt_Scheduled ? txt_Scheduled->Text() : std::string()));
    SetText(viewer->txt_Question, "Dúvida:\n" + ResultMessage);

    viewer->subjectid = subjectid;
    viewer->schoolid = info.schoolid.Str();
    viewer->urlMeet = url;
    viewer->schoolid_subjectid_date = schoolid_subjectid_date;

    const std::string& image = info.imageurl.Str();
    // A single space counts as no picture. The pending load is cancelled before the default icon
    // is set, since a picture requested for an earlier card could otherwise arrive later and
    // replace it.
    if (image.empty() || image == " ") {
        viewer->cacheImage.CancelPending();
        if (viewer->cacheImage.user) viewer->cacheImage.user->SetPicture(viewer->defaultIcon);
    } else {
        viewer->cacheImage.ImageLoader_Cache(*viewer, image);
    }

    // One listener, whichever cards filled the viewer before.
    if (ui::Button* finish = viewer->FinishButton()) {
        // The listener holds the viewer and not the card, so it still works after the list has
        // been rebuilt and this card is gone.
        Ref<Calendly_Viewer> self(viewer);
        finish->SetListener([self] {
            if (self) self->Finalize_Calendly();
        });
    }

    // The list page is pushed first and the "see all" page on top of it. A teacher's card with
    // isSeAll set pushes Page_Scheduled_Teacher_Classes, then Page_Calendly_All.
    if (GoBack* back = Lazy(goBack, true)) {
        back->Push(isHistoricSeeAllPage         ? &Actives_Pages::Page_Calendly_Historic_SeeAll
                   : profileType == "Student" ? &Actives_Pages::Page_Scheduled_Student_Classes
                                              : &Actives_Pages::Page_Scheduled_Teacher_Classes);
        if (isSeAll) back->Push(&Actives_Pages::Page_Calendly_All);
    }

    if (profileType == "Student") {
        MoveUnder(viewer->bnt_FinallySchedules, viewer->Buttons_Hide, false);
        viewer->isStudent = true;
    }
    // A past appointment cannot be joined or finalised, whatever the profile; for a student the
    // button is already hidden and only the link changes.
    if (isHistoric) {
        if (ui::Button* link = viewer->LinkButton()) link->SetInteractable(false);
        Recolour(*viewer, kLinkDimmed);
        MoveUnder(viewer->bnt_FinallySchedules, viewer->Buttons_Hide, false);
    }
    if (Screen_Controller* sc = Lazy(screen_Controller, true)) sc->NavigateToPage(viewerPage);
}
