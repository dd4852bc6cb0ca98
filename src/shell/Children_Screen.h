#pragma once
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"
#include "shell/Page.h"
#include "shell/SchoolSwitch.h"
#include "ui/CacheImage.h"

class Screen_Controller;
class GoBack;
class User_Screen;
class AllSchool_Cache;
class Parents_ChangeChild;

// The child chooser's cards and the selected child's data.
class Children_Screen final : public Component {
public:
    static constexpr double kCardDelaySeconds = 0.75;

    List<Getdata_db::User> children;
    int CurrentChildSelected = 0;
    Ref<Object> Content_Childs;       // list parent of the cards
    Template cardTemplate;            // makes one card (with a Card_SelectChild) under a parent
    Ref<Page> Page_ChildrenInfos;     // the child's data panel
    QPointer<ui::TextInput> if_Nickname;
    QPointer<ui::TextInput> if_Fullname;
    QPointer<ui::TextInput> if_Class;
    QPointer<ui::TextInput> if_Email;
    QPointer<ui::Label> txt_NameChildSelected;
    QPointer<ui::Label> txtVersionApp;
    CacheImage cacheImage;
    QPointer<ui::Image> IconProfile;
    QPointer<ui::Button> bnt_OpenScreenChildrenInfos;

    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    Ref<User_Screen> user_Screen;
    Ref<AllSchool_Cache> allSchool_Cache;
    Ref<Parents_ChangeChild> parents_ChangeChild;
    SwitchGuard switchGuard;          // shared by its cards

    void Start() override;

    void Populate_DropChildres();
    void Populate_UserData_Screen();
    void Open_Screen();
    void Close_Screen();

    // The stored selection, read as the first child when it lies outside `children`.
    int SelectedIndex() const;
};
