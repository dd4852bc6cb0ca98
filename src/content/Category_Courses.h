#pragma once
// The category page: the courses of one home row, asked of the back end, each card showing
// the progress of the same course in the home rows.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

class AllCourses;
class CourseCard;
class Get_HomeCourses;
class GoBack;
class Screen_Controller;
class Toast;

class Category_Courses final : public Component {
public:
    static constexpr double kTimeoutSeconds = 10;

    std::string UserID;
    std::string comingsoon;  // "true" keeps the page closed ("Em breve!")
    std::string profileid;
    Ref<GoBack> goBack;
    Ref<Screen_Controller> screen_Controller;
    Ref<Toast> toast;
    Ref<AllCourses> allCourses;
    Ref<Get_HomeCourses> get_HomeCourses;
    std::vector<Ref<CourseCard>> allCards;
    Ref<Object> Content_Category;  // parent of the cards, with a content resizer
    Template Card_Prefab;
    QPointer<ui::Label> txt_CategoryName;
    Ref<Object> Shimmer_Category;
    std::string _userid;
    int _categoryid = 0;
    int _page = 0;
    Getdata_db::SeeAllCoursesCategory seeallmoviecategory;

    void Start() override;

    // Opens the page for a home row and asks for its courses.
    void SeeMovieCategory_Click(std::string userid, int categoryid, int page, std::string categoryTitle);
    // GET "/prod/course/category" (10 s), sent again with pauses until it succeeds.
    Routine SeeMovieCategory(std::string userid, int categoryid, int page);
    void Create_ContentCategoryCardsView();
    void PopulateCardsInfos_Category();
    void Reload_Progress();

    // Removes every card.
    void Clear();
    // Whether the category page is the page on screen.
    bool Shown() const;
    // Whether a back step may still land on it: on screen, or on the back stack.
    bool Kept();

private:
    void LookUp();
    // The request of the category on screen; an answer for an earlier one is dropped.
    RoutineId request_ = 0;
    int generation_ = 0;
};
