#pragma once
// The course catalogue of the main scene with the user's progress and notes on course videos,
// and the one place where course and season progress is computed. It sits on the course page.
#include <QImage>
#include <optional>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "records/Getdata_db.h"
#include "shell/CourseCatalogueView.h"
#include "ui/CacheImage.h"

class AllCourses_Cache;
class Get_Exercises;
class Get_Notes;
class ResizeContent;
class Get_HomeCourses;
class Update_ScreenHome;

class AllCourses final : public Component, public CourseCatalogueView {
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
    // A downloaded catalogue and progress (and new home rows) replace the held ones; then
    // Get_Percentage(true, nullptr).
    void TakeCatalogue(const List<Getdata_db::AllCourses>& catalogue, const Getdata_db::AllCourseslUser& progress,
                       const List<Getdata_db::HomeCourses>* homeRows) override;

    static Getdata_db::AllCourseslUser EmptyUserRecord();

    // ---- The course page (AllCourses_CoursePage.cpp) ----
    std::vector<std::string> listFilter;
    bool hasFilter = false;
    Ref<Get_Notes> get_Notes;
    Ref<Get_Exercises> get_Exercises;
    std::vector<Ref<ResizeContent>> allResizes;
    Ref<ResizeContent> ContentRoot;
    QPointer<ui::Dropdown> courses_Items;
    QPointer<ui::Dropdown> courses_Filter;
    Ref<Object> FilterRoot, obj_Show_DropFilter, obj_Hidden_DropFilter;
    Template coursesPrefab;
    Ref<Object> Content_Courses;   // its first two children belong to the page
    QPointer<ui::Label> titleCourse;
    QPointer<ui::Label> descriptionCourse;
    CacheImage cacheImage;
    QImage imgLoad;
    QPointer<ui::ScrollView> scroll;
    Template Counter_Notes;
    Ref<Object> Content_CounterNotes;
    static constexpr size_t kFixedCourseChildren = 2;

    void Populate_ScreenCourses(const std::string& CourseID);
    void Populate_CoursesMovies();
    void Create_Cards();
    void Reload_Drop_Filter();
    void SeeFilter(const std::string& filter);
    void PopulateNotes();
    void ClearNotesBeforeAdd();
    void Populate_Notes(const std::string& courseid, const std::string& movieid, const std::string& seasonid,
                        const std::string& userid);
    void Resize_All_Contents();
    void ShowInTabControl(int index);
    // The season the season dropdown shows, told apart by its position (null when none).
    Shared<Getdata_db::CoursesSeasons> SelectedSeason() const;
    // The filter a video card's playlist follows: the chosen option, none when the filter is hidden.
    std::optional<std::string> SelectedFilter() const;
    void BindCoursePage();

private:
    bool coursePageBound_ = false;
};
