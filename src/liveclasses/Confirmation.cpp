/*
 * Runs one yes/no panel for the roll call's questions. A question passes its text and its actions
 * to Ask, which replaces the handlers of both buttons and shows the panel, so a later question
 * takes the place of an unanswered one. A null action makes the answer close the panel and do no
 * more.
 */
#include "liveclasses/Confirmation.h"

#include "liveclasses/GetStudents_Atendence.h"
#include "shell/GoBack.h"

void Confirmation::Start() {
    RollCall();
    if (Object* panel = Child_Hide.get()) panel->SetActive(false);
}

GetStudents_Atendence* Confirmation::RollCall() { return Lazy(getStudents_Atendence, true); }

bool Confirmation::Shown() const {
    Object* panel = Child_Hide.get();
    return panel && panel->activeSelf();
}

void Confirmation::Ask(std::string message, std::function<void(GetStudents_Atendence&)> yes,
                       std::function<void(GetStudents_Atendence&)> no) {
    Ref<Confirmation> self(this);
    const auto answer = [self](const std::function<void(GetStudents_Atendence&)>& then) {
        // The action is copied into the handler because Ask's parameters are gone by the time of
        // the click.
        return [self, then] {
            if (!self) return;
            // Hiding comes before the action, so an action that asks another question does not
            // have its panel closed again.
            if (Object* panel = self->Child_Hide.get()) panel->SetActive(false);
            if (GetStudents_Atendence* roll = self->RollCall(); roll && then) then(*roll);
        };
    };
    if (bnt_Yes) {
        bnt_Yes->RemoveAllListeners();
        bnt_Yes->AddListener(answer(yes));
    }
    if (bnt_No) {
        bnt_No->RemoveAllListeners();
        bnt_No->AddListener(answer(no));
    }
    if (Title) Title->SetText(message);
    if (Object* panel = Child_Hide.get()) panel->SetActive(true);
}

void Confirmation::Token_Confirmation(std::string message) {
    Ask(std::move(message), [](GetStudents_Atendence& roll) { roll.Generate_Token(); }, nullptr);
}

void Confirmation::Back_Confirmation(std::string message) {
    const auto back = [](GetStudents_Atendence& roll) {
        if (GoBack* b = roll.Find<GoBack>(true)) b->Back_ToScene();
    };
    Ask(
        std::move(message),
        [back](GetStudents_Atendence& roll) {
            // The save copies the lists into its request before the page is left, and goes on by
            // itself afterwards.
            roll.SendListPresenceAndNotPresence();
            back(roll);
        },
        [back](GetStudents_Atendence& roll) {
            // The changes are given up, so the flag must drop or the next press of back would ask
            // again.
            roll.presenceChanged = false;
            back(roll);
        });
}

void Confirmation::AnotherTeacherAttendance_Confirmation(std::string message, bool isHistoric_SeeAll,
                                                         std::string schoolid, std::string levelid,
                                                         std::string subjectid, std::string realDateString) {
    Ask(
        std::move(message),
        [=](GetStudents_Atendence& roll) {
            // The arguments were captured by value, so the class asked about is the one opened.
            roll.ContinueOpening(isHistoric_SeeAll, schoolid, levelid, subjectid, realDateString);
        },
        nullptr);
}

void Confirmation::AnotherTeacherAttendance_Save_Confirmation(std::string message) {
    Ask(std::move(message), [](GetStudents_Atendence& roll) { roll.SendListPresenceAndNotPresence(); }, nullptr);
}
