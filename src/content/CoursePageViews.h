#pragma once
// Scene builder of the course page's screen: the course's texts and teaser, the season and
// filter dropdowns and the list of video cards, on the catalogue component of the page.
class AllCourses;
class Engine;
class Page;

// Fills Page_Infos_Courses for the AllCourses already on it (built by BuildCourseCatalogue).
AllCourses* BuildCoursePage(Engine& engine, Page& coursePage);
