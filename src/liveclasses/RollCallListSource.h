#pragma once
// The roll call's lists that its recycled list adapters read, offered by the roll call
// (GetStudents_Atendence) and by the fakes of list tests and benchmarks. An adapter finds its
// owner by this interface, as it finds any component by type.
#include "platform/json/List.h"
#include "records/Getdata_db.h"

using ClassCalendarList = List<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>;

class RollCallListSource {
public:
    struct Lists {
        const ClassCalendarList* todayList = nullptr;
        const ClassCalendarList* nextList = nullptr;
        const ClassCalendarList* historicList = nullptr;
        const Getdata_db::UserAttendanceList* userAttendanceLists = nullptr;
        const List<Text>* useridPresentOnlineList = nullptr;
    };
    virtual ~RollCallListSource() = default;
    virtual Lists RollCallLists() = 0;
};
