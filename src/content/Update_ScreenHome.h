#pragma once
// Refreshes the progress of the course cards in place (after a back step lands on the home
// page), without rebuilding the rows.
#include "platform/runtime/Runtime.h"
#include "shell/HomeProgressView.h"

class AllCourses;
class Category_Courses;
class CourseCard;
class Get_HomeCourses;

class Update_ScreenHome final : public Component, public HomeProgressView {
public:
    Ref<AllCourses> allCourses;
    Ref<Get_HomeCourses> get_HomeCourses;
    Ref<Category_Courses> category_Courses;
    bool isHome = false;      // refreshes the home rows' cards
    bool isCategory = false;  // else the category page's cards

    // Recomputes the progress and has the cards rewritten 0.1 s later.
    void Reload_Progress_UI() override;
    // Rewrites the cards from the catalogue.
    void Reload_Progress_Courses();

private:
    void LookUp();
};
