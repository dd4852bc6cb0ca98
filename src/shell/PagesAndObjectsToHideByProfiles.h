#pragma once
#include <QPointer>
#include <string>
#include <string_view>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "records/Getdata_db.h"

class Children_Screen;
class Screen_Controller;
class GoBack;

// Shapes the main scene for the stored profile kind when it starts: hides the tabs and fields
// the kind does not use and opens the first page (the appointments page when the user comes
// back from the booking scene, the school or child chooser, the home page, or the recorded
// classes of a primary-year student).
class PagesAndObjectsToHideByProfiles final : public Component {
public:
    // Scene data (any may be missing: that step is skipped).
    Ref<Object> bnt_CoursesTab;
    Ref<Object> bnt_PlantoesTab;
    Ref<Object> bnt_ActivityTab;
    Ref<Object> InputField_UserScreen_Sala;
    QPointer<ui::Image> Button_CalendlyToSelect;
    QPointer<ui::Image> Button_ClassesToSelect;
    Ref<Children_Screen> children_Screen;

    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    std::string profileType;
    int goToCalendly = 0;
    List<Getdata_db::School> schools;
    List<Getdata_db::User> children;

    static constexpr double kClassesDelaySeconds = 0.5;

    void Start() override;

    void LoadOnStart();
    void ShowClassesScreen();
    void HideLoadingPage();

    // "1Ano" to "5Ano".
    static bool IsPrimaryYear(std::string_view levelid);

private:
    static void Hide(const Ref<Object>& object);
};
