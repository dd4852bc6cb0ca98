#pragma once
#include <QPointer>
#include <string>
#include <string_view>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/SchoolSwitch.h"

class GoBack;
class Screen_Controller;
class WarningBallow;
class AllSchool_Cache;

// The school chooser: one card per saved school of the teacher.
class Teacher_ChangeSchool final : public Component {
public:
    List<Getdata_db::School> allSchoolID;
    QPointer<ui::Label> labelTitle;
    Ref<Object> Content_SchoolID;     // list parent of the cards
    Template cardTemplate;            // makes one card (with a Card_SchoolID) under a parent

    Ref<GoBack> goBack;
    Ref<Screen_Controller> screen_Controller;
    Ref<WarningBallow> warningBaloow;
    Ref<AllSchool_Cache> allSchool_Cache;
    SwitchGuard switchGuard;          // shared by its cards

    void Awake() override;
    void Start() override;

    void LoadOnStart();
    void BackButton();
    void Teacher_Loggout();
    // "Ecolha uma das unidades:\nSelecionada: " + the school's name.
    void SetTitle(std::string_view schoolName);
    static std::string Title(std::string_view schoolName);
};
