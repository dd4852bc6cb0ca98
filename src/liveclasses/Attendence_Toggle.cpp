/*
 * Links one recycled row's toggle with the roll call's presence lists. At each binding SetUp
 * copies the student's presence from the lists to the toggle; a tap goes the other way, writing to
 * the lists and then enabling the save button.
 */
#include "liveclasses/Attendence_Toggle.h"

#include "liveclasses/GetStudents_Atendence.h"

void Attendence_Toggle::SetUp() {
    GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true);
    if (!roll) return;
    bnt_SendList = roll->bntSendListPresenceAndNotPresence;
    bnt_SendList_BntFake = roll->bnt_SendChamada_FakeButton;
    if (toggle) {
        // What the row shows is never a change of presence.
        toggle->SetIsOnWithoutNotify(roll->useridPresentList.Contains(studentUserID));
        // The listener is added once, or a rebound row would handle one tap several times. It
        // reads studentUserID at the tap, so it serves whichever student the row shows then.
        if (!bound_) {
            bound_ = true;
            Ref<Attendence_Toggle> self(this);
            toggle->AddListener([self](bool) {
                if (!self) return;
                self->AddToPresentList();
                self->Enable_BntSendLists();
            });
        }
        gameObject()->SetActive(!isonlineattendence);
    }
    if (Object* line = lineSeparator.get()) line->SetActive(!isLast);
}

void Attendence_Toggle::AddToPresentList() {
    if (GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true); roll && toggle)
        roll->SetStudentPresent(studentUserID, toggle->IsOn());
}

void Attendence_Toggle::Enable_BntSendLists() {
    if (GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true); roll && !studentUserID.empty())
        roll->Enable_BntSendLists();
}
