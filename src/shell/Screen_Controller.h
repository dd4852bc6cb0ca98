#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "shell/Page.h"
#include "ui/PageList.h"

// The main scene's pages by role (scene data).
struct Actives_Pages {
    Page* Page_Load_Screen = nullptr;
    Page* Page_Home_Courses = nullptr;
    Page* Page_Category_Courses = nullptr;
    Page* Page_Infos_Courses = nullptr;
    Page* Page_Scheduled_Student_Classes = nullptr;
    Page* Page_Doubts_Student_Classes = nullptr;
    Page* Page_Calendly_Historic_SeeAll = nullptr;
    Page* Page_Fastdoubt_Historic_SeeAll = nullptr;
    Page* Page_Scheduled_Teacher_Classes = nullptr;
    Page* Page_Doubts_Teacher_Classes = nullptr;
    Page* Page_Recorded_Classes = nullptr;
    Page* Page_Live_Classes = nullptr;
    Page* Page_Presence_Historic_SeeAll = nullptr;
    Page* Page_SubjectsAttendences = nullptr;
    Page* Page_StudentsAttendences = nullptr;
    Page* Page_StudentsAttendencesToken = nullptr;
    Page* Page_Messages = nullptr;
    Page* Page_MessagesInbox = nullptr;
    Page* Page_Video = nullptr;
    Page* Page_Exercises = nullptr;
    Page* Page_User = nullptr;
    Page* Page_Chat = nullptr;
    Page* Page_Chat_ImageViewer = nullptr;
    Page* Page_Activity = nullptr;
    Page* Page_Activity_SeeAll = nullptr;
    Page* Page_CalendlyViewer = nullptr;
    Page* Page_Calendly_All = nullptr;
    Page* Page_SelectSchool = nullptr;
    Page* Page_SelectChild = nullptr;
    Page* Page_Childrens = nullptr;
};

// The pages one profile kind may see, in scene order.
struct Screens_Profile {
    std::string Profile;
    std::vector<Page*> AvaliablePages;
};

// The page switcher: the one way to change page.
class Screen_Controller : public PageList {
public:
    Actives_Pages actives_Pages;
    std::vector<Screens_Profile> Profiles;  // Student, Parent, Teacher, Teacher_Calendly, Teacher_FastDoubts, Teacher_Calendly_FastDoubts
    std::string ProfileType;
    int Profile_Index = 0;
    std::vector<QPointer<ui::Image>> Buttons_TabBar;
    int lastIndex = 0;

    void Awake() override;
    void NavigateToPage(Page* pageTarget);
    void NavigateToPage_Classes();
    void NavigateToPage_Name_ProfileType();
    void Update_buttonsState(ui::Image* Button_TabBar_Selected);

    // The current kind's page list (empty when the index is out of range).
    const std::vector<Page*>& CurrentPages() const;
    std::vector<Object*> CurrentPageObjects() const override;
};
