#pragma once
// Scene builders of the recorded-classes page and the notes area under the video of the video
// page (the school-year tab it shares with the live-classes page is in ui/SchoolYearTabs.h).
#include "platform/runtime/Runtime.h"

class Get_Notes;
class GetSubjectUser;
class Page;

// The notes area of Page_Video: the add button and panel, and the list of note cards. Built
// after the video page.
Get_Notes* BuildVideoNotes(Engine& engine, Page& videoPage);
// One note card; the filling page sets its texts and ids.
Template NoteCardTemplate();

// A page's scrolled list of video cards (with its resizer), taking the room left in the page.
Object* AddCardList(Page& page, const char* name);

// Page_Recorded_Classes: the tab strip, the subject and season dropdowns and the class cards.
// Built after the notes area, whose list it fills for a launched class.
GetSubjectUser* BuildRecordedClassesPage(Engine& engine, Page& page);
