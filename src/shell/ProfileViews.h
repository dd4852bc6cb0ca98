#pragma once
// Scene builders of the profile parts of the main scene: the school chooser, the child chooser
// and the child's data, the profile page, the user header, the logout question and the
// profile shaping. Each fills a page (or the scene) that the main scene made.
class Engine;
class Object;
class Page;
class Children_Screen;
class GetUserData;
class PagesAndObjectsToHideByProfiles;
class Teacher_ChangeSchool;
class User_Screen;
class WarningBallow;

// Page_User.
User_Screen* BuildUserScreen(Engine& engine, Page& page);
// Page_SelectSchool.
Teacher_ChangeSchool* BuildSchoolChooser(Engine& engine, Page& page);
// Page_SelectChild (the cards) and Page_Childrens (the selected child's data).
Children_Screen* BuildChildChooser(Engine& engine, Page& chooserPage, Page& childPage);
// A user header at the top of the page's content; the page is the one it returns to.
GetUserData* BuildUserHeader(Engine& engine, Page& page);
// The logout question, over everything; with justQuit, yes quits the app instead.
WarningBallow* BuildWarningBallow(Engine& engine, bool justQuit = false);
// The profile shaping on `holder`; the tabs and fields it hides are found by their object
// names ("bnt_CoursesTab", "Button_CalendlyToSelect", "InputField_UserScreen_Sala", ...), so
// build it after them.
PagesAndObjectsToHideByProfiles* BuildProfileShaping(Engine& engine, Object& holder);
