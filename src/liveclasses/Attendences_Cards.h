#pragma once
#include <string>

#include <QPointer>

#include "platform/json/List.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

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

    // The card's set-up after each binding; it shows the class's date and hours once the roll
    // call's calendar exists.
    void SetUp() {}
};
