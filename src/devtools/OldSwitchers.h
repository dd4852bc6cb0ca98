#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

class Page;
class GoBack;
class Screen_Controller;

// The older page switcher: tabs that colour themselves and pages that close with an animation.
class OLD_Screen_Page final : public Component {
public:
    struct ScreenPage {
        std::string namePage;
        Ref<Page> page;
        QPointer<ui::Label> txtName;
        QPointer<ui::Image> bntClick;
        bool Animation = false;
    };
    std::vector<ScreenPage> screenPage;
    int InitialPageIndex = 0;
    Ref<GoBack> goBack;
    bool InverseAnimation = false;
    int lastIndex = 0;

    static constexpr double kCloseDelay = 0.33;

    void Start() override;
    // A page outside the list, or the page already shown, changes nothing.
    void ChangePage(int index);
    void AnimtionClose_Hide();
};

// A profile switcher that was never finished.
class Screens_StudentOrTeacher final : public Component {
public:
    std::string UserType;
    bool isStudent = false;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    int IndexPageStudent = 0;
    int IndexPageTeacher = 0;

    void Start() override;
    void Enable_Scripts();
    void ChangeScreenStudent() {}
};

// Survives scene loads (on a root object).
class GetVideos final : public Component {
public:
    int _receivedID = 0;
    std::string _receivedURL;
    void Awake() override;
};

class GetID final : public Component {
public:
    int id = 0;
    std::string url;
};

class Convert_Time final : public Component {};
class Emojis final : public Component {};
class teste final : public Component {};
