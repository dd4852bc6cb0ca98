#pragma once
// What the shell asks of the pages it drives (its caches, its back step, the school and child
// switches, the dashboard re-read). The shell includes none of the subsystems that make those
// pages: a page's component also derives from the interface here and is found by it, as any
// component is found by type; a scene without the page skips the step.
#include <vector>

#include "platform/json/List.h"
#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

// The course page (AllCourses): takes the catalogue and the user's progress the cache downloaded,
// and the home rows downloaded beside them when there are new ones, and recomputes.
class CourseCatalogueView {
public:
    virtual ~CourseCatalogueView() = default;
    virtual void TakeCatalogue(const List<Getdata_db::AllCourses>& catalogue, const Getdata_db::AllCourseslUser& progress,
                               const List<Getdata_db::HomeCourses>* homeRows) = 0;
};

// The recorded-classes page (GetSubjectUser): reads the school tree again, or its class
// progress from the start.
class SchoolProgressView {
public:
    virtual ~SchoolProgressView() = default;
    virtual void Get_AllSchool_Cache() = 0;
    virtual void Load_Start() = 0;
};

// A page that loads again for a new school (the live classes, the activities).
class SchoolReloadedPage {
public:
    virtual ~SchoolReloadedPage() = default;
    virtual void LoadOnStart() = 0;
};

// The teacher's appointments page (Calendly_Teacher): takes a new school's subjects.
class TeacherAppointmentsView {
public:
    virtual ~TeacherAppointmentsView() = default;
    virtual void Reload_Dropdown_Subjects() = 0;
    virtual void LoadOnStart() = 0;
};

// The teacher's fast-doubt area (ProfessorArea): its status and lists read again after the
// dashboard, its lists laid out again after a back step.
class TeacherDoubtsView {
public:
    virtual ~TeacherDoubtsView() = default;
    virtual void Reload_TeacherStatus() = 0;
    virtual void Load_OnStart() = 0;
    virtual std::vector<Object*> ListsLaidOutOnBack() = 0;
};

// The student's fast-doubt area (StudentArea): its lists laid out again after a back step.
class StudentDoubtsView {
public:
    virtual ~StudentDoubtsView() = default;
    virtual std::vector<Object*> ListsLaidOutOnBack() = 0;
};

// The chat (Chat_WebSocket): emptied, its doubt forgotten, when a back step leaves it.
class ChatView {
public:
    virtual ~ChatView() = default;
    virtual void CleanMessages_View() = 0;
    virtual void Reset_FastdoubtID() = 0;
};

// The roll call (GetStudents_Atendence): with unsaved presence it takes the back step itself,
// to ask first.
class RollCallView {
public:
    virtual ~RollCallView() = default;
    virtual bool HasUnsavedPresence() const = 0;
    virtual void Back_Button() = 0;
};

// The home page's refresher (Update_ScreenHome): shows the progress made meanwhile.
class HomeProgressView {
public:
    virtual ~HomeProgressView() = default;
    virtual void Reload_Progress_UI() = 0;
};
