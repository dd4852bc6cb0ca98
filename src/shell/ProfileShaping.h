#pragma once
// The profile shaping: what each kind of user does not see.
class Engine;
class Object;
class PagesAndObjectsToHideByProfiles;

// On `holder`. The tabs and fields it hides are found by their object names ("bnt_CoursesTab",
// "Button_CalendlyToSelect", "InputField_UserScreen_Sala", ...), so build it after them.
PagesAndObjectsToHideByProfiles* BuildProfileShaping(Engine& engine, Object& holder);
