/*
 * Makes a child the current one when its card is pressed. Start connects the button and shows the
 * child's picture; SelectChildren stores the child's index, school and level, takes the school's
 * tree and progress, reloads the pages and steps back. A guard shared through the chooser lets one
 * press through at a time.
 */
#include "shell/Card_SelectChild.h"

#include "platform/services/Prefs.h"
#include "shell/Children_Screen.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/SchoolSwitch.h"
#include "shell/User_Screen.h"
#include "ui/Toast.h"

void Card_SelectChild::LookUp() {
    Lazy(goBack, true);
    Lazy(toast, true);
}

void Card_SelectChild::Start() {
    Ref<Card_SelectChild> self(this);
    if (bnt_Card)
        bnt_Card->SetListener([self] {
            if (self) self->SelectChildren();
        });
    LookUp();
    allHeaders = CollectHeaders(*this);
    // Without a picture address the card borrows the profile page's default icon, if that page
    // exists and has one.
    if (!NoPicture(imgURL)) {
        cacheImage.ImageLoader_Cache(*this, imgURL);
    } else if (const User_Screen* profile = Find<User_Screen>(true); profile && cacheImage.user) {
        if (!profile->defaultIcon.isNull()) cacheImage.user->SetPicture(profile->defaultIcon);
    }
}

void Card_SelectChild::EnableCard() { gameObject()->SetActive(true); }

void Card_SelectChild::SelectChildren() {
    LookUp();
    GoBack* back = goBack.get();
    // A second tap before the way back has run would step back twice.
    SwitchGuard& guard = children_Screen ? children_Screen->switchGuard : ownGuard_;
    if (!guard.TryBegin(engine())) return;
    Services& s = services();
    Prefs& prefs = *s.prefs;
    // The index decides, not the school, so siblings at one school still switch. With nothing
    // stored the current index is 0, and the first card then only steps back.
    if (index != prefs.GetInt("CurrentChildSelected", 0)) {
        ClearStaleFlags(*this);
        prefs.SetInt("CurrentChildSelected", index);
        if (Children_Screen* chooser = children_Screen.get()) chooser->Populate_UserData_Screen();
        prefs.SetString("SchoolID_User", SchoolID);
        // All three level entries take this child's level, so none keeps a value from the previous
        // child.
        prefs.SetString("LevelID", LevelID);
        prefs.SetString("Custom_LevelID", LevelID);
        prefs.SetString("Custom_LevelID_live", LevelID);
        prefs.Save();
        TakeSchoolTree(*this, SchoolID);
        TakeClassProgress(*this, SchoolID);
        // The live-classes page, the activities and remote configuration reload.
        ReloadForNewSchool(*this);
        if (Toast* notice = toast.get()) notice->ShowToast(kNotice, ToastOptions::Timed(1, false));
        RefreshHeaders(allHeaders);
    }
    if (back) back->Back_ToScene_Delay(0.5);
}
