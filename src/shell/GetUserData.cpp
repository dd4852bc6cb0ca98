/*
 * Fills a user header from the stored preferences and saved lists, and routes its buttons. `Awake`
 * reads the profile kind and both lists once and then calls `Update_Data`, which on a later call
 * reads the preferences again but neither the kind nor the lists. The handlers that open another
 * page hand `BackToPage` to the back stack, so that a back step returns here. `LogOut` is a free
 * function that a component can call to wipe the stored login and files.
 */
#include "shell/GetUserData.h"

#include <QDir>
#include <QString>

#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFile.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Children_Screen.h"
#include "shell/GoBack.h"
#include "shell/Parents_ChangeChild.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"
#include "shell/User_Screen.h"
#include "shell/WarningBallow.h"

namespace {
// Matches the four teacher kinds exactly, while `Update_Data` accepts any kind that contains
// "Teacher". A new teacher kind has to be added here, or its school chooser will not open.
bool IsTeacherKind(const std::string& kind) {
    return kind == "Teacher" || kind == "Teacher_Calendly" || kind == "Teacher_FastDoubts" ||
           kind == "Teacher_Calendly_FastDoubts";
}

void SetText(const QPointer<ui::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

bool NoPicture(const std::string& url) { return url.empty() || url == " "; }

void GetUserData::Awake() {
    Services& s = services();
    ProfileType = s.prefs->GetString("ProfileType");
    Ref<GetUserData> self(this);
    // The listener holds a `Ref` and tests it at the press, so a button that outlives this header
    // does nothing.
    const auto bind = [self](ui::Button* button, void (GetUserData::*op)()) {
        if (button)
            button->SetListener([self, op] {
                if (self) (self.get()->*op)();
            });
    };
    bind(bnt_OpenUserScreen, &GetUserData::OpenScreen_CLick);
    bind(bnt_Loggout, &GetUserData::CallLoggout_Confirmation);
    bind(bnt_IconLoggout, &GetUserData::Call_ExtraScreen);
    bind(bnt_Labels, &GetUserData::Call_ExtraScreen);

    user_Screen = Find<User_Screen>(true);
    parents_ChangeChild = Find<Parents_ChangeChild>(true);
    goBack = Find<GoBack>(true);
    Lazy(warningBaloow, true);
    Lazy(children_Screen, true);
    // Both lists must be loaded before `Update_Data`, which looks up the child's school and the
    // selected child in them.
    LoadList(*s.saveFile, "Schools_List", schools);
    LoadList(*s.saveFile, "Childrens", children);
    Update_Data();
}

// With three children, a stored index of 2 gives the third, while 5 or -1 gives the first. The
// sign is tested before the cast, since a negative int would turn into a huge size_t.
Shared<Getdata_db::User> GetUserData::SelectedChild() const {
    if (children.empty()) return nullptr;
    const int i = currentChildSelected;
    return children[i >= 0 && static_cast<size_t>(i) < children.size() ? static_cast<size_t>(i) : 0];
}

void GetUserData::ShowDefaultIcon(ui::Image* image) {
    const User_Screen* page = Lazy(user_Screen, true);
    if (image && page && !page->defaultIcon.isNull()) image->SetPicture(page->defaultIcon);
}

void GetUserData::Update_Data() {
    Prefs& prefs = *services().prefs;
    currentChildSelected = prefs.GetInt("CurrentChildSelected", 0);
    SetText(txt_UserName, prefs.GetString("FullName"));
    imageURL = prefs.GetString("ImageURL");
    if (NoPicture(imageURL)) {
        // Cancelled before the default icon is set, so that a picture still loading for an earlier
        // address does not replace it.
        cacheImage.CancelPending();
        ShowDefaultIcon(cacheImage.user ? cacheImage.user.data() : iconProfile.data());
    } else {
        cacheImage.ImageLoader_Cache(*this, imageURL);
    }

    if (ProfileType == "Student") {
        SetText(txt_SchoolName, prefs.GetString("Name_School"));
        SetText(txt_LevelSchool, prefs.GetString("RoomID"));
    } else if (ProfileType.find("Teacher") != std::string::npos) {
        SetText(txt_SchoolName, prefs.GetString("Name_School"));
        SetText(txt_LevelSchool, "Professor");
    } else if (ProfileType == "Parent") {
        if (Object* mark = Icon_Child.get()) mark->SetActive(true);
        const Shared<Getdata_db::User> child = SelectedChild();
        // Without a child the school and level labels keep their text.
        if (!child) return;
        // The loop does not stop at a match: should two schools share the id, the last one's name
        // stays. With no match the label is left alone.
        for (const auto& school : schools)
            if (school->schoolid == child->schoolid.Str()) SetText(txt_SchoolName, school->name.Str());
        SetText(txt_LevelSchool, child->fullname.Str());
        if (!NoPicture(child->imageurl.Str())) {
            cacheImage_Children.ImageLoader_Cache(*this, child->imageurl.Str());
        } else {
            cacheImage_Children.CancelPending();
            ShowDefaultIcon(iconProfile);
            ShowDefaultIcon(cacheImage_Children.user);
        }
    }
}

void GetUserData::OpenScreen_CLick() {
    if (GoBack* back = Lazy(goBack, true)) back->Push(BackToPage.get());
    if (User_Screen* page = Lazy(user_Screen, true)) page->Open_Screen();
}

// Opens a chooser only when there is something to choose: a teacher with one school, a parent with
// one child or a student stays on the page.
void GetUserData::Call_ExtraScreen() {
    GoBack* back = Lazy(goBack, true);
    Screen_Controller* sc = Find<Screen_Controller>(true);
    if (!back || !sc) return;
    if (IsTeacherKind(ProfileType) && schools.size() > 1) {
        back->Open(&Actives_Pages::Page_SelectSchool, BackToPage.get());
    } else if (ProfileType == "Parent" && children.size() > 1) {
        back->Open(&Actives_Pages::Page_SelectChild, BackToPage.get());
        if (Children_Screen* chooser = Lazy(children_Screen, true)) {
            // The chooser works on its own `children`, so the list is handed over before it is
            // told to populate.
            chooser->children = children;
            chooser->Populate_UserData_Screen();
        }
    }
}

void GetUserData::OpenScreen_Childrens_CLick() {
    if (GoBack* back = Lazy(goBack, true)) back->Push(BackToPage.get());
    if (Children_Screen* chooser = Lazy(children_Screen, true)) {
        chooser->children = children;
        chooser->Populate_UserData_Screen();
    }
}

void GetUserData::CallLoggout_Confirmation() {
    if (WarningBallow* question = Lazy(warningBaloow, true)) question->Activate();
}

void GetUserData::Teacher_Loggout() { CallLoggout_Confirmation(); }

void GetUserData::Loggout_CLick() { LogOut(*this); }

// Wipes the stored login first, then the save file, then the picture folder. A file or folder that
// cannot be deleted is only logged, so the logout still reaches the scene change, which comes last
// because it leaves the scene `from` belongs to.
void LogOut(Component& from) {
    Services& s = from.services();
    Log("Logout");
    ClearStoredLogin(s);
    if (!s.saveFile->DeleteFile()) Log("Logout: the save file could not be deleted");
    if (s.device) {
        const QString folder = QString::fromStdString(s.device->DataPath()) + "/Images_Cache";
        QDir dir(folder);
        if (dir.exists() && !dir.removeRecursively()) Log("Logout: the folder Images_Cache could not be deleted");
    }
    from.engine().LoadScene(0);
}
