#pragma once
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

class GetStudents_Atendence;

// One student of the roll call's presence lists. The list's row holder writes these fields and
// then runs SetUp every time the row is bound to a student.
class Attendence_Toggle : public Component {
public:
    std::string studentUserID;
    QPointer<ui::Label> studentfullname;
    bool ispresent = false;
    bool isonlineattendence = false;  // confirmed with the roll-call code
    bool isLast = false;
    QPointer<ui::Toggle> toggle;  // in-person rows only
    Ref<Object> lineSeparator;
    Ref<GetStudents_Atendence> getStudents_Atendence;
    Ref<Object> bnt_SendList;
    Ref<Object> bnt_SendList_BntFake;

    // The row's set-up after each binding: it shows the student's presence, never as a user's
    // change.
    void SetUp();
    // A toggle by hand.
    void AddToPresentList();
    void Enable_BntSendLists();

private:
    bool bound_ = false;
};
