#pragma once
// The home page's course rows: one row per category of the home rows document with its title,
// its number of courses, its first three courses as cards and a button that opens the
// category page. Building the rows hides the main scene's loading page 1.5 s later.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

class AllCourses;
class Category_Courses;
class CourseCard;
class HomeCourses_Cache;
class Screen_Controller;

// One row of the home page.
class ContentCourseCards final : public Component {
public:
    QPointer<ui::Label> txtNameLabel;
    QPointer<ui::Button> bntSeeMore;
    Ref<Object> CardsRoot;
    std::vector<Ref<CourseCard>> listCards;
    int CategoryID = 0;         // the row's position in the home rows, from 0
    std::string CategoryTitle;  // handed to the category page
    Ref<Category_Courses> category_Courses;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

class Get_HomeCourses final : public Component {
public:
    static constexpr int kCardsPerRow = 3;
    static constexpr double kLoadingHoldSeconds = 1.5;

    std::string UserID;
    List<Getdata_db::HomeCourses> homeCourses = List<Getdata_db::HomeCourses>::Empty();
    std::vector<Ref<ContentCourseCards>> allContents;
    Ref<::AllCourses> AllCourses;
    Ref<Object> Content_Curses;  // parent of the rows, with a content resizer
    Template ContentCoursesCards_Prefab;
    Template CourseCard_Prefab;
    bool ChangeData_ByRemoteConfig = false;
    Ref<::HomeCourses_Cache> HomeCourse_Cache;
    Ref<Object> Shimmer_Home;
    Ref<Screen_Controller> screen_Controller;
    bool reload = false;

    void Awake() override;
    void Start() override;

    // Rebuilds every row from homeCourses.
    void Load_Start();
    void Create_ContentCoursesCardsView();
    void PopulateCardsInfos_Curses();
    // Hides the loading page.
    void End_Load();
    void HomeCourses_Cache();
    void Reload_Progress();
    void ReloadCards();

    // "Destaques  (5)" over a row; "<b>Destaques</b> (5)" on the category page.
    static std::string RowLabel(const Getdata_db::HomeCourses& row);
    static std::string CategoryLabel(const Getdata_db::HomeCourses& row);
};
