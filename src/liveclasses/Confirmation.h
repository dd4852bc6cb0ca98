#pragma once
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class GetStudents_Atendence;

// The roll call's single yes/no dialog. Each question replaces the buttons' handlers with its
// own pair; every answer first hides the dialog.
class Confirmation final : public Component {
public:
    Ref<GetStudents_Atendence> getStudents_Atendence;
    Ref<Object> Child_Hide;  // the panel shown and hidden
    QPointer<ui::Label> Title;
    QPointer<ui::Button> bnt_Yes;
    QPointer<ui::Button> bnt_No;

    void Start() override;

    void Token_Confirmation(std::string message);
    void Back_Confirmation(std::string message);
    void AnotherTeacherAttendance_Confirmation(std::string message, bool isHistoric_SeeAll, std::string schoolid,
                                               std::string levelid, std::string subjectid, std::string realDateString);
    void AnotherTeacherAttendance_Save_Confirmation(std::string message);

    bool Shown() const;

private:
    GetStudents_Atendence* RollCall();
    void Ask(std::string message, std::function<void(GetStudents_Atendence&)> yes,
             std::function<void(GetStudents_Atendence&)> no);
};
