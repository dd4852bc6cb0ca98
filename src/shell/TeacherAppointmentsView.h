#pragma once
// The school card (Card_SchoolID.cpp) drives this page. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// The teacher's appointments page (Calendly_Teacher): takes a new school's subjects.
class TeacherAppointmentsView {
public:
    virtual ~TeacherAppointmentsView() = default;
    virtual void Reload_Dropdown_Subjects() = 0;
    virtual void LoadOnStart() = 0;
};
