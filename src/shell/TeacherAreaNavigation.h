#pragma once
// The teacher's doubt area as the roll call sees it: the page switcher and back stack the area
// serves, which the roll call's history button goes through when the scene has the area.
#include "platform/runtime/Runtime.h"

class GoBack;
class Screen_Controller;

class TeacherAreaNavigation : public Component {
public:
    // Either is null while the area holds none.
    virtual Screen_Controller* AreaScreenController() const = 0;
    virtual GoBack* AreaGoBack() const = 0;
};
