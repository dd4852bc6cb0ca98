#pragma once
// Scene builders of the appointments parts of the main scene: the viewer, the student's and
// the teacher's appointments pages, and the all-appointments and history pages they share.
class Calendly;
class Calendly_Teacher;
class Calendly_Viewer;
class Engine;
class Object;
class Page;

// The list parents of Page_Calendly_All and Page_Calendly_Historic_SeeAll; each profile kind
// fills them through its own page.
struct SharedAppointmentLists {
    Object* all = nullptr;
    Object* history = nullptr;
};
SharedAppointmentLists BuildSharedAppointmentLists(Engine& engine, Page& allPage, Page& historyPage);

// Page_CalendlyViewer.
Calendly_Viewer* BuildCalendlyViewer(Engine& engine, Page& page);
// Page_Scheduled_Student_Classes.
Calendly* BuildStudentAppointments(Engine& engine, Page& page, const SharedAppointmentLists& lists);
// Page_Scheduled_Teacher_Classes.
Calendly_Teacher* BuildTeacherAppointments(Engine& engine, Page& page, const SharedAppointmentLists& lists);
