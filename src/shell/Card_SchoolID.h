#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/SchoolSwitch.h"

class GoBack;
class GetUserData;
class Teacher_ChangeSchool;
class Toast;

// One school card of the school chooser; pressing it switches the teacher's current school.
class Card_SchoolID final : public Component {
public:
    static constexpr const char* kNotice = "Aguarde, carregando escola!";

    std::string SchoolID;
    std::string SchoolName;
    QPointer<ui::Label> txt_schoolID;
    QPointer<ui::Label> txt_Selected;     // marks the card of the current school
    QPointer<ui::Button> bnt_Card;
    Ref<Object> ScreenSelectSchool;
    Ref<GoBack> goBack;
    Ref<Teacher_ChangeSchool> teacher_ChangeSchool;
    Ref<Toast> toast;
    std::vector<Ref<GetUserData>> allHeaders;

    void Start() override;
    void ApplySchoolID();
    void EnableCard();
    // Shows whether this card is the current school's.
    void RefreshLook();

private:
    SwitchGuard ownGuard_;  // when the card has no chooser
    void LookUp();
};
