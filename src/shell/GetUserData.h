#pragma once
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"
#include "ui/CacheImage.h"

class User_Screen;
class Parents_ChangeChild;
class GoBack;
class WarningBallow;
class Children_Screen;

// A user header: the user's name and picture and, by profile kind, the school and the room,
// "Professor", or the selected child. Its buttons open the profile page, the school or child
// chooser, and the logout question.
class GetUserData final : public Component {
public:
    QPointer<ui::Label> txt_UserName;
    QPointer<ui::Label> txt_SchoolName;
    QPointer<ui::Label> txt_LevelSchool;
    QPointer<ui::Image> iconProfile;
    CacheImage cacheImage;            // the user's picture (into iconProfile)
    CacheImage cacheImage_Children;   // the selected child's picture
    Ref<Object> Icon_Child;           // the child mark, shown for parents
    QPointer<ui::Button> bnt_OpenUserScreen;
    QPointer<ui::Button> bnt_Loggout;
    QPointer<ui::Button> bnt_IconLoggout;
    QPointer<ui::Button> bnt_Labels;
    Ref<Page> BackToPage;             // the page this header sits on

    std::string ProfileType;
    std::string imageURL;             // stored "ImageURL" at the last refresh
    int currentChildSelected = 0;     // stored "CurrentChildSelected" at the last refresh
    List<Getdata_db::School> schools;
    List<Getdata_db::User> children;

    Ref<User_Screen> user_Screen;
    Ref<Parents_ChangeChild> parents_ChangeChild;
    Ref<GoBack> goBack;
    Ref<WarningBallow> warningBaloow;
    Ref<Children_Screen> children_Screen;   // scene data; looked up when empty

    void Awake() override;

    void Update_Data();
    void OpenScreen_CLick();
    void Call_ExtraScreen();
    void CallLoggout_Confirmation();
    void OpenScreen_Childrens_CLick();
    void Teacher_Loggout();
    void Loggout_CLick();

    // The selected child of `children`, or null when there is none. An index outside the list
    // (a stale preference) reads as the first child.
    Shared<Getdata_db::User> SelectedChild() const;

private:
    void ShowDefaultIcon(ui::Image* image);
};

// The logout: keeps the push token, marked as not registered; deletes every other preference,
// the stored password, the save file and the "Images_Cache" folder beside it; loads the login
// scene. The picture cache folder stays.
void LogOut(Component& from);

// A picture address that names no picture: empty or one blank.
bool NoPicture(const std::string& url);
