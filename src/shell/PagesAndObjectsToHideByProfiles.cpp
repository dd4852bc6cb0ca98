/*
 * Start reads the profile kind, the school year and the booking flag from the preferences, and the
 * rest follows from these three. A set flag may open the appointments page; if it does not,
 * LoadOnStart picks the first page from the lists in the save file. Hiding tabs is independent of
 * that choice. For primary-year students a delayed call then replaces the first page with the
 * recorded classes.
 */
#include "shell/PagesAndObjectsToHideByProfiles.h"

#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Children_Screen.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"

namespace {
// A case-sensitive substring test, so "Teacher" also matches "Teacher_Calendly" and
// "Teacher_Calendly_FastDoubts", where `==` matches the plain kind alone.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
}  // namespace

bool PagesAndObjectsToHideByProfiles::IsPrimaryYear(std::string_view levelid) {
    // Exact texts only: "6Ano", "1ano" and an empty level all give false.
    return levelid == "1Ano" || levelid == "2Ano" || levelid == "3Ano" || levelid == "4Ano" || levelid == "5Ano";
}

void PagesAndObjectsToHideByProfiles::Hide(const Ref<Object>& object) {
    if (Object* o = object.get()) o->SetActive(false);
}

void PagesAndObjectsToHideByProfiles::Start() {
    Services& s = services();
    s.device->SetTargetFrameRate(60);
    screen_Controller = Find<Screen_Controller>(true);
    Lazy(goBack, true);
    Lazy(children_Screen, true);
    Prefs& prefs = *s.prefs;
    profileType = prefs.GetString("ProfileType");
    goToCalendly = prefs.GetInt("GoToCalendly", 0);
    const std::string level = prefs.GetString("LevelID");
    const bool primary = profileType == "Student" && IsPrimaryYear(level);
    Screen_Controller* sc = screen_Controller.get();

    bool pageOpened = false;
    if (goToCalendly == 1) {
        // Stays null for a parent or a plain "Teacher", and the normal first page is then opened
        // further down.
        Page* appointments = nullptr;
        if (sc && profileType == "Student") appointments = sc->actives_Pages.Page_Scheduled_Student_Classes;
        else if (sc && (profileType == "Teacher_Calendly" || profileType == "Teacher_Calendly_FastDoubts"))
            appointments = sc->actives_Pages.Page_Scheduled_Teacher_Classes;
        if (appointments) {
            sc->NavigateToPage(appointments);
            sc->Update_buttonsState(Button_CalendlyToSelect);
            pageOpened = true;
        }
        // The flag is used up even when no page was opened for it, so the next start is an
        // ordinary one.
        prefs.DeleteKey("GoToCalendly");
        prefs.Save();
    }

    // What the kind may not use is hidden whichever page opens.
    if (primary) {
        // A "2Ano" student loses the courses, plantoes and activity tabs, while a "3Ano" student
        // loses only courses and activity.
        Hide(bnt_CoursesTab);
        if (level == "2Ano") Hide(bnt_PlantoesTab);
    }
    // A kind without an appointments page lands on its first page, as on any start.
    if (!pageOpened) {
        LoadOnStart();
        // Home opens first and the classes page follows 0.5 seconds later. This stays inside the
        // branch because the timer would otherwise pull the user away from the appointments page.
        if (primary) Invoke(&PagesAndObjectsToHideByProfiles::ShowClassesScreen, kClassesDelaySeconds);
    }
    // Compared exactly, so the two Calendly teacher kinds keep this tab.
    if (profileType == "Parent" || profileType == "Teacher") Hide(bnt_PlantoesTab);
    // The live page hides its own school-year strip from the kinds that do not pick a year.
    if (profileType == "Parent" || Contains(profileType, "Teacher")) Hide(InputField_UserScreen_Sala);
    if (profileType == "Teacher" || primary) Hide(bnt_ActivityTab);
    // Otherwise the home rows hide the loading page once they are built.
}

void PagesAndObjectsToHideByProfiles::LoadOnStart() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    GoBack* back = Lazy(goBack, true);
    SaveFile& save = *services().saveFile;
    const Actives_Pages& pages = sc->actives_Pages;
    // Puts home on the back object before showing the chooser; without a GoBack the chooser still
    // opens.
    const auto openChooser = [&](Page* chooser) {
        if (back) back->Push(pages.Page_Home_Courses);
        sc->NavigateToPage(chooser);
    };

    if (Contains(profileType, "Teacher")) {
        if (save.Exists("Schools_List")) LoadList(save, "Schools_List", schools);
        // With no school or just one there is nothing to choose, and control falls through to the
        // home page.
        if (schools.size() >= 2) {
            openChooser(pages.Page_SelectSchool);
            return;
        }
    } else if (Contains(profileType, "Parent")) {
        if (save.Exists("Childrens") && LoadList(save, "Childrens", children)) {
            // Filled even for a single child, who gets no chooser page but whose data the screen
            // still receives. The list is handed over before the two Populate calls.
            if (Children_Screen* chooser = Lazy(children_Screen, true)) {
                chooser->children = children;
                chooser->Populate_DropChildres();
                chooser->Populate_UserData_Screen();
            }
            if (children.size() >= 2) {
                openChooser(pages.Page_SelectChild);
                return;
            }
        }
    }
    // Reached by students, and by teachers and parents with fewer than two entries or no stored
    // list.
    sc->NavigateToPage(pages.Page_Home_Courses);
}

void PagesAndObjectsToHideByProfiles::ShowClassesScreen() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    sc->NavigateToPage(sc->actives_Pages.Page_Recorded_Classes);
    sc->Update_buttonsState(Button_ClassesToSelect);
    // Hidden here directly, so this path does not wait for the home rows to do it.
    HideLoadingPage();
}

void PagesAndObjectsToHideByProfiles::HideLoadingPage() {
    if (Screen_Controller* sc = Lazy(screen_Controller, true))
        if (Page* loading = sc->actives_Pages.Page_Load_Screen) loading->Hide();
}
