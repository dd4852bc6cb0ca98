#pragma once
// The school switch (SchoolSwitch.cpp) drives these pages. Its component derives from
// this interface and is found by it; a scene without it skips the step.

// A page that loads again for a new school (the live classes, the activities).
class SchoolReloadedPage {
public:
    virtual ~SchoolReloadedPage() = default;
    virtual void LoadOnStart() = 0;
};
