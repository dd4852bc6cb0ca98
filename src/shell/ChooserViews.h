#pragma once
// The choosers of the profile: the school chooser of a teacher in several schools, and the
// child chooser of a parent with the selected child's data.
class Engine;
class Page;
class Children_Screen;
class Teacher_ChangeSchool;

// Page_SelectSchool.
Teacher_ChangeSchool* BuildSchoolChooser(Engine& engine, Page& page);
// Page_SelectChild (the cards) and Page_Childrens (the selected child's data).
Children_Screen* BuildChildChooser(Engine& engine, Page& chooserPage, Page& childPage);
