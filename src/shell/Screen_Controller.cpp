#include "shell/Screen_Controller.h"

// The page switcher's behaviour is being built with the login and pages work; these keep the
// type usable meanwhile.
void Screen_Controller::Awake() {}
void Screen_Controller::NavigateToPage(Page*) {}
void Screen_Controller::NavigateToPage_Classes() {}
void Screen_Controller::NavigateToPage_Name_ProfileType() {}
void Screen_Controller::Update_buttonsState(ui::Image*) {}

const std::vector<Page*>& Screen_Controller::CurrentPages() const {
    static const std::vector<Page*> kNone;
    if (Profile_Index < 0 || Profile_Index >= static_cast<int>(Profiles.size())) return kNone;
    return Profiles[static_cast<size_t>(Profile_Index)].AvaliablePages;
}
