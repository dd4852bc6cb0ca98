#pragma once
// The back step (GoBack.cpp) drives this area. Its component derives from
// this interface and is found by it; a scene without it skips the step.
#include <vector>

class Object;

// The student's fast-doubt area (StudentArea): its lists laid out again after a back step.
class StudentDoubtsView {
public:
    virtual ~StudentDoubtsView() = default;
    virtual std::vector<Object*> ListsLaidOutOnBack() = 0;
};
