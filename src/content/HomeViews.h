#pragma once
// Scene builders of the course pages of the main scene: the course catalogue on the course
// page, the home rows with their refresher on the home page, and the category page. Each fills
// a page that the main scene made.
class AllCourses;
class Category_Courses;
class Engine;
class Get_HomeCourses;
class Object;
class Page;

// Page_Infos_Courses: the catalogue component (the page's own screen joins it later).
AllCourses* BuildCourseCatalogue(Engine& engine, Page& coursePage);
// Page_Home_Courses: the rows, their loading placeholder and the card refresher.
Get_HomeCourses* BuildHomeCourses(Engine& engine, Page& homePage);
// Page_Category_Courses: the title, the cards and their loading placeholder.
Category_Courses* BuildCategoryPage(Engine& engine, Page& categoryPage);

// A course card under `parent` (the template of both pages).
Object* MakeCourseCard(Object& parent);
