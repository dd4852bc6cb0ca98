/*
 * Sets up the roll call and holds the helpers that its calendar, presence and code parts share.
 * Start looks up the partners, connects the widgets to the methods of those parts and finally
 * takes up stored saves. Afterwards the list adapters pull their data through RollCallLists, while
 * the subject helpers tell which calendar to ask for. The overlay is worked out anew from the open
 * class's key, the code request and the saves in flight.
 */
#include "liveclasses/GetStudents_Atendence.h"

// The roll call's set-up and what its parts share; the calendar, the presence list and the code
// are defined in GetStudents_Atendence_Calendar.cpp, _Presence.cpp and _Code.cpp.
#include <exception>

#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/RollCallWidgets.h"
#include "platform/services/Log.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "ui/Dropdown_Keys.h"
#include "ui/Toast.h"

using namespace rollcall;

GetStudents_Atendence::GetStudents_Atendence() {
    HandlePushed(ws::kClassAttendanceByToken, [this](const PushedMessage& m) {
        // A pushed message without a token part is ignored.
        if (const ws::Receive_Token* token = m.token)
            ApplyPushedConfirmation(token->class_attendance_token.Str(), token->class_attendance_userid.Str());
    });
}

void GetStudents_Atendence::Start() {
    Lazy(classicSRIA_Attendence_Today, true);
    Lazy(classicSRIA_Attendence_Nexts, true);
    Lazy(classicSRIA_Attendence_Historics, true);
    Lazy(classicSRIA_Attendence_Historics_SeeAll, true);
    Lazy(classicSRIA_Attendence_ToggleStudents, true);
    Lazy(classicSRIA_Attendence_ToggleToken, true);
    Lazy(goBack, true);
    Lazy(screen_Controller, true);
    Lazy(confirmation, true);
    Lazy(toast, true);
    // SubjectKeys finds the subjects through this component; without it no subject would count as
    // selected and no calendar would be requested.
    if (Object* drop = dp_SubjectsTeacher.get(); drop && !drop->GetComponent<Dropdown_Keys>())
        drop->AddComponent<Dropdown_Keys>();

    // The listeners sit in widgets held apart from this component, so each keeps a Ref and tests
    // it before calling.
    Ref<GetStudents_Atendence> self(this);
    const auto bind = [&](const Ref<Object>& o, void (GetStudents_Atendence::*fn)()) {
        if (Object* obj = o.get())
            if (auto* b = obj->widgetAs<ui::Button>())
                b->SetListener([self, fn] {
                    if (self) (self.get()->*fn)();
                });
    };
    bind(bntSendListPresenceAndNotPresence, &GetStudents_Atendence::SendPresentList_Confirmation);
    // Both the real and the fake save button lead to the same question.
    bind(bnt_SendChamada_FakeButton, &GetStudents_Atendence::SendPresentList_Confirmation);
    if (Object* obj = bntGenerateToken.get())
        if (auto* b = obj->widgetAs<ui::Button>())
            b->SetListener([self] {
                // Token_Generated is read at the press, not when the listener is set, so the
                // question fits the code's state at that moment.
                if (self) self->Token_Confirmation(self->Token_Generated);
            });
    // Fires on a notified change; ContinueOpening switches the toggle off without notifying so
    // that opening a class does not run this.
    if (toggle_SelectAll_Students)
        toggle_SelectAll_Students->AddListener([self](bool) {
            if (self) self->Select_AllToggles_Students();
        });
    if (bnt_HistoricSeeAll)
        bnt_HistoricSeeAll->SetListener([self] {
            if (self) self->GetTeacherSubjectsAttendence_Historic_SeeAll();
        });
    if (Object* drop = dp_SubjectsTeacher.get())
        if (auto* d = drop->widgetAs<ui::Dropdown>())
            d->AddListener([self](int) {
                if (self) self->Update_TeacherAttendence_Subjects_By_Dropdown();
            });
    if (dp_FilterMonth_HistoricSeeAll)
        dp_FilterMonth_HistoricSeeAll->AddListener([self](int) {
            // False keeps the month options and the loaded answer and only filters again; true
            // would clear the options and go back to the first month.
            if (self) self->Populate_TeacherSubjectsAttendence_Historic_SeeAll(false);
        });
    SendStoredPending();
}

RollCallListSource::Lists GetStudents_Atendence::RollCallLists() {
    // These point at the roll call's own members, so they show later changes and must not be kept
    // beyond its life. The history page's list is not among them, because that page fills its
    // adapter's Data directly.
    return {&todayList, &nextList, &historicList, &userAttendanceLists, &useridPresentOnlineList.View()};
}

Toast* GetStudents_Atendence::Notices() { return Lazy(toast, true); }

Dropdown_Keys* GetStudents_Atendence::SubjectKeys() const {
    Object* drop = dp_SubjectsTeacher.get();
    return drop ? drop->GetComponent<Dropdown_Keys>() : nullptr;
}

std::optional<std::string> GetStudents_Atendence::SelectedSubjectKey() const {
    Dropdown_Keys* keys = SubjectKeys();
    return keys ? keys->SelectedKey() : std::nullopt;
}

void GetStudents_Atendence::ReloadAfterReconnect() {
    GetTeacherStudentsAtendence(schoolID, levelID, subjectID, date);
    try {
        // Only the calendar's part is guarded: an exception here is logged, and the students
        // requested above are unaffected.
        if (auto key = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*key);
    } catch (const std::exception& e) {
        Log(std::string("Lista chamadas nao pode completar o reload: ") + e.what());
    }
}

void GetStudents_Atendence::RefreshOverlay() {
    // The overlay lives on the presence page, so it is seen there only; what it says follows the
    // open class: its code request, else its save. Another class's save goes on unseen.
    const std::string& open = schoolid_levelid_subjectid_date;
    // The code request goes before a save of the same class. In the pause between two attempts
    // tokenAsking_ is false, so the save's text, if there is one, shows then.
    if (tokenAsking_ && tokenKey_ == open) return ShowOverlay("Gerando token...");
    // With class A open and only class B in saves_, nothing matches and the overlay is hidden. An
    // empty key means that no class is open.
    if (const auto it = saves_.find(open); !open.empty() && it != saves_.end()) return ShowOverlay(it->second.overlay);
    HideOverlay();
}

void GetStudents_Atendence::ShowOverlay(const std::string& text) {
    if (ui::Label* l = LabelOf(ScreenLoad_SendPresences)) l->SetText(text);
    Show(ScreenLoad_SendPresences, true);
}

void GetStudents_Atendence::HideOverlay() { Show(ScreenLoad_SendPresences, false); }
