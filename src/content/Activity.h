#pragma once
#include <QImage>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "records/Getdata_db.h"
#include "shell/SchoolReloadedPage.h"

class GoBack;
class Screen_Controller;
class Page;

// The school activities page: the scheduled links to the outside classroom service and the
// next scheduled tasks of one school year (Page_Activity), and every task of one month
// (Page_Activity_SeeAll). A teacher picks the school year in a strip of tabs; a student sees
// the stored year, a parent the chosen child's.
class Activity final : public Component, public SchoolReloadedPage {
public:
    static constexpr const char* kClassroom = "googleclassroom";
    static constexpr const char* kScheduled = "Schedule";
    static constexpr int kMaxTasks = 7;
    static constexpr const char* kNoClassroom = "Sem atividades virtuais no momento";
    static constexpr const char* kNoTask = "Sem próximas atividades no momento";
    static constexpr const char* kNoMonthTask = "<b>Sem próximas atividades no momento</b>";
    static constexpr ui::Color32 kTabLabel{255, 203, 0, 255};

    List<Getdata_db::User> children = List<Getdata_db::User>::Empty();
    int CurrentChildSelected = 0;
    List<Getdata_db::Activity> activity = List<Getdata_db::Activity>::Empty();
    List<Getdata_db::Activity_LevelID> activity_LevelID = List<Getdata_db::Activity_LevelID>::Empty();
    Ref<Object> Scroll_LevelID;
    std::string LevelID_Selected;
    Template LevelId_Prefab;
    Ref<Object> Content_LevelID;
    int Index = 0;
    std::vector<std::string> arr;
    QPointer<ui::ScrollView> scroll_Levels;
    QImage LevelSelected;
    QImage LevelDesselected;
    QPointer<ui::Dropdown> drop_MonthFilter;
    QPointer<ui::Button> bnt_SeeMore;
    Ref<Object> Content_Activity_ClassRoom;
    Ref<Object> Content_Activity_Task;
    Ref<Object> Content_Activity_SeeAll_Task;
    Template CardActivity_Prefab;
    Template Card_NoActivity;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    bool isTeacher = false;
    std::vector<std::string> listC;

    void Start() override;

    void LoadOnStart() override;
    void Reload_Activity();
    void Show_SeeAll();
    void Dropdown_Reload();
    void ShowInTabControl_Index();
    void ShowInTabControl(int index);

    Routine Get_Activity_Teacher_levelID();
    Routine Get_Activity();
    void Populate_Teacher_ChangeLevelID();
    void Populate_Activity();
    void Populate_Activity_SeeAll();
    void SeeFilter(const Text& filter);
    void Invoke_ShowInTabControl_Index();

    // A link that a card opens: one the URL opener hands on (http or https).
    static bool HasLink(const Text& url);

private:
    void StartActivities();
    void StartLevels();
    // Makes a card under `parent`; null when the template gives none.
    void MakeCard(Object* parent, const Shared<Getdata_db::Activity>& record, int number);
    void MakeEmptyCard(Object* parent, const std::string& text);

    RoutineId activitiesRequest_ = 0;
    RoutineId levelsRequest_ = 0;
};

// One school-year tab of a teacher's strip.
class LevelID_Selector final : public Component {
public:
    QPointer<ui::Label> levelTitle;
    QPointer<ui::Button> button;      // the tab itself
    QPointer<ui::Image> background;   // LevelSelected or LevelDesselected
    std::string schoolid;
    std::string levelid;
    std::string title;
    int position = 0;
    Ref<::Activity> activity;

    void Start() override;
    void Change_LevelID();
};

// One activity card.
class Card_Activity final : public Component {
public:
    QPointer<ui::Label> Title;
    QPointer<ui::Label> description;
    Ref<Object> Arrow;                       // the link mark
    QPointer<ui::Button> button;
    Shared<Getdata_db::Activity> activity;   // the record shown; null on the "nothing" card

    void Start() override;
    void Open_URL();
};
