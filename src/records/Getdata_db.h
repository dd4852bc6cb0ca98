/*
 * Declares plain data structs for users, courses, school classes, roll call, activities, doubts,
 * bookings and notices, with no logic beyond their starting values. The larger ones are trees: a
 * course holds seasons, a season its movies, a movie its notes and exercises; a school level holds
 * subjects, seasons and classes the same way. A user's progress and notes also come as flat lists,
 * matched to the tree by ids. Each struct is followed by a JSON_RECORD line naming its fields in
 * the order declared, and a new, renamed or removed field has to change in both places.
 */
#pragma once
// The app's shared JSON records. Field names are the back end's JSON keys, spelled exactly as
// it sends them (mixed case and odd spellings included), in declaration order; the JSON reader
// and writer and the save file work from the JSON_RECORD line under each type.
//
// Texts, nested records and lists start absent unless a type sets them; absent is not "".
// A field named after several keys joined by "_" holds their values joined by "_".
// Flags travel as the texts "true" and "false".
#include <cstdint>

#include "platform/json/Json.h"

namespace Getdata_db {

// ---- Users, schools and the login state ---------------------------------------------------

struct User {
    Text userid;
    Text password;
    Text email;
    Text fullname;
    Text username;
    Text levelid;    // school-year code, "1Ano" to "5Ano"
    Text imageurl;
    Text roomid;
    Text profileid;  // "Student", "Teacher" or "Parent"
    // Two schools "12" and "15" arrive as "12,15", so split at the commas before comparing: a
    // plain search for "2" would also hit "12".
    Text schoolid;   // a teacher's: every school id joined by ","
};
JSON_RECORD(User, userid, password, email, fullname, username, levelid, imageurl, roomid, profileid, schoolid)

struct StudentInfo {
    // Same ten fields in the same order as User, yet a type of its own: a field added to one of
    // User, StudentInfo and TeacherInfo does not appear in the others.
    Text userid;
    Text password;
    Text email;
    Text fullname;
    Text username;
    Text levelid;
    Text imageurl;
    Text roomid;
    Text profileid;
    Text schoolid;
};
JSON_RECORD(StudentInfo, userid, password, email, fullname, username, levelid, imageurl, roomid, profileid, schoolid)

struct TeacherInfo {
    Text userid;
    Text password;
    Text email;
    Text fullname;
    Text username;
    Text levelid;
    Text imageurl;
    Text roomid;
    Text profileid;
    Text schoolid;
};
JSON_RECORD(TeacherInfo, userid, password, email, fullname, username, levelid, imageurl, roomid, profileid, schoolid)

struct School {
    Text schoolid;
    Text name;
    Text city;
    Text planid;
};
JSON_RECORD(School, schoolid, name, city, planid)

struct StudentSchoolInfo {
    // Unlike School, which has the same four fields, the texts start as "" here, so a check for
    // absence does not find an unfilled record.
    Text schoolid = "";
    Text name = "";
    Text city = "";
    Text planid = "";
};
JSON_RECORD(StudentSchoolInfo, schoolid, name, city, planid)

struct CalendlySchoolSubjectTeacher {
    Text schoolid;
    Text subjectid;
    Text userid;
};
JSON_RECORD(CalendlySchoolSubjectTeacher, schoolid, subjectid, userid)

struct FastDoubtTeacherStatus {
    // The user comes first in the joined key, the reverse of the two fields below: user "u7" and
    // subject "mat" give "u7_mat".
    Text userid_subjectid;
    Text subjectid;
    Text userid;
    Text status;  // "Available" or "Unavailable"
};
JSON_RECORD(FastDoubtTeacherStatus, userid_subjectid, subjectid, userid, status)

// Body of POST "/prod/user/edit".
struct EditUser {
    // Email comes before password here but after it in User, so a brace initialiser written in
    // User's order would swap the two.
    Text userid;
    Text email;
    Text password;
    Text imagebase64;  // the new profile picture, JPEG in Base64
};
JSON_RECORD(EditUser, userid, email, password, imagebase64)

struct Login {
    // Absent until a user is set, so check it before reading through it.
    Shared<User> user;
};
JSON_RECORD(Login, user)

// ---- Courses ------------------------------------------------------------------------------

struct Courses {
    Text courseid;
    Text title;
    Text description;
    Text thumburl;
    Text teaserurl;
    Text levelidlist;
    // A text, so test it against "true"; the text "false" is not empty and would pass a mere check
    // for content.
    Text comingsoon;  // "true": not open yet
    Text profileid;
    // Plain numbers have no absent state: a 0 may be a value that was sent or one that was never
    // filled in.
    int priority = 0;
    int currenttoprankingposition = 0;
    float progressSeason = 0;  // filled by the app from the user's progress
};
JSON_RECORD(Courses, courseid, title, description, thumburl, teaserurl, levelidlist, comingsoon, profileid, priority,
            currenttoprankingposition, progressSeason)

struct HomeCourses {
    Text title;
    Text id;
    int position = 0;
    Text type;
    List<Courses> courses;
};
JSON_RECORD(HomeCourses, title, id, position, type, courses)

struct MovieSeasonClassUser {
    // Four ids in one text: course "c1", season "s2", movie "m3" and user "u7" give "c1_s2_m3_u7",
    // so the key differs for each user of the same movie.
    Text courseid_seasonid_movieid_userid;
    Text movieid;
    Text courseid;
    Text seasonid;
    Text userid;
    // Unwatched is a blank of length one, so neither a test for absence nor one for "" recognises
    // it.
    Text videostatus = " ";   // one blank until watched; "completed" once watched to the end
    Text videowatched = " ";
};
JSON_RECORD(MovieSeasonClassUser, courseid_seasonid_movieid_userid, movieid, courseid, seasonid, userid, videostatus,
            videowatched)

struct Notes_Courses {
    // The progress key with the note's id added, so one user can keep several notes on one movie:
    // "c1_s2_m3_u7_n1", then "c1_s2_m3_u7_n2".
    Text courseid_seasonid_movieid_userid_noteid;
    Text message;
    Text movieid;
    Text courseid;
    Text seasonid;
    Text userid;
    Text noteid;
};
JSON_RECORD(Notes_Courses, courseid_seasonid_movieid_userid_noteid, message, movieid, courseid, seasonid, userid, noteid)

struct Exercises {
    Text courseid_seasonid_movieid_exerciseid;
    Text movieid;
    Text question;
    Text options;
    Text exerciseid;
    Text courseid;
    Text seasonid;
    Text answer;
    Text questiontype;
    Text contenttype;
    Text url;
    int position = 0;
};
JSON_RECORD(Exercises, courseid_seasonid_movieid_exerciseid, movieid, question, options, exerciseid, courseid, seasonid,
            answer, questiontype, contenttype, url, position)

struct CoursesSeasonMovies {
    Text courseid_seasonid_movieid;
    Text title;
    Text description;
    Text movieid;
    Text courseid;
    Text seasonid;
    Text url;
    Text videotype;
    Text videoduration;
    Text thumb;
    Text exerciseshortmessage;
    int position = 0;
    Text filter;
    // Each newly built movie gets its own progress record, with videostatus at one blank, so code
    // can read the status of a movie without progress; the lists below start absent and need a
    // check first.
    Shared<MovieSeasonClassUser> movieseasonclassuser = std::make_shared<MovieSeasonClassUser>();
    List<Notes_Courses> notes;
    List<Exercises> exercises;
};
JSON_RECORD(CoursesSeasonMovies, courseid_seasonid_movieid, title, description, movieid, courseid, seasonid, url,
            videotype, videoduration, thumb, exerciseshortmessage, position, filter, movieseasonclassuser, notes,
            exercises)

struct CoursesSeasons {
    Text courseid_seasonid;
    Text title;
    Text description;
    Text courseid;
    Text seasonid;
    int position = 0;
    int allVideos = 0;
    int watchedVideos = 0;
    float progressSeason = 0;
    List<CoursesSeasonMovies> courseseasonmovies;
};
JSON_RECORD(CoursesSeasons, courseid_seasonid, title, description, courseid, seasonid, position, allVideos,
            watchedVideos, progressSeason, courseseasonmovies)

struct AllCourses {
    Text courseid;
    Text title;
    Text description;
    Text thumburl;
    Text teaserurl;
    Text levelidlist;
    Text comingsoon;
    Text profileid;
    int priority = 0;
    int currenttoprankingposition = 0;
    int allVideos = 0;       // computed by the app
    int watchedVideos = 0;   // computed by the app
    float progressSeason = 0;
    // The way down to a video is courseseasons, then courseseasonmovies, then notes and exercises;
    // each of these lists starts absent, so check at every step.
    List<CoursesSeasons> courseseasons;
};
JSON_RECORD(AllCourses, courseid, title, description, thumburl, teaserurl, levelidlist, comingsoon, profileid, priority,
            currenttoprankingposition, allVideos, watchedVideos, progressSeason, courseseasons)

// The type name is spelled with "lUser", as the back end's model is.
struct AllCourseslUser {
    // Flat lists, not nested by course: find an entry's movie by its courseid, seasonid and
    // movieid together, as a movieid alone is only one part of the key.
    List<MovieSeasonClassUser> movieseasonclassuserList;
    List<Notes_Courses> movieseasonclassusernoteList;
};
JSON_RECORD(AllCourseslUser, movieseasonclassuserList, movieseasonclassusernoteList)

struct CategoryCoursesList {
    // One course of a category, in spite of the List in the name; the list itself is
    // categorycourseList in SeeAllCoursesCategory.
    Text courseid;
    Text title;
    Text description;
    Text thumburl;
    Text teaserurl;
    Text levelidlist;
    Text comingsoon;
    Text profileid;
    int priority = 0;
    int currenttoprankingposition = 0;
    Text userprogress;
    float progressSeason = 0;
};
JSON_RECORD(CategoryCoursesList, courseid, title, description, thumburl, teaserurl, levelidlist, comingsoon, profileid,
            priority, currenttoprankingposition, userprogress, progressSeason)

struct SeeAllCoursesCategory {
    Text pages;  // a text, not a number
    List<CategoryCoursesList> categorycourseList;
};
JSON_RECORD(SeeAllCoursesCategory, pages, categorycourseList)

// ---- The school's subjects and recorded classes -------------------------------------------

// Order as the back end sends it: classid, userid, seasonid.
struct SchoolLevelSubjectSeasonClassUser {
    // No joined key here, unlike MovieSeasonClassUser: the six ids together, userid included, tell
    // one entry from another.
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text classid;
    Text userid;
    Text seasonid;
    Text videostatus = " ";   // one blank until watched
    Text videowatched = " ";
};
JSON_RECORD(SchoolLevelSubjectSeasonClassUser, schoolid, levelid, subjectid, classid, userid, seasonid, videostatus,
            videowatched)

struct Notes_Subjects {
    // In the joined key the season comes before the class, while the fields below have classid
    // first: school "s1", level "2Ano", subject "mat", season "t1", class "c4", user "u7" and note
    // "n3" give "s1_2Ano_mat_t1_c4_u7_n3".
    Text schoolid_levelid_subjectid_seasonid_classid_userid_noteid;
    Text message;
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text classid;
    Text seasonid;
    Text userid;
    Text noteid;
};
JSON_RECORD(Notes_Subjects, schoolid_levelid_subjectid_seasonid_classid_userid_noteid, message, schoolid, levelid,
            subjectid, classid, seasonid, userid, noteid)

struct SchoolLevelSubjectSeasonClasses {
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text classid;
    Text seasonid;
    Text title;
    Text description;
    Text url;
    Text videotype;
    Text thumb;
    Text videoduration;
    Text exerciseshortmessage;
    int position = 0;
    Shared<SchoolLevelSubjectSeasonClassUser> schoollevelsubjectseasonclassuser =
        std::make_shared<SchoolLevelSubjectSeasonClassUser>();
    List<Notes_Subjects> notes;
    List<Exercises> exercises;
};
JSON_RECORD(SchoolLevelSubjectSeasonClasses, schoolid, levelid, subjectid, classid, seasonid, title, description, url,
            videotype, thumb, videoduration, exerciseshortmessage, position, schoollevelsubjectseasonclassuser, notes,
            exercises)

struct SchoolLevelSubjectSeasons {
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text seasonid;
    Text title;
    Text description;
    int position = 0;
    List<SchoolLevelSubjectSeasonClasses> schoollevelsubjectseasonclasses;
};
JSON_RECORD(SchoolLevelSubjectSeasons, schoolid, levelid, subjectid, seasonid, title, description, position,
            schoollevelsubjectseasonclasses)

struct SchoolLevelSubjects {
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text title;
    Text description;
    int position = 0;
    List<SchoolLevelSubjectSeasons> schoollevelsubjectseasons;
};
JSON_RECORD(SchoolLevelSubjects, schoolid, levelid, subjectid, title, description, position, schoollevelsubjectseasons)

struct AllSchool {
    Text schoolid;
    Text levelid;
    Text title;
    int position = 0;
    // Each step down the tree repeats the ids above it and adds its own: levelid, subjectid,
    // seasonid, classid. A class taken out of the tree can therefore still be placed.
    List<SchoolLevelSubjects> schoollevelsubjects;
};
JSON_RECORD(AllSchool, schoolid, levelid, title, position, schoollevelsubjects)

struct AllSchoolUser {
    // Flat, as in AllCourseslUser: match an entry to its class by schoolid, levelid, subjectid,
    // seasonid and classid, all of which both lists carry.
    List<SchoolLevelSubjectSeasonClassUser> schoollevelsubjectseasonclassuserList;
    List<Notes_Subjects> schoollevelsubjectseasonclassusernoteList;
};
JSON_RECORD(AllSchoolUser, schoollevelsubjectseasonclassuserList, schoollevelsubjectseasonclassusernoteList)

// ---- Live classes and roll call -----------------------------------------------------------

struct LevelsSchools {
    Text schoolid;
    Text levelid;
    Text title;
    int position = 0;
};
JSON_RECORD(LevelsSchools, schoolid, levelid, title, position)

struct SchoolLiveSubjects {
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text title;
    Text description;
    int position = 0;
    Text profileid;
    Text visibility;
};
JSON_RECORD(SchoolLiveSubjects, schoolid, levelid, subjectid, title, description, position, profileid, visibility)

struct SchoolLiveLevelSubjectClasses {
    // Live classes have no seasonid and no position, so these cannot give an order, unlike the
    // recorded SchoolLevelSubjectSeasonClasses.
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text classid;
    Text title;
    Text description;
    Text url;
    Text videotype;
    Text thumb;
    Text roomid;
    Text profileid;
    Text videoduration;
    Text filter;
};
JSON_RECORD(SchoolLiveLevelSubjectClasses, schoolid, levelid, subjectid, classid, title, description, url, videotype,
            thumb, roomid, profileid, videoduration, filter)

struct SchoolLiveSubjectsClass {
    Text schoolid;
    Text levelid;
    Text subjectid;
    Text title;
    Text description;
    int position = 0;
    List<SchoolLiveLevelSubjectClasses> schoollivelevelsubjectclasses;
};
JSON_RECORD(SchoolLiveSubjectsClass, schoolid, levelid, subjectid, title, description, position,
            schoollivelevelsubjectclasses)

struct ClassSubjectTeacherBySchoolidLevelidRoomid {
    Text schoolid;
    Text levelid;
    Text teacherid;
    Text roomid;
    Text subjectid;
    Text title;
};
JSON_RECORD(ClassSubjectTeacherBySchoolidLevelidRoomid, schoolid, levelid, teacherid, roomid, subjectid, title)

struct ClassCalendarBySchoolidLevelidSubjectid {
    // The key has no room in it: two rooms with the same school, level, subject and date share one
    // key, so compare roomid as well.
    Text schoolid_levelid_subjectid_date = "";
    Text schoolid = "";
    Text levelid = "";
    Text date = "";
    Text teacherid = "";
    Text enddate = "";
    Text attendancetoken = "";
    Text startdate = "";
    Text roomid = "";
    // Starts as "", which is neither "true" nor "false"; comparing with "true" treats an unfilled
    // record as closed.
    Text isattendanceopen = "";
    Text subjectid = "";
    Text filter = "";
    // The texts above start as "", but this starts absent, so a default record has no teacher to
    // read from.
    Shared<TeacherInfo> teacherinfo;
};
JSON_RECORD(ClassCalendarBySchoolidLevelidSubjectid, schoolid_levelid_subjectid_date, schoolid, levelid, date,
            teacherid, enddate, attendancetoken, startdate, roomid, isattendanceopen, subjectid, filter, teacherinfo)

struct SchoolLevelSubjectClassCalendar {
    Text schoolid_levelid_subjectid_date = "";
    Text schoolid = "";
    Text levelid = "";
    Text date = "";
    Text teacherid = "";
    Text enddate = "";
    Text attendancetoken = "";
    Text startdate = "";
    Text roomid = "";
    Text isattendanceopen = "";
    Text subjectid = "";
    Text filter = "";
};
JSON_RECORD(SchoolLevelSubjectClassCalendar, schoolid_levelid_subjectid_date, schoolid, levelid, date, teacherid,
            enddate, attendancetoken, startdate, roomid, isattendanceopen, subjectid, filter)

struct ClassAttendanceBySchoolidLevelidSubjectid {
    Text schoolid = "";
    Text levelid = "";
    Text date = "";
    Text attendancedate = "";
    Text attendancetoken = "";
    Text roomid = "";
    Text userid = "";
    Text isonlineattendance = "";  // "true" when set
    Text subjectid = "";
    Text ispresent = "";           // "true" when set
    Shared<StudentInfo> studentInfo;  // capital I, unlike the other records
};
JSON_RECORD(ClassAttendanceBySchoolidLevelidSubjectid, schoolid, levelid, date, attendancedate, attendancetoken, roomid,
            userid, isonlineattendance, subjectid, ispresent, studentInfo)

struct UserAttendanceList {
    // A default record can be read at once: the list is empty rather than absent, and the calendar
    // is a real object whose texts are "".
    List<ClassAttendanceBySchoolidLevelidSubjectid> userattendanceList = List<ClassAttendanceBySchoolidLevelidSubjectid>::Empty();
    Shared<SchoolLevelSubjectClassCalendar> schoollevelsubjectclasscalendar =
        std::make_shared<SchoolLevelSubjectClassCalendar>();
};
JSON_RECORD(UserAttendanceList, userattendanceList, schoollevelsubjectclasscalendar)

// Body of POST "/prod/school/level/subject/class/attendance/user": the six texts, then the lists.
struct POSTschoollevelsubjectclassattendanceuser {
    Text levelid;
    Text subjectid;
    Text schoolid;
    Text roomid;
    Text teacherid;
    Text date;
    // Both lists start empty, not absent, so a roll call with nobody in one of them still has
    // both.
    List<Text> useridPresentList = List<Text>::Empty();
    List<Text> useridNotPresentList = List<Text>::Empty();
};
JSON_RECORD(POSTschoollevelsubjectclassattendanceuser, levelid, subjectid, schoolid, roomid, teacherid, date,
            useridPresentList, useridNotPresentList)

// Body of POST "/prod/school/level/subject/class/attendance/user/token".
struct Post_SendTokenGenerated {
    // Carries no subject, room or date; beside the level, school and student, the token is all
    // there is to tell the class by.
    Text levelid;
    Text schoolid;
    Text userid;  // the student
    Text token;   // as typed
};
JSON_RECORD(Post_SendTokenGenerated, levelid, schoolid, userid, token)

// ---- School activities --------------------------------------------------------------------

struct Activity {
    Text schoolid;
    Text levelid;
    Text taskid;
    Text date;
    Text title;
    Text description;
    Text url;
    Text type;
    Text thumb;
    Text filter;
    Text roomid;
    Text profileid;
    Text visibility;
    // A text like every other field of this record; convert it before calculating.
    Text duration;
    Text status;
};
JSON_RECORD(Activity, schoolid, levelid, taskid, date, title, description, url, type, thumb, filter, roomid, profileid,
            visibility, duration, status)

struct Activity_LevelID {
    Text schoolid;
    Text levelid;
    Text title;
    int position = 0;
};
JSON_RECORD(Activity_LevelID, schoolid, levelid, title, position)

// ---- Fast doubts --------------------------------------------------------------------------

struct FastDoubtMessage {
    Text fastdoubtid;
    Text uuid;
    Text date;
    // 64 bits wide, as is lastmessagereceived in the doubt records; a copy kept in a 32-bit int
    // could lose the upper part.
    std::int64_t timestamp = 0;
    Text senderid;
    Text message;
    Text alreadyviewed;
    int serverReceived = 0;
    Text filetype;
    Text fileurl;
    Text thumburl;
};
JSON_RECORD(FastDoubtMessage, fastdoubtid, uuid, date, timestamp, senderid, message, alreadyviewed, serverReceived,
            filetype, fileurl, thumburl)

// A doubt's status: "Waiting Teacher", "Teacher Accepted", "Completed" or "Canceled".
struct FastDoubtUserId {
    // Subject, then user, then date: "mat", "u7" and date "D" give "mat_u7_D". The status is not
    // part of it, so the key stays the same while a doubt moves from waiting to completed.
    Text subjectid_userid_date;
    Text date;
    Text userid;
    Text subjectid;
    Text status;
    Text teacherid;
    std::int64_t lastmessagereceived = 0;
    Shared<TeacherInfo> teacherinfo;
    List<FastDoubtMessage> messages;
};
JSON_RECORD(FastDoubtUserId, subjectid_userid_date, date, userid, subjectid, status, teacherid, lastmessagereceived,
            teacherinfo, messages)

struct FastDoubtSubjectId {
    Text subjectid_userid_date;
    Text date;
    Text userid;
    Text subjectid;
    Text status;
    std::int64_t lastmessagereceived = 0;
    Shared<TeacherInfo> teacherinfo;
    // FastDoubtUserId has no student fields, but has a teacherid, which this type lacks; here the
    // teacher's id has to come from teacherinfo once that is set.
    Shared<StudentInfo> studentinfo;
    Shared<StudentSchoolInfo> studentschoolinfo;
    List<FastDoubtMessage> messages;
};
JSON_RECORD(FastDoubtSubjectId, subjectid_userid_date, date, userid, subjectid, status, lastmessagereceived,
            teacherinfo, studentinfo, studentschoolinfo, messages)

struct FastDoubtLevelSubjectList {
    Text subjectid;
    Text levelid;
    int position = 0;
    Text status;
};
JSON_RECORD(FastDoubtLevelSubjectList, subjectid, levelid, position, status)

struct FastDoubtList {
    // Both lists start empty, so a loop over a default record runs zero times; the messages inside
    // each doubt start absent.
    List<FastDoubtUserId> fastDoubtList = List<FastDoubtUserId>::Empty();
    List<FastDoubtLevelSubjectList> fastDoubtLevelSubjectList = List<FastDoubtLevelSubjectList>::Empty();
};
JSON_RECORD(FastDoubtList, fastDoubtList, fastDoubtLevelSubjectList)

// ---- Appointments -------------------------------------------------------------------------

struct CalendlyList {
    // Neither user nor level is in the key: bookings by two students for the same school, subject
    // and date have equal keys, so compare userid too.
    Text schoolid_subjectid_date;
    Text date;
    Text userid;
    Text subjectid;
    Text schoolid;
    Text status;
    Text teacherid;
    Shared<StudentInfo> studentinfo;
    Text url;
};
JSON_RECORD(CalendlyList, schoolid_subjectid_date, date, userid, subjectid, schoolid, status, teacherid, studentinfo,
            url)

struct CalendlySchoolLevelSubject {
    Text subjectid;
    Text schoolid;
    Text url;  // the subject's booking page
    Text levelid;
    int position = 0;
    Text title;
};
JSON_RECORD(CalendlySchoolLevelSubject, subjectid, schoolid, url, levelid, position, title)

struct CalendlyByUser {
    List<CalendlyList> calendlyList;
    List<CalendlySchoolLevelSubject> calendlySchoolLevelSubject;
};
JSON_RECORD(CalendlyByUser, calendlyList, calendlySchoolLevelSubject)

struct CalendlySchoolidAndSubject {
    // Same nine fields and order as CalendlyList; being separate types, a field added to one has
    // to be added to the other by hand if wanted there.
    Text schoolid_subjectid_date;
    Text date;
    Text userid;
    Text subjectid;
    Text schoolid;
    Text status;
    Text teacherid;
    Shared<StudentInfo> studentinfo;
    Text url;
};
JSON_RECORD(CalendlySchoolidAndSubject, schoolid_subjectid_date, date, userid, subjectid, schoolid, status, teacherid,
            studentinfo, url)

// ---- Shell --------------------------------------------------------------------------------

struct Remote_Config {
    Text name;
    // Compare the parts as numbers: as plain text "1.10.0" sorts before "1.9.0", since '1' comes
    // before '9'.
    Text value;  // a dotted version number
    Text schoolid;
};
JSON_RECORD(Remote_Config, name, value, schoolid)

struct Messages {
    Text messageid;
    Text date;           // shown as "dd/MM"
    Text title;
    Text message;
    Text sender;
    // Starts absent, so an unopened notice holds no text such as "Unread"; test for "Read" alone.
    // Being named in the JSON_RECORD line, the mark goes into the save file with the rest.
    Text messageStatus;  // local only: "Read" once the notice was opened
};
JSON_RECORD(Messages, messageid, date, title, message, sender, messageStatus)

}  // namespace Getdata_db
