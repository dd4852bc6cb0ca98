#pragma once
#include <string>

#include <QPointer>

#include "platform/json/List.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

class GetStudents_Atendence;

// One class of the roll-call calendar lists. The list's row holder writes these fields and then
// runs SetUp every time the row is bound to a class.
class Attendences_Cards : public Component {
public:
    int index = 0;
    std::string schoolid_levelid_subjectid_date;
    std::string schoolid;
    std::string levelid;
    QPointer<ui::Label> date;  // receives the entry's raw date
    std::string teacherid;
    std::string enddate;
    std::string attendancetoken;
    std::string startdate;
    std::string roomid;
    std::string isattendanceopen;  // "true" or "false" as received
    std::string subjectid;
    std::string filter;
    Shared<Getdata_db::TeacherInfo> teacherinfo;  // the calendar entry's own record
    bool isLast = false;
    bool isHistoric_SeeAll = false;  // set on the history page's row template
    Ref<Object> lineSeparator;
    // Computed at each binding.
    std::string realDateString;
    std::string formatedStartDate;
    std::string formatedEndDate;
    std::string formatedHour;
    std::string dateFormated_Full;
    std::string hourFormated_Full;
    Ref<GetStudents_Atendence> getStudents_Atendence;

    // The card's set-up after each binding; it shows the class's date and hours once the roll
    // call exists.
    void SetUp();
    // The card's click: opens the class's presence list.
    void Open_StudentsAtendence();

private:
    bool bound_ = false;
};

// The texts of a class card from its raw start and end dates.
struct ClassDateTexts {
    std::string formatedStartDate, formatedEndDate, formatedHour, dateFormated_Full, hourFormated_Full, shown;
};
ClassDateTexts FormatClassDates(const std::string& start, const std::string& end);
