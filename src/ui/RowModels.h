#pragma once
// The row models of the recycled lists: one plain record per row, with the values that the row
// shows. Every list uses the expandable variants, which also remember whether the row is
// expanded and how high it is collapsed.
#include <string>

#include "platform/json/List.h"
#include "records/Getdata_db.h"

class Object;

// One class of the roll-call calendar.
struct AttendenceCards {
    int index = 0;  // the entry's position in the list it was copied from
    std::string schoolid_levelid_subjectid_date;
    std::string schoolid;
    std::string levelid;
    std::string date;
    std::string teacherid;
    std::string enddate;
    std::string attendancetoken;
    std::string startdate;
    std::string roomid;
    std::string isattendanceopen;
    std::string subjectid;
    std::string filter;
    Shared<Getdata_db::TeacherInfo> teacherinfo;  // shared with the source entry
    bool isLast = false;

    struct ExpandableAttendenceCards;

    // The model of a calendar entry at `index` of its list.
    template <class Model = ExpandableAttendenceCards>
    static Model From(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& entry, int index, bool isLast);
    // Makes this the model of that entry, in place (its texts keep their storage: a rebuild of a long list
    // allocates little).
    void Assign(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& entry, int index, bool isLast);
};

struct AttendenceCards::ExpandableAttendenceCards : AttendenceCards {
    bool expanded = false;
    float nonExpandedSize = 60;
};

// One student of a roll call.
struct AttendenceToggle {
    std::string studentUserID;
    std::string studentfullname;
    bool ispresent = false;
    bool isonlineattendence = false;  // confirmed with the roll-call code
    bool isLast = false;

    struct ExpandableAttendenceToggle;
};

struct AttendenceToggle::ExpandableAttendenceToggle : AttendenceToggle {
    bool expanded = false;
    float nonExpandedSize = 60;
};

// One live or recorded class.
struct LivesCard {
    int index = 0;  // the class's position in its answer
    std::string Title;
    std::string Description;
    std::string txtVideoDuration;   // not filled, not read
    Object* presenceCardChild = nullptr;  // not filled, not read
    std::string url;
    std::string schoolid;
    std::string levelid;
    std::string subjectid;
    std::string roomid;
    std::string profileid;
    std::string videoType;
    std::string videoDuration;
    std::string thumb;
    bool isLive = false;
    bool isClasses = false;
    bool isCourses = false;
    bool videoWatchedFull = false;
    std::string ClassID;
    std::string SeasonID;
    std::string SubjectID;
    std::string SchoolID;
    std::string UserID;
    std::string Custom_LevelID;
    bool canOpenURL = false;

    struct ExpandableLivesCard;
};

struct LivesCard::ExpandableLivesCard : LivesCard {
    bool expanded = false;
    float nonExpandedSize = 120;
};

// One fast doubt.
struct FastDoubtsCards {
    std::string subjectid_userid_date;
    std::string date;
    std::string userid;
    std::string userName;
    std::string subjectid;
    std::string status;
    std::string urlImageUser;
    std::string allreadyRead;
    std::string filetype;
    std::string fileurl;
    std::string txtUserID;
    std::string txt_Badge_Notify;
    std::string txt_TypingMode;
    int messagesDontRead = 0;
    std::string txtLastQuestion;
    bool isHistoric = false;
    bool isHistoric_SeeAll = false;
    bool isLast = false;

    struct ExpandableFastDoubtsCards;
};

struct FastDoubtsCards::ExpandableFastDoubtsCards : FastDoubtsCards {
    bool expanded = false;
    float nonExpandedSize = 100;
};

inline void AttendenceCards::Assign(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& e, int at, bool last) {
    index = at;
    schoolid_levelid_subjectid_date = e.schoolid_levelid_subjectid_date.Str();
    schoolid = e.schoolid.Str();
    levelid = e.levelid.Str();
    date = e.date.Str();
    teacherid = e.teacherid.Str();
    enddate = e.enddate.Str();
    attendancetoken = e.attendancetoken.Str();
    startdate = e.startdate.Str();
    roomid = e.roomid.Str();
    isattendanceopen = e.isattendanceopen.Str();
    subjectid = e.subjectid.Str();
    filter = e.filter.Str();
    teacherinfo = e.teacherinfo;
    isLast = last;
}

template <class Model>
Model AttendenceCards::From(const Getdata_db::ClassCalendarBySchoolidLevelidSubjectid& e, int index, bool isLast) {
    Model m;
    m.Assign(e, index, isLast);
    return m;
}
