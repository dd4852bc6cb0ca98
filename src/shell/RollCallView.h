#pragma once
// The back step (GoBack.cpp) asks the roll call first. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// The roll call (GetStudents_Atendence): with unsaved presence it takes the back step itself,
// to ask first.
class RollCallView {
public:
    virtual ~RollCallView() = default;
    virtual bool HasUnsavedPresence() const = 0;
    virtual void Back_Button() = 0;
};
