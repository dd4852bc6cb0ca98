#pragma once
#include <vector>

#include "platform/runtime/Runtime.h"

// What the shared UI needs of the page switcher, which is built on top of it: the scene objects
// of the pages the current profile kind may see, in list order. A page is shown exactly when the
// drawing layer of its object is on.
class PageList : public Component {
public:
    virtual std::vector<Object*> CurrentPageObjects() const = 0;
};
