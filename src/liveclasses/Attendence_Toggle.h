#pragma once
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"

// One student of the roll call's presence lists. The list's row holder writes these fields and
// then runs SetUp every time the row is bound to a student.
class Attendence_Toggle : public Component {
public:
    std::string studentUserID;
    QPointer<ui::Label> studentfullname;
    bool ispresent = false;
    bool isonlineattendence = false;  // confirmed with the roll-call code
    bool isLast = false;

    // The row's set-up after each binding; it shows the student's presence (never as a user's
    // change) once the roll call's presence list exists.
    void SetUp() {}
};
