#pragma once
#include <string>
#include <vector>

#include "appointments/Calendly.h"
#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"
#include "shell/PushedMessages.h"
#include "shell/TeacherAppointmentsView.h"

class GoBack;
class Screen_Controller;
namespace ui {
class Dropdown;
}

// The teacher's appointments page (and, for a teacher, the all-appointments and history
// pages): the appointments of one subject of the current school at a time.
class Calendly_Teacher final : public Component, public PushedMessageHandler, public TeacherAppointmentsView {
public:
    // Reloads at the chat's "refresh_calendly" push on the teacher's side.
    Calendly_Teacher();

    std::vector<std::string> SubjectID_Calendly;
    int Current_SubjectID_Calendly = 0;
    List<Getdata_db::CalendlySchoolSubjectTeacher> calendlySchoolSubjectTeachers = List<Getdata_db::CalendlySchoolSubjectTeacher>::Empty();
    List<Getdata_db::CalendlySchoolidAndSubject> calendlySchoolLevelSubject = List<Getdata_db::CalendlySchoolidAndSubject>::Empty();
    List<Getdata_db::CalendlySchoolidAndSubject> calendlySchoolLevelSubject_All = List<Getdata_db::CalendlySchoolidAndSubject>::Empty();
    List<Getdata_db::CalendlySchoolidAndSubject> calendlySchoolLevelSubject_historic_see_all =
        List<Getdata_db::CalendlySchoolidAndSubject>::Empty();
    Ref<Object> Content_Calendly;
    Ref<Object> Content_Calendly_All;
    Ref<Object> Content_HistoricCalendly;
    Ref<Object> Content_HistoricCalendly_Historic_SeeAll;
    Template Prefab_Calendly;
    Template Prefab_HistoricCalendly;
    Template Prefab_NoCalendly;
    std::string schoolID;
    std::vector<std::string> schoolIdList;
    Ref<Object> DropDown_ChangeSubjects;  // the dropdown is its first child
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    void Start() override;

    void Reload_Dropdown_Subjects() override;
    void LoadOnStart() override;
    void Change_Subject_DropdownValue();
    void Open_Calendly_SeeAll();
    void Open_Calendly_SeeAll_Historic();
    void Populate_CalendlyList();
    void Populate_CalendlyList_All();
    void Populate_CalendlyList_Historic_SeeAll();

    Routine Get_CalendlySchoolidAndSubject();
    Routine Get_CalendlySchoolidAndSubject_ALL();
    Routine Get_CalendlySchoolidAndSubject_Historic_SeeAll();

    ui::Dropdown* Dropdown() const;
    // The selected subject id, or "" while the school has none.
    std::string SelectedSubject() const;

private:
    enum class Which { Main, All, Historic };
    Routine Get(Which which);
    void Rebuild(Which which);
    void StartLoad(Which which);

    // Its size equals the number of Which values, so the two have to change together.
    ListLoad load_[3];
};
