#pragma once
// The course catalogue of the main scene with the user's progress and notes on course videos,
// and the one place where course and season progress is computed. It sits on the course page.
#include <string>

#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

class AllCourses_Cache;
class Get_HomeCourses;
class Update_ScreenHome;

class AllCourses final : public Component {
public:
    // The catalogue in server order: replaced whole by the save-file load or by the catalogue
    // cache. Its seasons, videos and attached records are shared with whoever shows them.
    List<Getdata_db::AllCourses> allcourse = List<Getdata_db::AllCourses>::Empty();
    // The user's progress records and notes on course videos.
    Getdata_db::AllCourseslUser allcourseUser = EmptyUserRecord();
    Ref<Get_HomeCourses> get_HomeCourses;  // its homeCourses receive copies of the progress
    Ref<AllCourses_Cache> AllCourse;
    std::string UserID;
    // The open course (the same season objects as in allcourse) and its id.
    List<Getdata_db::CoursesSeasons> coursesSeasons = List<Getdata_db::CoursesSeasons>::Empty();
    std::string CourseID_Text;

    void Start() override;

    // Shows the stored documents when there are any, then downloads the user's progress.
    void Load_Start();
    // "AllCourses", "AllCourseUsrNtV" and "HomeCourses" from the save file, then the progress.
    void Get_AllCourses_Cache();
    void Get_AllCourseUser_Note_Videos_Cache();
    // GET "/prod/course/all/user": sent again, with pauses, until it succeeds.
    Routine Get_AllCourseUser_Video();

    // Computes course and season progress, copies it into the home rows, then rebuilds the
    // home rows (reloadUI), or has the given refresher rewrite the cards 0.1 s later, or
    // refreshes nothing; finally saves the catalogue as "AllCourses".
    void Get_Percentage(bool reloadUI, Update_ScreenHome* update_ScreenHome);

    static Getdata_db::AllCourseslUser EmptyUserRecord();
};
