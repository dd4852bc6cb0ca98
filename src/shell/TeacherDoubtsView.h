#pragma once
// The dashboard re-read (Reload_Dashboard.cpp) and the back step (GoBack.cpp) drive this area.
// Its component derives from this interface and is found by it; a scene without it skips the step.
#include <vector>

class Object;

// The teacher's fast-doubt area (ProfessorArea): its status and lists read again after the
// dashboard, its lists laid out again after a back step.
class TeacherDoubtsView {
public:
    virtual ~TeacherDoubtsView() = default;
    virtual void Reload_TeacherStatus() = 0;
    virtual void Load_OnStart() = 0;
    virtual std::vector<Object*> ListsLaidOutOnBack() = 0;
};
