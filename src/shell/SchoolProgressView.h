#pragma once
// The data caches (Caches.cpp) and the school switch (SchoolSwitch.cpp) drive this page. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// The recorded-classes page (GetSubjectUser): reads the school tree again, or its class
// progress from the start.
class SchoolProgressView {
public:
    virtual ~SchoolProgressView() = default;
    virtual void Get_AllSchool_Cache() = 0;
    virtual void Load_Start() = 0;
};
